#include "channels/CanalBureau.h"

#include <algorithm>

namespace zeltra
{

CanalBureau::CanalBureau(FenetreNote& fenetre, EtatPinola& etat, MoteurRappels* moteur, VeilleStockage* veille)
    : fenetre_(fenetre), etat_(etat), moteur_(moteur), veille_(veille)
{
    if (moteur_ == nullptr)
        return;
    fenetre_.lire_pages([this](SectionListe section, std::size_t debut) {
        auto& page = section == SectionListe::a_venir ? a_venir_ : notes_;
        page = lire(section, debut);
        return page;
    });
}

void CanalBureau::notifier(const std::vector<Rappel>& visibles)
{
    const bool reveil = etat_.rappels(visibles);
    if (moteur_ && (!lus_ || veille_ == nullptr || veille_->a_change())) {
        // Marked unread first: a failed read is tried again at the next refresh.
        lus_ = false;
        relire();
        lus_ = true;
    }
    fenetre_.afficher(visibles, a_venir_, notes_);
    // Brought into view once, not at every refresh after.
    a_venir_.a_montrer.clear();
    notes_.a_montrer.clear();
    // While visible every refresh maps and raises the note again, so a window
    // covering it loses within a second; keyboard focus is never taken.
    if (reveil)
        fenetre_.raise_for_alert();
    else if (etat_.visible())
        fenetre_.show();
    else
        fenetre_.hide();
}

void CanalBureau::relire()
{
    // One record added alone since the last reading: the user just wrote it.
    // Several at once came from an import or a pull, and nothing moves.
    const bool premiere = !marque_;
    const auto ajoutes = moteur_->ajoutes_depuis(marque_, 2);
    const Rappel* nouveau = !premiere && ajoutes.size() == 1 ? &ajoutes.front() : nullptr;
    const bool a_venir = nouveau != nullptr && nouveau->a_venir();
    const bool note = nouveau != nullptr && nouveau->est_memo() && nouveau->status == "scheduled";
    a_venir_ = lire(SectionListe::a_venir, a_venir_.debut, a_venir ? nouveau : nullptr);
    notes_ = lire(SectionListe::notes, notes_.debut, note ? nouveau : nullptr);
}

PageListe CanalBureau::lire(SectionListe section, std::size_t debut, const Rappel* nouveau) const
{
    const bool a_venir = section == SectionListe::a_venir;
    PageListe page;
    page.total = a_venir ? moteur_->compter_a_venir() : moteur_->compter_notes();
    if (nouveau != nullptr) {
        const auto rang = a_venir ? moteur_->compter_a_venir(nouveau) : moteur_->compter_notes(nouveau);
        // Outside the stretch held, the stretch moves to show it with the rows before it.
        if (rang < debut || rang >= debut + PageListe::TAILLE)
            debut = rang - std::min(rang, PageListe::PAS / 2);
        page.a_montrer = nouveau->id;
    }
    // Rows gone at the end: the stretch moves back so as to stay full.
    page.debut = std::min(debut, page.total - std::min(page.total, PageListe::TAILLE));
    page.rappels =
        a_venir ? moteur_->a_venir(page.debut, PageListe::TAILLE) : moteur_->notes(page.debut, PageListe::TAILLE);
    return page;
}

} // namespace zeltra

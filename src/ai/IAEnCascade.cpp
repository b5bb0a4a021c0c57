/*
 * Asks a list of providers in order and returns the first proposal, passing over members that are
 * unavailable. The constructor filters the list once, so the other methods dereference members
 * without a null check. After that only the name of the last member to answer changes, and the
 * mutex guards it.
 */
#include "ai/IAEnCascade.h"

#include "ai/AucuneIA.h"
#include "ai/IAInjoignable.h"
#include "core/Produit.h"
#include "i18n/Traduction.h"

#include <algorithm>

namespace zeltra
{

IAEnCascade::IAEnCascade(std::vector<std::unique_ptr<FournisseurIA>> fournisseurs)
    : fournisseurs_(std::move(fournisseurs))
{
    std::erase_if(fournisseurs_, [](const auto& f) { return !f || dynamic_cast<const AucuneIA*>(f.get()) != nullptr; });
}

bool IAEnCascade::disponible() const
{
    return std::any_of(fournisseurs_.begin(), fournisseurs_.end(), [](const auto& f) { return f->disponible(); });
}

std::optional<std::string> IAEnCascade::dernier_utilise() const
{
    const std::lock_guard verrou(mutex_);
    return dernier_;
}

ResultatTest IAEnCascade::tester_connexion() const
{
    std::string lignes;
    bool un_succes = false;
    bool un_teste = false;
    for (const auto& f : fournisseurs_) {
        if (!f->disponible())
            continue;
        const auto resultat = f->tester_connexion();
        un_succes = un_succes || resultat.ok;
        // The first line gets no line break: two tested members give "✅ a — …", a break, then "❌ b
        // — …".
        lignes +=
            std::string{un_teste ? "\n" : ""} + (resultat.ok ? "✅" : "❌") + " " + f->nom() + " — " + resultat.message;
        un_teste = true;
    }
    // With no member available the test reports success, not failure.
    if (!un_teste)
        return {true, t("ia.test.aucune", {{"app", NOM_PRODUIT}})};
    return {un_succes, lignes};
}

std::optional<PropositionRappel> IAEnCascade::analyser_rappel(std::string_view texte,
                                                              std::optional<Instant> maintenant) const
{
    std::optional<IAInjoignable> derniere_panne;
    for (const auto& f : fournisseurs_) {
        if (!f->disponible())
            continue;
        try {
            if (auto proposition = f->analyser_rappel(texte, maintenant)) {
                const std::lock_guard verrou(mutex_);
                dernier_ = f->nom();
                return proposition;
            }
        } catch (const IAInjoignable& e) {
            // Other exception types are not caught here and end the chain. A later failure
            // replaces an earlier one.
            derniere_panne = e;
        }
    }
    // A member that answered without a proposal does not erase another's failure.
    if (derniere_panne)
        throw *derniere_panne;
    return std::nullopt;
}

} // namespace zeltra

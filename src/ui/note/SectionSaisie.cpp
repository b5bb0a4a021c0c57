/*
 * Builds the entry area and turns its keys and buttons into calls on the callbacks in Liens.
 * Whether edition_ holds an id decides the path: with one, a submit goes to modifier and the
 * escape action cancels the edit; without one, a submit goes to saisie and the escape action just
 * empties the field. The placeholder is taken off before text is written into the field and put
 * back once the field has been emptied.
 */
#include "ui/note/SectionSaisie.h"

#include "i18n/Traduction.h"
#include "ui/focus/Focus.h"
#include "ui/temps/QuandLisible.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zeltra
{
namespace
{

QString tr_(const char* cle)
{
    return QString::fromStdString(t(cle));
}

} // namespace

SectionSaisie::SectionSaisie(QWidget* parent, const PolicesNote& polices, Liens liens)
    : QWidget(parent), liens_(std::move(liens))
{
    setObjectName("section_saisie");
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);

    question_ = new QLabel(tr_("memo.question"), this);
    question_->setObjectName("lbl_question");
    question_->setTextFormat(Qt::PlainText);
    question_->setFont(polices.titre);
    question_->setContentsMargins(14, 5, 14, 0);
    couleurs::colorer_texte(question_, couleurs::ENCRE_DOUCE);
    pile->addWidget(question_);

    // The field gets the same valider as the save button, so both ways of submitting follow one
    // path.
    champ_ = new ChampSaisie(this, polices.police, {[this] { valider(); }, [this] { echap(); }});
    pile->addWidget(champ_);

    auto* barre = new QHBoxLayout;
    barre->setContentsMargins(10, 0, 10, 4);
    barre->setSpacing(0);
    lbl_edition_ = new QLabel(tr_("modif.en_cours"), this);
    lbl_edition_->setObjectName("lbl_edition");
    lbl_edition_->setFont(polices.petite);
    couleurs::colorer_texte(lbl_edition_, couleurs::BLEU);
    btn_annuler_edition_ = new BoutonPlat(
        this, tr_("modif.annuler"), couleurs::ENCRE_DOUCE, [this] { annuler_modification(); }, polices.petite);
    btn_annuler_edition_->setObjectName("btn_annuler_edition");
    btn_valider_ = new BoutonPlat(
        this, tr_("memo.valider"), couleurs::VERT, [this] { valider(); }, polices.titre);
    btn_valider_->setObjectName("btn_valider");
    barre->addWidget(lbl_edition_, 0, Qt::AlignVCenter);
    barre->addStretch(1);
    barre->addWidget(btn_annuler_edition_, 0, Qt::AlignVCenter);
    barre->addSpacing(8);
    barre->addWidget(btn_valider_, 0, Qt::AlignVCenter);
    // The section starts outside edit mode; demarrer_modification shows these two and
    // quitter_edition hides them again.
    lbl_edition_->hide();
    btn_annuler_edition_->hide();
    pile->addLayout(barre);

    auto* separateur = new QFrame(this);
    separateur->setFixedHeight(1);
    couleurs::colorer(separateur, couleurs::LIGNE, couleurs::LIGNE);
    auto* ligne = new QHBoxLayout;
    ligne->setContentsMargins(10, 0, 10, 0);
    ligne->addWidget(separateur);
    pile->addLayout(ligne);
}

void SectionSaisie::valider()
{
    // Blanks alone count as empty: the refusal leaves the field and any edit in progress as they
    // are.
    const QString texte = champ_->texte().trimmed();
    if (texte.isEmpty()) {
        liens_.signaler(tr_("memo.vide"), DUREE_VIDE_MS);
        donner_focus(champ_);
        return;
    }
    champ_->vider();
    if (edition_) {
        // The id is copied first because quitter_edition resets edition_. Edit mode is thus
        // already over when the callback runs.
        const std::string id = *edition_;
        quitter_edition();
        if (liens_.modifier)
            liens_.modifier(id, texte.toStdString());
    } else if (liens_.saisie) {
        liens_.saisie(texte.toStdString());
    }
    champ_->placeholder(true);
}

void SectionSaisie::echap()
{
    if (edition_) {
        annuler_modification();
        return;
    }
    champ_->vider();
    champ_->placeholder(true);
}

// Leaves the text in the field: valider empties it before calling this, annuler_modification
// after.
void SectionSaisie::quitter_edition()
{
    edition_.reset();
    btn_valider_->setText(tr_("memo.valider"));
    lbl_edition_->hide();
    btn_annuler_edition_->hide();
}

void SectionSaisie::demarrer_modification(const Rappel& rappel)
{
    edition_ = rappel.id;
    champ_->placeholder(false);
    std::string depart = rappel.body;
    // A series keeps its rule when only its text is edited: a clock written
    // here would read as a one-off time and end it.
    const auto echeance = rappel.echeance();
    // Only a one-off reminder with a due time gets the clock phrase after its body; without a due
    // time the body stands alone.
    if (echeance && !rappel.repete())
        depart += " " + t("memo.a_heure", {{"heure", heure_dans_phrase(*echeance)}});
    champ_->remplacer(QString::fromStdString(depart));
    btn_valider_->setText(tr_("modif.enregistrer"));
    lbl_edition_->show();
    btn_annuler_edition_->show();
    // The note is shown before the field takes the keyboard, since montrer does not give it.
    if (liens_.montrer)
        liens_.montrer();
    donner_focus(champ_);
}

void SectionSaisie::annuler_modification()
{
    quitter_edition();
    champ_->vider();
    champ_->placeholder(true);
}

void SectionSaisie::inserer_texte(const std::string& texte)
{
    champ_->placeholder(false);
    const QString deja = champ_->texte().trimmed();
    const QString dicte = QString::fromStdString(texte);
    // Typed "acheter " and dictated "du pain" give "acheter du pain". The outer trim also drops
    // the joining space when the dictation is empty.
    champ_->remplacer(deja.isEmpty() ? dicte.trimmed() : (deja + QLatin1Char(' ') + dicte).trimmed());
    donner_focus(champ_);
}

void SectionSaisie::focus_saisie()
{
    champ_->placeholder(false);
    donner_focus(champ_);
}

void SectionSaisie::retraduire()
{
    question_->setText(tr_("memo.question"));
    // Only an empty field has its placeholder taken off and put back; typed text stays untouched.
    if (champ_->vide()) {
        champ_->placeholder(false);
        champ_->placeholder(true);
    }
    // The button's label depends on the mode, so a language change during an edit must keep the
    // edit wording.
    btn_valider_->setText(tr_(edition_ ? "modif.enregistrer" : "memo.valider"));
    btn_annuler_edition_->setText(tr_("modif.annuler"));
    lbl_edition_->setText(tr_("modif.en_cours"));
}

} // namespace zeltra

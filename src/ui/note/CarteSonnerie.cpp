/*
 * Lays out one ringing reminder as a card and paints its background and border by hand. The
 * constructor reads the reminder once, and the buttons capture copies of the id and callbacks, so
 * the card keeps no reference to the Rappel or the ActionsListe. A reminder that changes therefore
 * needs a new card.
 */
#include "ui/note/CarteSonnerie.h"

#include "i18n/Traduction.h"
#include "ui/note/Etiquette.h"
#include "ui/note/RappelDuControle.h"
#include "ui/temps/QuandLisible.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace zeltra
{

CarteSonnerie::CarteSonnerie(QWidget* parent, const Rappel& rappel, int largeur_fenetre, const PolicesNote& polices,
                             const ActionsListe& actions)
    : QFrame(parent), bordure_(rappel.severity == "urgent" ? couleurs::ROUGE : couleurs::LIGNE)
{
    setObjectName("carte");
    // Lets code that holds only the widget tell which reminder it shows.
    setProperty(PROPRIETE_RAPPEL, QString::fromStdString(rappel.id));
    couleurs::colorer(this, couleurs::CARTE, couleurs::ENCRE);
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(1, 1, 1, 1); // inside the border
    pile->setSpacing(0);

    // The width follows the window less 60 pixels, with a floor of 140: a window of 300 gives 240,
    // one of 180 gives 140 instead of 120.
    auto* corps = etiquette(this, QString::fromStdString(rappel.body), polices.police, couleurs::ENCRE, {10, 6, 10, 0},
                            std::max(140, largeur_fenetre - 60));
    corps->setObjectName("corps");
    pile->addWidget(corps);
    // After the machine was off, the one ring stands for all that passed.
    const auto prevu =
        rappel.missed > 1
            ? t("alerte.manquees", {{"n", std::to_string(rappel.missed)}, {"quand", quand_lisible(rappel.echeance())}})
            : t("alerte.prevu", {{"quand", quand_lisible(rappel.echeance())}});
    // A missed count of 0 or 1 gets the plain wording; from 2 on, the count is in the text. The
    // due time is worded once, at construction.
    auto* ligne_prevu = etiquette(this, QString::fromStdString(prevu), polices.petite, couleurs::ENCRE_DOUCE,
                                  {10, 0, 10, 0}, std::max(140, largeur_fenetre - 60));
    ligne_prevu->setObjectName("prevu");
    pile->addWidget(ligne_prevu);

    auto* actions_carte = new QHBoxLayout;
    actions_carte->setContentsMargins(6, 2, 6, 5);
    actions_carte->setSpacing(0);
    // The callback is tested before the call because invoking an empty std::function throws.
    auto* fait = new BoutonPlat(
        this, QString::fromStdString(t("alerte.termine")), couleurs::VERT,
        [compris = actions.compris, id = rappel.id] {
            if (compris)
                compris(id);
        },
        polices.titre, couleurs::CARTE);
    fait->setObjectName("termine");
    auto* reporter = new BoutonPlat(
        this, QString::fromStdString(t("alerte.reporter")), couleurs::ENCRE,
        [reporter = actions.reporter, id = rappel.id] {
            if (reporter)
                reporter(id);
        },
        polices.titre, couleurs::CARTE);
    reporter->setObjectName("reporter");
    actions_carte->addWidget(fait);
    actions_carte->addSpacing(6);
    actions_carte->addWidget(reporter);
    // Pushes the pencil and bin to the far right, away from the two daily buttons.
    actions_carte->addStretch(1);
    ajouter_actions_ligne(actions_carte, this, rappel, couleurs::CARTE, polices, actions);
    pile->addLayout(actions_carte);
}

void CarteSonnerie::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.fillRect(rect(), QColor::fromRgb(couleurs::CARTE));
    peintre.setPen(QColor::fromRgb(bordure_));
    // A one-pixel outline drawn by drawRect covers one pixel more than the rectangle's size, hence
    // the -1: a card 200 wide gets its right edge at x = 199, still inside the widget.
    peintre.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace zeltra

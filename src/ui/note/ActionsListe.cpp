#include "ui/note/ActionsListe.h"

#include "i18n/Traduction.h"

#include <QFontMetrics>

#include <algorithm>

namespace zeltra
{

int largeur_poubelle(const QFont& police)
{
    const QFontMetrics mesure(police);
    const int armee = mesure.horizontalAdvance(QString::fromStdString(t("liste.supprimer_confirmer")));
    const int repos = mesure.horizontalAdvance(QString::fromUtf8("🗑"));
    return std::max(armee, repos) + 8; // the button's inner margins
}

void ajouter_actions_ligne(QBoxLayout* rangee, QWidget* parent, const Rappel& rappel, QRgb fond,
                           const PolicesNote& polices, const ActionsListe& actions)
{
    auto* crayon = new BoutonPlat(
        parent, QString::fromUtf8("✎"), couleurs::ENCRE_DOUCE,
        [modifier = actions.modifier, rappel] {
            if (modifier)
                modifier(rappel);
        },
        polices.petite, fond);
    crayon->setObjectName("crayon");
    crayon->definir_aide("aide.modifier");
    // The bin's glyph is drawn with thin strokes: a size up keeps it as plain as the pencil.
    auto* poubelle = new BoutonPlat(parent, QString::fromUtf8("🗑"), couleurs::ENCRE_DOUCE, {}, polices.titre, fond);
    poubelle->setObjectName("poubelle");
    poubelle->definir_aide("aide.supprimer");
    // Wide enough from the start for the armed label: arming must not slide
    // the bin under the pointer, nor the pencil under the bin.
    poubelle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    poubelle->setFixedWidth(largeur_poubelle(polices.titre));
    // The bin hands itself over so the armed state can show on it.
    poubelle->definir_commande([supprimer = actions.supprimer, id = rappel.id, poubelle] {
        if (supprimer)
            supprimer(id, poubelle);
    });
    if (actions.poubelle_construite)
        actions.poubelle_construite(rappel.id, poubelle);
    rangee->addWidget(crayon, 0, Qt::AlignVCenter);
    rangee->addWidget(poubelle, 0, Qt::AlignVCenter);
}

} // namespace zeltra

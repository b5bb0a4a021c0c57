#include "ui/note/ActionsListe.h"

namespace zeltra
{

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
    auto* poubelle = new BoutonPlat(parent, QString::fromUtf8("🗑"), couleurs::ENCRE_DOUCE, {}, polices.petite, fond);
    poubelle->setObjectName("poubelle");
    // The bin hands itself over so the armed state can show on it.
    poubelle->definir_commande([supprimer = actions.supprimer, id = rappel.id, poubelle] {
        if (supprimer)
            supprimer(id, poubelle);
    });
    rangee->addWidget(crayon, 0, Qt::AlignVCenter);
    rangee->addWidget(poubelle, 0, Qt::AlignVCenter);
}

} // namespace zeltra

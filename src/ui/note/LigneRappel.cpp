#include "ui/note/LigneRappel.h"

#include "ui/note/Etiquette.h"
#include "ui/note/Palette.h"
#include "ui/note/RappelDuControle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace zeltra
{

LigneRappel::LigneRappel(QWidget* parent, const Rappel& rappel, const QString& quand, int largeur_fenetre,
                         const PolicesNote& polices, const ActionsListe& actions)
    : QWidget(parent)
{
    setObjectName(quand.isEmpty() ? "note" : "a_venir");
    setProperty(PROPRIETE_RAPPEL, QString::fromStdString(rappel.id));
    auto* rangee = new QHBoxLayout(this);
    // One pixel of margin below, then the one-pixel separator line.
    rangee->setContentsMargins(12, 1, 12, 2);
    rangee->setSpacing(0);

    auto* gauche = new QVBoxLayout;
    gauche->setContentsMargins(0, 0, 0, 0);
    gauche->setSpacing(0);
    // The time wraps like the text: a long date in French or Spanish must not
    // widen the row past the note and push its buttons out.
    const int retour = std::max(120, largeur_fenetre - 90);
    if (!quand.isEmpty()) {
        auto* heure =
            etiquette(this, QString::fromUtf8("🕒 ") + quand, polices.petite, couleurs::ENCRE_DOUCE, {}, retour);
        heure->setObjectName("quand");
        gauche->addWidget(heure);
    }
    const QString corps = (quand.isEmpty() ? QString::fromUtf8("• ") : QString()) + QString::fromStdString(rappel.body);
    auto* texte = etiquette(this, corps, polices.titre, couleurs::ENCRE, {}, retour);
    texte->setObjectName("corps");
    gauche->addWidget(texte);
    rangee->addLayout(gauche, 1);
    ajouter_actions_ligne(rangee, this, rappel, couleurs::PAPIER, polices, actions);
}

void LigneRappel::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    // The last pixel row lies in the layout's 2-pixel bottom margin, so no child covers it. A row
    // 300 wide gets a line of 272 starting at x = 14; below 28 the width stops at zero.
    peintre.fillRect(QRect(14, height() - 1, std::max(0, width() - 28), 1), QColor::fromRgb(couleurs::LIGNE));
}

} // namespace zeltra

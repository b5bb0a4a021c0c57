#include "ui/note/ListeNote.h"

#include "branding/Marque.h"
#include "i18n/Traduction.h"
#include "ui/note/CarteSonnerie.h"
#include "ui/note/Etiquette.h"
#include "ui/note/LigneRappel.h"
#include "ui/note/Palette.h"
#include "ui/temps/QuandLisible.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zeltra
{
namespace
{

QString tr_(const char* cle)
{
    return QString::fromStdString(t(cle));
}

void titre_section(QVBoxLayout* pile, QWidget* liste, const char* cle, QRgb couleur, const QFont& police)
{
    auto* titre = etiquette(liste, tr_(cle), police, couleur, {12, 8, 12, 2});
    titre->setObjectName("titre_section");
    pile->addWidget(titre);
}

} // namespace

ListeNote::ListeNote(QWidget* parent, const PolicesNote& polices, ActionsListe actions)
    : QScrollArea(parent), polices_(polices), actions_(std::move(actions))
{
    setObjectName("defilement");
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    couleurs::colorer(this, couleurs::PAPIER, couleurs::ENCRE);
    couleurs::colorer(viewport(), couleurs::PAPIER, couleurs::ENCRE);
    auto* barre = verticalScrollBar();
    barre->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: 8px; background: #FFE97A; margin: 0; border: none; }"
                       "QScrollBar::handle:vertical { background: #EAD766; min-height: 20px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
}

void ListeNote::peindre(const std::vector<Rappel>& sonnent, const std::vector<Rappel>& a_venir,
                        const std::vector<Rappel>& notes, int largeur_fenetre)
{
    // Built apart and swapped in whole: the old rows are deleted later, since
    // the click that led here may still be running in one of their buttons.
    auto* liste = new QWidget;
    liste->setObjectName("liste");
    couleurs::colorer(liste, couleurs::PAPIER, couleurs::ENCRE);
    auto* pile = new QVBoxLayout(liste);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);

    if (!sonnent.empty()) {
        titre_section(pile, liste, "liste.maintenant", couleurs::ROUGE, polices_.section);
        for (const auto& r : sonnent) {
            auto* marges = new QHBoxLayout;
            marges->setContentsMargins(10, 3, 10, 3);
            marges->addWidget(new CarteSonnerie(liste, r, largeur_fenetre, polices_, actions_));
            pile->addLayout(marges);
        }
    }
    if (!a_venir.empty()) {
        titre_section(pile, liste, "liste.a_venir", couleurs::ENCRE_DOUCE, polices_.section);
        for (const auto& r : a_venir) {
            const auto quand = QString::fromStdString(quand_lisible(r.echeance()));
            pile->addWidget(new LigneRappel(liste, r, quand, largeur_fenetre, polices_, actions_));
        }
    }
    if (!notes.empty()) {
        titre_section(pile, liste, "liste.notes", couleurs::ENCRE_DOUCE, polices_.section);
        for (const auto& r : notes) {
            pile->addWidget(new LigneRappel(liste, r, QString(), largeur_fenetre, polices_, actions_));
        }
    }
    if (sonnent.empty() && a_venir.empty() && notes.empty()) {
        const auto texte = QString::fromStdString(t("liste.vide", {{"app", PRODUCT_NAME}}));
        auto* vide = etiquette(liste, texte, polices_.petite, couleurs::ENCRE_DOUCE, {14, 10, 14, 10},
                               std::max(140, largeur_fenetre - 40));
        vide->setObjectName("liste_vide");
        pile->addWidget(vide);
    }
    pile->addStretch(1);

    const int position = verticalScrollBar()->value();
    QWidget* ancienne = takeWidget();
    setWidget(liste);
    if (ancienne != nullptr) {
        ancienne->hide();
        ancienne->deleteLater();
    }
    pile->activate();
    verticalScrollBar()->setValue(position);
}

void ListeNote::defiler(int pas)
{
    auto* barre = verticalScrollBar();
    if (barre->maximum() <= barre->minimum())
        return;
    const int unite = std::max(1, viewport()->height() / 10);
    barre->setValue(barre->value() + pas * unite);
}

} // namespace zeltra

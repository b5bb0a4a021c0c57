/*
 * Builds the bottom row of the note once, in the constructor, and leaves the rest to its children.
 * Each callback moves into its button, which runs it after the press event is over. The status
 * line, microphone and grip stay reachable through accessors because their state or events matter
 * beyond this row.
 */
#include "ui/note/BarreBas.h"

#include <QHBoxLayout>

namespace zeltra
{

BarreBas::BarreBas(QWidget* parent, const PolicesNote& polices, Commandes commandes) : QWidget(parent)
{
    setObjectName("bas");
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);

    statut_ = new LigneStatut(this, polices.petite);
    micro_ =
        new BoutonPlat(this, QString::fromUtf8("🎤"), couleurs::ENCRE_DOUCE, std::move(commandes.micro), polices.police);
    micro_->setObjectName("micro");
    micro_->definir_aide("aide.micro");
    auto* parametres = new BoutonPlat(this, QString::fromUtf8("⚙"), couleurs::ENCRE_DOUCE,
                                      std::move(commandes.parametres), polices.police);
    parametres->setObjectName("parametres");
    parametres->definir_aide("aide.parametres");
    auto* masquer = new BoutonPlat(this, QString::fromUtf8("—"), couleurs::ENCRE_DOUCE, std::move(commandes.masquer),
                                   polices.police);
    masquer->setObjectName("masquer");
    masquer->definir_aide("aide.masquer");
    // A plain label rather than a BoutonPlat: it takes no command and Tab skips it.
    poignee_ = new QLabel(QString::fromUtf8("◢"), this);
    poignee_->setObjectName("poignee");
    poignee_->setFont(polices.police);
    poignee_->setCursor(Qt::SizeFDiagCursor);
    poignee_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    couleurs::colorer(poignee_, couleurs::PAPIER, couleurs::ENCRE_DOUCE);

    // The only stretch in the row: spare width goes to the status line, keeping the buttons packed
    // against the right edge.
    rangee->addWidget(statut_, 1);
    rangee->addWidget(micro_);
    rangee->addWidget(parametres);
    rangee->addWidget(masquer);
    rangee->addWidget(poignee_);
}

} // namespace zeltra

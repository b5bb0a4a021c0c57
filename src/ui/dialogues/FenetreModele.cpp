/*
 * Shows the progress of the voice model's download and passes on the wish to cancel it. The owner
 * calls progression() on the GUI thread as bytes arrive. Cancelling runs the callback given at
 * construction and leaves the window open; the owner closes it when the download has really ended.
 * Closing the window by its own button runs no callback.
 */
#include "ui/dialogues/FenetreModele.h"

#include "branding/Marque.h"
#include "i18n/Traduction.h"
#include "ui/GardeInterface.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace zeltra
{
namespace
{

// Bytes in one mebibyte (1024 × 1024), used to shorten the displayed amounts.
constexpr std::uint64_t MIO = 1048576;

} // namespace

FenetreModele::FenetreModele(QWidget* parent, std::function<void()> annuler) : QWidget(parent, Qt::Dialog)
{
    // Above the note, which may itself be kept above others; fixed size, so
    // no maximise or minimise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setObjectName("fenetre_modele");
    // Closing deletes the window, so an owner that still reports progress must check that it
    // exists.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(t("modele.fenetre", {{"app", PRODUCT_NAME}})));

    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(MARGE_PX, MARGE_PX, MARGE_PX, MARGE_PX);
    pile->setSpacing(0);
    // Ties the window's size to its contents, so a longer state text can widen it but the user
    // cannot resize it.
    pile->setSizeConstraint(QLayout::SetFixedSize);

    etat_ = new QLabel(QString::fromStdString(t("modele.en_cours")), this);
    etat_->setObjectName("etat_modele");
    etat_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pile->addWidget(etat_);

    barre_ = new QProgressBar(this);
    barre_->setObjectName("barre_modele");
    barre_->setRange(0, 100);
    barre_->setValue(0);
    barre_->setFixedWidth(LONGUEUR_BARRE_PX);
    pile->addSpacing(ESPACE_BARRE_PX);
    pile->addWidget(barre_);
    pile->addSpacing(ESPACE_BARRE_PX);

    auto* bouton = new QPushButton(QString::fromStdString(t("modele.annuler")), this);
    bouton->setObjectName("annuler_modele");
    bouton->setAutoDefault(false);
    // The callback is moved into the connection and stays callable: pressing Cancel again runs it
    // again, so it should tolerate repeats, as setting a flag does.
    QObject::connect(bouton, &QPushButton::clicked, this, [annuler = std::move(annuler)] { garde(annuler); });
    // Escape cancels, as in any progress window: the close button, which
    // leaves the download running, is not what a key press asks for.
    auto* echap = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut works whichever control of this window has the focus. It clicks the button
    // rather than calling the callback, so both ways of cancelling share one path.
    echap->setContext(Qt::WindowShortcut);
    QObject::connect(echap, &QShortcut::activated, bouton, &QPushButton::click);
    auto* rangee = new QHBoxLayout;
    rangee->addStretch(1);
    rangee->addWidget(bouton);
    pile->addLayout(rangee);
}

void FenetreModele::progression(std::uint64_t recus, std::uint64_t total)
{
    // Whole percentage, rounded down and capped at 100: 50 MiB of 200 MiB gives 25. Without an
    // announced total the bar stays at 0 and the text shows a total of 0.
    barre_->setValue(total == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(recus * 100 / total, 100)));
    etat_->setText(QString::fromStdString(
        t("modele.progression", {{"lu", std::to_string(recus / MIO)}, {"total", std::to_string(total / MIO)}})));
}

} // namespace zeltra

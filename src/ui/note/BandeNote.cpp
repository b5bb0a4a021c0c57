/*
 * Paints the strip through a single method, poser, which remembers the colour last set. A
 * repeating timer drives the urgent beat, while a flash is a chain of one-shot timers, each step
 * scheduling the next.
 */
#include "ui/note/BandeNote.h"

#include "ui/GardeInterface.h"
#include "ui/note/Palette.h"

namespace zeltra
{

BandeNote::BandeNote(QWidget* parent) : QWidget(parent), couleur_(couleurs::PAPIER_HAUT)
{
    setObjectName("bande");
    setFixedHeight(HAUTEUR);
    couleurs::colorer(this, couleur_, couleurs::ENCRE);
    battement_.setInterval(PAS_BATTEMENT_MS);
    QObject::connect(&battement_, &QTimer::timeout, this, [this] { garde([this] { battre(); }); });
}

void BandeNote::poser(QRgb couleur)
{
    if (couleur == couleur_)
        return;
    couleur_ = couleur;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(couleur));
    setPalette(p);
}

void BandeNote::clignoter(int n)
{
    // Returning here also ends a flash in progress, since no further step gets scheduled.
    if (battement_.isActive())
        return;
    if (n <= 0) {
        poser(couleurs::PAPIER_HAUT);
        return;
    }
    // With n = 3 the strip goes red, rest, red, and the call with n = 0 settles it at rest after
    // 750 ms.
    poser(n % 2 == 1 ? couleurs::ROUGE : couleurs::PAPIER_HAUT);
    QTimer::singleShot(PAS_CLIGNOTEMENT_MS, this, [this, n] { garde([this, n] { clignoter(n - 1); }); });
}

void BandeNote::urgence(bool active)
{
    if (active == urgent_ || ecoute_)
        return;
    urgent_ = active;
    battement_.stop();
    if (active) {
        // The timer first fires after a full interval, so this call makes the change visible at
        // once.
        battre();
        battement_.start();
    } else {
        poser(couleurs::PAPIER_HAUT);
    }
}

void BandeNote::battre()
{
    poser(couleur_ == couleurs::ROUGE ? couleurs::PAPIER_HAUT : couleurs::ROUGE);
}

void BandeNote::ecoute(bool active)
{
    ecoute_ = active;
    poser(active ? couleurs::BLEU : couleurs::PAPIER_HAUT);
}

} // namespace zeltra

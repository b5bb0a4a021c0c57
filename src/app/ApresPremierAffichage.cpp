/*
 * Hangs a one-shot object on a window, as its child and event filter; the first paint or the
 * fallback timer, whichever comes first, runs the callback and schedules the object's deletion.
 */
#include "app/ApresPremierAffichage.h"

#include "ui/GardeInterface.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zeltra
{
namespace
{

class PremierAffichage : public QObject
{
public:
    PremierAffichage(QWidget& fenetre, std::function<void()> suite, int delai_ms)
        : QObject(&fenetre), suite_(std::move(suite))
    {
        fenetre.installEventFilter(this);
        QTimer::singleShot(delai_ms, this, [this] { lancer(); });
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        // Queued, so that the paint and its transfer to the screen finish first.
        if (evenement->type() == QEvent::Paint) {
            objet->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { lancer(); });
        }
        return false;
    }

private:
    void lancer()
    {
        if (!suite_)
            return;
        // Moved to a local because the callback may destroy the window, and this child object with
        // it; the emptied member makes the call from the other timer return at once.
        const auto suite = std::move(suite_);
        suite_ = nullptr;
        deleteLater();
        garde(suite);
    }

    std::function<void()> suite_;
};

} // namespace

void apres_premier_affichage(QWidget& fenetre, std::function<void()> suite, int delai_ms)
{
    new PremierAffichage(fenetre, std::move(suite), delai_ms);
}

} // namespace zeltra

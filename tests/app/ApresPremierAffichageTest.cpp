// What waits for the note's first paint (the tray, the "ready" line) on the
// offscreen platform: it runs once, after that paint, or after the delay
// when nothing paints, and never for a window already gone.
#include "app/ApresPremierAffichage.h"
#include "ui/support/ApplicationQt.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

namespace
{

class Fenetre : public QWidget
{
public:
    int peintures = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++peintures; }
};

} // namespace

TEST(ApresPremierAffichage, RunsOnceRightAfterTheFirstPaint)
{
    zeltra::test::application_qt();
    Fenetre fenetre;
    int appels = 0;
    int peintures_vues = -1;
    zeltra::apres_premier_affichage(
        fenetre,
        [&] {
            ++appels;
            peintures_vues = fenetre.peintures;
        },
        400);
    zeltra::test::attendre(50);
    EXPECT_EQ(appels, 0) << "ran before the window was shown";
    fenetre.show();
    zeltra::test::attendre(150);
    EXPECT_EQ(appels, 1);
    EXPECT_GE(peintures_vues, 1);
    // Neither a later paint nor the fallback delay runs it again.
    fenetre.update();
    zeltra::test::attendre(500);
    EXPECT_EQ(appels, 1);
}

TEST(ApresPremierAffichage, AWindowThatNeverPaintsGetsItAfterTheDelay)
{
    zeltra::test::application_qt();
    Fenetre fenetre;
    int appels = 0;
    zeltra::apres_premier_affichage(
        fenetre, [&] { ++appels; }, 100);
    zeltra::test::attendre(40);
    EXPECT_EQ(appels, 0);
    zeltra::test::attendre(300);
    EXPECT_EQ(appels, 1);
}

TEST(ApresPremierAffichage, NothingRunsForAWindowAlreadyGone)
{
    zeltra::test::application_qt();
    int appels = 0;
    auto fenetre = std::make_unique<Fenetre>();
    zeltra::apres_premier_affichage(
        *fenetre, [&] { ++appels; }, 50);
    fenetre.reset();
    zeltra::test::attendre(200);
    EXPECT_EQ(appels, 0);
}

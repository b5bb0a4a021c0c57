// The undecorated modes and donner_focus where no X11 server is at hand.
#include "ui/focus/Focus.h"
#include "ui/support/ApplicationQt.h"

#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zeltra;

TEST(Focus, WithoutX11EveryModeIsOverrideRedirect)
{
    test::application_qt();
    // The expected mode below holds only off X11, so on such a platform the test stops here.
    ASSERT_FALSE(est_x11());
    for (const char* mode : {"auto", "splash", "overrideredirect", "Splash", ""}) {
        SCOPED_TRACE(mode);
        QWidget fenetre;
        EXPECT_EQ(appliquer_sans_decoration(&fenetre, mode), "overrideredirect");
        EXPECT_TRUE(fenetre.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(fenetre.isWindow());
    }
}

TEST(Focus, NothingHappensWhileTheWindowIsNotShown)
{
    test::application_qt();
    QWidget fenetre;
    auto* champ = new QLineEdit(&fenetre);
    auto* autre = new QLineEdit(&fenetre);
    fenetre.show();
    donner_focus(autre);
    test::attendre(50);
    EXPECT_EQ(fenetre.focusWidget(), autre);

    // A call made while the window is hidden must be dropped, not kept for later: once the window
    // is shown again and 50 ms have passed, autre still has the focus. The later call, with the
    // window visible, moves it.
    fenetre.hide();
    donner_focus(champ);
    EXPECT_NE(fenetre.focusWidget(), champ);
    fenetre.show();
    test::attendre(50);
    EXPECT_EQ(fenetre.focusWidget(), autre);
    donner_focus(champ, &fenetre);
    test::attendre(50);
    EXPECT_EQ(fenetre.focusWidget(), champ);

    donner_focus(nullptr); // never fails
}

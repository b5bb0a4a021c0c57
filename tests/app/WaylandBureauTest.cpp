// The real program in a simulated Wayland session that has XWayland: the
// compositor's socket is named but absent, the X display is the test's own.
#include "app/support/NoteReelle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using zeltra::test::NoteReelle;

TEST(WaylandBureau, LaNoteSOuvreSurXWaylandEtLeJournalLeDit)
{
    NoteReelle note;
    ::setenv("WAYLAND_DISPLAY", "wayland-zz", 1);
    ::setenv("XDG_SESSION_TYPE", "wayland", 1);
    // avec-x.sh forces X11 for the other tests; here the program must choose.
    ::unsetenv("QT_QPA_PLATFORM");
    note.demarrer();
    // The test's own toolkit, for the screenshot, stays on X11.
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);

    EXPECT_TRUE(note.journal_contient("INFO pinola: plateforme graphique : xcb (session Wayland, XWayland présent)\n"))
        << note.journal();
    EXPECT_EQ(note.journal().find("sous Wayland"), std::string::npos) << note.journal();
    EXPECT_FALSE(note.fenetres("").empty());
    note.capture("wayland-xwayland");
}

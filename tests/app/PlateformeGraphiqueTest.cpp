/*
 * Checks how the Qt platform is picked from the command line and the environment, first over a
 * table of made-up environments, then over the real process variables. A row gives the words and
 * variables going in, and expects the words meant for Qt, the line that reports the choice and
 * whether a warning comes with it. Together the rows fix a precedence: a -platform option with a
 * value beats QT_QPA_PLATFORM, which beats the session. The session gives xcb unless
 * WAYLAND_DISPLAY is set without DISPLAY.
 */
#include "app/PlateformeGraphique.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace zeltra;

namespace
{

using Variables = std::map<std::string, std::string>;

// Stands in for the process environment, so a row sees its own variables and nothing from the
// machine running the test. The map is captured by copy, which keeps the lookup valid on its own.
// A missing name gives nullopt, not an empty string.
PlateformeGraphique::Environnement environnement(const Variables& variables)
{
    return [variables](const std::string& nom) -> std::optional<std::string> {
        const auto trouvee = variables.find(nom);
        return trouvee == variables.end() ? std::nullopt : std::optional{trouvee->second};
    };
}

struct Cas {
    const char* nom;
    std::vector<const char*> arguments;
    Variables variables;
    // The added pair goes right after the program name, before the user's words: {"zm",
    // "-platform"} becomes {"zm", "-platform", "xcb", "-platform"}. A choice forced by the user
    // leaves the words unchanged.
    std::vector<std::string> pour_qt;
    std::string ligne;
    // True in the rows that end on wayland or wayland-egl, whether forced or picked. The list
    // "xcb;wayland" puts xcb first and expects no warning.
    bool avertit;
};

} // namespace

TEST(PlateformeGraphique, ChoixSelonLaSessionEtCeQueLUtilisateurImpose)
{
    const std::string xwayland = "plateforme graphique : xcb (session Wayland, XWayland présent)";
    const std::vector<Cas> table{
        {"Wayland with XWayland: X11 through XWayland",
         {"zm"},
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
         {"zm", "-platform", "xcb"},
         xwayland,
         false},
        {"the program's own arguments stay after the choice",
         {"zm", "-style", "fusion"},
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}},
         {"zm", "-platform", "xcb", "-style", "fusion"},
         xwayland,
         false},
        {"Wayland without XWayland: Wayland, with a warning",
         {"zm"},
         {{"WAYLAND_DISPLAY", "wayland-0"}},
         {"zm", "-platform", "wayland"},
         "plateforme graphique : wayland (session Wayland sans XWayland)",
         true},
        {"an X11 session",
         {"zm"},
         {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}},
         {"zm", "-platform", "xcb"},
         "plateforme graphique : xcb (pas de session Wayland)",
         false},
        {"no display at all: X11, whose absence is told later",
         {"zm"},
         {},
         {"zm", "-platform", "xcb"},
         "plateforme graphique : xcb (pas de session Wayland)",
         false},
        {"QT_QPA_PLATFORM is the user's: kept, even in a Wayland session",
         {"zm"},
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
         {"zm"},
         "plateforme graphique : wayland (imposée par QT_QPA_PLATFORM)",
         true},
        {"a list in QT_QPA_PLATFORM is kept whole",
         {"zm"},
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "xcb;wayland"}},
         {"zm"},
         "plateforme graphique : xcb;wayland (imposée par QT_QPA_PLATFORM)",
         false},
        {"-platform wins over QT_QPA_PLATFORM, as in Qt",
         {"zm", "-platform", "offscreen"},
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
         {"zm", "-platform", "offscreen"},
         "plateforme graphique : offscreen (imposée par l'option -platform)",
         false},
        {"--platform is Qt's option too",
         {"zm", "--platform", "wayland-egl"},
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
         {"zm", "--platform", "wayland-egl"},
         "plateforme graphique : wayland-egl (imposée par l'option -platform)",
         true},
        {"-platform without a value forces nothing",
         {"zm", "-platform"},
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
         {"zm", "-platform", "xcb", "-platform"},
         xwayland,
         false},
    };
    for (const auto& cas : table) {
        SCOPED_TRACE(cas.nom);
        // The row's words have no closing null pointer, so the count passed here is their only
        // bound.
        PlateformeGraphique choix(static_cast<int>(cas.arguments.size()), cas.arguments.data(),
                                  environnement(cas.variables));
        EXPECT_EQ(choix.arguments(), cas.pour_qt);
        EXPECT_EQ(choix.ligne(), cas.ligne);
        EXPECT_EQ(choix.avertissement().has_value(), cas.avertit);
        if (cas.avertit) {
            for (const char* perdu : {"premier plan", "place", "focus"})
                EXPECT_NE(choix.avertissement()->find(perdu), std::string::npos) << perdu;
        }
        // What Qt receives: the same words, counted, and ended by a null pointer.
        ASSERT_EQ(choix.argc(), static_cast<int>(cas.pour_qt.size()));
        // The ASSERT above guards this loop: with a larger argc, pour_qt would be indexed past its
        // end.
        for (int i = 0; i < choix.argc(); ++i)
            EXPECT_STREQ(choix.argv()[i], cas.pour_qt[static_cast<std::size_t>(i)].c_str());
        EXPECT_EQ(choix.argv()[choix.argc()], nullptr);
    }
}

// Without a lookup argument, the variables come from the process, where one can be set yet empty.
// Were the empty WAYLAND_DISPLAY taken as present, DISPLAY=":9" would make the line report
// XWayland.
TEST(PlateformeGraphique, UneVariableVideDuProcessusCompteCommeAbsente)
{
    ::setenv("WAYLAND_DISPLAY", "", 1);
    ::setenv("QT_QPA_PLATFORM", "", 1);
    ::setenv("DISPLAY", ":9", 1);
    const char* arguments[] = {"zm"};
    const PlateformeGraphique vides(1, arguments);
    EXPECT_EQ(vides.ligne(), "plateforme graphique : xcb (pas de session Wayland)");

    ::setenv("WAYLAND_DISPLAY", "wayland-zz", 1);
    // Only WAYLAND_DISPLAY has changed: DISPLAY is still ":9" and QT_QPA_PLATFORM still empty, so
    // the same xcb now comes from the XWayland case.
    const PlateformeGraphique wayland(1, arguments);
    EXPECT_EQ(wayland.ligne(), "plateforme graphique : xcb (session Wayland, XWayland présent)");
    EXPECT_EQ(wayland.arguments(), (std::vector<std::string>{"zm", "-platform", "xcb"}));
}

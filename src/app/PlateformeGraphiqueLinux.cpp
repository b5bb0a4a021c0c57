// Linux: Qt would take Wayland itself in a Wayland session, where a client
// may neither keep a window on top, nor place it, nor give an undecorated
// one the focus; XWayland, when the session has it, keeps all three.
#include "app/PlateformeGraphique.h"

#include <string_view>

namespace zeltra
{

namespace
{

constexpr std::string_view AVERTISSEMENT_WAYLAND =
    "sous Wayland, le mémo ne peut ni rester au premier plan, ni choisir sa place à l'écran, ni prendre le "
    "focus clavier sans décoration";

// Qt's own option, "-platform name" ("--platform" accepted as well).
std::optional<std::string> option_platform(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "-platform" || arguments[i] == "--platform")
            return arguments[i + 1];
    return std::nullopt;
}

bool commence_par_wayland(const std::string& plateformes)
{
    return plateformes.starts_with("wayland");
}

} // namespace

void PlateformeGraphique::decider(const Environnement& environnement)
{
    if (const auto option = option_platform(arguments_)) {
        choisir(*option, "imposée par l'option -platform");
    } else if (const auto variable = environnement("QT_QPA_PLATFORM")) {
        choisir(*variable, "imposée par QT_QPA_PLATFORM");
    } else {
        const bool wayland = environnement("WAYLAND_DISPLAY").has_value();
        const bool x11 = environnement("DISPLAY").has_value();
        if (wayland && x11)
            choisir("xcb", "session Wayland, XWayland présent");
        else if (wayland)
            choisir("wayland", "session Wayland sans XWayland");
        else
            choisir("xcb", "pas de session Wayland");
        // Said to the toolkit, so that what the log tells is what it opens.
        arguments_.insert(arguments_.begin() + (arguments_.empty() ? 0 : 1), {"-platform", nom_});
    }
    if (commence_par_wayland(nom_))
        avertissement_ = std::string{AVERTISSEMENT_WAYLAND};
}

} // namespace zeltra

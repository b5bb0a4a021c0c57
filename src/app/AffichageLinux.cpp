// Linux: Qt picks Wayland when the session hints at it, X11 otherwise; only
// the X11 case is checked here, by opening and closing one connection.
#include "app/Affichage.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace zeltra
{

namespace
{

std::string variable(const char* nom)
{
    const char* valeur = std::getenv(nom);
    return valeur != nullptr ? valeur : "";
}

// Qt's options: "-name value", with "--name" accepted as well.
std::optional<std::string> option_qt(int argc, char** argv, std::string_view nom)
{
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument.starts_with("--"))
            argument.remove_prefix(1);
        if (argument.size() == nom.size() + 1 && argument.front() == '-' && argument.substr(1) == nom)
            return argv[i + 1];
    }
    return std::nullopt;
}

// The platforms Qt tries in turn, without their ":options", as
// QGuiApplication chooses them on Linux.
std::vector<std::string> plateformes(int argc, char** argv)
{
    std::string liste = option_qt(argc, argv, "platform").value_or(variable("QT_QPA_PLATFORM"));
    if (liste.empty()) {
        const bool wayland = !variable("WAYLAND_DISPLAY").empty() || variable("XDG_SESSION_TYPE") == "wayland";
        liste = wayland ? "wayland;xcb" : "xcb";
    }
    std::vector<std::string> noms;
    std::string_view reste = liste;
    while (!reste.empty()) {
        const auto fin = reste.find(';');
        const auto element = reste.substr(0, fin);
        if (!element.empty())
            noms.emplace_back(element.substr(0, element.find(':')));
        reste = fin == std::string_view::npos ? std::string_view{} : reste.substr(fin + 1);
    }
    return noms;
}

} // namespace

std::optional<EcranInjoignable> affichage_injoignable(int argc, char** argv)
{
    for (const auto& nom : plateformes(argc, argv))
        if (nom != "xcb")
            return std::nullopt;
    const std::string ecran = option_qt(argc, argv, "display").value_or(variable("DISPLAY"));
    if (ecran.empty())
        return EcranInjoignable{};
    xcb_connection_t* connexion = xcb_connect(ecran.c_str(), nullptr);
    const bool echec = xcb_connection_has_error(connexion) != 0;
    xcb_disconnect(connexion);
    if (echec)
        return EcranInjoignable{ecran};
    return std::nullopt;
}

} // namespace zeltra

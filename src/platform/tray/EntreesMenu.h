#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace zeltra
{

// One item of the tray's menu: the command word it hands to the application
// and the message key of its label.
struct EntreeMenu {
    std::string_view mot;
    std::string_view cle;
    bool separateur_apres;
};

// In display order.
inline constexpr std::array<EntreeMenu, 7> MENU{{
    {"afficher", "tray.afficher", false},
    {"masquer", "tray.masquer", false},
    {"nouveau", "tray.nouveau", false},
    {"parametres", "tray.parametres", true},
    {"site", "tray.site", false},
    {"apropos", "tray.apropos", true},
    {"quitter", "tray.quitter", false},
}};

// The item the tray runs when the icon itself is activated.
inline constexpr std::string_view MOT_DEFAUT = "afficher";

using TexteMenu = std::function<std::string()>;

// A label that gives the key's text in the language in force each time it
// is called, so the menu follows a change of language without a rebuild.
TexteMenu texte_menu(std::string_view cle);

} // namespace zeltra

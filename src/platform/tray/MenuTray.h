#pragma once

#include "platform/FileCommandes.h"
#include "platform/tray/EntreesMenu.h"

#include <memory>
#include <utility>
#include <vector>

class QAction;
class QMenu;

namespace zeltra
{

// The tray's menu as a Qt menu: one action per item of MENU with the
// separators after "parametres" and "apropos", "afficher" as the default
// action. Choosing an item only hands its word to the sink. The labels are
// read again each time the menu opens and whenever the language changes.
// Lives on the GUI thread.
class MenuTray
{
public:
    explicit MenuTray(PuitsCommandes puits);
    ~MenuTray();
    MenuTray(const MenuTray&) = delete;
    MenuTray& operator=(const MenuTray&) = delete;

    QMenu* menu() const { return menu_.get(); }

    // Sets every label in the language in force.
    void retraduire();

private:
    std::unique_ptr<QMenu> menu_;
    std::vector<std::pair<QAction*, TexteMenu>> libelles_;
    // Lets a language listener, which outlives the menu, find it or not.
    std::shared_ptr<MenuTray*> jeton_;
};

} // namespace zeltra

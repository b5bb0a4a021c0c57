#pragma once

#include "platform/FileCommandes.h"
#include "platform/tray/MenuTray.h"
#include "platform/tray/Tray.h"

#include <QIcon>

#include <filesystem>
#include <memory>

class QSystemTrayIcon;

namespace zeltra
{

// The tray icon through Qt's QSystemTrayIcon (a StatusNotifierItem where the
// desktop has one, an XEmbed icon otherwise, the notification area on
// Windows). Qt runs the icon on the GUI thread's event loop: the menu and a
// click on the icon only hand a word to the sink, which the application
// executes later from its command pump.
class TraySysteme final : public Tray
{
public:
    static constexpr const char* TITRE = "Zeltra Memo";
    static constexpr int DUREE_BULLE_MS = 10000;

    // Loads the icon image; throws TrayIndisponible ("IconeIllisible") when
    // it cannot be read. Needs the QApplication.
    TraySysteme(const std::filesystem::path& icone, PuitsCommandes puits);
    ~TraySysteme() override;

    // "qt-" and the Qt platform's name, "qt-xcb" on X11.
    std::string nom() const override;
    // Builds the menu and shows the icon. A failure here leaves the
    // application without an icon, with one WARNING line.
    void demarrer() override;
    void arreter() noexcept override;
    // The system's information balloon, a few seconds long.
    void bulle(const std::string& titre, const std::string& texte) override;

    // The running icon and its menu, absent before `demarrer` and after `arreter`.
    QSystemTrayIcon* icone() const { return icone_.get(); }
    MenuTray* menu() const { return menu_.get(); }

private:
    QIcon image_;
    PuitsCommandes puits_;
    std::unique_ptr<MenuTray> menu_;
    std::unique_ptr<QSystemTrayIcon> icone_;
};

} // namespace zeltra

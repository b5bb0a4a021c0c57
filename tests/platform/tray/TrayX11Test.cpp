// The tray on a real X server with openbox: without a notification area,
// then with trayer hosting the icon.
#include "ApplicationTray.h"
#include "support/Enfant.h"
#include "platform/FileCommandes.h"
#include "platform/Icones.h"
#include "platform/tray/CreerTray.h"
#include "platform/tray/TraySysteme.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace
{

using ::testing::HasSubstr;
using zeltra::FileCommandes;
using zeltra::test::Enfant;

// Runs xdotool and waits for it.
void xdotool(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "xdotool");
    Enfant outil(arguments);
    outil.attendre();
}

std::vector<std::string> mots(FileCommandes& file)
{
    std::vector<std::string> resultat;
    while (const auto mot = file.prendre())
        resultat.push_back(*mot);
    return resultat;
}

bool jaune(QRgb p)
{
    return qRed(p) >= 0xF0 && qGreen(p) >= 0xD0 && qGreen(p) <= 0xF0 && qBlue(p) >= 0x40 && qBlue(p) <= 0xA0;
}

// The screen area where the note's paper yellow shows inside `zone`, as
// another program sees the screen: empty when there is none.
QRect zone_jaune(const QRect& zone)
{
    const QImage image =
        QGuiApplication::primaryScreen()->grabWindow(0, zone.x(), zone.y(), zone.width(), zone.height()).toImage();
    QRect trouvee;
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (jaune(image.pixel(x, y))) {
                trouvee |= QRect(zone.x() + x, zone.y() + y, 1, 1);
                ++n;
            }
        }
    }
    // A few stray pixels are not an icon.
    return n >= 40 ? trouvee : QRect();
}

TEST(TrayX11, SansZoneDeNotificationPuisAvecTrayerLIconeApparaitEtSonMenuDonneSesMots)
{
    zeltra::test::application_tray();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto icone = zeltra::chemin_icone();
    ASSERT_TRUE(icone);
    FileCommandes file;

    // openbox alone has no notification area.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_EQ(zeltra::creer_tray(*icone, file.puits())->nom(), "aucun");
    EXPECT_THAT(zeltra::test::journal_ecrit(),
                HasSubstr(" INFO pinola.tray: pas d'icône de zone de notification (ZoneNotificationAbsente) : "
                          "menu et « pinola afficher » restent disponibles"));

    Enfant trayer({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32",
                   "--SetDockType", "true", "--expand", "false"});
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));

    // An image that cannot be read: the null tray again.
    EXPECT_EQ(zeltra::creer_tray("/nulle/part.png", file.puits())->nom(), "aucun");
    EXPECT_THAT(zeltra::test::journal_ecrit(), HasSubstr("(IconeIllisible)"));

    auto tray = zeltra::creer_tray(*icone, file.puits());
    ASSERT_EQ(tray->nom(), "qt-xcb");
    tray->demarrer();
    auto* systeme = dynamic_cast<zeltra::TraySysteme*>(tray.get());
    ASSERT_NE(systeme, nullptr);
    ASSERT_NE(systeme->icone(), nullptr);
    EXPECT_EQ(systeme->icone()->toolTip(), "Zeltra Memo");

    // Embedded in trayer, at the top right corner where trayer was told to
    // stand: the note's yellow shows there. Where the icon is comes from the
    // screen itself, not from Qt, which takes the icon's place once when it
    // is embedded: trayer then grows to the left to keep its right edge, so
    // under load Qt's place can be the one from before that move.
    const QRect coin(QGuiApplication::primaryScreen()->geometry().width() - 256, 0, 256, 32);
    QRect zone;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            zone = zone_jaune(coin);
            return systeme->icone()->geometry().isValid() && zone.width() > 4 && zone.height() > 4;
        },
        10000))
        << "geometry " << systeme->icone()->geometry().width() << "x" << systeme->icone()->geometry().height()
        << ", yellow area " << zone.width() << "x" << zone.height();
    EXPECT_LE(zone.width(), 32);
    EXPECT_LE(zone.height(), 32);
    const std::string x = std::to_string(zone.center().x());
    const std::string y = std::to_string(zone.center().y());

    // A click on the icon runs the default item.
    xdotool({"mousemove", "--sync", x, y, "click", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !file.vide(); }, 5000));
    EXPECT_EQ(mots(file), std::vector<std::string>{"afficher"});

    // Its menu opens on the other button (the pointer is still there); the
    // last item quits.
    xdotool({"click", "3"});
    QMenu* menu = systeme->menu()->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
    EXPECT_EQ(menu->actions().front()->text(), "Show the note");
    menu->setActiveAction(menu->actions().back());
    xdotool({"key", "Return"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !file.vide(); }, 5000));
    EXPECT_EQ(mots(file), std::vector<std::string>{"quitter"});

    tray->arreter();
    EXPECT_EQ(systeme->icone(), nullptr);
    tray->arreter();
}

} // namespace

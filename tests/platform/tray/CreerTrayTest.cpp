#include "platform/tray/CreerTray.h"
#include "ApplicationTray.h"
#include "platform/FileCommandes.h"
#include "platform/Icones.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSystemTrayIcon>

namespace
{

using ::testing::HasSubstr;

// Qt's offscreen platform has no notification area: the null tray, whose
// calls do nothing, and one INFO line.
TEST(CreerTray, SansZoneDeNotificationLeTrayNulEtUneLigneInfo)
{
    zeltra::test::application_tray();
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    zeltra::FileCommandes file;
    const auto icone = zeltra::chemin_icone();
    ASSERT_TRUE(icone);
    auto tray = zeltra::creer_tray(*icone, file.puits());
    EXPECT_EQ(tray->nom(), "aucun");
    tray->demarrer();
    tray->arreter();
    tray->arreter();
    EXPECT_TRUE(file.vide());
    EXPECT_THAT(zeltra::test::journal_ecrit(),
                HasSubstr(" INFO pinola.tray: pas d'icône de zone de notification (ZoneNotificationAbsente) : "
                          "menu et « pinola afficher » restent disponibles\n"));
}

} // namespace

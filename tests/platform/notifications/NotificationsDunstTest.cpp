// The notifications with dunst, a real server, on a private bus and a real X
// display: what the bus carries, what dunst shows, and the actions picked in
// dunst's own menu.
#include "ApplicationNotifications.h"
#include "platform/notifications/CreerNotifications.h"
#include "support/DemonNotificationsDeTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;
using zeltra::Avis;
using zeltra::test::attendre_que;
using zeltra::test::DemonNotificationsDeTest;
using zeltra::test::Indice;
using zeltra::test::NotifyEnregistre;

// The Notify calls once the last of them has its answer (`n` of them).
std::vector<NotifyEnregistre> notifications_repondues(const DemonNotificationsDeTest& demon, std::size_t n)
{
    // `n` starts at 1, since the wait reads element n - 1. The outcome of the wait is dropped:
    // after a timeout the list can be short or its last id empty, so callers assert both.
    std::vector<NotifyEnregistre> notifications;
    attendre_que([&] {
        notifications = demon.notifications();
        return notifications.size() >= n && notifications[n - 1].id.has_value();
    });
    return notifications;
}

// Reads the first recorded GetCapabilities call. No call, no reply or an empty reply all give
// false, so ask only once a Notify has been answered.
bool capacite(const DemonNotificationsDeTest& demon, const std::string& nom)
{
    const auto appels = demon.appels("GetCapabilities");
    if (appels.empty() || !appels.front().reponse || appels.front().reponse->arguments.empty())
        return false;
    const auto& liste = appels.front().reponse->arguments.front().elements;
    return std::any_of(liste.begin(), liste.end(), [&](const auto& c) { return c.texte == nom; });
}

TEST(NotificationsDunst, MontrerEnvoieChaqueChampAvecSonTypeRemplaceLaPrecedenteEtFermerLaRetire)
{
    zeltra::test::application_notifications();
    DemonNotificationsDeTest demon;
    demon.exporter_adresse();
    // Declared before `bureau`, as is `bulles`: locals are destroyed in reverse order, so what the
    // callbacks write to outlives the object holding them.
    zeltra::test::ReponsesRecues reponses;
    std::vector<std::pair<std::string, std::string>> bulles;
    auto bureau = zeltra::creer_notifications(
        reponses.reponses(), [&](const std::string& t, const std::string& x) { bulles.emplace_back(t, x); });

    // The text carries `<b>&` to show whether markup is escaped. The two flags are `urgent` and
    // `sans_son`, both turned off in the second round below.
    const Avis avis{"loc_1", "Appeler Jean", "aujourd'hui à 15:00 <b>&", true, true, "Terminer", "Reporter"};
    bureau->montrer(avis);
    auto notifications = notifications_repondues(demon, 1);
    ASSERT_EQ(notifications.size(), 1U) << demon.journaux();
    ASSERT_TRUE(notifications[0].id) << notifications[0].erreur;
    // A copy, because `notifications` is reassigned below while this id is still needed for
    // comparison.
    const NotifyEnregistre premiere = notifications[0];
    // In D-Bus order: name, replaced id, icon, summary and body, then the action strings, the
    // hints dictionary and the signed timeout.
    EXPECT_EQ(premiere.signature, "susssasa{sv}i");
    EXPECT_EQ(premiere.app_name, "Zeltra Memo");
    EXPECT_EQ(premiere.replaces_id, 0U);
    EXPECT_EQ(premiere.app_icon, "zeltra-memo");
    EXPECT_EQ(premiere.summary, "Appeler Jean");
    // dunst 1.9 does not list body-markup: the text goes as it is.
    EXPECT_EQ(premiere.body,
              capacite(demon, "body-markup") ? "aujourd'hui à 15:00 &lt;b&gt;&amp;" : "aujourd'hui à 15:00 <b>&");
    // A flat list of key and label pairs. The label of "default" is the reminder's own title.
    EXPECT_THAT(premiere.actions,
                ElementsAre("default", "Appeler Jean", "terminer", "Terminer", "reporter", "Reporter"));
    // Each hint is compared with its D-Bus type as well as its value: urgency has to travel as a
    // byte, where 2 is critical and 1 normal.
    EXPECT_EQ(premiere.hints, (std::map<std::string, Indice>{{"urgency", {"y", "2"}},
                                                             {"desktop-entry", {"s", "zeltra-memo"}},
                                                             {"suppress-sound", {"b", "true"}}}));
    // In the notification protocol 0 means that it never expires, while -1 would leave the choice
    // to the server.
    EXPECT_EQ(premiere.expire_timeout, 0);
    EXPECT_TRUE(attendre_que([&] { return demon.affichees() == 1; })) << demon.affichees();

    // The same reminder rings again, neither urgent nor silent: it replaces
    // the notification dunst shows.
    Avis encore = avis;
    encore.texte = "en retard";
    encore.urgent = false;
    encore.sans_son = false;
    bureau->montrer(encore);
    notifications = notifications_repondues(demon, 2);
    ASSERT_EQ(notifications.size(), 2U);
    ASSERT_TRUE(notifications[1].id) << notifications[1].erreur;
    // The same key "loc_1" leads back to the id the server gave the first time.
    EXPECT_EQ(notifications[1].replaces_id, *premiere.id);
    EXPECT_EQ(notifications[1].body, "en retard");
    EXPECT_EQ(notifications[1].hints.at("urgency"), (Indice{"y", "1"}));
    EXPECT_EQ(notifications[1].hints.at("suppress-sound"), (Indice{"b", "false"}));
    // Still one on display: the second call took the place of the first instead of adding to it.
    EXPECT_EQ(demon.affichees(), 1);

    bureau->fermer("loc_1");
    EXPECT_TRUE(attendre_que([&] { return !demon.fermetures().empty(); }));
    EXPECT_THAT(demon.fermetures(), ElementsAre(*notifications[1].id));
    // Waited for separately, since the recorded close call does not prove that dunst has already
    // updated its display.
    EXPECT_TRUE(attendre_que([&] { return demon.affichees() == 0; })) << demon.affichees();
    // 3: closed by CloseNotification, not by the person or a timeout.
    EXPECT_THAT(demon.notifications_fermees(), Contains(Pair(*notifications[1].id, 3U)));
    // Withdrawn once: nothing more goes to the server.
    bureau->fermer("loc_1");
    // Neither the fallback callback nor an answer ran: a close asked for by the program does not
    // count as a choice by the person.
    EXPECT_TRUE(bulles.empty());
    EXPECT_TRUE(reponses.recues().empty());
}

TEST(NotificationsDunst, UneActionChoisieDansLeMenuDeDunstAppelleSaReponseAvecLaCleDeSaNotification)
{
    zeltra::test::application_notifications();
    DemonNotificationsDeTest demon;
    demon.exporter_adresse();
    zeltra::test::ReponsesRecues reponses;
    // The answer to "default" throws: the failure stays in the log and the
    // next choices still arrive.
    auto bureau = zeltra::creer_notifications(reponses.reponses(true), {});
    bureau->montrer({"loc_a", "Appeler Jean", "15:00", false, false, "Terminer", "Reporter"});
    bureau->montrer({"loc_b", "Payer le loyer", "16:00", false, false, "Terminer", "Reporter"});
    const auto notifications = notifications_repondues(demon, 2);
    ASSERT_EQ(notifications.size(), 2U) << demon.journaux();
    std::map<std::string, std::uint32_t> ids;
    // Matched by summary rather than by position, so the test does not depend on the order of the
    // calls. The ids are needed because dunst's menu is driven by id, while the answers carry
    // keys.
    for (const auto& n : notifications) {
        ASSERT_TRUE(n.id) << n.erreur;
        ids[n.summary == "Appeler Jean" ? "loc_a" : "loc_b"] = *n.id;
    }

    // The cases alternate between the two notifications, so an answer tied to the latest one shown
    // would return the wrong key. "default" maps to "ouvrir", the callback that throws, and comes
    // first so that the later cases prove answers still arrive after a failure.
    const struct {
        std::string cle;
        std::string action;
        std::string reponse;
    } cas[] = {
        {"loc_a", "default", "ouvrir"},
        {"loc_b", "terminer", "terminer"},
        {"loc_a", "reporter", "reporter"},
        {"loc_b", "default", "ouvrir"},
    };
    std::size_t attendues = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cle + " " + c.action);
        demon.choisir_action(ids.at(c.cle), c.action);
        ++attendues;
        // The wait accepts more answers than expected and the next check wants the exact number,
        // so an answer delivered twice by then is caught: after the second case, 3 recorded
        // answers end the wait but differ from 2.
        ASSERT_TRUE(attendre_que([&] { return reponses.recues().size() >= attendues; })) << demon.journaux();
        EXPECT_EQ(reponses.recues().size(), attendues);
        EXPECT_EQ(reponses.recues().back(), std::make_pair(c.reponse, c.cle));
    }
    // Two of the four cases choose "default", the first and the last, and each throw leaves one
    // warning.
    EXPECT_EQ(zeltra::test::occurrences_au_journal(" WARNING pinola: réponse à une notification en échec"), 2U)
        << zeltra::test::journal_ecrit();
    EXPECT_THAT(zeltra::test::journal_ecrit(), HasSubstr("échec voulu"));
}

} // namespace

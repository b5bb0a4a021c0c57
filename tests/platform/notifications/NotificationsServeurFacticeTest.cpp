// The notifications with the tests' fake server, for what dunst cannot be
// asked for: other capabilities, and answers that come late.
#include "ApplicationNotifications.h"
#include "platform/notifications/CreerNotifications.h"
#include "support/DemonNotificationsDeTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using zeltra::Avis;
using zeltra::test::attendre_que;
using zeltra::test::DemonNotificationsDeTest;
using zeltra::test::NotifyEnregistre;

// Long enough for a fermer to come while the answer is on its way, which
// the event loop guarantees anyway: the answer is read only once the call
// that sent it has returned.
constexpr auto DELAI = 300ms;

Avis avis(const std::string& cle, const std::string& titre, const std::string& texte = "15:00")
{
    return {cle, titre, texte, false, false, "Terminer", "Reporter"};
}

// The Notify calls with `titre` as their summary.
std::vector<NotifyEnregistre> de(const std::vector<NotifyEnregistre>& notifications, const std::string& titre)
{
    std::vector<NotifyEnregistre> resultat;
    std::copy_if(notifications.begin(), notifications.end(), std::back_inserter(resultat),
                 [&](const NotifyEnregistre& n) { return n.summary == titre; });
    return resultat;
}

// Waits until `n` Notify calls of `titre` have their answer.
std::vector<NotifyEnregistre> repondues(const DemonNotificationsDeTest& demon, const std::string& titre,
                                        std::size_t n = 1)
{
    std::vector<NotifyEnregistre> notifications;
    attendre_que([&] {
        notifications = de(demon.notifications(), titre);
        return notifications.size() >= n &&
               std::all_of(notifications.begin(), notifications.end(), [](const auto& x) { return x.id; });
    });
    return notifications;
}

// Waits until the Notify of `titre` has gone out: the capabilities are known.
void envoyee(const DemonNotificationsDeTest& demon, const std::string& titre)
{
    ASSERT_TRUE(attendre_que([&] { return !de(demon.notifications(), titre).empty(); })) << demon.journaux();
}

TEST(NotificationsServeurFactice, LesActionsEtLeBalisageSuiventLesCapacitesDuServeur)
{
    zeltra::test::application_notifications();
    const struct {
        std::vector<std::string> capacites;
        std::vector<std::string> actions;
        std::string corps;
    } cas[] = {
        {{"body"}, {}, "<b>& 15:00"},
        {{"actions", "body", "body-markup"},
         {"default", "Appeler Jean", "terminer", "Terminer", "reporter", "Reporter"},
         "&lt;b&gt;&amp; 15:00"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.capacites));
        DemonNotificationsDeTest demon(DemonNotificationsDeTest::factice(c.capacites));
        demon.exporter_adresse();
        zeltra::test::ReponsesRecues reponses;
        auto bureau = zeltra::creer_notifications(reponses.reponses(), {});
        bureau->montrer(avis("loc_1", "Appeler Jean", "<b>& 15:00"));
        const auto notifications = repondues(demon, "Appeler Jean");
        ASSERT_EQ(notifications.size(), 1U) << demon.journaux();
        EXPECT_EQ(notifications[0].signature, "susssasa{sv}i");
        EXPECT_EQ(notifications[0].actions, c.actions);
        EXPECT_EQ(notifications[0].body, c.corps);
        EXPECT_EQ(notifications[0].summary, "Appeler Jean");
        EXPECT_EQ(notifications[0].hints.size(), 3U);
        EXPECT_EQ(demon.appels("GetCapabilities").size(), 1U);
    }
}

// The fake server answering every call late, and the notifications on its bus.
class ServeurFacticeEnRetard : public ::testing::Test
{
protected:
    ServeurFacticeEnRetard()
    {
        zeltra::test::application_notifications();
        demon.exporter_adresse();
        bureau = zeltra::creer_notifications(reponses.reponses(), {});
    }

    DemonNotificationsDeTest demon{DemonNotificationsDeTest::factice({"actions", "body"}, DELAI)};
    zeltra::test::ReponsesRecues reponses;
    std::unique_ptr<zeltra::NotificationsBureau> bureau;
};

TEST_F(ServeurFacticeEnRetard, FermerPendantQueLeNotifyAttendSaReponseFermeLIdQueLeServeurDonne)
{
    bureau->montrer(avis("loc_0", "Premier"));
    envoyee(demon, "Premier");

    bureau->montrer(avis("loc_1", "Appeler Jean"));
    bureau->fermer("loc_1");
    const auto notifications = repondues(demon, "Appeler Jean");
    ASSERT_EQ(notifications.size(), 1U) << demon.journaux();
    ASSERT_TRUE(attendre_que([&] { return demon.fermetures().size() == 1; }));
    EXPECT_THAT(demon.fermetures(), ElementsAre(*notifications[0].id));
    // And the server did close it.
    ASSERT_TRUE(attendre_que([&] { return !demon.notifications_fermees().empty(); }));
    EXPECT_THAT(demon.notifications_fermees(), ElementsAre(Pair(*notifications[0].id, 3U)));
}

TEST_F(ServeurFacticeEnRetard, FermerAvantQueLesCapacitesSoientConnuesNEnvoieRien)
{
    bureau->montrer(avis("loc_1", "Appeler Jean"));
    bureau->fermer("loc_1");
    bureau->montrer(avis("loc_2", "Payer le loyer"));
    // Both waited for the capabilities in order: the second one's Notify
    // would follow the first's.
    ASSERT_EQ(repondues(demon, "Payer le loyer").size(), 1U) << demon.journaux();
    EXPECT_THAT(de(demon.notifications(), "Appeler Jean"), IsEmpty());
    EXPECT_THAT(demon.fermetures(), IsEmpty());
    EXPECT_EQ(demon.appels("GetCapabilities").size(), 1U);
}

TEST_F(ServeurFacticeEnRetard, MontrerDeNouveauPendantQueLeNotifyAttendRemplaceSonIdSansEnMontrerUnSecond)
{
    bureau->montrer(avis("loc_0", "Premier"));
    envoyee(demon, "Premier");

    bureau->montrer(avis("loc_1", "Appeler Jean", "15:00"));
    bureau->montrer(avis("loc_1", "Appeler Jean", "en retard"));
    const auto notifications = repondues(demon, "Appeler Jean", 2);
    ASSERT_EQ(notifications.size(), 2U) << demon.journaux();
    EXPECT_EQ(notifications[0].replaces_id, 0U);
    EXPECT_EQ(notifications[1].replaces_id, *notifications[0].id);
    EXPECT_EQ(notifications[1].body, "en retard");
    bureau->fermer("loc_1");
    ASSERT_TRUE(attendre_que([&] { return !demon.fermetures().empty(); }));
    EXPECT_THAT(demon.fermetures(), ElementsAre(*notifications[0].id));
}

} // namespace

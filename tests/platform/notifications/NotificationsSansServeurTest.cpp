// A desktop without notifications: no server on the bus, or no bus at all.
// One INFO line, nothing thrown, and a server started later still serves.
#include "ApplicationNotifications.h"
#include "platform/notifications/CreerNotifications.h"
#include "support/DemonNotificationsDeTest.h"
#include "support/Environnement.h"
#include "support/RepertoireTemporaire.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{

using ::testing::HasSubstr;
using zeltra::Avis;
using zeltra::test::attendre_que;
using zeltra::test::DemonNotificationsDeTest;
using zeltra::test::occurrences_au_journal;

const std::string LIGNE = " INFO pinola: notifications du bureau indisponibles : ";

Avis avis(const std::string& cle, const std::string& titre)
{
    return {cle, titre, "15:00", false, false, "Terminer", "Reporter"};
}

// A variable set (or removed) for the time of a scope, then given back.
class VariableProvisoire
{
public:
    VariableProvisoire(std::string nom, const std::optional<std::string>& valeur) : nom_(std::move(nom))
    {
        if (const char* avant = std::getenv(nom_.c_str()))
            avant_ = avant;
        if (valeur)
            zeltra::test::definir_variable(nom_, *valeur);
        else
            zeltra::test::retirer_variable(nom_);
    }
    ~VariableProvisoire()
    {
        if (avant_)
            zeltra::test::definir_variable(nom_, *avant_);
        else
            zeltra::test::retirer_variable(nom_);
    }
    VariableProvisoire(const VariableProvisoire&) = delete;
    VariableProvisoire& operator=(const VariableProvisoire&) = delete;

private:
    std::string nom_;
    std::optional<std::string> avant_;
};

TEST(NotificationsSansServeur, PersonneSurLeBusUneLigneUneFoisPuisUnServeurDemarreEnsuiteSert)
{
    zeltra::test::application_notifications();
    DemonNotificationsDeTest demon(std::nullopt);
    demon.exporter_adresse();
    zeltra::test::ReponsesRecues reponses;
    const std::size_t avant = occurrences_au_journal(LIGNE);
    auto bureau = zeltra::creer_notifications(reponses.reponses(), {});
    EXPECT_NO_THROW(bureau->montrer(avis("loc_1", "Appeler Jean")));
    EXPECT_NO_THROW(bureau->montrer(avis("loc_2", "Payer le loyer")));
    // The second came while the first asked: it gets its own try.
    ASSERT_TRUE(attendre_que([&] {
        const auto appels = demon.appels("GetCapabilities");
        return appels.size() == 2 && appels[1].reponse;
    })) << demon.appels("GetCapabilities").size();
    const auto appels = demon.appels("GetCapabilities");
    for (const auto& appel : appels) {
        ASSERT_TRUE(appel.reponse);
        EXPECT_EQ(appel.reponse->erreur, "org.freedesktop.DBus.Error.ServiceUnknown");
    }
    ASSERT_TRUE(attendre_que([&] { return occurrences_au_journal(LIGNE) > avant; }));
    ASSERT_FALSE(appels[0].reponse->arguments.empty());
    // The reason is the bus's own.
    EXPECT_THAT(zeltra::test::journal_ecrit(), HasSubstr(LIGNE + appels[0].reponse->arguments[0].texte + "\n"));
    EXPECT_TRUE(demon.notifications().empty());

    demon.demarrer_serveur(DemonNotificationsDeTest::factice({"actions", "body"}));
    bureau->montrer(avis("loc_3", "Arroser les plantes"));
    ASSERT_TRUE(attendre_que([&] {
        const auto n = demon.notifications();
        return n.size() == 1 && n[0].id;
    })) << demon.journaux();
    EXPECT_EQ(demon.notifications()[0].summary, "Arroser les plantes");
    // Every failure has been read by now (the Notify followed them): one line.
    EXPECT_EQ(occurrences_au_journal(LIGNE), avant + 1) << zeltra::test::journal_ecrit();
}

TEST(NotificationsSansServeur, SansBusDeSessionUneLigneUneFoisEtRienNeSeLance)
{
    zeltra::test::application_notifications();
    const zeltra::test::RepertoireTemporaire vide;
    const std::string absent = "unix:path=" + (vide / "absent").string();
    const struct {
        std::string nom;
        std::optional<std::string> adresse;
    } cas[] = {
        {"adresse sans bus", absent},
        // libdbus then looks in XDG_RUNTIME_DIR, then starts a bus for the X
        // display: neither is there.
        {"pas d'adresse", std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const VariableProvisoire adresse("DBUS_SESSION_BUS_ADDRESS", c.adresse);
        const VariableProvisoire execution("XDG_RUNTIME_DIR", vide.chemin().string());
        const VariableProvisoire affichage("DISPLAY", std::nullopt);
        const std::size_t avant = occurrences_au_journal(LIGNE);
        zeltra::test::ReponsesRecues reponses;
        auto bureau = zeltra::creer_notifications(reponses.reponses(), {});
        EXPECT_NO_THROW(bureau->montrer(avis("loc_1", "Appeler Jean")));
        EXPECT_NO_THROW(bureau->montrer(avis("loc_2", "Payer le loyer")));
        EXPECT_NO_THROW(bureau->fermer("loc_1"));
        // The connection fails at once, inside montrer.
        EXPECT_EQ(occurrences_au_journal(LIGNE), avant + 1) << zeltra::test::journal_ecrit();
    }
    EXPECT_THAT(zeltra::test::journal_ecrit(),
                HasSubstr(LIGNE + "Failed to connect to socket " + (vide / "absent").string()));
}

} // namespace

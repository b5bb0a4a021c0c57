// A reminder falling due on the running program reaches the person beside
// the note: a real notification daemon (dunst) on a private session bus, a
// real sound server (PulseAudio with a null sink) whose output is recorded,
// and the settings that turn either off.
#include "app/support/NoteReelle.h"
#include "support/DemonNotificationsDeTest.h"
#include "support/ServeurSonDeTest.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::test::attendre_que;
using zeltra::test::DemonNotificationsDeTest;
using zeltra::test::Indice;
using zeltra::test::NotifyEnregistre;
using zeltra::test::ServeurSonDeTest;

namespace
{

// Heard: the recording's RMS amplitude above -40 dBFS; the null sink's
// monitor records silence as exact zeros.
constexpr double ENTENDU = 0.01;
constexpr double SILENCE = 1e-4;

std::string decrire(const zeltra::test::MesureSon& mesure)
{
    return "duration " + std::to_string(mesure.duree) + " s, RMS " + std::to_string(mesure.rms);
}

void ecrire_config(const zeltra::test::NoteReelle& note, const nlohmann::json& config)
{
    const auto dossier = note.dossier / "home/.config/zeltra-memo";
    fs::create_directories(dossier);
    std::ofstream(dossier / "config.json") << config.dump();
}

// The notification of the reminder whose text is `texte`, once its id came back.
std::optional<NotifyEnregistre> notification(const DemonNotificationsDeTest& bureau, const std::string& texte)
{
    std::optional<NotifyEnregistre> trouvee;
    attendre_que([&] {
        for (const auto& n : bureau.notifications())
            if (n.summary == texte && n.id)
                trouvee = n;
        return trouvee.has_value();
    });
    return trouvee;
}

class AlertesBureau : public ::testing::Test
{
protected:
    zeltra::test::NoteReelle note;
    ServeurSonDeTest son;
    DemonNotificationsDeTest bureau;

    void SetUp() override
    {
        son.definir_dans_ce_processus();
        bureau.exporter_adresse();
    }

    // Records while `texte` starts ringing in two seconds and a few seconds more.
    zeltra::test::MesureSon ecouter_sonner(const std::string& texte, const std::string& options = {})
    {
        son.commencer_enregistrement();
        EXPECT_EQ(note.zm("note '" + texte + "' --dans 2s " + options).second, 0);
        EXPECT_TRUE(note.attendre("termine")) << note.journal();
        std::this_thread::sleep_for(3s);
        return son.arreter_et_mesurer();
    }
};

} // namespace

TEST_F(AlertesBureau, ARingSoundsAndNotifiesAndTheNotificationsChoicesActLikeTheNotes)
{
    note.demarrer();
    const auto entendu = ecouter_sonner("appeler Jean");
    EXPECT_GT(entendu.rms, ENTENDU) << decrire(entendu) << "\n" << son.journal_serveur() << note.journal();

    const auto jean = notification(bureau, "appeler Jean");
    ASSERT_TRUE(jean) << bureau.journaux() << note.journal();
    EXPECT_EQ(jean->app_name, "Zeltra Memo");
    EXPECT_EQ(jean->app_icon, "zeltra-memo");
    EXPECT_EQ(jean->replaces_id, 0u);
    EXPECT_TRUE(jean->body.starts_with("Due today at ")) << jean->body;
    EXPECT_EQ(jean->expire_timeout, 0);
    EXPECT_EQ(jean->hints.at("urgency"), (Indice{"y", "1"}));
    EXPECT_EQ(jean->hints.at("desktop-entry"), (Indice{"s", "zeltra-memo"}));
    EXPECT_EQ(jean->hints.at("suppress-sound"), (Indice{"b", "true"}));
    ASSERT_EQ(jean->actions.size(), 6u);
    EXPECT_EQ(jean->actions[0], "default");
    EXPECT_EQ(std::vector(jean->actions.begin() + 2, jean->actions.end()),
              (std::vector<std::string>{"terminer", "Done", "reporter", "In 10 minutes"}));
    EXPECT_EQ(bureau.affichees(), 1);
    note.capture("alertes-bureau-notification");

    // Its own click brings back the note, hidden meanwhile.
    EXPECT_EQ(note.zm("masquer").second, 0);
    ASSERT_TRUE(note.attendre("saisie", false)) << note.journal();
    bureau.choisir_action(*jean->id, "default");
    EXPECT_TRUE(note.attendre("saisie")) << note.journal();

    // Done from the notification: the reminder is done, the card goes.
    bureau.choisir_action(*jean->id, "terminer");
    EXPECT_TRUE(attendre_que([&] { return note.ligne_de("appeler Jean").find("done") != std::string::npos; }))
        << note.zm("liste").first << note.journal();
    EXPECT_TRUE(note.attendre("termine", false));

    // Snoozed from it, an urgent one.
    ecouter_sonner("fuite au garage", "--niveau urgent");
    const auto fuite = notification(bureau, "fuite au garage");
    ASSERT_TRUE(fuite) << bureau.journaux();
    EXPECT_EQ(fuite->hints.at("urgency"), (Indice{"y", "2"}));
    bureau.choisir_action(*fuite->id, "reporter");
    EXPECT_TRUE(attendre_que([&] { return note.ligne_de("fuite au garage").find("snoozed") != std::string::npos; }))
        << note.zm("liste").first << note.journal();

    // Done from the note: its notification is withdrawn at once.
    ecouter_sonner("payer le loyer");
    const auto loyer = notification(bureau, "payer le loyer");
    ASSERT_TRUE(loyer) << bureau.journaux();
    note.cliquer("termine", note.id_de("payer le loyer"));
    EXPECT_TRUE(attendre_que([&] {
        const auto fermees = bureau.fermetures();
        return std::find(fermees.begin(), fermees.end(), *loyer->id) != fermees.end();
    })) << bureau.journaux();
    EXPECT_TRUE(attendre_que([&] { return bureau.affichees() == 0; })) << bureau.journaux();
    note.capture("alertes-bureau-apres");
    EXPECT_FALSE(note.journal_contient("indisponible")) << note.journal();
}

TEST_F(AlertesBureau, AnUrgentReminderSoundsAgainAMinuteLaterWhileItRings)
{
    note.demarrer();
    const auto debut = std::chrono::steady_clock::now();
    const auto premier = ecouter_sonner("four allumé", "--niveau urgent");
    EXPECT_GT(premier.rms, ENTENDU) << decrire(premier) << note.journal();
    // The theme's alarm lasts 6 s; then nothing until the minute is over.
    std::this_thread::sleep_until(debut + 12s);
    son.commencer_enregistrement();
    std::this_thread::sleep_until(debut + 50s);
    const auto entre = son.arreter_et_mesurer();
    EXPECT_LT(entre.rms, SILENCE) << decrire(entre);
    son.commencer_enregistrement();
    std::this_thread::sleep_until(debut + 72s);
    const auto second = son.arreter_et_mesurer();
    EXPECT_GT(second.rms, ENTENDU) << decrire(second) << note.journal();
}

TEST_F(AlertesBureau, WithBothTurnedOffTheNoteStillRingsInSilenceAndWithoutNotification)
{
    ecrire_config(note, {{"alertes", {{"son", false}, {"notification", false}}}});
    note.demarrer();
    const auto silence = ecouter_sonner("appeler Jean");
    EXPECT_LT(silence.rms, SILENCE) << decrire(silence);
    EXPECT_TRUE(bureau.notifications().empty()) << bureau.journaux();
    EXPECT_TRUE(note.journal_contient("alertes : son=False, notification=False")) << note.journal();
}

TEST(AlertesSansBureau, WithoutSoundServerOrSessionBusTheNoteRingsAndTheLogSaysWhyOnce)
{
    // The note's own environment: no bus, no sound server; and no ALSA device.
    zeltra::test::NoteReelle note;
    for (const auto& [nom, valeur] : zeltra::test::environnement_sans_son(note.dossier.chemin()))
        ::setenv(nom.c_str(), valeur.c_str(), 1);
    note.demarrer();
    for (const char* texte : {"appeler Jean", "payer le loyer"}) {
        EXPECT_EQ(note.zm(std::string("note '") + texte + "' --dans 1s").second, 0);
        EXPECT_TRUE(attendre_que([&] { return note.controle("termine", note.id_de(texte)).has_value(); }))
            << note.journal();
    }
    EXPECT_TRUE(attendre_que([&] { return note.journal_contient("INFO pinola: son d'alerte indisponible : "); }))
        << note.journal();
    EXPECT_TRUE(note.journal_contient("INFO pinola: notifications du bureau indisponibles : ")) << note.journal();
    const auto journal = note.journal();
    for (const char* ligne : {"son d'alerte indisponible", "notifications du bureau indisponibles"}) {
        const auto premiere = journal.find(ligne);
        EXPECT_EQ(journal.find(ligne, premiere + 1), std::string::npos) << journal;
    }
    EXPECT_TRUE(note.en_vie());
}

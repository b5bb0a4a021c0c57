// The microphone of the running program clicked as a user would: a real
// recording from an ALSA capture device that reads a spoken sentence from a
// file, the user's own transcription command, and the voice model dialog
// downloading from a fake model site on a loopback port.
#include "app/support/NoteReelle.h"
#include "i18n/Traduction.h"
#include "support/ArchiveDeTest.h"
#include "support/LectureFichier.h"
#include "support/ServeurHttpFactice.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::test::attendre_que;
using zeltra::test::shell;
using Serveur = zeltra::test::ServeurHttpFactice;

namespace
{

constexpr const char* PHRASE = "appeler Paul demain à 10h";
constexpr const char* ECOUTE = "Listening…";
constexpr const char* NON_INSTALLEE = "Dictation needs the voice model";
constexpr const char* CHEMIN_MODELE = "/vosk/models/vosk-model-small-fr-0.22.zip";
// The note's colours as the screen shows them.
constexpr const char* ROUGE = "#B3261E";
constexpr const char* VERT = "#2E7D32";
constexpr const char* PAPIER = "#FFE97A";

// WCAG's contrast ratio of two "#RRGGBB" colours.
double contraste(const std::string& a, const std::string& b)
{
    const auto luminance = [](const std::string& couleur) {
        double somme = 0;
        const double poids[] = {0.2126, 0.7152, 0.0722};
        for (int i = 0; i < 3; ++i) {
            const double c = std::stoi(couleur.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
            somme += poids[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return somme;
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class DicteeBureau : public ::testing::Test
{
protected:
    zeltra::test::NoteReelle note;

    DicteeBureau()
    {
        ::setenv("no_proxy", "127.0.0.1", 1);
        fs::create_directories(note.dossier / "home");
        micro_qui_dit(PHRASE);
        // The user's command: it checks the recording it gets, then prints what was said.
        std::ofstream(note.dossier / "transcrire.sh")
            << "#!/bin/sh\n"
               "[ \"$(soxi -r \"$1\")\" = 16000 ] && [ \"$(soxi -c \"$1\")\" = 1 ] && [ \"$(soxi -b \"$1\")\" = 16 ] "
               "|| { echo \"pas le bon format\" >&2; exit 3; }\n"
               "[ \"$(stat -c %s \"$1\")\" -gt 8000 ] || exit 4\n"
               // Slow enough for a press to come while it runs.
               "sleep 1\n"
               "echo \""
            << PHRASE << "\"\n";
    }

    // The default ALSA capture device plays back a sentence spoken by espeak-ng.
    void micro_qui_dit(const std::string& phrase)
    {
        const auto voix = note.dossier / "voix";
        ASSERT_EQ(shell("espeak-ng -v fr -w '" + voix.string() + ".wav' '" + phrase + "' && sox '" + voix.string() +
                        ".wav' -r 16000 -c 1 -b 16 -e signed-integer -t raw '" + voix.string() + ".raw'")
                      .second,
                  0);
        std::ofstream(note.dossier / "home/.asoundrc") << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n"
                                                          "  file \"/dev/null\"\n  infile \""
                                                       << voix.string() << ".raw\"\n  format \"raw\"\n}\n";
    }

    void configurer(const nlohmann::json& dictee, const std::string& langue = "en")
    {
        const auto dossier = note.dossier / "home/.config/zeltra-memo";
        fs::create_directories(dossier);
        std::ofstream(dossier / "config.json")
            << nlohmann::json{{"onboarding_fait", true}, {"langue", langue}, {"dictee", dictee}}.dump();
    }

    // How many pixels of each colour the status line shows on the screen.
    std::map<std::string, int> encres_du_statut() const
    {
        const auto meta = note.controle("meta");
        if (!meta)
            return {};
        std::istringstream pixels(shell("import -window root -crop " + std::to_string(meta->largeur) + "x" +
                                        std::to_string(meta->hauteur) + "+" + std::to_string(meta->x) + "+" +
                                        std::to_string(meta->y) + " -depth 8 txt:-")
                                      .first);
        std::map<std::string, int> nombres;
        for (std::string ligne; std::getline(pixels, ligne);) {
            const auto diese = ligne.find("  #");
            if (diese != std::string::npos)
                ++nombres[ligne.substr(diese + 2, 7)];
        }
        return nombres;
    }
    // The status line's text is painted in `encre` and in no other of the note's message colours.
    bool statut_en(const std::string& encre) const
    {
        return attendre_que([&] {
            auto encres = encres_du_statut();
            int autres = 0;
            for (const char* message : {ROUGE, VERT})
                autres += message != encre ? encres[message] : 0;
            return encres[encre] > 0 && autres == 0;
        });
    }

    fs::path modeles() const { return note.dossier / "home/.local/share/zeltra-memo/modeles"; }

    std::string statut() const
    {
        const auto meta = note.controle("meta");
        return meta ? meta->texte : std::string{};
    }
    bool statut_commence_par(const std::string& debut) const
    {
        return attendre_que([&] { return statut().starts_with(debut); });
    }
    // What was put in the entry. Without the focus (a loaded window manager
    // may not have given it yet) an empty entry shows its prompt instead.
    std::string saisie() const
    {
        const auto champ = note.controle("saisie");
        return champ && champ->texte != zeltra::charger("en")->at("memo.placeholder") ? champ->texte : std::string{};
    }
    // The model dialog's controls live in windows of their own.
    bool montre(const std::string& nom) const
    {
        return attendre_que([&] { return note.controle(nom).has_value(); });
    }
    bool parti(const std::string& nom) const
    {
        return attendre_que([&] { return !note.controle(nom).has_value(); });
    }
};

} // namespace

TEST_F(DicteeBureau, TheUsersCommandTranscribesARealRecordingIntoTheEntryAndReturnMakesAReminder)
{
    configurer({{"moteur", "commande"},
                {"commande", "sh '" + (note.dossier / "transcrire.sh").string() + "' {wav}"},
                {"duree_max", 3}});
    note.demarrer();
    EXPECT_TRUE(note.journal_contient("dictée=commande")) << note.journal();

    note.cliquer("micro");
    ASSERT_TRUE(statut_commence_par(ECOUTE)) << statut() << "\n" << note.journal();
    note.capture("dictee-ecoute");
    std::this_thread::sleep_for(1500ms);
    note.cliquer("micro");
    ASSERT_TRUE(statut_commence_par("Transcribing…")) << statut();
    // A press while the recording is being finished starts nothing.
    note.cliquer("micro");
    ASSERT_TRUE(attendre_que([&] { return saisie() == PHRASE; })) << saisie() << "\n" << note.journal();
    note.capture("dictee-texte");
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(statut().starts_with(ECOUTE)) << statut();
    EXPECT_TRUE(note.journal_contient("dictée : 25 caractère(s)")) << note.journal();
    // Not submitted: only Return turns it into a reminder, read like typed text.
    EXPECT_EQ(note.ligne_de("appeler Paul"), "");
    shell("xdotool key Return");
    ASSERT_TRUE(attendre_que([&] { return !note.ligne_de("appeler Paul").empty(); })) << note.journal();
    EXPECT_NE(note.ligne_de("appeler Paul").find("scheduled"), std::string::npos) << note.ligne_de("appeler Paul");
    // A success stays in green.
    EXPECT_TRUE(statut_commence_par("Reminder")) << statut();
    EXPECT_TRUE(statut_en(VERT)) << statut();
    EXPECT_EQ(note.journal().find("CRITICAL"), std::string::npos) << note.journal();

    // Without a second press the recording stops by itself after its maximum.
    // The entry is emptied on the GUI thread after the store has the reminder.
    ASSERT_TRUE(attendre_que([&] { return saisie() != PHRASE; })) << saisie();
    note.cliquer("micro");
    ASSERT_TRUE(statut_commence_par(ECOUTE));
    EXPECT_TRUE(attendre_que([&] { return saisie() == PHRASE; }, 25s)) << saisie() << "\n" << note.journal();
    EXPECT_TRUE(note.en_vie());
}

TEST_F(DicteeBureau, EveryFailureShowsOnTheNoteAfterTheMicrophoneSign)
{
    struct Cas {
        const char* commande;
        bool enregistre; // the failure comes at the stop, not the start
        const char* message;
    };
    for (const Cas& cas : {
             Cas{"", false, "🎤 The dictation engine is not installed."},
             Cas{"exit 3", true, "🎤 The dictation command ended with an error."},
             Cas{"true", true, "Nothing was heard."},
         }) {
        SCOPED_TRACE(cas.commande);
        configurer({{"moteur", "commande"}, {"commande", cas.commande}});
        note.demarrer();
        if (std::string(cas.commande).empty()) {
            // Add with an empty entry is refused the same way.
            note.cliquer("btn_valider");
            EXPECT_TRUE(statut_commence_par("Write something first.")) << statut();
            EXPECT_TRUE(statut_en(ROUGE)) << statut();
        }
        note.cliquer("micro");
        if (cas.enregistre) {
            ASSERT_TRUE(statut_commence_par(ECOUTE)) << statut();
            std::this_thread::sleep_for(500ms);
            note.cliquer("micro");
        }
        EXPECT_TRUE(statut_commence_par(cas.message)) << statut() << "\n" << note.journal();
        EXPECT_TRUE(statut_en(ROUGE)) << statut();
        EXPECT_EQ(saisie(), "");
        EXPECT_TRUE(note.en_vie());
        shell("kill -TERM " + std::to_string(note.pid()));
        ASSERT_EQ(note.fin(), 0);
        fs::remove(note.etat() / "logs/zeltra-memo.log");
    }
}

TEST_F(DicteeBureau, ACaptureDeviceThatCannotBeOpenedFailsAtOnceWholeAndInTheErrorColour)
{
    // The real arecord on a default capture device that does not exist: it gives up at once.
    std::ofstream(note.dossier / "home/.asoundrc") << "pcm.!default {\n  type hw\n  card 7\n}\n";
    struct Cas {
        const char* langue;
        const char* phrase;
        const char* journal; // the message as logged, with arecord's words
    };
    for (const Cas& cas :
         {Cas{"en", "🎤 The microphone could not be used",
              "dictée : The microphone could not be used (audio open error: "},
          Cas{"fr", "🎤 Le micro n'a pas pu être utilisé",
              "dictée : Le micro n'a pas pu être utilisé (audio open error: "},
          Cas{"es", "🎤 No se pudo usar el micrófono", "dictée : No se pudo usar el micrófono (audio open error: "}}) {
        SCOPED_TRACE(cas.langue);
        configurer({{"moteur", "commande"},
                    {"commande", "sh '" + (note.dossier / "transcrire.sh").string() + "' {wav}"},
                    {"duree_max", 60}},
                   cas.langue);
        note.demarrer();
        note.cliquer("micro");
        // Long before the sixty seconds of the longest recording.
        ASSERT_TRUE(statut_commence_par(cas.phrase)) << statut() << "\n" << note.journal();
        // Read whole: its detail, when there is no room for it, goes rather than its end.
        EXPECT_EQ(statut().find("…"), std::string::npos) << statut();
        EXPECT_TRUE(statut().ends_with(".")) << statut();
        EXPECT_EQ(statut().find("arecord"), std::string::npos) << statut();
        EXPECT_TRUE(statut_en(ROUGE)) << statut();
        note.capture(std::string("dictee-micro-introuvable-") + cas.langue);
        auto encres = encres_du_statut();
        EXPECT_GT(encres[PAPIER], encres[ROUGE]);
        EXPECT_GE(contraste(ROUGE, PAPIER), 4.5);
        // Everything that was said is in the log: the message and arecord's own lines.
        EXPECT_TRUE(note.journal_contient(cas.journal)) << note.journal();
        EXPECT_TRUE(note.journal_contient("arecord : arecord: main:")) << note.journal();
        // Nothing is left recording: the next press tries again, and fails the same way.
        note.cliquer("micro");
        EXPECT_TRUE(statut_commence_par(cas.phrase)) << statut() << "\n" << note.journal();
        EXPECT_TRUE(note.en_vie());
        shell("kill -TERM " + std::to_string(note.pid()));
        ASSERT_EQ(note.fin(), 0);
        fs::remove(note.etat() / "logs/zeltra-memo.log");
    }
}

TEST_F(DicteeBureau, WithoutItsModelVoskOffersTheDownloadAndEveryWayOfNotGettingItLeavesNothing)
{
    Serveur site;
    std::atomic<bool> lent{true};
    site.repondre([&](const Serveur::RequeteRecue& r) -> Serveur::Reponse {
        if (r.chemin != CHEMIN_MODELE || !lent)
            return {404, {}, "not here"};
        // 40 MB at a pace nobody would wait for.
        Serveur::Reponse reponse;
        reponse.octets_generes = 40u << 20;
        reponse.morceau = 64u << 10;
        reponse.pause = 100ms;
        return reponse;
    });
    configurer({{"moteur", "vosk"}, {"origine_modeles", site.adresse()}});
    note.demarrer();
    EXPECT_TRUE(note.journal_contient("dictée=vosk")) << note.journal();

    // Declined: nothing asked of the site.
    note.cliquer("micro");
    ASSERT_TRUE(montre("non_modele")) << note.journal();
    note.capture("modele-question");
    note.cliquer("non_modele");
    EXPECT_TRUE(statut_commence_par(NON_INSTALLEE)) << statut();
    EXPECT_EQ(site.nombre(), 0u);

    // Accepted, then cancelled mid-way: the window goes without an error.
    note.cliquer("micro");
    note.cliquer("oui_modele");
    ASSERT_TRUE(attendre_que([&] {
        const auto etat = note.controle("etat_modele");
        return etat && etat->texte.starts_with("1 MB of 40 MB");
    })) << note.journal();
    note.capture("modele-progression");
    const auto fenetre =
        shell("xdotool search --all --pid " + std::to_string(note.pid()) + " --name 'voice model$'").first;
    ASSERT_FALSE(fenetre.empty());
    const auto actions = shell("xprop -id " + fenetre.substr(0, fenetre.find('\n')) + " _NET_WM_ALLOWED_ACTIONS").first;
    EXPECT_EQ(actions.find("MAXIMIZE"), std::string::npos) << actions;
    EXPECT_EQ(actions.find("RESIZE"), std::string::npos) << actions;
    note.cliquer("annuler_modele");
    EXPECT_TRUE(parti("fenetre_modele"));
    EXPECT_TRUE(statut_commence_par(NON_INSTALLEE)) << statut();
    EXPECT_TRUE(note.journal_contient("INFO pinola.dictee: module vocal : annulé")) << note.journal();
    EXPECT_FALSE(note.controle("echec_modele").has_value());
    EXPECT_TRUE(!fs::exists(modeles()) || fs::is_empty(modeles()));

    // Escape in the window cancels it the same way, once it has the keyboard.
    note.cliquer("micro");
    note.cliquer("oui_modele");
    ASSERT_TRUE(montre("etat_modele")) << note.journal();
    ASSERT_TRUE(attendre_que([&] {
        const auto active = shell("xdotool getactivewindow getwindowname").first;
        return active.find("voice model") != std::string::npos;
    }));
    shell("xdotool key --clearmodifiers Escape");
    EXPECT_TRUE(parti("fenetre_modele"));
    EXPECT_TRUE(statut_commence_par(NON_INSTALLEE)) << statut();
    EXPECT_TRUE(attendre_que([&] {
        const auto journal = note.journal();
        const std::string ligne = "INFO pinola.dictee: module vocal : annulé";
        return journal.find(ligne) != journal.rfind(ligne);
    })) << note.journal();
    EXPECT_TRUE(!fs::exists(modeles()) || fs::is_empty(modeles()));

    // Failed: one error box naming the reason, then the same message.
    lent = false;
    note.cliquer("micro");
    note.cliquer("oui_modele");
    ASSERT_TRUE(montre("ok_modele")) << note.journal();
    note.capture("modele-echec");
    EXPECT_TRUE(parti("fenetre_modele"));
    note.cliquer("ok_modele");
    EXPECT_TRUE(parti("echec_modele"));
    EXPECT_TRUE(statut_commence_par(NON_INSTALLEE)) << statut();
    EXPECT_TRUE(note.journal_contient("ERROR pinola.dictee: module vocal : échec")) << note.journal();
    EXPECT_TRUE(!fs::exists(modeles()) || fs::is_empty(modeles()));
    EXPECT_TRUE(note.en_vie());
}

TEST_F(DicteeBureau, AnInstalledModelReloadsTheConfigurationAndStartsRecordingAtOnce)
{
    // A model folder of the right name; Vosk itself cannot make anything of it.
    const auto archive = note.dossier / "modele.zip";
    zeltra::test::ecrire_archive(archive, zeltra::test::FormatDeTest::zip,
                                 {{"vosk-model-small-fr-0.22/", "", zeltra::test::EntreeDeTest::Genre::dossier},
                                  {"vosk-model-small-fr-0.22/README", "pas un vrai modèle\n"}});
    const auto empreinte = shell("sha256sum '" + archive.string() + "'").first.substr(0, 64);
    const auto octets = zeltra::test::lire_fichier(archive);
    Serveur site;
    site.repondre([&](const Serveur::RequeteRecue& r) -> Serveur::Reponse {
        if (r.chemin != CHEMIN_MODELE)
            return {404, {}, "not here"};
        return {200, {{"Content-Type", "application/zip"}}, octets};
    });
    configurer({{"moteur", "vosk"}, {"origine_modeles", site.adresse()}, {"empreinte_modele", empreinte}});
    note.demarrer();

    note.cliquer("micro");
    note.cliquer("oui_modele");
    ASSERT_TRUE(attendre_que([&] { return note.journal_contient("configuration rechargée (ia=none, dictée=vosk)"); }))
        << note.journal();
    EXPECT_TRUE(fs::exists(modeles() / "vosk-model-small-fr-0.22/README"));
    EXPECT_TRUE(note.journal_contient("INFO pinola.dictee: module vocal : installé"));
    // Recording started without another press; the stop asks Vosk, which
    // refuses the folder: the note says so, and the program goes on.
    ASSERT_TRUE(statut_commence_par(ECOUTE)) << statut() << "\n" << note.journal();
    std::this_thread::sleep_for(500ms);
    note.cliquer("micro");
    EXPECT_TRUE(statut_commence_par("🎤 ")) << statut() << "\n" << note.journal();
    note.capture("dictee-vosk-refuse");
    EXPECT_EQ(saisie(), "");
    EXPECT_TRUE(note.en_vie());
    EXPECT_EQ(note.journal().find("CRITICAL"), std::string::npos) << note.journal();
}

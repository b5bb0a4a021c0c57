// The whole program with the local runtime: installed from a fake release
// site and model hub through its consent dialog, started in the background
// as a real child on the fixed loopback port, asked a sentence, and stopped
// when the program quits.
#include "app/support/NoteReelle.h"
#include "support/IALocaleDeTest.h"
#include "support/LectureFichier.h"
#include "support/ServeurHttpFactice.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::test::attendre_que;
using zeltra::test::shell;
using Serveur = zeltra::test::ServeurHttpFactice;

namespace
{

// The same port is written out again in port_ouvert, in the server command of the second test and
// in the JSON expected by the third, so all four must change together.
const std::string URL = "http://127.0.0.1:18989/v1";

// The stand-in's processes, from the lines it appends at each start; killed
// at the end of the test whatever happened, so no server outlives it.
class Demarrages
{
public:
    // Must run before the program or a server is launched, because a child process receives the
    // environment as it stands at launch. Each test declares this object after its note, so it is
    // destroyed first and can still read the journal under the note's folder.
    explicit Demarrages(fs::path journal) : journal_(std::move(journal))
    {
        ::setenv("ZM_FAUX_LLAMA_JOURNAL", journal_.c_str(), 1);
    }
    // Runs even when a failed ASSERT returns from the test early. A process that has already ended
    // just makes kill fail, which is ignored.
    ~Demarrages()
    {
        for (const pid_t pid : pids())
            ::kill(pid, SIGKILL);
    }

    // Reads the journal afresh on each call and counts starts, not live processes: a server that
    // started and then exited still gives a size of 1.
    std::vector<pid_t> pids() const
    {
        std::vector<pid_t> liste;
        for (const auto& demarrage : zeltra::test::lire_journal_faux_llama(journal_))
            liste.push_back(demarrage.pid);
        return liste;
    }

    // Signal 0 delivers nothing and only tests that the process exists. One that has exited but
    // has not been reaped still counts as existing.
    static bool vivant(pid_t pid) { return ::kill(pid, 0) == 0; }

private:
    fs::path journal_;
};

bool port_ouvert()
{
    // The /dev/tcp path is a redirection feature of bash, hence the explicit bash. Status 0 means
    // the connection was accepted, and it closes when bash exits.
    return shell("bash -c 'exec 3<>/dev/tcp/127.0.0.1/18989' 2>/dev/null").second == 0;
}

// The phrase is placed between single quotes in a shell command, so it must not contain an
// apostrophe.
void taper(zeltra::test::NoteReelle& note, const std::string& phrase)
{
    note.cliquer("saisie");
    // xdotool types into whichever window has the focus, so the click gets a moment to take effect
    // first.
    std::this_thread::sleep_for(200ms);
    shell("xdotool type --delay 15 '" + phrase + "'");
    shell("xdotool key Return");
}

fs::path donnees(const zeltra::test::NoteReelle& note)
{
    return note.dossier / "home/.local/share/zeltra-memo";
}

// Replaces the whole file, and is called before demarrer so that the program starts with these
// settings.
void configurer(const zeltra::test::NoteReelle& note, const nlohmann::ordered_json& contenu)
{
    const auto dossier = note.dossier / "home/.config/zeltra-memo";
    fs::create_directories(dossier);
    std::ofstream(dossier / "config.json") << contenu.dump();
}

} // namespace

TEST(IALocaleBureau, TheServerStartsBehindTheNoteCompletesASentenceAndStopsWithTheProgram)
{
    zeltra::test::NoteReelle note;
    ::setenv("no_proxy", "127.0.0.1", 1);
    // With a fixed port, a server left over from elsewhere would be taken for the one under test,
    // so the test stops here.
    ASSERT_FALSE(port_ouvert()) << "something already listens on the local AI's port";
    const Demarrages serveurs(note.dossier / "demarrages.txt");
    // Loading takes a while, as a real model does: the note must not wait for it.
    ::setenv("ZM_FAUX_LLAMA_DELAI_MS", "3000", 1);
    zeltra::test::installer_faux_runtime(donnees(note));
    configurer(note,
               {{"ai", {{"provider", "local"}, {"model", "qwen2.5-1.5b-instruct-q4_k_m.gguf"}, {"base_url", URL}}}});

    note.demarrer();
    // The server delays its readiness by 3000 ms, so finding no ready line just after the start
    // shows that the note came up without waiting for it.
    EXPECT_FALSE(note.journal_contient("ia locale : serveur prêt")) << note.journal();
    ASSERT_TRUE(attendre_que([&] { return note.journal_contient("INFO pinola: ia locale : serveur prêt"); }, 30s))
        << note.journal();
    ASSERT_EQ(serveurs.pids().size(), 1u);

    // A time the parser leaves open: the local model completes it.
    taper(note, "arroser les plantes en fin de mois");
    ASSERT_TRUE(attendre_que([&] { return !note.ligne_de("arroser les plantes").empty(); })) << note.journal();
    // The provider is configured as "local", yet the log names openai_compatible, the client
    // through which the local server is asked.
    EXPECT_TRUE(note.journal_contient("échéance comprise par openai_compatible")) << note.journal();
    note.capture("note-ia-locale-phrase");

    shell("kill -TERM " + std::to_string(note.pid()));
    EXPECT_EQ(note.fin(), 0);
    // The list holds one entry, asserted above, so front() is valid. The process and the port are
    // checked separately.
    EXPECT_FALSE(Demarrages::vivant(serveurs.pids().front()));
    EXPECT_FALSE(port_ouvert());
}

TEST(IALocaleBureau, AServerFoundRunningIsUsedButNeverStartedAgainNorStopped)
{
    zeltra::test::NoteReelle note;
    ::setenv("no_proxy", "127.0.0.1", 1);
    ASSERT_FALSE(port_ouvert()) << "something already listens on the local AI's port";
    const Demarrages serveurs(note.dossier / "demarrages.txt");
    ::setenv("ZM_FAUX_LLAMA_DELAI_MS", "0", 1);
    zeltra::test::installer_faux_runtime(donnees(note));
    const auto modele = donnees(note) / "ia-locale/qwen2.5-1.5b-instruct-q4_k_m.gguf";
    // Someone else's server, started before the program.
    shell("'" + zeltra::test::faux_llama_server().string() + "' -m '" + modele.string() +
          "' --host 127.0.0.1 --port 18989 -t 2 -c 2048 --log-disable >/dev/null 2>&1 &");
    // The port must answer before the program starts, or it would find no server to reuse and
    // could launch its own.
    ASSERT_TRUE(attendre_que(port_ouvert));
    configurer(note,
               {{"ai", {{"provider", "local"}, {"model", "qwen2.5-1.5b-instruct-q4_k_m.gguf"}, {"base_url", URL}}}});

    note.demarrer();
    ASSERT_TRUE(attendre_que([&] { return note.journal_contient("ia locale : serveur prêt"); })) << note.journal();
    shell("kill -TERM " + std::to_string(note.pid()));
    EXPECT_EQ(note.fin(), 0);
    // The journal variable was set before the manual launch, so the single entry is that server's.
    // A second one would mean the program had started another.
    EXPECT_EQ(serveurs.pids().size(), 1u);
    // Still alive after the program has quit; the destructor of serveurs is what finally ends it.
    EXPECT_TRUE(Demarrages::vivant(serveurs.pids().front()));
    EXPECT_TRUE(port_ouvert());
}

TEST(IALocaleBureau, InstalledThroughItsDialogTheLocalAiBecomesTheProviderAndStarts)
{
    zeltra::test::NoteReelle note;
    ::setenv("no_proxy", "127.0.0.1", 1);
    ASSERT_FALSE(port_ouvert()) << "something already listens on the local AI's port";
    const Demarrages serveurs(note.dossier / "demarrages.txt");
    ::setenv("ZM_FAUX_LLAMA_DELAI_MS", "500", 1);
    // The release site and the model hub, on one fake server.
    const auto moteur = note.dossier / "moteur.tar.gz";
    const auto modele = note.dossier / "modele.gguf";
    zeltra::test::ecrire_archive_moteur_linux(moteur);
    zeltra::test::ecrire_modele(modele, 5 * 1'048'576);
    Serveur serveur;
    serveur.repondre([&](const Serveur::RequeteRecue& r) {
        Serveur::Reponse reponse;
        // Both origins point at this server, so the path's ending picks the file: a .tar.gz
        // request gets the engine, any other path the model.
        reponse.fichier = r.chemin.ends_with(".tar.gz") ? moteur : modele;
        // Slow enough for the progress to be seen.
        reponse.morceau = 262144;
        // The model is 5 × 1,048,576 = 5,242,880 bytes, so 20 pieces of 262,144 with 30 ms pauses
        // take about 0.6 s.
        reponse.pause = 30ms;
        return reponse;
    });
    // Written once the files and the server exist, since it needs the server's address and the
    // digests of the generated files. It starts on another provider with a fallback, so the switch
    // to local can be seen.
    configurer(note,
               {{"ai", {{"provider", "openai"}, {"fallback", {"anthropic"}}, {"openai", {{"model", "gpt-4o-mini"}}}}},
                {"ia_locale",
                 {{"origine_moteur", serveur.adresse()},
                  {"origine_modele", serveur.adresse()},
                  {"empreinte_moteur", zeltra::test::sha256_de(moteur)},
                  {"empreinte_modele", zeltra::test::sha256_de(modele)}}}});
    note.demarrer();

    // Later: nothing is downloaded.
    EXPECT_EQ(note.zm("ia-locale").second, 0);
    note.cliquer("plus_tard_ia_locale");
    ASSERT_TRUE(attendre_que([&] { return !note.controle("installer_ia_locale"); }));
    // The request count covers engine and model alike, as both come from this server.
    EXPECT_EQ(serveur.nombre(), 0u);

    EXPECT_EQ(note.zm("ia-locale").second, 0);
    ASSERT_TRUE(attendre_que([&] { return note.controle("installer_ia_locale").has_value(); }));
    note.capture("note-ia-locale-consentement");
    note.cliquer("installer_ia_locale");
    ASSERT_TRUE(attendre_que([&] { return note.journal_contient("ia locale : installation demandée"); }));
    note.capture("note-ia-locale-progression");
    ASSERT_TRUE(attendre_que([&] { return note.controle("ok_installee_ia_locale").has_value(); }, 60s))
        << note.journal();
    note.capture("note-ia-locale-installee");
    note.cliquer("ok_installee_ia_locale");

    ASSERT_TRUE(attendre_que([&] { return note.journal_contient("ia locale : serveur prêt"); }, 30s)) << note.journal();
    const auto config = nlohmann::ordered_json::parse(
        zeltra::test::lire_fichier(note.dossier / "home/.config/zeltra-memo/config.json"));
    // Compares the exact text, key order included, which ordered_json keeps from the file. The
    // earlier fallback and openai entries must be gone, not merely overridden.
    EXPECT_EQ(
        config["ai"].dump(),
        R"({"provider":"local","model":"qwen2.5-1.5b-instruct-q4_k_m.gguf","base_url":"http://127.0.0.1:18989/v1"})");
    EXPECT_TRUE(note.journal_contient("configuration rechargée (ia=openai_compatible")) << note.journal();
    ASSERT_EQ(serveurs.pids().size(), 1u);

    shell("kill -TERM " + std::to_string(note.pid()));
    EXPECT_EQ(note.fin(), 0);
    EXPECT_FALSE(Demarrages::vivant(serveurs.pids().front()));
}

// The local runtime installed from a fake release site and model hub on the
// loopback, with engine archives the tests build around a stand-in server
// program that they also build; then started, asked a sentence, stopped and
// removed as real children.
#include "ai/locale/IALocale.h"
#include "ai/IACompatibleOpenAI.h"
#include "ai/locale/EchecIALocale.h"
#include "ai/locale/InstallationAnnulee.h"
#include "platform/http/EchecHttp.h"
#include "support/ArchiveDeTest.h"
#include "support/IALocaleDeTest.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"
#include "support/ServeurHttpFactice.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using zeltra::IALocale;
using zeltra::SourcesIALocale;
using zeltra::test::EntreeDeTest;
using zeltra::test::FormatDeTest;
using Serveur = zeltra::test::ServeurHttpFactice;

using zeltra::test::CHEMIN_MODELE;
using zeltra::test::CHEMIN_MOTEUR;

// One call of the progress callback, kept so that order, sizes and totals can be checked once the
// installation is over.
struct Etape {
    std::string nom;
    std::uint64_t lus;
    std::uint64_t total;
};

// Every file below `dossier`, as paths relative to it.
std::vector<std::string> contenu(const fs::path& dossier)
{
    std::vector<std::string> noms;
    std::error_code erreur;
    // The error_code overloads turn a missing folder into an empty list instead of an exception,
    // and an error on the way ends the walk with the names found so far. Subfolders are listed as
    // well, so even an empty one makes the result non-empty.
    for (fs::recursive_directory_iterator it(dossier, erreur), fin; !erreur && it != fin; it.increment(erreur))
        noms.push_back(fs::relative(it->path(), dossier).string());
    // The order of a directory walk is unspecified; sorting makes the list repeatable.
    std::sort(noms.begin(), noms.end());
    return noms;
}

bool restes_de_telechargement(const fs::path& dossier)
{
    // The mark is searched in the whole relative path, so a file inside a folder that bears it
    // counts too.
    for (const auto& nom : contenu(dossier))
        if (nom.find("memo-ia-") != std::string::npos)
            return true;
    return false;
}

// The starts of the stand-in, as it recorded them.
std::vector<zeltra::test::DemarrageFaux> demarrages(const fs::path& journal)
{
    return zeltra::test::lire_journal_faux_llama(journal);
}

class Runtime : public ::testing::Test
{
protected:
    Runtime()
    {
        ::setenv("no_proxy", "127.0.0.1", 1);
        ::setenv("ZM_FAUX_LLAMA_JOURNAL", journal.c_str(), 1);
        // These variables live in the process environment and are inherited by the children, so a
        // delay set by one test would otherwise still act in the next.
        for (const char* knob : {"ZM_FAUX_LLAMA_DELAI_MS", "ZM_FAUX_LLAMA_QUITTER_MS", "ZM_FAUX_LLAMA_IGNORER_TERM"})
            ::unsetenv(knob);
        zeltra::test::ecrire_archive_moteur_linux(tmp / "moteur.tar.gz");
        // Three blocks of 1 MiB and 17 bytes more, so the model does not end on a block boundary
        // and its last block is short.
        zeltra::test::ecrire_modele(tmp / "modele.gguf", 3 * 1'048'576 + 17);
        sources.origine_moteur = serveur.adresse();
        sources.origine_modele = serveur.adresse() + "/";
        // The digests are taken from the files just written, so the archive and the model must
        // exist before this point.
        sources.empreinte_moteur = zeltra::test::sha256_de(tmp / "moteur.tar.gz");
        sources.empreinte_modele = zeltra::test::sha256_de(tmp / "modele.gguf");
        servir(tmp / "moteur.tar.gz", tmp / "modele.gguf");
    }

    // The release site and the model hub, both on the one fake server.
    void servir(fs::path moteur, fs::path modele, bool sans_longueur = false)
    {
        // Captured by value, because the server keeps the handler after this call has returned and
        // its parameters are gone.
        serveur.repondre([moteur, modele, sans_longueur](const Serveur::RequeteRecue& r) {
            Serveur::Reponse reponse;
            // Only these two exact paths give a file; a longer or different one gets the 404 that
            // the HTTP failure test relies on.
            if (r.chemin == CHEMIN_MOTEUR)
                reponse.fichier = moteur;
            else if (r.chemin == CHEMIN_MODELE)
                reponse.fichier = modele;
            else
                reponse.statut = 404;
            reponse.sans_longueur = sans_longueur;
            return reponse;
        });
    }

    // Each call passes on the sources as they are at that moment, so a test changes them first.
    // Two calls give two objects on the same folder and port, which share only what is on disk and
    // on the network.
    IALocale runtime() { return IALocale(donnees, sources, port); }

    // Members are initialised in the order declared: tmp has to come before donnees and journal,
    // which are paths inside it, and all of them before the constructor body that uses them.
    zeltra::test::RepertoireTemporaire tmp;
    fs::path donnees = tmp / "donnees";
    fs::path journal = tmp / "demarrages.txt";
    Serveur serveur;
    SourcesIALocale sources;
    int port = zeltra::test::port_libre();
    std::vector<Etape> etapes;
    IALocale::Progression suivre = [this](const std::string& etape, std::uint64_t lus, std::uint64_t total) {
        etapes.push_back({etape, lus, total});
    };
};

// One whole life of the runtime, where each step needs the state left by the one before: install,
// start, ask, stop, remove.
TEST_F(Runtime, InstalleDemarreRepondArreteEtSupprimeLeVraiProgramme)
{
    IALocale ia = runtime();
    EXPECT_FALSE(ia.installee());
    EXPECT_FALSE(ia.demarrer(1.0)); // nothing installed: nothing started

    ia.installer(suivre);

    ASSERT_TRUE(ia.installee());
    EXPECT_EQ(ia.executable(), ia.moteur_dir() / "llama-b12810/llama-server");
    // The execute bits must survive the unpacking, or the program could not be started.
    EXPECT_EQ(fs::status(*ia.executable()).permissions() & fs::perms::all, static_cast<fs::perms>(0755));
    // The link stays a link with its relative target; read_symlink would throw on a plain copy of
    // the library.
    EXPECT_EQ(fs::read_symlink(ia.moteur_dir() / "llama-b12810/libllama.so"), "libllama.so.0");
    EXPECT_EQ(zeltra::test::sha256_de(ia.modele()), sources.empreinte_modele);
    EXPECT_FALSE(restes_de_telechargement(ia.dossier()));
    // Engine first, then the model, in blocks of at most 1 MiB with the announced totals.
    ASSERT_FALSE(etapes.empty());
    EXPECT_EQ(etapes.front().nom, "moteur");
    EXPECT_EQ(etapes.back().nom, "modèle");
    EXPECT_EQ(etapes.back().lus, fs::file_size(tmp / "modele.gguf"));
    EXPECT_EQ(etapes.back().total, fs::file_size(tmp / "modele.gguf"));
    // Compared only within one step. Between the engine and the model the byte count starts again,
    // and the unsigned subtraction would wrap to a huge value.
    for (std::size_t i = 1; i < etapes.size(); ++i) {
        if (etapes[i].nom == etapes[i - 1].nom) {
            EXPECT_LE(etapes[i].lus - etapes[i - 1].lus, 1'048'576u);
        }
    }
    const auto recues = serveur.recues();
    ASSERT_EQ(recues.size(), 2u);
    EXPECT_EQ(recues[0].chemin, CHEMIN_MOTEUR);
    EXPECT_EQ(recues[1].chemin, CHEMIN_MODELE);
    for (const auto& r : recues) {
        EXPECT_NE(std::find(r.entetes.begin(), r.entetes.end(),
                            std::pair<std::string, std::string>{"User-Agent", "zeltra-memo"}),
                  r.entetes.end());
    }

    ASSERT_TRUE(ia.demarrer(20.0));
    ASSERT_EQ(demarrages(journal).size(), 1u);
    const std::vector<std::string> attendus{ia.executable()->string(),
                                            "-m",
                                            ia.modele().string(),
                                            "--host",
                                            "127.0.0.1",
                                            "--port",
                                            std::to_string(port),
                                            "-t",
                                            std::to_string(IALocale::fils_pour(std::thread::hardware_concurrency())),
                                            "-c",
                                            "2048",
                                            "--log-disable"};
    EXPECT_EQ(demarrages(journal)[0].arguments, attendus);

    // A sentence completed by the model on this machine.
    zeltra::IACompatibleOpenAI::Reglages reglages;
    // The local server is reached through the ordinary compatible provider, which needs only its
    // address and model name; no key is set.
    reglages.base_url = ia.url();
    reglages.model = std::string{IALocale::MODELE_ID};
    const zeltra::IACompatibleOpenAI fournisseur(reglages);
    const auto proposition = fournisseur.analyser_rappel("rappelle-moi d'arroser les plantes");
    ASSERT_TRUE(proposition.has_value());
    EXPECT_TRUE(proposition->due_at.has_value());
    EXPECT_NE(proposition->body.find("arroser les plantes"), std::string::npos);

    ia.arreter();
    EXPECT_FALSE(ia.en_marche());
    EXPECT_FALSE(ia.port_occupe());
    ia.supprimer();
    EXPECT_FALSE(fs::exists(ia.dossier()));
}

TEST_F(Runtime, UneInstallationInterrompueReprendAuModeleEtLAnnulationNeLaisseRien)
{
    {
        // The inner block destroys this object before another takes over the folder, so the second
        // installation can rely only on what the first left on disk.
        IALocale ia = runtime();
        // Counts only the calls made once a model step has been recorded, because the conditions
        // before the increment stop the evaluation. The first such call gives 1 and goes on, the
        // second gives 2 and cancels, so at least one block of the model has come.
        int blocs = 0;
        // Cancelled once the model has started to come: the engine stays.
        EXPECT_THROW(
            ia.installer(suivre, [&] { return !etapes.empty() && etapes.back().nom == "modèle" && ++blocs > 1; }),
            zeltra::InstallationAnnulee);
        // The finished engine survives the cancellation, while neither a partial model nor a
        // temporary file remains.
        EXPECT_TRUE(ia.executable().has_value());
        EXPECT_FALSE(fs::exists(ia.modele()));
        EXPECT_FALSE(restes_de_telechargement(ia.dossier()));
    }
    // Emptied so that the steps checked below come from the second run alone.
    etapes.clear();
    const std::size_t avant = serveur.nombre();
    // No Content-Length: every block reports a total of 0.
    servir(tmp / "moteur.tar.gz", tmp / "modele.gguf", /*sans_longueur=*/true);
    IALocale ia = runtime();
    ia.installer(suivre);
    EXPECT_TRUE(ia.installee());
    // Exactly one request more, and it is for the model: the engine found on disk is not fetched
    // again.
    ASSERT_EQ(serveur.nombre(), avant + 1);
    EXPECT_EQ(serveur.recues().back().chemin, CHEMIN_MODELE);
    ASSERT_FALSE(etapes.empty());
    for (const auto& e : etapes) {
        EXPECT_EQ(e.nom, "modèle");
        EXPECT_EQ(e.total, 0u);
    }
    try {
        IALocale autre(donnees, sources, port);
        autre.supprimer();
    } catch (...) {
    }
}

// An engine archive that must be refused: its bytes, and the digest the
// runtime is told to expect.
struct ArchiveRefusee {
    const char* nom;
    std::vector<EntreeDeTest> entrees; // empty: a 0-byte file
    bool empreinte_juste;
    const char* texte; // part of the failure's text
};

TEST_F(Runtime, LesArchivesFaussesOuHostilesSontRefuseesSansRienEcrireAuDehors)
{
    using zeltra::test::fichier;
    using zeltra::test::lien;
    using zeltra::test::lien_dur;
    // A folder beside the data folder, at which the hostile entries aim by relative or absolute
    // path. It must still be empty after each case.
    fs::create_directories(tmp / "dehors");
    // The first two rows expect a digest that does not match and fail on it. The other seven carry
    // the right digest, so a matching digest alone does not get an archive accepted: its content
    // must be refused.
    const std::vector<ArchiveRefusee> cas{
        {"octet change", {fichier("llama-b12810/llama-server", "x")}, false, "empreinte inattendue (moteur)"},
        {"archive vide", {}, false, "empreinte inattendue (moteur)"},
        {"sans programme", {fichier("llama-b12810/README", "x")}, true, "llama-server absent de l'archive"},
        {"lien vers le dehors",
         {lien("llama-b12810/llama-server", "../../../../dehors/cible")},
         true,
         "archive invalide"},
        {"lien absolu", {lien("llama-b12810/llama-server", (tmp / "dehors/cible").string())}, true, "archive invalide"},
        {"lien dur vers le dehors",
         {lien_dur("llama-b12810/llama-server", (tmp / "dehors/cible").string())},
         true,
         "archive invalide"},
        {"fifo", {zeltra::test::fifo("llama-b12810/llama-server")}, true, "archive invalide"},
        {"nom qui grimpe",
         {fichier("../../dehors/grimpe", "x"), fichier("llama-b12810/llama-server", "x")},
         true,
         "archive invalide"},
        {"nom absolu",
         {fichier((tmp / "dehors/absolu").string(), "x"), fichier("llama-b12810/llama-server", "x")},
         true,
         "archive invalide"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const fs::path archive = tmp / "hostile.tar.gz";
        // All rows reuse one file name, so the 0-byte case has to truncate the file; otherwise the
        // archive of the row before would still be there.
        if (c.entrees.empty())
            std::ofstream(archive, std::ios::trunc);
        else
            zeltra::test::ecrire_archive(archive, FormatDeTest::tar_gz, c.entrees);
        sources.empreinte_moteur = c.empreinte_juste ? zeltra::test::sha256_de(archive) : std::string(64, '0');
        servir(archive, tmp / "modele.gguf");
        // Built only after the digest and the handler are set, since the sources are passed to the
        // constructor.
        IALocale ia = runtime();
        try {
            ia.installer();
            // Reached only if the archive was accepted. The failure is recorded and the test goes
            // on, so the checks on what was left behind still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string{e.what()}.find(c.texte), std::string::npos) << e.what();
        }
        // The rows share one data folder, so these checks also ensure that a case starts without
        // remains of the one before.
        EXPECT_FALSE(ia.installee());
        EXPECT_FALSE(restes_de_telechargement(ia.dossier()));
        EXPECT_TRUE(contenu(tmp / "dehors").empty());
    }
}

TEST_F(Runtime, UnEchecHttpPasseAvecSonTexteEtNeLaisseRien)
{
    // The added /absent makes the requested path differ from the one the fake server knows, which
    // leads to its 404.
    sources.origine_moteur = serveur.adresse() + "/absent";
    IALocale ia = runtime();
    try {
        ia.installer();
        ADD_FAILURE() << "accepted";
    } catch (const zeltra::EchecHttp& e) {
        // The HTTP exception comes out of installer with its own type and status; another type
        // would not be caught here and would fail the test.
        EXPECT_EQ(e.statut(), 404);
        EXPECT_TRUE(std::string{e.what()}.starts_with("HTTP 404")) << e.what();
    }
    EXPECT_FALSE(restes_de_telechargement(ia.dossier()));
}

TEST(RuntimeFils, LeServeurALesProcesseursMoinsUnEntreDeuxEtQuatre)
{
    // One processor is left free, within the bounds: 2 gives 2 rather than 1, 4 gives 3, and 64
    // stops at 4. Zero, which hardware_concurrency returns when it cannot tell, gives 3 and not
    // the lower bound.
    const std::vector<std::pair<unsigned, int>> cas{{0, 3}, {1, 2}, {2, 2}, {3, 2}, {4, 3}, {5, 4}, {64, 4}};
    for (const auto& [processeurs, fils] : cas)
        EXPECT_EQ(IALocale::fils_pour(processeurs), fils) << processeurs;
}

class Demarrage : public Runtime
{
protected:
    Demarrage() { zeltra::test::installer_faux_runtime(donnees); }
};

TEST_F(Demarrage, UnPortPrisParUnAutreProgrammeNeDemarreRienEtEchoueALEcheance)
{
    Serveur occupant; // answers 503 to everything: a server that never becomes ready
    occupant.repondre([](const Serveur::RequeteRecue&) {
        Serveur::Reponse reponse;
        reponse.statut = 503;
        return reponse;
    });
    // The port is the number after the last colon of the address.
    const int port_occupant = std::stoi(occupant.adresse().substr(occupant.adresse().rfind(':') + 1));
    IALocale ia(donnees, sources, port_occupant);
    EXPECT_TRUE(ia.port_occupe());
    // Port taken and never ready: the call gives up after its 1.5 seconds, and the empty journal
    // shows that it launched no child in the meantime.
    EXPECT_FALSE(ia.demarrer(1.5));
    EXPECT_TRUE(demarrages(journal).empty());
    EXPECT_GE(occupant.nombre(), 2u); // it was probed while waiting
}

TEST_F(Demarrage, UnServeurQuiMeurtAuDemarrageEstVuEtUnModeleAbsentEmpecheLeDemarrage)
{
    ::setenv("ZM_FAUX_LLAMA_DELAI_MS", "60000", 1);
    ::setenv("ZM_FAUX_LLAMA_QUITTER_MS", "300", 1);
    IALocale ia = runtime();
    const auto debut = std::chrono::steady_clock::now();
    EXPECT_FALSE(ia.demarrer(20.0));
    // Seen at the next probe, not at the deadline.
    EXPECT_LT(std::chrono::steady_clock::now() - debut, 10s);
    EXPECT_EQ(demarrages(journal).size(), 1u);

    // The engine is still in place and only the model is missing; the journal must stay at one
    // start.
    fs::remove(ia.modele());
    EXPECT_FALSE(ia.demarrer(1.0));
    EXPECT_EQ(demarrages(journal).size(), 1u);
}

TEST_F(Demarrage, UnServeurEnChargementResteUniqueEtCeluiDUnAutreNEstJamaisArrete)
{
    ::setenv("ZM_FAUX_LLAMA_DELAI_MS", "1500", 1);
    // Loading takes 1.5 s, so a limit of 0.2 s runs out and one of 20 s is enough.
    IALocale premier = runtime();
    // Not ready in time: the child keeps loading, and the next start waits
    // for it instead of starting a second one.
    EXPECT_FALSE(premier.demarrer(0.2));
    EXPECT_TRUE(premier.demarrer(20.0));
    EXPECT_EQ(demarrages(journal).size(), 1u);

    IALocale second = runtime();
    EXPECT_TRUE(second.demarrer(5.0)); // found running
    second.arreter();                  // not its own: left alone
    EXPECT_TRUE(second.en_marche());
    EXPECT_EQ(demarrages(journal).size(), 1u);

    // The object that started the child is the one that can end it, and the port is free when the
    // call returns.
    premier.arreter();
    EXPECT_FALSE(premier.port_occupe());
    premier.arreter(); // nothing left to stop
}

TEST_F(Demarrage, UnServeurQuiIgnoreLaDemandeDArretEstTueApresCinqSecondes)
{
    ::setenv("ZM_FAUX_LLAMA_IGNORER_TERM", "1", 1);
    IALocale ia = runtime();
    ASSERT_TRUE(ia.demarrer(20.0));
    ia.arreter();
    EXPECT_FALSE(ia.port_occupe());
    EXPECT_FALSE(ia.en_marche());
}

TEST_F(Demarrage, UnArretPendantLeDemarrageNeLaissePasDeServeur)
{
    ::setenv("ZM_FAUX_LLAMA_DELAI_MS", "800", 1);
    IALocale ia = runtime();
    // demarrer blocks while the server loads, so it runs in a thread of its own and the stop can
    // come from this one. It must return false although its limit is far away.
    std::thread fil([&] { EXPECT_FALSE(ia.demarrer(20.0)); });
    // Waits for the child to appear in the journal, so that the stop meets a start under way and
    // not one yet to begin.
    while (demarrages(journal).empty())
        std::this_thread::sleep_for(10ms);
    ia.arreter();
    // The thread uses ia by reference and must end before ia goes away; destroying a thread that
    // is still joinable would terminate the program.
    fil.join();
    ia.arreter();
    // Longer than the 800 ms of loading, so a server that survived the stop would be ready by now
    // and be seen by the checks below.
    std::this_thread::sleep_for(1200ms);
    EXPECT_FALSE(ia.en_marche());
    EXPECT_FALSE(ia.port_occupe());
}

} // namespace

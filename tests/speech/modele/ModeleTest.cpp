// The voice model installed from a fake model site on the loopback, with
// archives the tests build: every check, every way out, and what is left on
// disk afterwards.
#include "speech/modele/Modele.h"
#include "config/Config.h"
#include "i18n/Traduction.h"
#include "platform/archives/EmpreinteSha256.h"
#include "platform/http/EchecHttp.h"
#include "speech/modele/ModeleRefuse.h"
#include "speech/modele/TelechargementAnnule.h"
#include "speech/modele/TelechargementModele.h"
#include "support/ArchiveDeTest.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"
#include "support/ServeurHttpFactice.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace
{

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using zeltra::MODELE_NOM;
using zeltra::OptionsModele;
using zeltra::t;
using zeltra::test::dossier;
using zeltra::test::EntreeDeTest;
using zeltra::test::fichier;
using zeltra::test::FormatDeTest;
using zeltra::test::lire_fichier;
using Serveur = zeltra::test::ServeurHttpFactice;

// The trailing slash matters: entry names are built by plain concatenation, and an entry belongs
// to the model only when it lies under this folder, not when its name merely starts with the same
// letters.
const std::string M = std::string(MODELE_NOM) + "/";

// The large file is random so that compression hardly shrinks it: the archive stays well above one
// 100,000-byte network piece, and progress is reported more than once. Tests compare the installed
// file with a second call to the same generator, so equal sizes must give equal bytes.
std::vector<EntreeDeTest> modele_correct()
{
    return {dossier(M), dossier(M + "conf/"), fichier(M + "conf/model.conf", "--sample-frequency=16000\n"),
            fichier(M + "am/final.mdl", zeltra::test::octets_aleatoires(600'000))};
}

std::string sha256(const std::string& octets)
{
    auto empreinte = zeltra::EmpreinteSha256::creer();
    empreinte->ajouter(octets);
    return empreinte->terminer();
}

// How one installation ended.
struct Issue {
    // After an installation exactly one of `modele`, `refus`, `annule`, `http` and `systeme` holds
    // a value, so testing one of them also tells that the others did not happen.
    std::optional<fs::path> modele;
    std::optional<std::string> refus;  // ModeleRefuse
    std::optional<std::string> annule; // TelechargementAnnule
    std::optional<zeltra::EchecHttp::Genre> http;
    std::optional<std::string> systeme; // a file-system failure
    // Filled for an HTTP failure only. That is why the assertions below print it next to the other
    // optional texts.
    std::string message;
};

class Modele : public ::testing::Test
{
protected:
    // Set before any request leaves, so a proxy configured on the machine does not take the calls
    // meant for the loopback server.
    Modele() { ::setenv("no_proxy", "127.0.0.1", 1); }

    // Builds the archive in a scratch file and returns its bytes. Each call overwrites the same
    // file, which sits beside the data directory and not in it, so it does not show in
    // `sur_le_disque`.
    std::string archive(const std::vector<EntreeDeTest>& entrees, FormatDeTest format = FormatDeTest::zip)
    {
        const fs::path chemin = tmp / "construite.zip";
        zeltra::test::ecrire_archive(chemin, format, entrees);
        return lire_fichier(chemin);
    }

    // The site serves `octets` at the model's path, in pieces like a network.
    void servir(std::string octets, bool annoncer = true)
    {
        // The handler owns the bytes and copies them into each reply, so it can serve several
        // installations. Any path other than the model's gets a 404, which turns a wrongly built
        // address into a visible HTTP failure.
        serveur.repondre([octets = std::move(octets), annoncer](const Serveur::RequeteRecue& requete) {
            Serveur::Reponse r;
            if (requete.chemin != "/vosk/models/vosk-model-small-fr-0.22.zip") {
                r.statut = 404;
                return r;
            }
            r.corps = octets;
            // Without an announced length the client cannot know the total beforehand; the
            // progress test covers both ways.
            r.sans_longueur = !annoncer;
            r.morceau = 100'000;
            return r;
        });
    }

    // `std::nullopt` as digest leaves the download unverified, for cases that must fail, or be
    // stopped, for another reason than the digest.
    OptionsModele options(std::optional<std::string> empreinte) const
    {
        OptionsModele o;
        o.adresse = zeltra::adresse_modele(serveur.adresse());
        o.empreinte = std::move(empreinte);
        return o;
    }

    // Turns each expected exception into a field of `Issue`, so that a test can also inspect the
    // disk after a failure. An exception of another type is not caught here and fails the test.
    Issue installer(const OptionsModele& o)
    {
        Issue issue;
        try {
            issue.modele = zeltra::telecharger_modele(donnees, o);
        } catch (const zeltra::ModeleRefuse& e) {
            issue.refus = e.what();
        } catch (const zeltra::TelechargementAnnule& e) {
            issue.annule = e.what();
        } catch (const zeltra::EchecHttp& e) {
            issue.http = e.genre();
            issue.message = e.what();
        } catch (const std::system_error& e) {
            issue.systeme = e.what();
        }
        return issue;
    }

    // Every name under the data directory.
    std::vector<std::string> sur_le_disque() const
    {
        // The order of a directory iteration is unspecified, hence the sort before comparing with
        // literal lists. A data directory that does not exist yet gives an empty list.
        std::vector<std::string> noms;
        if (fs::exists(donnees))
            for (const auto& e : fs::recursive_directory_iterator(donnees))
                noms.push_back(fs::relative(e.path(), donnees).generic_string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }

    // Nothing of a failed installation: no model, no archive, only the
    // folder made for them.
    void rien_ne_reste()
    {
        EXPECT_FALSE(zeltra::modele_present(donnees));
        // The whole listing is compared, so a leftover fails the test whatever its name, including
        // a partial archive or a half-extracted folder.
        EXPECT_EQ(sur_le_disque(), std::vector<std::string>{"modeles"});
    }

    // Declared before `donnees`, whose initialiser uses it. Members are destroyed in reverse
    // order, so the server goes away before the temporary directory.
    zeltra::test::RepertoireTemporaire tmp;
    const fs::path donnees = tmp / "donnees";
    Serveur serveur;
};

TEST_F(Modele, InstalleLeModeleEnSuivantLaProgressionAvecOuSansLongueurAnnoncee)
{
    const std::string octets = archive(modele_correct());
    for (const bool annoncer : {true, false}) {
        SCOPED_TRACE(annoncer ? "avec Content-Length" : "sans Content-Length");
        // The first pass leaves a complete model behind; removing it makes the second pass a first
        // installation too.
        fs::remove_all(donnees);
        servir(octets, annoncer);
        auto o = options(sha256(octets));
        // Each pair is the bytes received so far and the announced total, in the order the
        // callback was called.
        std::vector<std::pair<std::uint64_t, std::uint64_t>> etapes;
        o.progression = [&](std::uint64_t recus, std::uint64_t total) { etapes.emplace_back(recus, total); };
        EXPECT_FALSE(zeltra::modele_present(donnees));

        const Issue issue = installer(o);

        ASSERT_TRUE(issue.modele) << issue.refus.value_or(issue.message);
        EXPECT_EQ(*issue.modele, donnees / "modeles" / MODELE_NOM);
        EXPECT_EQ(zeltra::chemin_modele(donnees), *issue.modele);
        EXPECT_TRUE(zeltra::modele_present(donnees));
        EXPECT_EQ(lire_fichier(*issue.modele / "conf/model.conf"), "--sample-frequency=16000\n");
        EXPECT_EQ(lire_fichier(*issue.modele / "am/final.mdl"), zeltra::test::octets_aleatoires(600'000));
        const std::string d = "modeles/" + M;
        // The exact list proves two things at once: each entry was extracted to its place, and the
        // downloaded archive was removed after use.
        EXPECT_EQ(sur_le_disque(), (std::vector<std::string>{"modeles", "modeles/vosk-model-small-fr-0.22", d + "am",
                                                             d + "am/final.mdl", d + "conf", d + "conf/model.conf"}))
            << "no memo-vosk- archive left";

        ASSERT_GT(etapes.size(), 1u);
        for (std::size_t i = 0; i < etapes.size(); ++i) {
            // A total of zero stands for an unknown length.
            EXPECT_EQ(etapes[i].second, annoncer ? octets.size() : 0u);
            // Two reports are at most 256 KiB apart, the first being measured from zero. With the
            // strict growth checked below, this rules out both long silences and repeated values.
            EXPECT_LE(etapes[i].first - (i > 0 ? etapes[i - 1].first : 0), 262144u);
            if (i > 0) {
                EXPECT_GT(etapes[i].first, etapes[i - 1].first);
            }
        }
        // The last report must cover the whole archive, otherwise a progress bar would stop short
        // of its end.
        EXPECT_EQ(etapes.back().first, octets.size());
    }
    // The server keeps its requests over both passes; the last one is enough, since the headers do
    // not depend on the reply.
    const auto requete = serveur.recues().back();
    EXPECT_EQ(requete.methode, "GET");
    EXPECT_NE(std::find(requete.entetes.begin(), requete.entetes.end(),
                        std::pair<std::string, std::string>{"User-Agent", "zeltra-memo/0.3"}),
              requete.entetes.end());
}

// --- Archives refused, with what the user reads ---

struct Refus {
    // Also the suffix of the generated test name, where GoogleTest accepts only letters, digits
    // and underscores.
    const char* nom;
    std::vector<EntreeDeTest> entrees;
    // A translation key, not the text itself: the test translates it with `t`, so it holds in
    // whichever language is active.
    const char* cle;
    bool verifier_empreinte = true;
    // The served bytes differ from those whose digest is expected.
    enum class Alteration { aucune, un_octet, moitie } alteration = Alteration::aucune;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the structure.
void PrintTo(const Refus& refus, std::ostream* sortie)
{
    *sortie << refus.nom;
}

class ArchiveRefusee : public Modele, public ::testing::WithParamInterface<Refus>
{
};

TEST_P(ArchiveRefusee, NeLaisseNiModeleNiArchive)
{
    const Refus& cas = GetParam();
    // The digest is taken from the intact archive and the alteration applied to a copy, so the two
    // differ only when the case asks for it.
    const std::string attendu = archive(cas.entrees);
    std::string servi = attendu;
    // Flipping one bit keeps the size, so no length check can notice it and the digest has to.
    if (cas.alteration == Refus::Alteration::un_octet)
        servi[servi.size() / 2] ^= 0x01;
    // The server announces the size of the shortened body, so the transfer itself is complete.
    // With the digest off as well, the refusal has to come from reading the archive.
    if (cas.alteration == Refus::Alteration::moitie)
        servi.resize(servi.size() / 2);
    servir(servi);

    const Issue issue = installer(options(cas.verifier_empreinte ? std::optional(sha256(attendu)) : std::nullopt));

    ASSERT_TRUE(issue.refus) << issue.message << issue.annule.value_or("") << issue.systeme.value_or("");
    EXPECT_EQ(*issue.refus, t(cas.cle));
    rien_ne_reste();
}

// Takes the list by value, so the caller's entries are left alone and the extra one comes last. A
// refusal on it must therefore also leave nothing of the valid entries before it.
std::vector<EntreeDeTest> plus(std::vector<EntreeDeTest> entrees, EntreeDeTest autre)
{
    entrees.push_back(std::move(autre));
    return entrees;
}

// The content cases keep the digest of what is really served, so the digest matches and the
// refusal comes from the entries themselves. The name ending in `-bis` starts like the model
// folder but lacks the slash, which a bare prefix comparison would let through.
INSTANTIATE_TEST_SUITE_P(
    Cas, ArchiveRefusee,
    ::testing::Values(
        Refus{"un_octet_change", modele_correct(), "modele.err.empreinte", true, Refus::Alteration::un_octet},
        Refus{"autre_dossier", {fichier("vosk-model-small-fr-0.21/conf/model.conf", "x")}, "modele.err.archive"},
        Refus{"fichier_a_cote", plus(modele_correct(), fichier("LISEZMOI", "x")), "modele.err.archive"},
        Refus{"prefixe_sans_barre", plus(modele_correct(), fichier(std::string(MODELE_NOM) + "-bis", "x")),
              "modele.err.archive"},
        Refus{"remonte", plus(modele_correct(), fichier("../" + M + "x", "x")), "modele.err.archive"},
        Refus{"absolu", plus(modele_correct(), fichier("/" + M + "x", "x")), "modele.err.archive"},
        Refus{"lien", plus(modele_correct(), zeltra::test::lien(M + "conf/lien", "/etc/passwd")), "modele.err.archive"},
        Refus{"tronquee_sans_empreinte", modele_correct(), "modele.err.archive", false, Refus::Alteration::moitie},
        Refus{"vide", {}, "modele.err.archive"}),
    [](const auto& info) { return std::string(info.param.nom); });

// Unlike a name that starts with `..`, this one begins with the model folder and is accepted.
// Taken literally, its three steps up would go from the model to `modeles`, then `donnees`, then
// `tmp`. The file must land in the model folder instead, and the three checks at the end cover
// each of those levels.
TEST_F(Modele, UnNomQuiRemonteDepuisLeDossierDuModeleResteDedans)
{
    const std::string octets = archive(plus(modele_correct(), fichier(M + "../../../evade", "x")));
    servir(octets);
    const Issue issue = installer(options(sha256(octets)));
    ASSERT_TRUE(issue.modele) << issue.refus.value_or(issue.message);
    EXPECT_EQ(lire_fichier(*issue.modele / "evade"), "x");
    EXPECT_FALSE(fs::exists(tmp / "evade"));
    EXPECT_FALSE(fs::exists(donnees / "evade"));
    EXPECT_FALSE(fs::exists(donnees / "modeles/evade"));
}

// --- The network and the disk ---

TEST_F(Modele, UnEchecDuServeurPasseAvecSonTexteEtNeLaisseRien)
{
    struct Cas {
        const char* nom;
        Serveur::Reponse reponse;
        zeltra::EchecHttp::Genre genre;
    };
    Serveur::Reponse introuvable;
    introuvable.statut = 404;
    Serveur::Reponse trop_long;
    trop_long.corps = archive(modele_correct());
    // Announces 1000 bytes fewer than the body holds, so the reply contradicts its own header.
    // This is expected as an input/output failure and not as a refused archive.
    trop_long.entetes = {{"Content-Length", std::to_string(trop_long.corps.size() - 1000)}};
    for (const auto& cas : {Cas{"404", introuvable, zeltra::EchecHttp::Genre::statut},
                            Cas{"plus long qu'annoncé", trop_long, zeltra::EchecHttp::Genre::entree_sortie}}) {
        SCOPED_TRACE(cas.nom);
        serveur.repondre([&](const Serveur::RequeteRecue&) { return cas.reponse; });
        const Issue issue = installer(options(std::nullopt));
        EXPECT_EQ(issue.http, cas.genre) << issue.message;
        rien_ne_reste();
    }
}

TEST_F(Modele, AnnulerEnCoursArreteEtEffaceLArchivePartielle)
{
    // 20,000,000 bytes in pieces of 65,536 make 306 pieces; the pauses stretch the transfer so
    // that cancelling happens well before its end.
    serveur.repondre([](const Serveur::RequeteRecue&) {
        Serveur::Reponse r;
        r.octets_generes = 20'000'000;
        r.morceau = 65'536;
        r.pause = 20ms;
        return r;
    });
    auto o = options(std::nullopt);
    std::uint64_t deja = 0;
    o.progression = [&](std::uint64_t recus, std::uint64_t) { deja = recus; };
    // The two callbacks work together through `deja`: progress writes it and the cancel check
    // reads it. With whole pieces the threshold is crossed at the fifth, 327,680 bytes, since four
    // make only 262,144.
    o.annule = [&] { return deja >= 300'000; };

    const Issue issue = installer(o);

    ASSERT_TRUE(issue.annule) << issue.message;
    EXPECT_EQ(*issue.annule, t("modele.err.annule"));
    EXPECT_LT(deja, 20'000'000u);
    // Measured on the server's side: the client must really stop receiving, not just ignore the
    // rest of the body.
    EXPECT_LT(serveur.octets_de_corps_envoyes(), 20'000'000u);
    rien_ne_reste();
}

TEST_F(Modele, UnDisquePleinEchoueClairementSansRienLaisser)
{
    // A file-size limit makes writes fail past 1 MiB, as a full disk would.
    const std::string octets =
        archive({dossier(M), fichier(M + "am/final.mdl", zeltra::test::octets_aleatoires(3'000'000))},
                FormatDeTest::zip_stocke);
    // The archive is built before the limit is lowered, since writing it would exceed the limit
    // too. Its content is stored uncompressed, so it is sure to pass 1 MiB.
    servir(octets);
    rlimit avant{};
    ::getrlimit(RLIMIT_FSIZE, &avant);
    // Past the limit the system sends SIGXFSZ, which ends the process by default. Once ignored,
    // the write fails with EFBIG instead and the program can report it.
    const auto signal_avant = std::signal(SIGXFSZ, SIG_IGN);
    rlimit borne = avant;
    // Only the soft limit moves. The hard one stays as it was, so the process can raise its limit
    // again without privileges.
    borne.rlim_cur = 1 << 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &borne), 0);

    const Issue issue = installer(options(sha256(octets)));

    ::setrlimit(RLIMIT_FSIZE, &avant);
    // Limit and signal are restored before the assertions, because a failing `ASSERT_` returns at
    // once and would leave the limit in force for the tests that follow.
    std::signal(SIGXFSZ, signal_avant);
    ASSERT_TRUE(issue.systeme) << issue.refus.value_or(issue.message);
    EXPECT_NE(issue.systeme->find("memo-vosk-"), std::string::npos) << *issue.systeme;
    // The expected text is asked from the system, not written out, so it follows the platform's
    // own wording.
    EXPECT_NE(issue.systeme->find(std::error_code(EFBIG, std::generic_category()).message()), std::string::npos)
        << *issue.systeme;
    rien_ne_reste();
}

TEST_F(Modele, TelechargerDeNouveauEcraseLesFichiersEnPlace)
{
    const std::string octets = archive(modele_correct());
    servir(octets);
    ASSERT_TRUE(installer(options(sha256(octets))).modele);
    const fs::path modele = zeltra::chemin_modele(donnees);
    // The temporary stream closes at the end of the statement, so the damaged content is on disk
    // before the second installation starts.
    std::ofstream(modele / "conf/model.conf", std::ios::trunc) << "abîmé";
    std::ofstream(modele / "a_moi.txt") << "garde-moi";

    const Issue issue = installer(options(sha256(octets)));

    ASSERT_TRUE(issue.modele) << issue.refus.value_or(issue.message);
    EXPECT_EQ(lire_fichier(modele / "conf/model.conf"), "--sample-frequency=16000\n");
    // A new download replaces the files it brings but does not empty the folder: a file the
    // archive does not know is kept.
    EXPECT_EQ(lire_fichier(modele / "a_moi.txt"), "garde-moi");
}

TEST(AdresseModele, LOrigineVientDeLaConfigurationOuDuDefaut)
{
    zeltra::test::RepertoireTemporaire tmp;
    const auto chemin = tmp / "config.json";
    const std::string defaut = "https://alphacephei.com/vosk/models/vosk-model-small-fr-0.22.zip";
    EXPECT_EQ(zeltra::adresse_modele(), defaut);
    // The configuration file has not been written yet, so this is the case of a missing file.
    EXPECT_EQ(zeltra::adresse_modele(zeltra::Config::charger(chemin)), defaut);
    // The origin ends with a slash and the path starts with one, yet the result must have a single
    // slash between them. An empty origin or a value that is not a string falls back to the
    // default.
    const std::vector<std::pair<std::string, std::string>> cas = {
        {R"({"dictee": {"origine_modeles": "http://127.0.0.1:8080/"}})",
         "http://127.0.0.1:8080/vosk/models/vosk-model-small-fr-0.22.zip"},
        {R"({"dictee": {"origine_modeles": ""}})", defaut},
        {R"({"dictee": {"origine_modeles": 5}})", defaut},
    };
    for (const auto& [texte, attendu] : cas) {
        std::ofstream(chemin, std::ios::trunc) << texte;
        EXPECT_EQ(zeltra::adresse_modele(zeltra::Config::charger(chemin)), attendu) << texte;
    }
}

} // namespace

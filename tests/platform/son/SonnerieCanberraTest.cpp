// The alert sound on Linux, heard: each case runs the probe (SondeSon.cpp) as
// a child against a private PulseAudio server whose null sink is recorded,
// or against no server at all, or against one that never answers.
#include "log/LignesJournal.h"
#include "support/Enfant.h"
#include "support/Processus.h"
#include "support/RepertoireTemporaire.h"
#include "support/ServeurSonDeTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <regex>
#include <sstream>
#include <thread>

namespace
{

namespace fs = std::filesystem;
using zeltra::test::Enfant;
using zeltra::test::environnement_sans_son;
using zeltra::test::executer_programme;
using zeltra::test::mesurer_son;
using zeltra::test::MesureSon;
using zeltra::test::RepertoireTemporaire;
using zeltra::test::ServeurSonDeTest;
using zeltra::test::VariablesSon;

// A sound is heard: the recording's RMS amplitude is above 0.01 (-40 dBFS).
// The null sink's monitor records digital silence as exact zeros, and a
// recording holding either alert measures above 0.05 however long the
// recorder ran around it (the shipped sound, 1.4 s at 0.29 RMS, still
// measures 0.08 within 20 s of recording): an order of magnitude each side.
constexpr double ENTENDU = 0.01;
// Silence: nothing above a 16-bit sample's rounding (1/32768 is 3e-5).
constexpr double SILENCE = 1e-4;
// How long the probe keeps its sound playing before it destroys it: the
// shipped sound whole (1.4 s), the theme's alarm (6 s) in part.
constexpr const char* GARDE_MS = "2500";

constexpr const char* THEME_ALARME = "/usr/share/sounds/freedesktop/stereo/alarm-clock-elapsed.oga";
constexpr const char* LIGNE_INDISPONIBLE = "son d'alerte indisponible : ";

std::vector<std::string> affectations(const VariablesSon& variables)
{
    std::vector<std::string> resultat;
    for (const auto& [nom, valeur] : variables)
        resultat.push_back(nom + "=" + valeur);
    return resultat;
}

// The probe run to its end under env(1) with `variables` added.
zeltra::test::ProgrammeTermine sonde(const VariablesSon& variables, std::vector<std::string> arguments)
{
    std::vector<std::string> commande{"/usr/bin/env"};
    for (auto& a : affectations(variables))
        commande.push_back(std::move(a));
    commande.emplace_back(ZM_SONDE_SON);
    for (auto& a : arguments)
        commande.push_back(std::move(a));
    return executer_programme(commande);
}

// The lines of the probe's log that tell the sound is missing.
std::vector<std::string> lignes_indisponible(const fs::path& dossier)
{
    std::vector<std::string> resultat;
    for (const auto& ligne : zeltra::test::lignes(dossier / "zeltra-memo.log"))
        if (ligne.find(LIGNE_INDISPONIBLE) != std::string::npos)
            resultat.push_back(ligne);
    return resultat;
}

std::string decrire(const MesureSon& mesure)
{
    std::ostringstream texte;
    texte << "duration " << mesure.duree << " s, RMS " << mesure.rms << ", maximum " << mesure.maximum;
    return texte.str();
}

// A case against the private server: the sound theme where the system has
// it, or nowhere (`sans_theme`); the lookup cache of libcanberra private too,
// so that a path found by an earlier run is not reused.
struct Ecoute {
    MesureSon mesure;
    zeltra::test::ProgrammeTermine sortie;
    std::vector<std::string> indisponible;
};

Ecoute ecouter(ServeurSonDeTest& serveur, const std::string& sonneries, bool sans_theme = false)
{
    RepertoireTemporaire travail;
    VariablesSon variables = serveur.environnement();
    fs::create_directories(travail / "cache");
    fs::create_directories(travail / "vide");
    variables.emplace_back("XDG_CACHE_HOME", (travail / "cache").string());
    if (sans_theme) {
        variables.emplace_back("XDG_DATA_DIRS", (travail / "vide").string());
        variables.emplace_back("XDG_DATA_HOME", (travail / "vide").string());
    } else {
        variables.emplace_back("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    }
    serveur.commencer_enregistrement();
    Ecoute ecoute;
    ecoute.sortie = sonde(variables, {"sonner", (travail / "journal").string(), sonneries, GARDE_MS});
    ecoute.mesure = serveur.arreter_et_mesurer();
    ecoute.indisponible = lignes_indisponible(travail / "journal");
    return ecoute;
}

TEST(Sonnerie, UneSonnerieSEntendAvecLeSonDuTheme)
{
    ASSERT_TRUE(fs::exists(THEME_ALARME)) << "sound-theme-freedesktop is missing (scripts/install-deps.sh)";
    ServeurSonDeTest serveur;
    const Ecoute ecoute = ecouter(serveur, "1");
    ASSERT_EQ(ecoute.sortie.statut, 0) << ecoute.sortie.sortie;
    // libcanberra came in with the first ring, not before.
    EXPECT_THAT(ecoute.sortie.sortie, testing::HasSubstr("avant : absente\nsonne\nrepos\naprès : chargee\n"));
    EXPECT_GT(ecoute.mesure.rms, ENTENDU) << decrire(ecoute.mesure) << "\n" << serveur.journal_serveur();
    EXPECT_THAT(ecoute.indisponible, testing::IsEmpty());
    // The theme's alarm, not the shipped sound: its peaks are lower than the
    // shipped sound's, and the recording's stay below them.
    const MesureSon theme = mesurer_son(THEME_ALARME);
    const MesureSon livre = mesurer_son(ZM_SON_LIVRE);
    ASSERT_LT(theme.maximum + 0.05, livre.maximum - 0.05) << "the two sounds no longer differ by their peaks";
    EXPECT_LE(ecoute.mesure.maximum, theme.maximum + 0.05) << decrire(ecoute.mesure);
}

TEST(Sonnerie, SansSonnerieLeServeurNEntendQueLeSilence)
{
    ServeurSonDeTest serveur;
    // The object made, held and destroyed, never rung.
    const Ecoute ecoute = ecouter(serveur, "0");
    ASSERT_EQ(ecoute.sortie.statut, 0) << ecoute.sortie.sortie;
    // Nothing of libcanberra loaded without a ring.
    EXPECT_THAT(ecoute.sortie.sortie, testing::HasSubstr("avant : absente\naprès : absente\n"));
    // The recorder did run: it recorded the probe's whole life.
    EXPECT_GT(ecoute.mesure.duree, 1.0) << decrire(ecoute.mesure);
    EXPECT_LT(ecoute.mesure.rms, SILENCE) << decrire(ecoute.mesure);
    EXPECT_LT(ecoute.mesure.maximum, SILENCE) << decrire(ecoute.mesure);
}

TEST(Sonnerie, SansLeSonDuThemeLeSonLivreSEntend)
{
    ServeurSonDeTest serveur;
    const Ecoute ecoute = ecouter(serveur, "1", true);
    ASSERT_EQ(ecoute.sortie.statut, 0) << ecoute.sortie.sortie;
    EXPECT_GT(ecoute.mesure.rms, ENTENDU) << decrire(ecoute.mesure) << "\n" << serveur.journal_serveur();
    EXPECT_THAT(ecoute.indisponible, testing::IsEmpty());
    // The shipped sound's own peak, which the theme's alarm never reaches.
    const MesureSon livre = mesurer_son(ZM_SON_LIVRE);
    EXPECT_NEAR(ecoute.mesure.maximum, livre.maximum, 0.05) << decrire(ecoute.mesure);
}

TEST(Sonnerie, SansServeurNiPeripheriqueUneLigneAuJournalPourDeuxSonneries)
{
    RepertoireTemporaire travail;
    const auto sortie =
        sonde(environnement_sans_son(travail / "env"), {"sonner", (travail / "journal").string(), "2", "0"});
    ASSERT_EQ(sortie.statut, 0) << sortie.sortie;
    // Both rings returned, and the library took each.
    EXPECT_THAT(sortie.sortie, testing::HasSubstr("sonne\nrepos\nsonne\nrepos\n"));
    const auto lignes = lignes_indisponible(travail / "journal");
    ASSERT_EQ(lignes.size(), 1u) << testing::PrintToString(lignes);
    // "<date> <time> INFO pinola: son d'alerte indisponible : <the library's words>"
    EXPECT_TRUE(std::regex_match(lignes[0], std::regex(R"(\S+ \S+ INFO pinola: son d'alerte indisponible : \S.*)")))
        << lignes[0];
}

TEST(Sonnerie, SansLaBibliothequeUneLigneAuJournal)
{
    RepertoireTemporaire travail;
    const auto sortie = sonde(environnement_sans_son(travail / "env"), {"absente", (travail / "journal").string()});
    ASSERT_EQ(sortie.statut, 0) << sortie.sortie;
    const auto lignes = lignes_indisponible(travail / "journal");
    ASSERT_EQ(lignes.size(), 1u) << testing::PrintToString(lignes);
    EXPECT_THAT(lignes[0], testing::EndsWith("INFO pinola: son d'alerte indisponible : libzm-absente absente"));
}

// The sound server absent at the first ring, then there, then restarted: one
// object, rung once at each stage, is heard each time the server is there.
TEST(Sonnerie, UnServeurVenuPuisRelanceLaSonnerieSuivanteSEntend)
{
    // The probe's server is named by a link, which leads nowhere at first.
    RepertoireTemporaire travail;
    const fs::path lien = travail / "serveur";
    VariablesSon variables = environnement_sans_son(travail / "env");
    for (auto& [nom, valeur] : variables)
        if (nom == "PULSE_SERVER")
            valeur = "unix:" + lien.string();
    fs::create_directories(travail / "cache");
    variables.emplace_back("XDG_CACHE_HOME", (travail / "cache").string());
    variables.emplace_back("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    std::vector<std::string> commande{"env"};
    for (auto& a : affectations(variables))
        commande.push_back(std::move(a));
    commande.insert(commande.end(), {ZM_SONDE_SON, "retour", (travail / "journal").string()});
    Enfant sonde_(commande);
    const auto sonner = [&] {
        ASSERT_TRUE(sonde_.ecrire("sonner\n"));
        ASSERT_EQ(sonde_.ligne(), "sonne");
        ASSERT_EQ(sonde_.ligne(), "repos");
    };
    sonner();
    EXPECT_EQ(lignes_indisponible(travail / "journal").size(), 1u);

    // Heard on each server in turn; the time the sound takes to play is
    // left to it before the recorder stops.
    for (const char* serveur_ : {"premier", "relancé"}) {
        SCOPED_TRACE(serveur_);
        ServeurSonDeTest serveur;
        fs::remove(lien);
        fs::create_symlink(serveur.prise(), lien);
        serveur.commencer_enregistrement();
        sonner();
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        const MesureSon mesure = serveur.arreter_et_mesurer();
        EXPECT_GT(mesure.rms, ENTENDU) << decrire(mesure) << "\n" << serveur.journal_serveur();
    }
    sonde_.fermer_entree();
    const int statut = sonde_.attendre();
    ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << statut;
    // Still the one line of the first ring.
    EXPECT_EQ(lignes_indisponible(travail / "journal").size(), 1u);
}

// A server that takes connections and never answers: the socket listens,
// connections are accepted when the test says, and held until it ends.
class ServeurMuet
{
public:
    explicit ServeurMuet(const fs::path& prise) : ecoute_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        if (ecoute_ < 0 || prise.native().size() >= sizeof adresse.sun_path)
            throw std::runtime_error("socket");
        std::strncpy(adresse.sun_path, prise.c_str(), sizeof adresse.sun_path - 1);
        if (::bind(ecoute_, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0 ||
            ::listen(ecoute_, 4) != 0)
            throw std::runtime_error(std::string("bind: ") + std::strerror(errno));
    }
    ~ServeurMuet()
    {
        for (const int c : connexions_)
            ::close(c);
        ::close(ecoute_);
    }
    ServeurMuet(const ServeurMuet&) = delete;
    ServeurMuet& operator=(const ServeurMuet&) = delete;

    // The next connection, waited for at most `delai`; -1 without one.
    int accepter(std::chrono::milliseconds delai)
    {
        pollfd attente{ecoute_, POLLIN, 0};
        if (::poll(&attente, 1, static_cast<int>(delai.count())) != 1)
            return -1;
        const int c = ::accept4(ecoute_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (c >= 0)
            connexions_.push_back(c);
        return c;
    }

    // Whether the client still holds `connexion`: what it sent is read
    // (never answered); its end shows as the end of the stream.
    static bool tenue(int connexion)
    {
        std::array<char, 4096> tampon{};
        for (;;) {
            const ssize_t n = ::recv(connexion, tampon.data(), tampon.size(), MSG_DONTWAIT);
            if (n > 0)
                continue;
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

private:
    int ecoute_;
    std::vector<int> connexions_;
};

TEST(Sonnerie, UnServeurQuiNeRepondPasNeRetientNiLaSonnerieNiLaDestruction)
{
    RepertoireTemporaire travail;
    ServeurMuet muet(travail / "muet");
    VariablesSon variables = environnement_sans_son(travail / "env");
    for (auto& [nom, valeur] : variables)
        if (nom == "PULSE_SERVER")
            valeur = "unix:" + (travail / "muet").string();
    std::vector<std::string> commande{"env"};
    for (auto& a : affectations(variables))
        commande.push_back(std::move(a));
    commande.insert(commande.end(), {ZM_SONDE_SON, "suspendu", (travail / "journal").string()});
    Enfant sonde_(commande);

    // The ring returned before this thread, the only one that could answer
    // the library, had even taken its connection.
    ASSERT_EQ(sonde_.ligne(), "sonne");
    const int connexion = muet.accepter(std::chrono::seconds(30));
    ASSERT_GE(connexion, 0) << "the library never connected to the server";
    // libpulse waits for the server's answer (it gives up after 30 s, and
    // would then have closed the connection).
    EXPECT_TRUE(ServeurMuet::tenue(connexion)) << "the ring returned only once the library had given up";

    // The destructor returned while the library still waited on us: its
    // thread was left to end by itself.
    ASSERT_TRUE(sonde_.ecrire("detruire\n"));
    ASSERT_EQ(sonde_.ligne(), "detruite");
    EXPECT_TRUE(ServeurMuet::tenue(connexion)) << "the library gave up before the destructor returned";

    // The process then ends cleanly with that thread still inside libpulse.
    sonde_.fermer_entree();
    const int statut = sonde_.attendre();
    ASSERT_TRUE(WIFEXITED(statut)) << "killed by signal " << WTERMSIG(statut);
    EXPECT_EQ(WEXITSTATUS(statut), 0);
}

} // namespace

// The libcurl transport against a real server on the loopback interface.
#include "platform/http/EchecHttp.h"
#include "platform/http/Transport.h"
#include "support/Environnement.h"
#include "support/ServeurHttpFactice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono_literals;
using zeltra::EchecHttp;
using zeltra::RequeteHttp;
using Genre = EchecHttp::Genre;
using Serveur = zeltra::test::ServeurHttpFactice;
using Entetes = Serveur::Entetes;
using Horloge = std::chrono::steady_clock;

// What one call gave: a body or a failure, and how long it took.
struct Issue {
    std::optional<std::string> corps;
    std::optional<Genre> genre;
    long statut = 0;
    std::string raison;
    std::string message;
    std::chrono::duration<double> duree{};
};

Issue appeler(const zeltra::Transport& transport, const RequeteHttp& requete, std::chrono::duration<double> delai)
{
    Issue issue;
    const auto debut = Horloge::now();
    try {
        issue.corps = transport(requete, delai);
    } catch (const EchecHttp& e) {
        issue.genre = e.genre();
        issue.statut = e.statut();
        issue.raison = e.raison();
        issue.message = e.what();
    }
    issue.duree = Horloge::now() - debut;
    return issue;
}

RequeteHttp demande(std::string url, std::string methode = "GET", std::string corps = {}, Entetes entetes = {})
{
    RequeteHttp r;
    r.url = std::move(url);
    r.methode = std::move(methode);
    r.corps = std::move(corps);
    r.entetes = std::move(entetes);
    return r;
}

std::string decrire(const Issue& issue)
{
    if (issue.corps)
        return "corps de " + std::to_string(issue.corps->size()) + " octets";
    return "échec : " + issue.message;
}

class TransportHttp : public ::testing::Test
{
protected:
    // The environment may name a proxy: the loopback must not go through it.
    TransportHttp() { zeltra::test::definir_variable("no_proxy", "127.0.0.1"); }

    const zeltra::Transport transport = zeltra::transport_par_defaut();
    Serveur serveur;
};

// --- Outcome of one exchange, by what the server does ---

enum class Cible { serveur, port_ferme, url_donnee };

struct Cas {
    const char* nom;
    Serveur::Reponse reponse{};
    // Expected: a body, or a failure of this kind (and code and reason).
    std::optional<std::string> corps{};
    Genre genre = Genre::statut;
    long statut = 0;
    std::string raison{};
    Cible cible = Cible::serveur;
    std::string url{};
};

void PrintTo(const Cas& cas, std::ostream* sortie)
{
    *sortie << cas.nom;
}

class IssueDUnEchange : public TransportHttp, public ::testing::WithParamInterface<Cas>
{
};

TEST_P(IssueDUnEchange, DonneLeCorpsOuLeGenreDEchec)
{
    const Cas& cas = GetParam();
    serveur.repondre([&](const Serveur::RequeteRecue&) { return cas.reponse; });
    RequeteHttp requete;
    requete.url = cas.cible == Cible::serveur      ? serveur.adresse() + "/v1/chemin"
                  : cas.cible == Cible::port_ferme ? Serveur::adresse_sans_ecoute() + "/v1/chemin"
                                                   : cas.url;

    const Issue issue = appeler(transport, requete, 5s);

    if (cas.corps) {
        ASSERT_TRUE(issue.corps) << decrire(issue);
        EXPECT_EQ(*issue.corps, *cas.corps);
        return;
    }
    ASSERT_FALSE(issue.corps) << decrire(issue);
    EXPECT_EQ(issue.genre, cas.genre) << issue.message;
    EXPECT_EQ(issue.statut, cas.statut) << issue.message;
    if (cas.genre == Genre::statut)
        EXPECT_EQ(issue.raison, cas.raison);
    else
        EXPECT_FALSE(issue.raison.empty()) << "libcurl's own text is kept";
    EXPECT_LT(issue.duree, 3s) << "a failure comes at once, not at the time-out";
}

Serveur::Reponse repondre(int statut, std::string corps = {})
{
    Serveur::Reponse r;
    r.statut = statut;
    r.corps = std::move(corps);
    return r;
}

Serveur::Reponse coupee()
{
    Serveur::Reponse r;
    r.corps = std::string(100'000, 'a');
    r.couper_au_milieu = true;
    return r;
}

const std::string BINAIRE = std::string("d\xc3\xa9j\xc3\xa0\0\xff\r\n", 10);
const std::string ERREUR = R"({"error":{"message":"nope"}})";

INSTANTIATE_TEST_SUITE_P(
    TransportHttp, IssueDUnEchange,
    ::testing::Values(
        Cas{.nom = "Ok200", .reponse = repondre(200, BINAIRE), .corps = BINAIRE},
        Cas{.nom = "Cree201", .reponse = repondre(201, "{}"), .corps = "{}"},
        Cas{.nom = "SansContenu204", .reponse = repondre(204), .corps = ""},
        Cas{.nom = "Vide200", .reponse = repondre(200), .corps = ""},
        Cas{.nom = "Http401", .reponse = repondre(401, ERREUR), .statut = 401, .raison = "Unauthorized"},
        Cas{.nom = "Http404", .reponse = repondre(404, ERREUR), .statut = 404, .raison = "Not Found"},
        Cas{.nom = "Http429", .reponse = repondre(429, ERREUR), .statut = 429, .raison = "Too Many Requests"},
        Cas{.nom = "Http500", .reponse = repondre(500, ERREUR), .statut = 500, .raison = "Internal Server Error"},
        Cas{.nom = "Http503", .reponse = repondre(503), .statut = 503, .raison = "Service Unavailable"},
        Cas{.nom = "CoupeeAuMilieu", .reponse = coupee(), .genre = Genre::entree_sortie},
        Cas{.nom = "ConnexionRefusee", .genre = Genre::injoignable, .cible = Cible::port_ferme},
        // Only http and https: a URL must never read a local file.
        Cas{.nom = "SchemaFichier",
            .genre = Genre::entree_sortie,
            .cible = Cible::url_donnee,
            .url = "file:///etc/hostname"},
        Cas{.nom = "UrlMalFormee", .genre = Genre::entree_sortie, .cible = Cible::url_donnee, .url = "http://[::1"}),
    [](const auto& info) { return std::string(info.param.nom); });

// --- The request as it leaves: method, target, headers, body ---

struct CasEntetes {
    const char* nom;
    std::string methode;
    std::string corps{};
    Entetes donnees{};
    // "{hote}" stands for the server's host and port.
    Entetes attendues{};
};

void PrintTo(const CasEntetes& cas, std::ostream* sortie)
{
    *sortie << cas.nom;
}

class RequeteTelleQuelle : public TransportHttp, public ::testing::WithParamInterface<CasEntetes>
{
};

TEST_P(RequeteTelleQuelle, ArriveAvecSesSeulsEntetesDansLOrdre)
{
    const CasEntetes& cas = GetParam();
    RequeteHttp requete;
    requete.url = serveur.adresse() + "/v1/messages?id=7&q=%C3%A9t%C3%A9";
    requete.methode = cas.methode;
    requete.entetes = cas.donnees;
    requete.corps = cas.corps;

    const Issue issue = appeler(transport, requete, 5s);

    ASSERT_TRUE(issue.corps) << decrire(issue);
    const auto recues = serveur.recues();
    ASSERT_EQ(recues.size(), 1u);
    EXPECT_EQ(recues[0].methode, cas.methode);
    EXPECT_EQ(recues[0].chemin, "/v1/messages?id=7&q=%C3%A9t%C3%A9");
    Entetes attendues = cas.attendues;
    const std::string hote = serveur.adresse().substr(std::string("http://").size());
    for (auto& [nom, valeur] : attendues)
        if (valeur == "{hote}")
            valeur = hote;
    EXPECT_EQ(recues[0].entetes, attendues);
    EXPECT_EQ(recues[0].corps, cas.corps);
}

INSTANTIATE_TEST_SUITE_P(
    TransportHttp, RequeteTelleQuelle,
    ::testing::Values(
        CasEntetes{.nom = "GetSansEntetes", .methode = "GET", .attendues = {{"Host", "{hote}"}}},
        CasEntetes{.nom = "PostJsonDansLOrdreDonne",
                   .methode = "POST",
                   .corps = R"({"texte":"réunion à 9 h"})",
                   .donnees = {{"Content-Type", "application/json"},
                               {"x-cle-api", "sk-zeltra-0123456789"},
                               {"Authorization", "Bearer abc.def"},
                               {"zeltra-version", "2024-06-01"}},
                   .attendues = {{"Host", "{hote}"},
                                 {"Content-Type", "application/json"},
                                 {"x-cle-api", "sk-zeltra-0123456789"},
                                 {"Authorization", "Bearer abc.def"},
                                 {"zeltra-version", "2024-06-01"},
                                 {"Content-Length", "27"}}},
        // No form type of libcurl's own when the caller names none.
        CasEntetes{.nom = "PostSansType",
                   .methode = "POST",
                   .corps = "a=b",
                   .attendues = {{"Host", "{hote}"}, {"Content-Length", "3"}}},
        CasEntetes{.nom = "PostVide", .methode = "POST", .attendues = {{"Host", "{hote}"}, {"Content-Length", "0"}}},
        // In the place of libcurl's own, first.
        CasEntetes{.nom = "HoteDonneRemplaceLeSien",
                   .methode = "GET",
                   .donnees = {{"X-Avant", "1"}, {"Host", "stockage.exemple.test"}},
                   .attendues = {{"Host", "stockage.exemple.test"}, {"X-Avant", "1"}}},
        CasEntetes{.nom = "AcceptDonneUneSeuleFois",
                   .methode = "GET",
                   .donnees = {{"Accept", "application/json"}},
                   .attendues = {{"Host", "{hote}"}, {"Accept", "application/json"}}},
        CasEntetes{.nom = "ValeurVide",
                   .methode = "GET",
                   .donnees = {{"X-Vide", ""}, {"X-Blanc", " "}, {"X-Plein", "oui"}},
                   .attendues = {{"Host", "{hote}"}, {"X-Vide", ""}, {"X-Blanc", ""}, {"X-Plein", "oui"}}},
        CasEntetes{.nom = "AutreMethode",
                   .methode = "PUT",
                   .corps = "contenu",
                   .donnees = {{"Content-Type", "text/plain"}},
                   .attendues = {{"Host", "{hote}"}, {"Content-Type", "text/plain"}, {"Content-Length", "7"}}}),
    [](const auto& info) { return std::string(info.param.nom); });

// Bodies of every sort reach the server byte for byte, the large one too:
// above libcurl's threshold it would otherwise ask "Expect: 100-continue"
// and wait for a go-ahead.
TEST_F(TransportHttp, CorpsEnvoyeALOctetPres)
{
    std::string octets;
    for (int i = 0; i < 2 * 1024 * 1024; ++i)
        octets += static_cast<char>(i * 7 % 256);
    const std::vector<std::string> corps = {"", "Rappel : « réunion » à 9 h — 会議 🙂\n",
                                            std::string("a\0b\r\n\r\nc", 8), octets};
    for (const auto& c : corps) {
        const RequeteHttp requete = demande(serveur.adresse() + "/", "POST", c);
        const Issue issue = appeler(transport, requete, 5s);
        ASSERT_TRUE(issue.corps) << decrire(issue);
        const auto derniere = serveur.recues().back();
        EXPECT_TRUE(std::ranges::none_of(derniere.entetes, [](const auto& e) { return e.first == "Expect"; }))
            << "no 100 Continue asked for";
        // wine's sockets take the large body slowly: the wait itself is timed
        // where they do not.
        if (!zeltra::test::SOUS_WINDOWS) {
            EXPECT_LT(issue.duree, 1s) << "no wait for a 100 Continue";
        }
        EXPECT_TRUE(derniere.corps == c) << "corps de " << c.size() << " octets, reçu " << derniere.corps.size();
        EXPECT_EQ(derniere.entetes.back(),
                  (std::pair<std::string, std::string>{"Content-Length", std::to_string(c.size())}));
    }
    EXPECT_EQ(serveur.nombre(), corps.size());
}

// A line break in a header would add headers of its own; such a request is
// refused before anything is sent, and the message never shows the value.
TEST_F(TransportHttp, EnteteInvalideRefuseSansRienEnvoyer)
{
    const std::vector<Entetes> invalides = {{{"x-cle-api", "secret-42\r\nX-Injecte: 1"}},
                                            {{"x-cle-api", "secret-42\n"}},
                                            {{"x-cle-api", std::string("secret-42\0", 10)}},
                                            {{"X Espace", "secret-42"}},
                                            {{"X-Deux:Points", "secret-42"}},
                                            {{"", "secret-42"}}};
    for (const auto& entetes : invalides) {
        const Issue issue = appeler(transport, demande(serveur.adresse() + "/", "GET", "", entetes), 5s);
        ASSERT_FALSE(issue.corps) << entetes[0].first;
        EXPECT_EQ(issue.genre, Genre::entree_sortie);
        EXPECT_EQ(issue.message.find("secret-42"), std::string::npos) << issue.message;
    }
    const Issue methode = appeler(transport, demande(serveur.adresse() + "/", "GET /x HTTP/1.1\r\n"), 5s);
    EXPECT_EQ(methode.genre, Genre::entree_sortie);
    EXPECT_EQ(serveur.nombre(), 0u);
}

// --- Redirects ---

// A 3xx is a failure and nothing goes to the host it names.
TEST_F(TransportHttp, RedirectionNonSuivie)
{
    Serveur ailleurs;
    for (const int code : {301, 302, 303, 307, 308}) {
        serveur.repondre([&](const Serveur::RequeteRecue&) {
            Serveur::Reponse r;
            r.statut = code;
            r.entetes = {{"Location", ailleurs.adresse() + "/vol-de-cle"}};
            return r;
        });
        const RequeteHttp requete = demande(serveur.adresse() + "/v1/messages", "POST", "{}", {{"x-cle-api", "sk-1"}});
        const Issue issue = appeler(transport, requete, 5s);
        EXPECT_EQ(issue.genre, Genre::statut) << code << " " << decrire(issue);
        EXPECT_EQ(issue.statut, code);
    }
    EXPECT_EQ(serveur.nombre(), 5u);
    EXPECT_EQ(ailleurs.nombre(), 0u);
}

// --- Time-out ---

// The time-out bounds each wait for data: a server that says nothing
// fails the call about `delai` later (libcurl looks once a second), after a
// bodiless GET as after a POST, whose sending must not count as an answer.
TEST_F(TransportHttp, DelaiDepasseQuandLeServeurSeTait)
{
    serveur.repondre([](const Serveur::RequeteRecue&) {
        Serveur::Reponse r;
        r.attente = 10s;
        return r;
    });
    struct Attente {
        const char* methode;
        std::size_t octets;
        std::chrono::duration<double> delai;
    };
    for (const auto& [methode, octets, delai] :
         {Attente{"GET", 0, 1s}, Attente{"POST", 2, 1s}, Attente{"POST", 3'000'000, 1s}, Attente{"GET", 0, 300ms}}) {
        const Issue issue =
            appeler(transport, demande(serveur.adresse() + "/", methode, std::string(octets, 'a')), delai);
        const std::string cas = std::string(methode) + " " + std::to_string(octets) + " octets";
        EXPECT_EQ(issue.genre, Genre::delai) << cas << " : " << decrire(issue);
        EXPECT_FALSE(issue.raison.empty());
        EXPECT_GE(issue.duree, delai * 0.9) << cas;
        // Well below the server's 10 s of silence; wine's sockets send the
        // large body slowly, which the wider margin there allows for.
        EXPECT_LT(issue.duree, delai + (zeltra::test::SOUS_WINDOWS ? 4s : 1.5s)) << cas;
    }
    EXPECT_EQ(serveur.nombre(), 4u);
}

// Not a cap on the whole exchange: an answer that keeps coming, longer in
// all than the time-out, arrives whole.
TEST_F(TransportHttp, ReponseLenteMaisContinueArriveEntiere)
{
    const std::string corps = "0123456789abcdefghijklmnopqrstuvwxyz";
    serveur.repondre([&](const Serveur::RequeteRecue&) {
        Serveur::Reponse r;
        r.corps = corps;
        r.morceau = 6;
        r.pause = 400ms;
        return r;
    });
    const Issue issue = appeler(transport, demande(serveur.adresse() + "/"), 1s);
    ASSERT_TRUE(issue.corps) << decrire(issue);
    EXPECT_EQ(*issue.corps, corps);
    EXPECT_GT(issue.duree, 1500ms);
}

// --- Size cap ---

// A 50 MB answer: the first `octets_max` bytes come back and the rest is
// left unread, the server seeing its sends refused long before the end.
TEST_F(TransportHttp, GrandCorpsLuJusquAuPlafondSeulement)
{
    constexpr std::size_t ENORME = 50'000'000;
    serveur.repondre([](const Serveur::RequeteRecue&) {
        Serveur::Reponse r;
        r.octets_generes = ENORME;
        return r;
    });
    for (const std::size_t plafond : {std::size_t{1'000'000}, std::size_t{100'000}}) {
        const std::size_t avant = serveur.octets_de_corps_envoyes();
        RequeteHttp requete = demande(serveur.adresse() + "/");
        requete.octets_max = plafond;
        const Issue issue = appeler(transport, requete, 5s);
        ASSERT_TRUE(issue.corps) << decrire(issue);
        EXPECT_EQ(issue.corps->size(), plafond);
        EXPECT_EQ(std::count(issue.corps->begin(), issue.corps->end(), 'x'), static_cast<long>(plafond));
        EXPECT_LT(issue.duree, 5s);
        // Let the server see the closed connection, then count what it
        // managed to hand over: the socket buffers at most, not the rest.
        std::this_thread::sleep_for(200ms);
        EXPECT_LT(serveur.octets_de_corps_envoyes() - avant, ENORME / 4) << plafond;
    }
}

// --- Threads ---

// Calls from several threads run at once, each on its own connection.
TEST_F(TransportHttp, PlusieursAppelsEnMemeTemps)
{
    serveur.repondre([](const Serveur::RequeteRecue& requete) {
        Serveur::Reponse r;
        r.corps = requete.chemin;
        r.attente = 300ms;
        return r;
    });
    constexpr int FILS = 10;
    std::vector<Issue> issues(FILS);
    const auto debut = Horloge::now();
    {
        std::vector<std::jthread> fils;
        for (int i = 0; i < FILS; ++i)
            fils.emplace_back([&, i] {
                issues[i] = appeler(transport, demande(serveur.adresse() + "/appel/" + std::to_string(i)), 5s);
            });
    }
    EXPECT_LT(Horloge::now() - debut, 2s);
    for (int i = 0; i < FILS; ++i)
        EXPECT_EQ(issues[i].corps, "/appel/" + std::to_string(i)) << decrire(issues[i]);
    EXPECT_EQ(serveur.nombre(), static_cast<std::size_t>(FILS));
}

// --- The fake server itself ---

// Its destructor returns at once with a client still sending its head and
// another waiting for an answer: a test that gives up early does not hang.
TEST(ServeurHttpFactice, SArreteSansAttendreSesClients)
{
    zeltra::test::definir_variable("no_proxy", "127.0.0.1");
    auto serveur = std::make_unique<Serveur>();
    serveur->repondre([](const Serveur::RequeteRecue&) {
        Serveur::Reponse r;
        r.attente = 30s;
        return r;
    });
    const std::string url = serveur->adresse();
    Serveur::ConnexionBrute lent(url);
    lent.envoyer("GET / HTTP/1.1\r\nHost: x\r\n");
    Issue issue;
    std::jthread client(
        [&, transport = zeltra::transport_par_defaut()] { issue = appeler(transport, demande(url + "/"), 60s); });
    while (serveur->nombre() == 0)
        std::this_thread::sleep_for(10ms);

    const auto debut = Horloge::now();
    serveur.reset();
    EXPECT_LT(Horloge::now() - debut, 1s);
    client.join();
    EXPECT_EQ(issue.genre, Genre::entree_sortie) << decrire(issue);
}

} // namespace

// A proxy named by the environment is never used for this machine's own
// addresses: a local model's sentences would leave it.
TEST(TransportProxy, LaBoucleLocaleNePassePasParLeProxyDeLEnvironnement)
{
    Serveur serveur;
    serveur.repondre([](const Serveur::RequeteRecue&) { return Serveur::Reponse{200, {}, "ici"}; });
    zeltra::test::definir_variable("http_proxy", Serveur::adresse_sans_ecoute());
    for (const char* exclusions : {"", "intranet.example"}) {
        zeltra::test::definir_variable("no_proxy", exclusions);
        RequeteHttp requete;
        requete.url = serveur.adresse() + "/";
        EXPECT_EQ(appeler(zeltra::transport_par_defaut(), requete, 5s).corps, std::optional<std::string>{"ici"})
            << "no_proxy=" << exclusions;
    }
    zeltra::test::retirer_variable("http_proxy");
    zeltra::test::definir_variable("no_proxy", "127.0.0.1");
}

// The streamed download against a real server on the loopback interface.
#include "platform/http/Telechargement.h"
#include "platform/http/EchecHttp.h"
#include "platform/http/TransfertAnnule.h"
#include "support/Environnement.h"
#include "support/ServeurHttpFactice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace std::chrono_literals;
using zeltra::DemandeTelechargement;
using zeltra::EchecHttp;
using Genre = EchecHttp::Genre;
using Serveur = zeltra::test::ServeurHttpFactice;

// What one download gave the caller.
struct Issue {
    std::string corps;
    std::vector<std::size_t> blocs;
    // Total passed along with each block, at the same index as in blocs.
    std::vector<std::uint64_t> annonces;
    // Stays 0 when the download throws, since it is only assigned from a normal return.
    std::uint64_t reponse = 0;
    // Empty after a success and also after a cancellation, which sets annule instead.
    std::optional<Genre> genre;
    long statut = 0;
    bool annule = false;
    std::string message;
};

// Tests script the server, then mostly go through telecharger(), which turns a return, an HTTP
// failure or a cancellation into an Issue they can inspect. Those whose own callbacks throw or
// count blocks call telechargeur directly.
class Telechargement : public ::testing::Test
{
protected:
    Telechargement() { zeltra::test::definir_variable("no_proxy", "127.0.0.1"); }

    // Blocks received before a failure stay in the Issue, so a test can check what was handed over
    // before the exception. Exceptions other than the two caught here go through to the test.
    Issue telecharger(const std::string& url, const zeltra::QuestionAnnulation& annule = {},
                      std::chrono::duration<double> delai = 5s, std::size_t bloc_max = 262144)
    {
        Issue issue;
        DemandeTelechargement demande;
        demande.url = url;
        demande.entetes = {{"User-Agent", "zeltra-memo/0.3"}};
        demande.delai = delai;
        demande.bloc_max = bloc_max;
        try {
            issue.reponse = telechargeur(
                demande,
                [&](std::string_view bloc, std::uint64_t annonce) {
                    // The block is only a view, so its bytes are copied into the Issue during the
                    // call.
                    issue.corps += bloc;
                    issue.blocs.push_back(bloc.size());
                    issue.annonces.push_back(annonce);
                },
                annule);
        } catch (const EchecHttp& e) {
            issue.genre = e.genre();
            issue.statut = e.statut();
            issue.message = e.what();
        } catch (const zeltra::TransfertAnnule& e) {
            issue.annule = true;
            issue.message = e.what();
        }
        return issue;
    }

    std::string url(const char* chemin = "/fichier.zip") const { return serveur.adresse() + chemin; }

    const zeltra::Telechargeur telechargeur = zeltra::telechargeur_par_defaut();
    Serveur serveur;
};

TEST_F(Telechargement, LeCorpsArriveEnBlocsBornesAvecLeTotalAnnonceOuZero)
{
    // The change of letter shows blocks delivered out of order, and 1'000'001 bytes is no multiple
    // of the block size: 15 full blocks of 65536 would leave 17'961 bytes.
    const std::string corps = std::string(700'000, 'a') + std::string(300'001, 'b');
    for (const bool annonce : {true, false}) {
        SCOPED_TRACE(annonce ? "avec Content-Length" : "sans Content-Length");
        serveur.repondre([&](const Serveur::RequeteRecue&) {
            Serveur::Reponse r;
            r.corps = corps;
            r.sans_longueur = !annonce;
            r.morceau = 100'000; // several reads, as on a real network
            r.pause = 1ms;
            return r;
        });

        // The cap lies below the server's pieces of 100'000 bytes, so a piece cannot be passed on
        // whole.
        const Issue issue = telecharger(url(), {}, 5s, 65536);

        ASSERT_FALSE(issue.genre) << issue.message;
        EXPECT_EQ(issue.corps, corps);
        EXPECT_EQ(issue.reponse, corps.size());
        // More than one block shows that the body is not gathered up and delivered in one go.
        ASSERT_GT(issue.blocs.size(), 1u);
        for (std::size_t i = 0; i < issue.blocs.size(); ++i) {
            EXPECT_LE(issue.blocs[i], 65536u);
            EXPECT_EQ(issue.annonces[i], annonce ? corps.size() : 0u);
        }
    }
    const auto requete = serveur.recues().back();
    EXPECT_EQ(requete.methode, "GET");
    EXPECT_EQ(requete.chemin, "/fichier.zip");
    const auto agent = std::find(requete.entetes.begin(), requete.entetes.end(),
                                 std::pair<std::string, std::string>{"User-Agent", "zeltra-memo/0.3"});
    EXPECT_NE(agent, requete.entetes.end());
}

// --- Failures, by what the server does ---

struct Cas {
    const char* nom;
    Serveur::Reponse reponse;
    Genre genre;
    // Stays 0 for failures that carry no HTTP status, such as a cut connection or a time-out.
    long statut = 0;
    // The empty default is found in any message, so a case that gives no extract leaves the text
    // unchecked.
    const char* extrait = "";
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const Cas& cas, std::ostream* sortie)
{
    *sortie << cas.nom;
}

Serveur::Reponse reponse(int statut, std::string corps, Serveur::Entetes entetes = {})
{
    Serveur::Reponse r;
    r.statut = statut;
    r.corps = std::move(corps);
    r.entetes = std::move(entetes);
    return r;
}

class EchecDUnTelechargement : public Telechargement, public ::testing::WithParamInterface<Cas>
{
};

TEST_P(EchecDUnTelechargement, EchoueSansRienLivrerDeFaux)
{
    const Cas& cas = GetParam();
    serveur.repondre([&](const Serveur::RequeteRecue&) { return cas.reponse; });

    // One second is shorter than the 4 s of the silent server, so that case ends by time-out
    // before its answer comes.
    const Issue issue = telecharger(url(), {}, 1s);

    // Has to be an ASSERT: the next line dereferences the optional.
    ASSERT_TRUE(issue.genre) << "corps de " << issue.corps.size() << " octets";
    EXPECT_EQ(*issue.genre, cas.genre) << issue.message;
    EXPECT_EQ(issue.statut, cas.statut) << issue.message;
    EXPECT_NE(issue.message.find(cas.extrait), std::string::npos) << issue.message;
    // Only status failures promise an empty delivery. A body that is cut or too long may already
    // have given some blocks before the failure is known.
    if (cas.genre == Genre::statut) {
        EXPECT_TRUE(issue.blocs.empty()) << "the body of an error is never handed over";
    }
}

Serveur::Reponse plus_long_qu_annonce()
{
    // Announces 200000 bytes and sends 300'000. The failure message is expected to quote the
    // announced figure.
    auto r = reponse(200, std::string(300'000, 'z'), {{"Content-Length", "200000"}});
    r.morceau = 50'000;
    return r;
}

Serveur::Reponse coupee()
{
    auto r = reponse(200, std::string(200'000, 'z'));
    // Half of the 200'000 bytes is 100'000, the figure the case looks for in the message.
    r.couper_au_milieu = true;
    return r;
}

Serveur::Reponse silencieuse()
{
    auto r = reponse(200, "tard");
    r.attente = 4s;
    return r;
}

// The last argument builds each test's name from nom, which must therefore be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cas, EchecDUnTelechargement,
    ::testing::Values(Cas{"introuvable", reponse(404, "page d'erreur"), Genre::statut, 404, "Not Found"},
                      Cas{"erreur_serveur", reponse(503, ""), Genre::statut, 503},
                      Cas{"plus_long_qu_annonce", plus_long_qu_annonce(), Genre::entree_sortie, 0, "200000"},
                      Cas{"coupe_au_milieu", coupee(), Genre::entree_sortie, 0, "100000"},
                      Cas{"silence", silencieuse(), Genre::delai}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Telechargement, UnePortFermeeEstInjoignable)
{
    const Issue issue = telecharger(Serveur::adresse_sans_ecoute() + "/x.zip");
    EXPECT_EQ(issue.genre, Genre::injoignable) << issue.message;
}

TEST_F(Telechargement, UnRecepteurQuiEchoueArreteToutEtSonEchecPasseTelQuel)
{
    serveur.repondre([](const Serveur::RequeteRecue&) {
        Serveur::Reponse r;
        r.octets_generes = 50'000'000;
        return r;
    });
    // Called without telecharger(), whose receiver never throws on purpose.
    DemandeTelechargement demande;
    demande.url = url();
    int blocs = 0;
    EXPECT_THROW(telechargeur(demande,
                              [&](std::string_view, std::uint64_t) {
                                  if (++blocs == 2)
                                      throw std::runtime_error("disque plein");
                              },
                              {}),
                 std::runtime_error);
    EXPECT_EQ(blocs, 2);
    // The server could not send all 50 MB, so the transfer was dropped and not drained to its end.
    EXPECT_LT(serveur.octets_de_corps_envoyes(), 50'000'000u);
}

// --- Cancellation ---

TEST_F(Telechargement, AnnulerEntreDeuxBlocsArreteAvantLeSuivant)
{
    serveur.repondre([](const Serveur::RequeteRecue&) {
        Serveur::Reponse r;
        // 100 pieces with 20 ms pauses last about two seconds, which leaves plenty of body to come
        // when the third block triggers the cancel.
        r.octets_generes = 1'000'000;
        r.morceau = 10'000;
        r.pause = 20ms;
        return r;
    });
    std::atomic<int> blocs_recus = 0;
    // -1 means not yet cancelled. The first question asked after three blocks freezes the current
    // count here, and every later one answers true, so a block delivered afterwards would make the
    // two counts differ.
    int blocs_a_l_annulation = -1;
    DemandeTelechargement demande;
    demande.url = url();
    EXPECT_THROW(telechargeur(
                     demande, [&](std::string_view, std::uint64_t) { ++blocs_recus; },
                     [&] {
                         if (blocs_recus >= 3 && blocs_a_l_annulation < 0)
                             blocs_a_l_annulation = blocs_recus;
                         return blocs_a_l_annulation >= 0;
                     }),
                 zeltra::TransfertAnnule);
    EXPECT_EQ(blocs_recus, blocs_a_l_annulation) << "no block is handed over once cancelled";
    EXPECT_LT(serveur.octets_de_corps_envoyes(), 1'000'000u);
}

TEST_F(Telechargement, UneAnnulationEstVueMemeQuandLeServeurSeTait)
{
    // The server says nothing for a minute; the cancel must not wait for it.
    serveur.repondre([](const Serveur::RequeteRecue&) {
        auto r = reponse(200, "trop tard");
        r.attente = 60s;
        return r;
    });
    std::atomic<int> questions = 0;
    // The question turns true on its third call, so it must be asked again while no data arrives.
    // The 120 s time-out exceeds the server's 60 s of silence and cannot be what ends the call.
    const Issue issue = telecharger(
        url(), [&] { return ++questions > 2; }, 120s);
    EXPECT_TRUE(issue.annule) << issue.message;
    EXPECT_EQ(issue.message, "annulé");
    EXPECT_TRUE(issue.blocs.empty());
}

TEST_F(Telechargement, AnnuleAvantDeCommencerNEnvoieRien)
{
    const Issue issue = telecharger(url(), [] { return true; });
    EXPECT_TRUE(issue.annule);
    // No request reached the server, so the question is asked before anything is sent.
    EXPECT_EQ(serveur.nombre(), 0u);
}

// --- Redirects ---

TEST_F(Telechargement, SuitLesRedirectionsSurLaBoucleLocale)
{
    // /depart leads to /milieu, then to /arrivee, which makes three requests. The first redirect
    // has a body, "ailleurs", that must not end up in the delivered one.
    serveur.repondre([](const Serveur::RequeteRecue& requete) {
        if (requete.chemin == "/depart")
            return reponse(302, "ailleurs", {{"Location", "/milieu"}});
        if (requete.chemin == "/milieu")
            return reponse(301, "", {{"Location", "/arrivee"}});
        return reponse(200, "le fichier");
    });
    const Issue issue = telecharger(url("/depart"));
    ASSERT_FALSE(issue.genre) << issue.message;
    EXPECT_EQ(issue.corps, "le fichier");
    EXPECT_EQ(serveur.nombre(), 3u);
}

TEST_F(Telechargement, RefuseUneRedirectionEnClairHorsDeLaBoucleEtUneBoucleSansFin)
{
    // One path points to a plain http address outside the loopback; any other path redirects to
    // /encore, which redirects to itself without end.
    serveur.repondre([](const Serveur::RequeteRecue& requete) {
        if (requete.chemin == "/dehors")
            return reponse(302, "", {{"Location", "http://example.invalid/x.zip"}});
        return reponse(307, "", {{"Location", "/encore"}});
    });

    const Issue dehors = telecharger(url("/dehors"));
    // A refused redirect counts as an input/output failure, not as a status failure carrying the
    // 302.
    EXPECT_EQ(dehors.genre, Genre::entree_sortie);
    EXPECT_NE(dehors.message.find("redirection refusée"), std::string::npos) << dehors.message;

    const Issue boucle = telecharger(url("/encore"));
    EXPECT_EQ(boucle.genre, Genre::entree_sortie);
    EXPECT_NE(boucle.message.find("trop de redirections"), std::string::npos) << boucle.message;
    // One request for /dehors, whose target is never asked for here, then six for the loop: the
    // first one and five redirects followed before giving up.
    EXPECT_EQ(serveur.nombre(), 1u + 6u);
}

} // namespace

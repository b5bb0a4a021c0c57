// A download streamed into a real file and hashed on the way, from a real
// server on the loopback interface.
#include "platform/http/TelechargementFichier.h"
#include "platform/http/EchecHttp.h"
#include "platform/http/TransfertAnnule.h"
#include "support/Environnement.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"
#include "support/ServeurHttpFactice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace
{

using namespace std::chrono_literals;
using zeltra::DemandeTelechargement;
using zeltra::SuiviTelechargement;
using Serveur = zeltra::test::ServeurHttpFactice;

// Each test gets a fresh server and temporary folder. A test first scripts the server's answer,
// then passes the result of demande() to telecharger_dans and checks the returned hash, the file
// on disk or the exception that comes out.
class TelechargementFichier : public ::testing::Test
{
protected:
    // Keeps a proxy named in the environment from taking the requests meant for the loopback
    // server.
    TelechargementFichier() { zeltra::test::definir_variable("no_proxy", "127.0.0.1"); }

    // Answers `corps` in small pieces, so it arrives in several blocks.
    void servir(std::string corps, bool annonce = true)
    {
        // The handler owns the body because it runs after servir has returned, and it copies it
        // into each answer so that it can serve more than one request.
        serveur.repondre([corps = std::move(corps), annonce](const Serveur::RequeteRecue&) {
            Serveur::Reponse r;
            r.corps = corps;
            r.sans_longueur = !annonce;
            r.morceau = 100'000;
            return r;
        });
    }

    DemandeTelechargement demande(const char* chemin = "/fichier.tar.gz") const
    {
        DemandeTelechargement d;
        d.url = serveur.adresse() + chemin;
        d.delai = 5s;
        // With blocks of at most 65536 bytes, a body of 1'000'000 bytes needs at least 16 of them,
        // so the progress and cancel tests can count on a second block.
        d.bloc_max = 65536;
        return d;
    }

    Serveur serveur;
    zeltra::test::RepertoireTemporaire dossier;
};

TEST_F(TelechargementFichier, EcritLeCorpsEnPlaceDUnFichierPlusLongEtRendSonEmpreinte)
{
    // Known SHA-256 vectors: one block, and many blocks (one million 'a').
    struct Cas {
        std::string corps;
        const char* empreinte;
        bool annonce;
    };
    const std::vector<Cas> cas = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", true},
        {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0", true},
        {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0", false},
    };
    for (const auto& [corps, attendue, annonce] : cas) {
        SCOPED_TRACE(std::to_string(corps.size()) + (annonce ? " octets annoncés" : " octets sans longueur"));
        const auto fichier = dossier / "memo-ia-1";
        // The temporary stream is closed at the end of this statement, so the old content is on
        // disk before the download opens the file. At 2'000'000 bytes it outlasts both bodies:
        // without truncation, a tail of 'v' would remain.
        std::ofstream(fichier) << std::string(2'000'000, 'v'); // an older, longer file
        servir(corps, annonce);
        std::vector<std::pair<std::uint64_t, std::uint64_t>> etapes;

        const std::string empreinte = zeltra::telecharger_dans(
            fichier, demande(),
            {[&](std::uint64_t recus, std::uint64_t total) { etapes.emplace_back(recus, total); }, {}});

        EXPECT_EQ(empreinte, attendue);
        EXPECT_TRUE(zeltra::test::lire_fichier(fichier) == corps) << "the file holds exactly the body";
        // Must stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(etapes.empty());
        EXPECT_EQ(etapes.back().first, corps.size());
        for (std::size_t i = 0; i < etapes.size(); ++i) {
            EXPECT_EQ(etapes[i].second, annonce ? corps.size() : 0u);
            // The count is cumulative and grows strictly, so a block reported twice or an empty
            // one would fail.
            if (i > 0) {
                EXPECT_GT(etapes[i].first, etapes[i - 1].first);
            }
        }
    }
}

TEST_F(TelechargementFichier, UneEcritureRefuseeDonneLeTexteDuSysteme)
{
    servir(std::string(300'000, 'a'));
    // The device that is always full, and a folder that does not exist.
    const std::vector<std::pair<std::filesystem::path, int>> cas = {
        {"/dev/full", ENOSPC},
        {dossier / "absent" / "memo-ia-1", ENOENT},
    };
    // /dev/full opens normally and refuses the writes, while the missing folder already fails the
    // opening, so both stages must report the system's error code.
    for (const auto& [fichier, erreur] : cas) {
        SCOPED_TRACE(fichier.string());
        try {
            zeltra::telecharger_dans(fichier, demande());
            ADD_FAILURE() << "no failure";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code().value(), erreur);
            EXPECT_NE(std::string(e.what()).find(std::strerror(erreur)), std::string::npos) << e.what();
        }
    }
}

TEST_F(TelechargementFichier, LesEchecsDuServeurDeLAppelantEtLAnnulationPassentTelsQuels)
{
    const auto fichier = dossier / "memo-ia-1";

    serveur.repondre([](const Serveur::RequeteRecue&) {
        Serveur::Reponse r;
        r.statut = 404;
        return r;
    });
    try {
        zeltra::telecharger_dans(fichier, demande());
        ADD_FAILURE() << "no failure";
    } catch (const zeltra::EchecHttp& e) {
        EXPECT_EQ(e.statut(), 404);
    }

    servir(std::string(1'000'000, 'a'));
    // The receiver throws on its second call. The count staying at 2 shows that no block follows,
    // and the exception must keep its own type.
    int blocs = 0;
    const SuiviTelechargement refus{[&](std::uint64_t, std::uint64_t) {
                                        if (++blocs == 2)
                                            throw std::out_of_range("plus de place");
                                    },
                                    {}};
    EXPECT_THROW(zeltra::telecharger_dans(fichier, demande(), refus), std::out_of_range);
    EXPECT_EQ(blocs, 2);

    // Both callbacks share this count: progress stores it, and the cancel question answers true
    // once it is above zero. The partial file stays on disk, and its size must equal the last
    // count reported.
    std::uint64_t ecrits = 0;
    const SuiviTelechargement annulation{[&](std::uint64_t recus, std::uint64_t) { ecrits = recus; },
                                         [&] { return ecrits > 0; }};
    EXPECT_THROW(zeltra::telecharger_dans(fichier, demande(), annulation), zeltra::TransfertAnnule);
    EXPECT_EQ(std::filesystem::file_size(fichier), ecrits) << "no block is written once cancelled";
    EXPECT_LT(ecrits, 1'000'000u);
}

} // namespace

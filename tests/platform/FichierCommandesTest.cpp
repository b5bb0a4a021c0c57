/*
 * Checks the command file through which other processes pass words to this one. envoyer_commande
 * appends a word to the file "commandes" in the state folder, and FichierCommandes::lire returns
 * the waiting words in order and leaves the file empty. The last test sets both sides against each
 * other, with real sender processes writing while this one reads.
 */
#include "platform/FichierCommandes.h"
#include "platform/processus/ProcessusEnfant.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using zeltra::FichierCommandes;
using zeltra::test::lire_fichier;
using zeltra::test::RepertoireTemporaire;
using Mots = std::vector<std::string>;

TEST(FichierCommandes, LesMotsEnvoyesSontLusDansLOrdrePuisLeFichierEstVide)
{
    RepertoireTemporaire etat;
    zeltra::envoyer_commande(etat.chemin(), "masquer");
    zeltra::envoyer_commande(etat.chemin(), "afficher");
    // The words were sent before this object existed: sending creates the file by itself and needs
    // no reader.
    const FichierCommandes commandes(etat.chemin());
    EXPECT_EQ(commandes.chemin(), etat / "commandes");
    EXPECT_EQ(lire_fichier(commandes.chemin()), "masquer\nafficher\n");

    EXPECT_EQ(commandes.lire(), (Mots{"masquer", "afficher"}));
    // Emptied, not removed.
    ASSERT_TRUE(fs::exists(commandes.chemin()));
    EXPECT_EQ(fs::file_size(commandes.chemin()), 0u);
    EXPECT_EQ(commandes.lire(), Mots{});
}

TEST(FichierCommandes, SansMotRienNEstLuNiReecrit)
{
    RepertoireTemporaire etat;
    const FichierCommandes commandes(etat.chemin());
    EXPECT_EQ(commandes.lire(), Mots{});
    EXPECT_FALSE(fs::exists(commandes.chemin()));

    std::ofstream(commandes.chemin(), std::ios::binary) << " \n\t\r\n";
    EXPECT_EQ(commandes.lire(), Mots{});
    // A file holding only blanks yields no word and is left untouched, not emptied.
    EXPECT_EQ(lire_fichier(commandes.chemin()), " \n\t\r\n");
}

TEST(FichierCommandes, LesMotsSontSeparesParToutBlancEtLesOctetsQuelconquesNeBloquentRien)
{
    RepertoireTemporaire etat;
    const FichierCommandes commandes(etat.chemin());
    // The last word has no line end and is still returned. The bytes ff fe can never occur in
    // valid UTF-8, yet they come out unchanged as a word.
    std::ofstream(commandes.chemin(), std::ios::binary) << "  afficher\r\n\xff\xfe\tparametres  masquer";
    EXPECT_EQ(commandes.lire(), (Mots{"afficher", "\xff\xfe", "parametres", "masquer"}));
    EXPECT_EQ(fs::file_size(commandes.chemin()), 0u);
}

TEST(FichierCommandes, EnvoyerSansDossierEchoue)
{
    RepertoireTemporaire tmp;
    EXPECT_THROW(zeltra::envoyer_commande(tmp / "absent", "afficher"), fs::filesystem_error);
}

// Several processes append while this one reads and empties as fast as it
// can: every word must come out exactly once, each sender's in its order.
TEST(FichierCommandes, AucunMotPerduNiLuDeuxFoisSousEcrituresConcurrentes)
{
    constexpr int EXPEDITEURS = 4;
    constexpr int MOTS_PAR_EXPEDITEUR = 400;
    RepertoireTemporaire etat;
    const FichierCommandes commandes(etat.chemin());

    // Real processes, each with its own handle on the file.
    std::vector<zeltra::ProcessusEnfant> expediteurs;
    for (int e = 0; e < EXPEDITEURS; ++e)
        expediteurs.emplace_back(std::vector<std::string>{ZM_SONDE_COMMANDES, etat.chemin().string(), std::to_string(e),
                                                          std::to_string(MOTS_PAR_EXPEDITEUR)});

    Mots lus;
    auto lire_tout = [&] {
        for (auto& mot : commandes.lire())
            lus.push_back(std::move(mot));
    };
    // Senders are awaited one after the other, but each read collects words from all of them, so
    // lus mixes senders.
    for (auto& expediteur : expediteurs) {
        while (expediteur.en_cours())
            lire_tout();
        EXPECT_EQ(expediteur.statut(), 0);
    }
    // Picks up what was appended between the last read in the loop and the end of the last sender.
    lire_tout();

    // The next rank expected from each sender, starting at 0. A word is one character, the sender,
    // a dash and the rank, so "x2-17" gives e=2 and m=17. A lost word makes m too large, a
    // repeated one too small.
    std::map<int, int> suivant;
    for (const auto& mot : lus) {
        const int e = std::stoi(mot.substr(1));
        const int m = std::stoi(mot.substr(mot.find('-') + 1));
        ASSERT_EQ(m, suivant[e]) << "expéditeur " << e << " : mot perdu, répété ou déplacé";
        ++suivant[e];
    }
    // The loop above cannot notice words missing at the end of a sender's series, or a sender
    // never seen; the totals do.
    for (int e = 0; e < EXPEDITEURS; ++e)
        EXPECT_EQ(suivant[e], MOTS_PAR_EXPEDITEUR) << "expéditeur " << e;
}

} // namespace

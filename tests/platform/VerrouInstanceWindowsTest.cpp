// Windows: the named mutex decides whether an instance runs; the pid file
// only says which one, when it can.
#include "AttenteSortie.h"
#include "platform/VerrouInstance.h"
#include "platform/processus/ProcessusEnfant.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <chrono>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::OptionsProcessus;
using zeltra::ProcessusEnfant;
using zeltra::VerrouInstance;
using zeltra::test::attendre_ligne;
using zeltra::test::lire_fichier;
using zeltra::test::RepertoireTemporaire;

OptionsProcessus sortie_capturee()
{
    OptionsProcessus options;
    options.sortie_capturee = true;
    return options;
}

// A first launch that takes the lock and holds it until `fin` exists.
ProcessusEnfant premier_lancement(const RepertoireTemporaire& etat, const fs::path& fin)
{
    ProcessusEnfant enfant({ZM_SONDE_VERROU, etat.chemin().string(), fin.string()}, sortie_capturee());
    if (!attendre_ligne(enfant, "pris"))
        throw std::runtime_error("le premier lancement n'a pas pris le verrou : " + enfant.sortie());
    return enfant;
}

// What a launch that finds the lock taken prints, once it has ended.
std::string second_lancement(const RepertoireTemporaire& etat)
{
    ProcessusEnfant enfant({ZM_SONDE_VERROU, etat.chemin().string()}, sortie_capturee());
    if (!enfant.attendre(30s) || enfant.statut() != 0)
        return "(pas fini normalement) " + enfant.sortie();
    return zeltra::test::sans_retours(enfant.sortie());
}

void ecrire(const fs::path& fichier, const std::string& texte)
{
    std::ofstream(fichier, std::ios::binary) << texte;
}

TEST(VerrouInstanceWindows, UnSecondLancementTrouveLePremierMemeSansFichierPid)
{
    RepertoireTemporaire etat;
    const fs::path fin = etat / "fin";
    auto premier = premier_lancement(etat, fin);
    const std::string pid = std::to_string(premier.identifiant());
    EXPECT_EQ(lire_fichier(etat / "pinola.pid"), pid);

    EXPECT_EQ(second_lancement(etat), "actif " + pid + "\n");
    EXPECT_EQ(VerrouInstance(etat.chemin()).instance_active(), premier.identifiant());

    // The pid file is only informative: without it, or with something that
    // is not a pid, the instance is still found, its pid unknown.
    for (const char* contenu : {static_cast<const char*>(nullptr), "pas un pid", "0"}) {
        SCOPED_TRACE(contenu != nullptr ? contenu : "(supprimé)");
        if (contenu == nullptr)
            fs::remove(etat / "pinola.pid");
        else
            ecrire(etat / "pinola.pid", contenu);
        EXPECT_EQ(second_lancement(etat), "actif -1\n");
        EXPECT_EQ(VerrouInstance(etat.chemin()).instance_active(), -1);
    }
    // No launch ended or signalled the first.
    EXPECT_TRUE(premier.en_cours());
    ecrire(fin, "");
    ASSERT_TRUE(premier.attendre(30s));
    EXPECT_EQ(premier.statut(), 0);
}

TEST(VerrouInstanceWindows, LeVerrouTombeAvecLInstanceQuelleQueSoitSaFin)
{
    RepertoireTemporaire etat;
    {
        auto premier = premier_lancement(etat, etat / "fin");
        premier.tuer();
        ASSERT_TRUE(premier.attendre(30s));
    }
    // Its pid file stays behind, naming a process that is gone; the mutex
    // went with the process, and that alone decides.
    EXPECT_TRUE(fs::exists(etat / "pinola.pid"));
    VerrouInstance verrou(etat.chemin());
    EXPECT_EQ(verrou.instance_active(), std::nullopt);
    verrou.prendre();
    EXPECT_EQ(lire_fichier(etat / "pinola.pid"), std::to_string(::GetCurrentProcessId()));
    EXPECT_EQ(second_lancement(etat), "actif " + std::to_string(::GetCurrentProcessId()) + "\n");

    // Released: the pid file goes, and the next launch takes the lock.
    verrou.liberer();
    verrou.liberer();
    EXPECT_FALSE(fs::exists(etat / "pinola.pid"));
    ecrire(etat / "fin", "");
    EXPECT_EQ(second_lancement(etat), "pris\n");
}

// Without the mutex no instance runs, whatever pid the file names: the
// process it names is never looked at.
TEST(VerrouInstanceWindows, UnFichierPidSansMutexNeComptePas)
{
    RepertoireTemporaire etat;
    ecrire(etat / "pinola.pid", std::to_string(::GetCurrentProcessId()));
    VerrouInstance verrou(etat.chemin());
    EXPECT_EQ(verrou.instance_active(), std::nullopt);
    // A pid file of another instance is never removed by this one.
    ecrire(etat / "pinola.pid", "4");
    verrou.liberer();
    EXPECT_EQ(lire_fichier(etat / "pinola.pid"), "4");
}

} // namespace

// Windows: child processes without a console window, whose whole tree a job
// object ends, with both streams captured.
#include "AttenteSortie.h"
#include "platform/processus/ProcessusEnfant.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::OptionsProcessus;
using zeltra::ProcessusEnfant;
using zeltra::test::lire_fichier;
using zeltra::test::RepertoireTemporaire;

// Both streams are captured, each kept up to octets_max bytes; the default, 1 << 20, is 1,048,576.
OptionsProcessus capture_complete(std::size_t octets_max = 1 << 20)
{
    OptionsProcessus options;
    options.sortie_capturee = true;
    options.erreurs_capturees = true;
    options.octets_max = octets_max;
    return options;
}

std::string suite(int n)
{
    std::string texte;
    for (int i = 1; i <= n; ++i)
        texte += std::to_string(i) + '\n';
    return texte;
}

TEST(ProcessusEnfantWindows, LesDeuxFluxSontCapturesSansBlocageEtPlafonnes)
{
    // Error output first: reading only the standard output would deadlock.
    ProcessusEnfant enfant({ZM_SONDE_WINDOWS, "flots", "200000"}, capture_complete(4 << 20));
    ASSERT_TRUE(enfant.attendre(60s)) << enfant.sortie().size() << " octets sur la sortie, " << enfant.erreurs().size()
                                      << " sur les erreurs";
    const std::string attendu = suite(200000);
    // suite(200000) holds 1,288,895 bytes: more than the default cap, less than the 4,194,304
    // asked for above. A capture that ignored the option would be cut short and fail the
    // comparisons below.
    ASSERT_GT(attendu.size(), 1u << 20);
    EXPECT_EQ(enfant.erreurs(), attendu);
    EXPECT_EQ(enfant.sortie(), attendu);
    // The probe ends with 3 only when both writes went through in full, and with 1 otherwise.
    EXPECT_EQ(enfant.statut(), 3);

    ProcessusEnfant plafonne({ZM_SONDE_WINDOWS, "flots", "200000"}, capture_complete(1000));
    ASSERT_TRUE(plafonne.attendre(60s));
    EXPECT_EQ(plafonne.sortie(), attendu.substr(0, 1000));
    EXPECT_EQ(plafonne.erreurs(), attendu.substr(0, 1000));

    auto shell = ProcessusEnfant::par_le_shell("echo bonjour le monde", capture_complete());
    ASSERT_TRUE(shell.attendre(60s));
    EXPECT_EQ(shell.sortie(), "bonjour le monde\r\n");
    EXPECT_EQ(shell.statut(), 0);

    EXPECT_THROW(ProcessusEnfant({"zm-programme-introuvable"}), zeltra::ErreurProcessus);
}

TEST(ProcessusEnfantWindows, SansConsoleAucuneFenetreNeSOuvre)
{
    OptionsProcessus options;
    options.sortie_capturee = true;
    // The option is left at its default, so a default of false would fail here, before the probe
    // runs.
    ASSERT_TRUE(options.sans_console);
    ProcessusEnfant enfant({ZM_SONDE_WINDOWS, "console"}, options);
    ASSERT_TRUE(enfant.attendre(60s));
    EXPECT_EQ(enfant.sortie(), "sans\n");
}

// The job object stands for the process group: stopping the child, or
// dropping it, ends what it started too.
TEST(ProcessusEnfantWindows, ArreterOuAbandonnerLEnfantFinitToutSonArbre)
{
    const std::pair<const char*, std::function<void(std::optional<ProcessusEnfant>&)>> facons[] = {
        {"tuer",
         [](std::optional<ProcessusEnfant>& enfant) {
             enfant->tuer();
             EXPECT_TRUE(enfant->attendre(30s));
             EXPECT_EQ(enfant->statut(), 128 + 9);
         }},
        {"terminer",
         [](std::optional<ProcessusEnfant>& enfant) {
             enfant->terminer();
             EXPECT_TRUE(enfant->attendre(30s));
         }},
        {"destruction", [](std::optional<ProcessusEnfant>& enfant) { enfant.reset(); }},
    };
    for (const auto& [nom, arreter] : facons) {
        SCOPED_TRACE(nom);
        RepertoireTemporaire dossier;
        const fs::path fichier_pid = dossier / "petit-enfant";
        std::optional<ProcessusEnfant> enfant;
        enfant.emplace(std::vector<std::string>{ZM_SONDE_WINDOWS, "arbre", fichier_pid.string()});
        std::string pid;
        for (int i = 0; i < 3000 && pid.empty(); ++i) {
            std::this_thread::sleep_for(10ms);
            pid = lire_fichier(fichier_pid);
        }
        // Seen once under wine on a loaded machine: what the child did then
        // tells where its start stopped (status 1: its own start of the
        // grandchild failed).
        ASSERT_FALSE(pid.empty()) << "le petit-enfant n'a pas démarré ; l'enfant "
                                  << (enfant->en_cours()
                                          ? std::string("tourne encore")
                                          : "a fini, statut " + std::to_string(enfant->statut().value_or(-1)));
        // Opened before the end, so its pid cannot name another process meanwhile.
        const HANDLE petit_enfant = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(pid)));
        ASSERT_NE(petit_enfant, nullptr);
        EXPECT_EQ(::WaitForSingleObject(petit_enfant, 0), static_cast<DWORD>(WAIT_TIMEOUT));
        arreter(enfant);
        EXPECT_EQ(::WaitForSingleObject(petit_enfant, 30000), static_cast<DWORD>(WAIT_OBJECT_0));
        ::CloseHandle(petit_enfant);
    }
}

} // namespace

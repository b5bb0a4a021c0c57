// Installing a 40 MB model archive from the loopback: the streamed download,
// the digest while writing, the name checks and the extraction, through the
// services module as the program does it. Besides the speed, the growth of
// the process's resident memory during one installation, which the streamed
// design keeps small whatever the archive's size.
#include "platform/Allocateur.h"
#include "platform/archives/EmpreinteSha256.h"
#include "speech/modele/ModeleRefuse.h"
#include "speech/modele/TelechargementModele.h"
#include "support/ArchiveDeTest.h"
#include "support/RepertoireTemporaire.h"
#include "support/ServeurHttpFactice.h"

#include "support/MemoireProcessus.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

using namespace zeltra;
using zeltra::banc::remettre_le_pic;
using zeltra::banc::statut_ko;

namespace
{

const bool ALLOCATEUR_REGLE = (regler_allocateur(), true);

constexpr std::size_t MO = 1 << 20;

class Banc
{
public:
    Banc()
    {
        ::setenv("no_proxy", "127.0.0.1", 1);
        // Four files of random bytes, stored: the size the user downloads,
        // without the compressor's time in the way of the transfer's.
        const std::string m = std::string(MODELE_NOM) + "/";
        std::vector<test::EntreeDeTest> entrees = {test::dossier(m)};
        for (unsigned i = 0; i < 4; ++i)
            entrees.push_back(test::fichier(m + "am/partie-" + std::to_string(i), test::octets_aleatoires(10 * MO, i)));
        test::ecrire_archive(archive, test::FormatDeTest::zip_stocke, entrees);
        taille = std::filesystem::file_size(archive);
        std::ifstream flux(archive, std::ios::binary);
        auto calcul = EmpreinteSha256::creer();
        std::string bloc(MO, '\0');
        while (flux.read(bloc.data(), static_cast<std::streamsize>(bloc.size())) || flux.gcount() > 0)
            calcul->ajouter(std::string_view(bloc.data(), static_cast<std::size_t>(flux.gcount())));
        empreinte = calcul->terminer();
        serveur.repondre([this](const test::ServeurHttpFactice::RequeteRecue&) {
            test::ServeurHttpFactice::Reponse r;
            r.fichier = archive;
            return r;
        });
    }

    test::RepertoireTemporaire dossier;
    const std::filesystem::path archive = dossier / "modele.zip";
    std::uintmax_t taille = 0;
    std::string empreinte;
    test::ServeurHttpFactice serveur;
};

Banc& banc_partage()
{
    static Banc banc;
    return banc;
}

// Download and digest only: an expected digest that cannot match stops the
// installation right after the check, before anything is extracted.
void telechargement_verifie(benchmark::State& etat)
{
    auto& banc = banc_partage();
    OptionsModele options;
    options.adresse = adresse_modele(banc.serveur.adresse());
    options.empreinte = std::string(64, '0');
    const auto donnees = banc.dossier / "verifie";
    const auto une_fois = [&] {
        try {
            telecharger_modele(donnees, options);
        } catch (const ModeleRefuse&) {
            return;
        }
        std::abort();
    };
    une_fois();
    double croissance_max_ko = 0;
    for (auto _ : etat) {
        const long avant = statut_ko("VmRSS");
        remettre_le_pic();
        une_fois();
        croissance_max_ko = std::max(croissance_max_ko, static_cast<double>(statut_ko("VmHWM") - avant));
    }
    etat.SetBytesProcessed(static_cast<std::int64_t>(etat.iterations() * banc.taille));
    etat.counters["croissance_rss_Mo"] = croissance_max_ko / 1024.0;
}
BENCHMARK(telechargement_verifie)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// The whole installation, extraction of the 40 MB included.
void installation_modele(benchmark::State& etat)
{
    auto& banc = banc_partage();
    OptionsModele options;
    options.adresse = adresse_modele(banc.serveur.adresse());
    options.empreinte = banc.empreinte;
    const auto donnees = banc.dossier / "donnees";
    // A first run loads the module and warms the allocator and the page cache.
    telecharger_modele(donnees, options);
    double croissance_max_ko = 0;
    for (auto _ : etat) {
        const long avant = statut_ko("VmRSS");
        remettre_le_pic();
        benchmark::DoNotOptimize(telecharger_modele(donnees, options));
        croissance_max_ko = std::max(croissance_max_ko, static_cast<double>(statut_ko("VmHWM") - avant));
    }
    etat.SetBytesProcessed(static_cast<std::int64_t>(etat.iterations() * banc.taille));
    etat.counters["croissance_rss_Mo"] = croissance_max_ko / 1024.0;
}
BENCHMARK(installation_modele)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

} // namespace

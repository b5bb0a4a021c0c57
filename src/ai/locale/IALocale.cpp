/*
 * Installs a language model server under the data folder, then starts, watches and stops it on the
 * loopback address. Installation downloads an engine archive and a model file, compares their
 * digests and puts them in place; starting needs both. The child process and a generation counter
 * are shared between threads under one lock. Stopping raises the counter, which is how a start in
 * progress on another thread learns that it must give up. Network probes and waits run outside the
 * lock.
 */
#include "ai/locale/IALocale.h"

#include "ai/locale/EchecIALocale.h"
#include "ai/locale/InstallationAnnulee.h"
#include "config/Config.h"
#include "platform/Systeme.h"
#include "platform/archives/Archive.h"
#include "platform/archives/ArchiveInvalide.h"
#include "platform/fichiers/FichierJetable.h"
#include "platform/fichiers/FichiersRobustes.h"
#include "platform/http/TelechargementFichier.h"
#include "platform/http/TransfertAnnule.h"
#include "platform/http/Transport.h"
#include "platform/http/Url.h"
#include "platform/processus/ProcessusEnfant.h"
#include "platform/reseau/PortTcp.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>
#include <vector>

namespace zeltra
{
namespace
{

using namespace std::chrono_literals;
using Horloge = std::chrono::system_clock;

constexpr std::size_t BLOC = 1'048'576;
constexpr const char* AGENT = "zeltra-memo";
constexpr const char* HOTE = "127.0.0.1";

const ia_locale::Moteur& moteur_du_systeme()
{
    return IALocale::plateforme() == "win32" ? ia_locale::MOTEUR_WIN32 : ia_locale::MOTEUR_LINUX;
}

std::string origine(const Config& config, std::string_view cle, std::string_view defaut)
{
    // A value that is not a string, or that is empty once its final slashes are gone, counts as
    // not configured.
    const auto valeur = config.get({"ia_locale", cle});
    if (valeur.is_string()) {
        auto texte = sans_barres_finales(valeur.get<std::string>());
        if (!texte.empty())
            return texte;
    }
    return std::string{defaut};
}

bool finit_par(std::string_view texte, std::string_view fin)
{
    // The size test comes first: on a shorter text the subtraction would wrap and substr would
    // throw.
    return texte.size() >= fin.size() && texte.substr(texte.size() - fin.size()) == fin;
}

// The wait between two probes of a starting server: short at first, since a
// server already loaded answers within a few tens of milliseconds, then the
// calm half second once it is clearly loading a model.
std::chrono::milliseconds pause_apres(Horloge::duration ecoule)
{
    if (ecoule < 1s)
        return 25ms;
    if (ecoule < 3s)
        return 100ms;
    return 500ms;
}

// A release build names its files inside its own folder: an absolute name or
// one that climbs is refused, not quietly made relative.
void verifier_noms(const std::filesystem::path& archive, FormatArchive format)
{
    for (const auto& entree : lister_archive(archive, format)) {
        std::string nom = entree.nom;
        // Backslashes become slashes first, so one set of tests covers both styles; a colon in
        // second place marks a Windows drive.
        std::replace(nom.begin(), nom.end(), '\\', '/');
        const bool absolu = nom.starts_with('/') || (nom.size() > 1 && nom[1] == ':');
        // The added slashes make ".." match only as a whole component: "a/.." becomes "/a/../" and
        // is refused, while "a..b/c" passes.
        const bool grimpe = ("/" + nom + "/").find("/../") != std::string::npos;
        if (absolu || grimpe)
            throw ArchiveInvalide("entrée hors du dossier : " + entree.nom);
    }
}

} // namespace

SourcesIALocale::SourcesIALocale() : empreinte_moteur(moteur_du_systeme().sha256) {}

SourcesIALocale SourcesIALocale::depuis(const Config& config)
{
    SourcesIALocale sources;
    sources.origine_moteur = origine(config, "origine_moteur", ia_locale::ORIGINE_MOTEUR);
    sources.origine_modele = origine(config, "origine_modele", ia_locale::ORIGINE_MODELE);
    // Replaces the built-in digest only when the configured value yields one.
    if (auto attendue = empreinte(config.get({"ia_locale", "empreinte_moteur"})))
        sources.empreinte_moteur = std::move(*attendue);
    if (auto attendue = empreinte(config.get({"ia_locale", "empreinte_modele"})))
        sources.empreinte_modele = std::move(*attendue);
    return sources;
}

// Members are initialised in the order the class declares them, so dossier_ has to be declared
// before the two paths built from it.
IALocale::IALocale(const std::filesystem::path& data_dir, SourcesIALocale sources, int port)
    : dossier_(data_dir / "ia-locale"), moteur_dir_(dossier_ / "moteur"),
      modele_(dossier_ / std::string{ia_locale::MODELE_FICHIER}), sources_(std::move(sources)), port_(port)
{
}

// Defined here, where ProcessusEnfant is a complete type, as destroying the owned child requires.
IALocale::~IALocale() = default;

std::string IALocale::plateforme()
{
    return std::string{cle_systeme()};
}

std::string IALocale::url() const
{
    return "http://" + std::string{HOTE} + ":" + std::to_string(port_) + "/v1";
}

std::optional<std::filesystem::path> IALocale::executable() const
{
    const std::string nom = "llama-server" + std::string{suffixe_executable()};
    std::error_code erreur;
    std::filesystem::recursive_directory_iterator it(
        moteur_dir_, std::filesystem::directory_options::skip_permission_denied, erreur);
    // A missing folder sets the error at construction, so the loop is not entered and the engine
    // counts as absent. The search is recursive because the archive may unpack into a folder of
    // its own.
    for (const std::filesystem::recursive_directory_iterator fin; !erreur && it != fin; it.increment(erreur)) {
        if (it->path().filename() == nom && it->is_regular_file(erreur))
            return it->path();
    }
    return std::nullopt;
}

bool IALocale::installee() const
{
    std::error_code erreur;
    return std::filesystem::is_regular_file(modele_, erreur) && executable().has_value();
}

std::filesystem::path IALocale::telecharger(const std::string& adresse, const std::string& empreinte,
                                            const std::string& etape, const Progression& progression,
                                            const Annulation& annuler) const
{
    const auto fichier = fichier_temporaire("memo-ia-", {}, dossier_);
    try {
        DemandeTelechargement demande;
        demande.url = adresse;
        demande.entetes = {{"User-Agent", AGENT}};
        demande.delai = 60s;
        demande.bloc_max = BLOC;
        SuiviTelechargement suivi;
        // The lambda captures by reference; that holds because the tracker is local to this call,
        // as are the names it uses.
        if (progression)
            suivi.progression = [&](std::uint64_t lus, std::uint64_t total) { progression(etape, lus, total); };
        suivi.annule = annuler;
        std::string obtenue;
        try {
            obtenue = telecharger_dans(fichier, demande, suivi);
        } catch (const TransfertAnnule&) {
            throw InstallationAnnulee();
        }
        // An empty expected digest skips the comparison. The step name also selects the user's
        // message, so it must stay exactly "moteur" for the engine.
        if (!empreinte.empty() && obtenue != empreinte)
            throw EchecIALocale("empreinte inattendue (" + etape + ")",
                                {etape == "moteur" ? "ialoc.err.empreinte_moteur" : "ialoc.err.empreinte_modele", {}});
        // The temporary file takes over the archive's extension because installer_moteur chooses
        // the format from it. The model's address ends in neither, so that file keeps its name.
        for (const std::string_view extension : {".zip", ".tar.gz"}) {
            if (finit_par(adresse, extension))
                return renommer(fichier, fichier.string() + std::string{extension});
        }
        return fichier;
    } catch (...) {
        // The qualifier is needed: inside the class, the member supprimer() hides the free
        // function of the same name.
        zeltra::supprimer(fichier);
        throw;
    }
}

void IALocale::installer_moteur(const Progression& progression, const Annulation& annuler)
{
    const auto& moteur = moteur_du_systeme();
    const std::string adresse = sans_barres_finales(sources_.origine_moteur) + std::string{ia_locale::CHEMIN_MOTEUR} +
                                std::string{ia_locale::LLAMA_BUILD} + "/" + std::string{moteur.fichier};
    const FichierJetable archive(telecharger(adresse, sources_.empreinte_moteur, "moteur", progression, annuler));

    std::error_code ignoree;
    // An error here is ignored because the next step reveals it: create_directory returns false if
    // the folder is still there, and the installation stops rather than mix two engines.
    std::filesystem::remove_all(moteur_dir_, ignoree);
    if (!std::filesystem::create_directory(moteur_dir_))
        throw std::filesystem::filesystem_error("dossier du moteur encore présent", moteur_dir_,
                                                std::make_error_code(std::errc::file_exists));
    const auto format = finit_par(archive.chemin().string(), ".zip") ? FormatArchive::zip : FormatArchive::tar;
    // Names are checked before extraction, so a refused archive writes nothing into the engine
    // folder.
    verifier_noms(archive.chemin(), format);
    // Real builds link their shared libraries to one another inside the folder.
    extraire_archive(archive.chemin(), format, moteur_dir_, OptionsExtraction{.liens_internes = true});

    const auto programme = executable();
    if (!programme)
        throw EchecIALocale("llama-server absent de l'archive", {"ialoc.err.serveur_absent", {}});
    if (plateforme() != "win32") {
        using std::filesystem::perms;
        // Sets mode 0755 whatever the archive recorded, so that the server can be executed.
        std::filesystem::permissions(*programme,
                                     perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                                         perms::others_exec,
                                     std::filesystem::perm_options::replace);
    }
}

void IALocale::installer(const Progression& progression, const Annulation& annuler)
{
    std::filesystem::create_directories(dossier_);
    // Each half is skipped when already present. If the engine is installed and the model's
    // download is cancelled, the next call fetches only the model.
    if (!executable())
        installer_moteur(progression, annuler);

    std::error_code erreur;
    if (!std::filesystem::is_regular_file(modele_, erreur)) {
        const std::string adresse = sans_barres_finales(sources_.origine_modele) +
                                    std::string{ia_locale::CHEMIN_MODELE} + std::string{ia_locale::MODELE_FICHIER};
        // telecharger removes its own file when it fails, so the handler below only has to cover
        // the move.
        const auto fichier = telecharger(adresse, sources_.empreinte_modele, "modèle", progression, annuler);
        try {
            renommer(fichier, modele_);
        } catch (...) {
            // A verified gigabyte that cannot be moved is still not left behind.
            zeltra::supprimer(fichier);
            throw;
        }
    }
}

void IALocale::supprimer()
{
    // The server goes first: Windows does not delete the file of a running program, and the
    // removal below ignores its errors.
    arreter();
    std::error_code ignoree;
    std::filesystem::remove_all(dossier_, ignoree);
}

bool IALocale::en_marche() const
{
    RequeteHttp requete;
    requete.url = "http://" + std::string{HOTE} + ":" + std::to_string(port_) + "/health";
    requete.octets_max = 200;
    try {
        // Built once, on the first probe, then shared by all instances. A refused status arrives
        // as an exception, so a server that answers but is not ready counts as not running.
        static const Transport transport = transport_par_defaut();
        return transport(requete, 1s).find("ok") != std::string::npos;
    } catch (const std::exception&) {
        return false;
    }
}

bool IALocale::port_occupe() const
{
    return port_accepte(HOTE, port_, 500ms);
}

int IALocale::fils_pour(unsigned processeurs)
{
    // Zero means the count is unknown and is read as 4, giving 3 threads. Two processors give 2,
    // sixteen give 4. The cap keeps the conversion to int in range.
    const int n = processeurs == 0 ? 4 : static_cast<int>(std::min(processeurs, 64u));
    return std::clamp(n - 1, 2, 4);
}

bool IALocale::demarrer(double attendre_s)
{
    if (!installee())
        return false;
    if (en_marche())
        return true;
    const auto debut = Horloge::now();
    // The sum of a clock time and a floating-point duration would not convert back to the clock's
    // own type, hence the cast.
    const auto fin = debut + std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(attendre_s));

    std::uint64_t generation = 0;
    bool enfant_vivant = false;
    {
        // The generation is noted before anything is launched; a stop from here on makes it
        // differ, and the later checks compare against this value.
        const std::lock_guard verrou(verrou_);
        generation = generation_;
        enfant_vivant = proc_ && proc_->en_cours();
    }
    // A server still loading, ours from an earlier call or someone else's:
    // never a second one on the same port.
    if (enfant_vivant || port_occupe())
        return attendre_pret(fin, enfant_vivant, generation);

    const auto programme = executable();
    std::error_code erreur;
    // Looked up again because the files may have been removed since the first check, while the
    // probes were running.
    if (!programme || !std::filesystem::is_regular_file(modele_, erreur))
        return false;

    OptionsProcessus options;
    options.sorties_jetees = true;
    options.sans_console = true;
    auto enfant = std::make_unique<ProcessusEnfant>(
        std::vector<std::string>{
            programme->string(), "-m", modele_.string(), "--host", HOTE, "--port", std::to_string(port_), "-t",
            std::to_string(fils_pour(std::thread::hardware_concurrency())), "-c", "2048", "--log-disable"},
        options);
    {
        // Comparing and storing under one lock leaves no gap: arreter() either finds the child in
        // proc_ or has already changed the generation.
        const std::lock_guard verrou(verrou_);
        // Stopped while it was being started: the child ends here, with
        // the object that was made for it.
        if (generation_ != generation)
            return false;
        proc_ = std::move(enfant);
    }
    return attendre_pret(fin, true, generation);
}

bool IALocale::attendre_pret(Horloge::time_point fin, bool avec_enfant, std::uint64_t generation)
{
    const auto debut = Horloge::now();
    while (Horloge::now() < fin) {
        if (en_marche())
            return true;
        // The lock is held only for this look, not while probing or sleeping, so arreter() can get
        // in. When the server is not our child, only an answer or the deadline ends the wait.
        if (avec_enfant) {
            const std::lock_guard verrou(verrou_);
            if (generation_ != generation || !proc_ || !proc_->en_cours())
                return false;
        }
        const auto reste = fin - Horloge::now();
        // The pause is cut to the time left: with 500 ms due and 120 ms remaining, it sleeps 120
        // ms. A negative remainder returns at once.
        std::this_thread::sleep_for(std::min<Horloge::duration>(pause_apres(Horloge::now() - debut), reste));
    }
    // One last probe counts a server that became ready during the final sleep, and gives a zero
    // wait one chance.
    return en_marche();
}

void IALocale::arreter()
{
    std::unique_ptr<ProcessusEnfant> enfant;
    {
        const std::lock_guard verrou(verrou_);
        // Raised even when there is no child yet, since a start may be about to store one.
        ++generation_;
        // Taking the child out under the lock lets the wait of up to five seconds below run
        // without blocking other callers.
        enfant = std::move(proc_);
    }
    if (!enfant || !enfant->en_cours())
        return;
    enfant->terminer();
    // A child that ignores the polite request for five seconds is killed.
    if (!enfant->attendre(5s))
        enfant->tuer();
}

} // namespace zeltra

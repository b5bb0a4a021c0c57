/*
 * Sends the program's log lines through named loggers that share one distributing sink.
 * Journal::preparer adds the real destination to that sink, so loggers obtained earlier gain it
 * too, but lines written before then go nowhere. preparer_journal also installs a terminate
 * handler that logs the failure before the program dies. executer_fil catches what a thread body
 * throws, so such an exception is logged without reaching that handler.
 */
#include "log/Journal.h"

#include "core/Produit.h"
#include "log/FichierRotatif.h"
#include "log/FormatLigne.h"
#include "log/SystemeJournal.h"
#include "log/TraceEchec.h"

#include <spdlog/sinks/stdout_sinks.h>

#include <atomic>
#include <system_error>

namespace zeltra
{

namespace fs = std::filesystem;

namespace
{

// Creates what is missing of `dossier`, owner-only; an existing folder keeps
// its mode. Throws std::filesystem::filesystem_error.
void creer_dossier(const fs::path& dossier)
{
    // Parents come first: for "a/b/c" with only "a" present, "b" is made, then "c". An empty
    // parent or a root ends the recursion.
    if (fs::is_directory(dossier))
        return;
    if (!dossier.parent_path().empty() && dossier.parent_path() != dossier)
        creer_dossier(dossier.parent_path());
    // Gives false when the folder has appeared meanwhile, and its mode is then left alone.
    if (fs::create_directory(dossier))
        fs::permissions(dossier, fs::perms::owner_all, fs::perm_options::replace);
}

} // namespace

Journal::Journal() : sortie_(std::make_shared<spdlog::sinks::dist_sink_mt>()) {}

Journal::~Journal()
{
    vider();
}

void Journal::preparer(const fs::path& dossier) noexcept
{
    std::string echec;
    {
        const std::scoped_lock verrou(mutex_);
        if (prepare_)
            return;
        // Set before the attempt, so preparation happens once, even if it fails or a later call
        // names another folder.
        prepare_ = true;
        try {
            creer_dossier(dossier);
            auto fichier = std::make_shared<FichierRotatif>(dossier / NOM_FICHIER_JOURNAL);
            // Formatted before it joins the shared sink, so no line can reach the file in spdlog's
            // default layout.
            fichier->set_formatter(format_ligne());
            sortie_->add_sink(fichier);
            fichier_ = fichier->fichier();
            return;
        } catch (const std::exception& e) {
            echec = e.what();
        } catch (...) {
            echec = "?";
        }
        // Without a file, the lines still reach whoever reads standard error
        // (a terminal, the session's log); the application goes on.
        try {
            auto erreur = std::make_shared<spdlog::sinks::stderr_sink_mt>();
            erreur->set_formatter(format_ligne());
            sortie_->add_sink(erreur);
        } catch (...) {
        }
    }
    // Reached only after a failure. logger() locks mutex_ itself, so this must stay outside the
    // block above.
    try {
        logger(JOURNAL_APPLICATION)->warn("journal impossible dans {} : {}", dossier.string(), echec);
    } catch (...) {
    }
}

std::optional<fs::path> Journal::fichier() const
{
    const std::scoped_lock verrou(mutex_);
    return fichier_;
}

std::shared_ptr<spdlog::logger> Journal::logger(std::string_view nom)
{
    const std::scoped_lock verrou(mutex_);
    if (const auto trouve = loggers_.find(nom); trouve != loggers_.end())
        return trouve->second;
    auto nouveau = std::make_shared<spdlog::logger>(std::string(nom), sortie_);
    // Debug and trace lines are dropped here, before any sink.
    nouveau->set_level(spdlog::level::info);
    // Every line reaches the disk at once, so that a crash leaves its trace.
    nouveau->flush_on(spdlog::level::info);
    loggers_.emplace(std::string(nom), nouveau);
    return nouveau;
}

void Journal::vider() noexcept
{
    try {
        sortie_->flush();
    } catch (...) {
    }
}

Journal& journal_processus()
{
    // Never destroyed, so threads and static destructors can still log while the program exits.
    static Journal* const instance = new Journal;
    return *instance;
}

spdlog::logger& journal(std::string_view nom)
{
    // The reference outlives the temporary pointer because loggers_ holds its own.
    return *journal_processus().logger(nom);
}

namespace
{

std::terminate_handler terminaison_precedente = nullptr;

[[noreturn]] void terminaison() noexcept
{
    static std::atomic_flag deja = ATOMIC_FLAG_INIT;
    // Only the first entry logs. If logging itself ends in terminate, or a second thread fails
    // too, that entry goes straight to the previous handler.
    if (!deja.test_and_set()) {
        try {
            // Null when terminate was called without an exception, as when a joinable std::thread
            // is destroyed.
            const auto echec = std::current_exception();
            auto& application = journal(JOURNAL_APPLICATION);
            if (!echec)
                application.critical("arrêt anormal du programme");
            else if (systeme_journal::fil_principal())
                journaliser_echec(application, spdlog::level::critical, "exception non gérée", echec);
            else
                journaliser_echec(application, spdlog::level::critical,
                                  fmt::format("exception non gérée dans le thread {}", systeme_journal::nom_fil()),
                                  echec);
            journal_processus().vider();
        } catch (...) {
        }
    }
    if (terminaison_precedente != nullptr)
        terminaison_precedente();
    // Reached when there is no previous handler or it returns; a terminate handler must not
    // return.
    std::abort();
}

} // namespace

void preparer_journal(const fs::path& dossier) noexcept
{
    journal_processus().preparer(dossier);
    static std::once_flag crochets;
    try {
        // Installed once only: a second set_terminate would give back terminaison itself as the
        // previous handler, and it would then call itself.
        std::call_once(crochets, [] { terminaison_precedente = std::set_terminate(terminaison); });
    } catch (...) {
    }
}

std::string ligne_demarrage()
{
    const auto programme = systeme_journal::programme();
    // A compiled program always runs as its own packaged executable.
    return fmt::format("{} {} démarre — {}, {}, gelé=oui, exécutable={}", NOM_PRODUIT, VERSION,
                       systeme_journal::runtime(), systeme_journal::systeme(),
                       programme ? programme->string() : std::string("?"));
}

void journal_demarrage(const CheminsJournal& chemins)
{
    auto& application = journal(JOURNAL_APPLICATION);
    // Passed as an argument, not as the format, so braces in a path are printed as they are.
    application.info("{}", ligne_demarrage());
    application.info("chemins : config={} données={} état={} journaux={}", chemins.config.string(),
                     chemins.donnees.string(), chemins.etat.string(), chemins.journaux.string());
}

void journaliser_echec(spdlog::logger& logger, spdlog::level::level_enum niveau, std::string_view message,
                       std::exception_ptr echec) noexcept
{
    try {
        const std::string trace = trace_echec(echec);
        if (trace.empty())
            logger.log(niveau, "{}", message);
        else
            logger.log(niveau, "{}\n{}", message, trace);
    } catch (...) {
    }
}

void executer_fil(std::string_view nom, const std::function<void()>& corps) noexcept
{
    // Has its own try, so a thread that cannot be named still runs its body.
    try {
        systeme_journal::nommer_fil(nom);
    } catch (...) {
    }
    try {
        corps();
    } catch (...) {
        try {
            journaliser_echec(journal(JOURNAL_APPLICATION), spdlog::level::critical,
                              fmt::format("exception non gérée dans le thread {}", nom.empty() ? "?" : nom));
        } catch (...) {
        }
    }
}

} // namespace zeltra

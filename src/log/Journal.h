#pragma once

#include <spdlog/logger.h>
#include <spdlog/sinks/dist_sink.h>

#include <array>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace zeltra
{

// The named loggers. Messages are French literals, never translated, and
// never carry an API key or any other secret.
inline constexpr std::string_view JOURNAL_APPLICATION = "pinola";
inline constexpr std::string_view JOURNAL_FICHIERS = "pinola.fichiers";
inline constexpr std::string_view JOURNAL_TRAY = "pinola.tray";
inline constexpr std::string_view JOURNAL_DICTEE = "pinola.dictee";
inline constexpr std::string_view JOURNAL_FOCUS = "pinola.focus";
inline constexpr std::string_view JOURNAL_IA_LOCALE = "pinola.ia_locale";
inline constexpr std::array<std::string_view, 6> JOURNAUX{JOURNAL_APPLICATION, JOURNAL_FICHIERS, JOURNAL_TRAY,
                                                          JOURNAL_DICTEE,      JOURNAL_FOCUS,    JOURNAL_IA_LOCALE};

inline constexpr std::string_view NOM_FICHIER_JOURNAL = "zeltra-memo.log";

// One log: named loggers at level INFO sharing one output, which writes
// nowhere until `preparer` gives it the rotating file. Safe from any thread.
class Journal
{
public:
    Journal();
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Opens `zeltra-memo.log` in `dossier` (created owner-only when missing)
    // with its two backups. When it cannot be opened, lines go to standard
    // error instead. Only the first call counts; never throws.
    void preparer(const std::filesystem::path& dossier) noexcept;

    // The file in use, or nothing before `preparer` or when it failed.
    std::optional<std::filesystem::path> fichier() const;

    // The logger of that name, created on first use (any name works; the
    // application uses those of JOURNAUX).
    std::shared_ptr<spdlog::logger> logger(std::string_view nom);

    // Writes what is buffered.
    void vider() noexcept;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<spdlog::sinks::dist_sink_mt> sortie_;
    std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers_;
    bool prepare_ = false;
    std::optional<std::filesystem::path> fichier_;
};

// The log of this process. It outlives everything (never destroyed), since
// worker threads may still log while the program exits.
Journal& journal_processus();

// A logger of the process's log: journal().info("base ouverte : {}", chemin).
spdlog::logger& journal(std::string_view nom = JOURNAL_APPLICATION);

// Sets up the process's log in `dossier` and installs the last-resort failure
// hook: a failure that escapes a thread is logged at CRITICAL as "exception
// non gérée" (main thread) or "exception non gérée dans le thread %s" before
// the process ends. Runs once per process; later calls do nothing.
void preparer_journal(const std::filesystem::path& dossier) noexcept;

// The directories named by the second start-up line.
struct CheminsJournal {
    std::filesystem::path config;
    std::filesystem::path donnees;
    std::filesystem::path etat;
    std::filesystem::path journaux;
};

// Writes the two start-up lines at INFO on the application's logger.
void journal_demarrage(const CheminsJournal& chemins);

// The text of the first start-up line.
std::string ligne_demarrage();

// Logs `message` with the trace of `echec` on the following lines; never throws.
void journaliser_echec(spdlog::logger& logger, spdlog::level::level_enum niveau, std::string_view message,
                       std::exception_ptr echec = std::current_exception()) noexcept;

// Runs the body of a worker thread under the name `nom`: a failure that
// escapes it is logged at CRITICAL as "exception non gérée dans le thread %s"
// with its trace, and ends only that thread.
void executer_fil(std::string_view nom, const std::function<void()>& corps) noexcept;

} // namespace zeltra

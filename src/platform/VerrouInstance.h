#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace zeltra
{

// Only one desktop instance runs per user. On Linux the instance writes its
// pid to `pinola.pid` in the state directory and a new launch probes that
// pid; on Windows a named mutex decides and the pid file is only
// informative. The lock is held from `prendre` to `liberer`; destruction
// releases it.
class VerrouInstance
{
public:
    // The Windows mutex; the installer checks the same name.
    static constexpr std::string_view NOM_MUTEX = "ZELTRA-TECH.Zeltra-Memo.Instance";
    // Windows' ERROR_ALREADY_EXISTS.
    static constexpr unsigned long ERREUR_DEJA_EXISTANT = 183;

    explicit VerrouInstance(const std::filesystem::path& dossier_etat);
    ~VerrouInstance();
    VerrouInstance(const VerrouInstance&) = delete;
    VerrouInstance& operator=(const VerrouInstance&) = delete;

    const std::filesystem::path& fichier() const { return fichier_; }

    // The pid of another running instance, -1 when one runs but its pid
    // cannot be read, nothing when none runs. A pid file left by a crash
    // (its pid gone, or now another program's) is logged and ignored.
    std::optional<std::int64_t> instance_active();

    // Writes this process's pid to the pid file. A file that cannot be
    // written is logged: the launch goes on, only unguarded.
    void prendre();

    // Removes the pid file when it is this process's, and lets the mutex go.
    // Safe to call twice; never throws.
    void liberer() noexcept;

    // Whether `pid` is an instance of this application, by its command line
    // (the former name "pinola" counts). A command line that cannot be read
    // counts as one; an empty one does not.
    static bool est_zeltra_memo(std::int64_t pid);

    // The positive pid that `texte` holds once trimmed, else nothing.
    static std::optional<std::int64_t> lire_pid(std::string_view texte);

private:
    static std::int64_t pid_courant();
    std::optional<std::int64_t> pid_du_fichier() const;
    void liberer_mutex() noexcept;

    std::filesystem::path fichier_;
    // Windows: the held mutex handle, once taken.
    void* mutex_ = nullptr;
};

} // namespace zeltra

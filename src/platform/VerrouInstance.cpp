// What both systems share: the pid file's reading, writing and removal.
#include "platform/VerrouInstance.h"

#include "core/fichiers/EcritureAtomique.h"
#include "log/Journal.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace zeltra
{

namespace fs = std::filesystem;

VerrouInstance::VerrouInstance(const fs::path& dossier_etat) : fichier_(dossier_etat / "pinola.pid") {}

VerrouInstance::~VerrouInstance()
{
    liberer();
}

std::optional<std::int64_t> VerrouInstance::lire_pid(std::string_view texte)
{
    constexpr std::string_view BLANCS = " \t\r\n\v\f";
    const auto debut = texte.find_first_not_of(BLANCS);
    if (debut == std::string_view::npos)
        return std::nullopt;
    texte = texte.substr(debut, texte.find_last_not_of(BLANCS) - debut + 1);
    if (!texte.empty() && texte.front() == '+')
        texte.remove_prefix(1);
    std::int64_t pid = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), pid);
    // Zero and negative numbers name process groups, not a process: probing
    // them would find "an instance" in any running session.
    if (erreur != std::errc{} || fin != texte.data() + texte.size() || pid <= 0)
        return std::nullopt;
    return pid;
}

std::optional<std::int64_t> VerrouInstance::pid_du_fichier() const
{
    std::ifstream flux(fichier_, std::ios::binary);
    if (!flux)
        return std::nullopt;
    // A pid is a few digits; a large file is not a pid file.
    std::string texte(64, '\0');
    flux.read(texte.data(), static_cast<std::streamsize>(texte.size()));
    texte.resize(static_cast<std::size_t>(flux.gcount()));
    return lire_pid(texte);
}

void VerrouInstance::prendre()
{
    try {
        // Written aside then renamed, so a launch reading at the same moment
        // never sees half a number.
        ecrire_atomiquement(fichier_, fs::path(fichier_) += ".tmp", std::to_string(pid_courant()));
    } catch (const std::exception& e) {
        journal().warn("fichier pid impossible à écrire ({}) : on continue", e.what());
    }
}

void VerrouInstance::liberer() noexcept
{
    try {
        if (pid_du_fichier() == pid_courant()) {
            std::error_code ignoree;
            fs::remove(fichier_, ignoree);
        }
    } catch (...) {
    }
    liberer_mutex();
}

} // namespace zeltra

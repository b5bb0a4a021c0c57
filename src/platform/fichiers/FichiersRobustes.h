#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace zeltra
{

// File operations for downloads and recordings. A scanner or an indexer may
// hold a freshly written file for a moment, which makes a rename or a delete
// fail with a permission error that goes away by itself: these retry on such
// errors and on no other. They block while waiting, so they belong on workers.
inline constexpr int ESSAIS = 10;
inline constexpr double DELAI_S = 0.5;

// A new, empty and already closed file named `prefixe`, random characters and
// `suffixe`, in `dossier` or else in the system's temporary folder. Created
// exclusively, owner-only on Linux. Throws std::filesystem::filesystem_error
// when no file can be created there.
std::filesystem::path fichier_temporaire(std::string_view prefixe, std::string_view suffixe = {},
                                         const std::optional<std::filesystem::path>& dossier = std::nullopt);

// Removes the file; true once it no longer exists. Never throws, so clean-up
// code can call it before raising its own failure again: a permanent error,
// or a file still locked after the last attempt, gives false and one WARNING
// line on "pinola.fichiers".
bool supprimer(const std::filesystem::path& chemin, int essais = ESSAIS, double delai_s = DELAI_S) noexcept;

// Renames `source` to `destination`, replacing it in one step. Answers the
// destination. A permission error is retried; after the last attempt it is
// logged and thrown. Any other error is thrown at once, without a log line.
std::filesystem::path renommer(const std::filesystem::path& source, const std::filesystem::path& destination,
                               int essais = ESSAIS, double delai_s = DELAI_S);

// What differs per system, in the files named after it.
namespace fichiers_systeme
{
// Access denied, or a file open in another process: may go away by itself.
bool erreur_passagere(const std::error_code& erreur);
// The error saying that the file is not there.
bool fichier_absent(const std::error_code& erreur);
// Removes a file, never a folder.
std::error_code retirer(const std::filesystem::path& chemin);
// Renames, replacing an existing destination.
std::error_code deplacer(const std::filesystem::path& source, const std::filesystem::path& destination);
// The file's name without its folder, as UTF-8 text for the log.
std::string nom_fichier(const std::filesystem::path& chemin);
// Creates `dossier`/`prefixe`<random>`suffixe` exclusively and closes it.
std::filesystem::path creer_exclusif(const std::filesystem::path& dossier, std::string_view prefixe,
                                     std::string_view suffixe);
} // namespace fichiers_systeme

} // namespace zeltra

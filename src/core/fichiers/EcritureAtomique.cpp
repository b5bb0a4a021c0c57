/*
 * Fills a temporary file completely, then renames it onto the target, whose name is touched only
 * once write and close have succeeded.
 */
#include "core/fichiers/EcritureAtomique.h"

#include "core/record/Uuid.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace zeltra
{
namespace
{

std::error_code derniere_erreur()
{
    // Streams do not report why they failed; errno usually still says it.
    const int code = errno;
    return code != 0 ? std::error_code(code, std::generic_category()) : std::make_error_code(std::errc::io_error);
}

} // namespace

void ecrire_atomiquement(const std::filesystem::path& cible, const std::filesystem::path& temporaire,
                         std::string_view contenu)
{
    namespace fs = std::filesystem;
    // Cleared so that a code left by an earlier call is not reported as this failure's cause.
    errno = 0;
    std::ofstream flux(temporaire, std::ios::binary | std::ios::trunc);
    if (!flux)
        throw fs::filesystem_error("écriture impossible", temporaire, derniere_erreur());
    try {
        flux.write(contenu.data(), static_cast<std::streamsize>(contenu.size()));
        // Closing flushes the buffer, so a full disk may show only here, before the rename.
        flux.close();
        if (!flux)
            throw fs::filesystem_error("écriture impossible", temporaire, derniere_erreur());
        fs::rename(temporaire, cible);
    } catch (...) {
        // The non-throwing overload keeps a failed removal from replacing the original exception.
        std::error_code ignoree;
        fs::remove(temporaire, ignoree);
        throw;
    }
}

std::filesystem::path temporaire_pour(const std::filesystem::path& cible)
{
    auto temporaire = cible;
    temporaire += "." + uuid4_hex().substr(0, 12) + ".tmp";
    return temporaire;
}

} // namespace zeltra

#pragma once

#include "platform/http/Telechargement.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace zeltra
{

struct SuiviTelechargement {
    // After each block written: bytes received so far, and the total the
    // server announced (0 when it announced none).
    std::function<void(std::uint64_t recus, std::uint64_t total)> progression;
    // Asked before each block; true stops the download with TransfertAnnule.
    std::function<bool()> annule;
};

// Streams the body of `demande.url` into `fichier` (created or truncated),
// each block written then hashed, so a large file is never held in memory;
// answers the SHA-256 of everything received, 64 lower-case hex digits.
// Blocks for the whole download; the callbacks run on the calling thread.
// Throws EchecHttp, TransfertAnnule, std::system_error with the system's
// errno text (a full disk, a folder that cannot be written), or what
// `progression` threw. What was written before a failure stays in `fichier`.
std::string telecharger_dans(const std::filesystem::path& fichier, const DemandeTelechargement& demande,
                             const SuiviTelechargement& suivi = {});

} // namespace zeltra

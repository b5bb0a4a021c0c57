#pragma once

#include "speech/modele/Modele.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zeltra
{

struct OptionsModele {
    // After every block written: bytes received so far, and the total the
    // server announced (0 when it announced none).
    std::function<void(std::uint64_t recus, std::uint64_t total)> progression;
    // Default: adresse_modele() under the default origin.
    std::optional<std::string> adresse;
    // Expected SHA-256 (64 lower-case hex digits); nullopt: no check.
    std::optional<std::string> empreinte = EMPREINTE_MODELE;
    // Asked before every block; true stops the download.
    std::function<bool()> annule;
};

// Downloads the model archive beside the model directory, checks its digest
// and its entry names, extracts it and answers the model directory. Blocks
// for the whole download: run it on a worker thread, which is also where the
// callbacks are called. Nothing is extracted unless every check passed, and
// the temporary archive is deleted whatever happens. Throws
// TelechargementAnnule, ModeleRefuse, EchecHttp (network, HTTP status,
// time-out) or std::system_error / std::filesystem::filesystem_error (a full
// disk, a folder that cannot be written) with the system's text.
// Where the voice model comes from: the configured origin, and the expected
// digest, `empreinte_modele` of the `dictee` section when it is 64
// hexadecimal digits, the built-in one otherwise. The check is never off.
OptionsModele telechargement_modele(const Config& config);

std::filesystem::path telecharger_modele(const std::filesystem::path& donnees, const OptionsModele& options = {});

} // namespace zeltra

#pragma once

#include <filesystem>
#include <string>

namespace zeltra
{

class Config;

// The French small model of the Vosk project, installed on demand into the
// data directory.
inline constexpr const char* MODELE_NOM = "vosk-model-small-fr-0.22";
// The size announced to the user before the download, in megabytes.
inline constexpr int MODELE_TAILLE_MO = 41;
// The digest of vosk-model-small-fr-0.22.zip (42,233,323 bytes).
inline constexpr const char* EMPREINTE_MODELE = "cabf6180e177eb9b3a9a9d43a437bd5e549f3a7d09525e5d69a3fed787be12ad";
// Where the project's models are served when the configuration names no
// other origin (dictee.origine_modeles).
inline constexpr const char* ORIGINE_MODELES = "https://alphacephei.com";

// <donnees>/modeles/vosk-model-small-fr-0.22
std::filesystem::path chemin_modele(const std::filesystem::path& donnees);

// Whether the model directory exists: false until an extraction made it.
bool modele_present(const std::filesystem::path& donnees);

// The archive's address under an origin (scheme and host, trailing slashes
// ignored): origin + "/vosk/models/" + MODELE_NOM + ".zip".
std::string adresse_modele(const std::string& origine = ORIGINE_MODELES);

// The same under the configured origin; a missing, empty or non-text
// dictee.origine_modeles gives the default one.
std::string adresse_modele(const Config& config);

} // namespace zeltra

#pragma once

#include "speech/moteurs/FournisseurDictee.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>

namespace zeltra
{

// The folder of the Vosk model when the configuration names none.
std::filesystem::path modele_vosk_par_defaut(const std::filesystem::path& data_dir);

// The engine the "dictee" section names: "commande" with its template,
// "whisper" with its model name, Vosk for anything else (its model folder
// from "modele_vosk", or the one installed under the data directory).
std::unique_ptr<FournisseurDictee> creer_dictee(const nlohmann::ordered_json& section,
                                                const std::filesystem::path& data_dir);

} // namespace zeltra

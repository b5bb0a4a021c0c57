#pragma once

#include "speech/moteurs/FournisseurDictee.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>

namespace zeltra
{

// The engine the "dictee" section names: "commande" with its template,
// "whisper" with its model name, Vosk for anything else (its model folder
// from "modele_vosk", or where the model download installs it under the
// data directory).
std::unique_ptr<FournisseurDictee> creer_dictee(const nlohmann::ordered_json& section,
                                                const std::filesystem::path& data_dir);

} // namespace zeltra

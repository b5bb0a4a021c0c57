#pragma once

#include "ai/FournisseurIA.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeltra
{

// Gives a secret's text by its name ("openai_api_key"...), or nothing.
using LectureSecret = std::function<std::optional<std::string>(const std::string& nom)>;

// The provider the "ai" section of the configuration describes: no AI, one
// provider, or a cascade of the principal and its backups. Keys come from
// the secret store through `lire_secret`, never from the section.
std::unique_ptr<FournisseurIA> creer_fournisseur(const nlohmann::ordered_json& conf, const LectureSecret& lire_secret);

// One provider of a kind ("openai", "anthropic", "local", "custom"); no AI
// for any other kind.
std::unique_ptr<FournisseurIA> un_fournisseur(const std::string& genre, const nlohmann::ordered_json& conf,
                                              const LectureSecret& lire_secret);

// The model names offered per kind in the settings, first entry first.
const std::vector<std::string>& modeles_suggeres(std::string_view genre);

// The secret holding a kind's key: the kind followed by "_api_key".
std::string nom_secret(std::string_view genre);

} // namespace zeltra

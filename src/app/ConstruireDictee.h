#pragma once

#include "speech/modele/TelechargementModele.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>

namespace zeltra
{

class Config;
class SessionDictee;

// The dictation session the `dictee` section asks for: its engine, a
// recorder on its `peripherique` (the system's default when absent or not a
// whole number) and its `duree_max` in seconds (15 when missing).
std::shared_ptr<SessionDictee> construire_dictee(const nlohmann::ordered_json& dictee,
                                                 const std::filesystem::path& donnees);

// The same parts put into the running session after a configuration reload.
void reconstruire_dictee(SessionDictee& session, const nlohmann::ordered_json& dictee,
                         const std::filesystem::path& donnees);

} // namespace zeltra

#pragma once

#include "sync/BackendSynchro.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace zeltra
{

using Synchros = std::vector<std::shared_ptr<BackendSynchro>>;

// The sync backends the configuration turns on: the Core's when its
// `enabled` is true, else none.
Synchros construire_synchros(const nlohmann::ordered_json& sync);

// The noms of the backends, for the session line: "[zeltra_core]".
std::string noms_des_synchros(const Synchros& synchros);

} // namespace zeltra

#pragma once

#include "platform/secrets/SecretStore.h"

#include <filesystem>
#include <memory>

namespace zeltra
{

// The system's keyring when a probe secret ("_sonde") can be written there
// and read back unchanged without asking the user anything, else the
// protected files under `config_dir`. Never throws; waits a few seconds at
// most for a keyring that does not answer.
std::unique_ptr<SecretStore> choisir_secret_store(const std::filesystem::path& config_dir);

} // namespace zeltra

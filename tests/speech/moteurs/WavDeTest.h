#pragma once

#include "platform/processus/ProcessusEnfant.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace zeltra::test
{

// A WAV file of `secondes` of silence in the recorder's format, written by
// sox as any outside tool would.
inline void ecrire_silence(const std::filesystem::path& wav, double secondes)
{
    OptionsProcessus options;
    options.erreurs_capturees = true;
    ProcessusEnfant sox{{"sox", "-n", "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer", wav.string(),
                         "trim", "0", std::to_string(secondes)},
                        options};
    if (!sox.attendre(std::chrono::seconds{30}) || sox.statut() != 0)
        throw std::runtime_error("sox : " + sox.erreurs());
}

// The user's command of the tests (transcrire-test.sh).
inline std::string script_dictee()
{
    const char* script = std::getenv("ZM_SCRIPT_DICTEE");
    if (script == nullptr)
        throw std::runtime_error("ZM_SCRIPT_DICTEE absent");
    return script;
}

} // namespace zeltra::test

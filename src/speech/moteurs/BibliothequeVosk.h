#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zeltra
{

struct VoskModel;
struct VoskRecognizer;

// The few functions of the Vosk C interface that dictation needs, taken from
// libvosk loaded at run time.
class BibliothequeVosk
{
public:
    // The variable that names the library file to use instead of the usual
    // places; a file that is not there makes Vosk absent.
    static constexpr const char* VARIABLE = "ZM_VOSK_BIBLIOTHEQUE";

    // The library at the first of `essais` that exists (a bare file name
    // goes through the system's search). Not loaded when none opens or an
    // entry point is missing; `erreur` then says why.
    explicit BibliothequeVosk(const std::vector<std::filesystem::path>& essais);

    // The library the program uses, loaded on first call and kept for the
    // process: the variable's file when it is set, else beside the program,
    // in the installed library folder, in the source tree, then the system's.
    static std::shared_ptr<const BibliothequeVosk> du_programme();

    // Where `du_programme` looks, in order.
    static std::vector<std::filesystem::path> emplacements();

    bool chargee() const { return chargee_; }
    const std::string& erreur() const { return erreur_; }

    void (*set_log_level)(int) = nullptr;
    VoskModel* (*model_new)(const char*) = nullptr;
    void (*model_free)(VoskModel*) = nullptr;
    VoskRecognizer* (*recognizer_new)(VoskModel*, float) = nullptr;
    int (*recognizer_accept_waveform)(VoskRecognizer*, const char*, int) = nullptr;
    const char* (*recognizer_final_result)(VoskRecognizer*) = nullptr;
    void (*recognizer_free)(VoskRecognizer*) = nullptr;

private:
    bool chargee_ = false;
    std::string erreur_;
};

} // namespace zeltra

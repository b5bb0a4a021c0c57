/*
 * Transcribes 16 kHz mono WAV files in French with whisper.cpp, loaded at run time. Runtime binds
 * the library once and rejects one whose parameter blocks do not match the structures declared
 * here. A transcription decodes the file to float samples, then takes the mutex, loads the model
 * if no earlier call did, runs the recognition and joins the segments. The mutex stays held to the
 * end because the results live in the shared context.
 */
#include "speech/moteurs/DicteeWhisper.h"

#include "core/texte/TexteUtf8.h"
#include "i18n/Traduction.h"
#include "platform/bibliotheques/ModuleCharge.h"
#include "speech/DicteeIndisponible.h"
#include "speech/moteurs/LectureWav.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

namespace zeltra
{

namespace
{

// The parameter blocks of the whisper.cpp 1.7 line (before voice activity
// detection joined them). They travel by value, so their layout must match
// the library's; a library of another line is refused (see `compatible`).
struct ParametresContexte {
    // Fields this code never sets must stay: removing or reordering one shifts those after it, and
    // the library would read the wrong bytes.
    bool use_gpu;
    bool flash_attn;
    int gpu_device;
    bool dtw_token_timestamps;
    int dtw_aheads_preset;
    int dtw_n_top;
    struct {
        std::size_t n_heads;
        const void* heads;
    } dtw_aheads;
    std::size_t dtw_mem_size;
};

struct ParametresTranscription {
    int strategy;
    int n_threads;
    int n_max_text_ctx;
    int offset_ms;
    int duration_ms;
    bool translate;
    bool no_context;
    bool no_timestamps;
    bool single_segment;
    bool print_special;
    bool print_progress;
    bool print_realtime;
    bool print_timestamps;
    bool token_timestamps;
    float thold_pt;
    float thold_ptsum;
    int max_len;
    bool split_on_word;
    int max_tokens;
    bool debug_mode;
    int audio_ctx;
    bool tdrz_enable;
    const char* suppress_regex;
    const char* initial_prompt;
    const std::int32_t* prompt_tokens;
    int prompt_n_tokens;
    const char* language;
    bool detect_language;
    bool suppress_blank;
    bool suppress_nst;
    float temperature;
    float max_initial_ts;
    float length_penalty;
    float temperature_inc;
    float entropy_thold;
    float logprob_thold;
    float no_speech_thold;
    struct {
        int best_of;
    } greedy;
    struct {
        int beam_size;
        float patience;
    } beam_search;
    // Ten pointer-sized slots left as the library filled them; they keep the members that follow
    // at their proper offsets.
    void* rappels[10];
    const void** grammar_rules;
    std::size_t n_grammar_rules;
    std::size_t i_start_rule;
    float grammar_penalty;
};

// Passed to ask for the defaults, and expected back in their strategy field by compatible().
constexpr int RECHERCHE_EN_FAISCEAU = 1;

} // namespace

// The library and the entry points used, loaded once for the process.
struct DicteeWhisper::Runtime {
    bool charge = false;
    ParametresContexte* (*context_default_params_by_ref)() = nullptr;
    whisper_context* (*init_from_file_with_params)(const char*, ParametresContexte) = nullptr;
    ParametresTranscription* (*full_default_params_by_ref)(int) = nullptr;
    void (*free_params)(ParametresTranscription*) = nullptr;
    void (*free_context_params)(ParametresContexte*) = nullptr;
    int (*full)(whisper_context*, ParametresTranscription, const float*, int) = nullptr;
    int (*full_n_segments)(whisper_context*) = nullptr;
    const char* (*full_get_segment_text)(whisper_context*, int) = nullptr;
    void (*free)(whisper_context*) = nullptr;

    static const Runtime& du_programme()
    {
        // A failed search is remembered as well: a library installed while the program runs is
        // seen only after a restart.
        static const Runtime runtime = charger();
        return runtime;
    }

private:
    static Runtime charger()
    {
        // Bare names, left to the system's search. A library that opens but is refused does not
        // end the loop; the next name is tried.
        for (const char* fichier : {"libwhisper.so.1", "libwhisper.so", "libwhisper.dll", "whisper.dll"}) {
            const ModuleCharge bibliotheque{std::filesystem::path{fichier}};
            if (!bibliotheque.ouvert())
                continue;
            Runtime r;
            const auto lier = [&](const char* nom, auto& fonction) {
                // The function type is deduced from the member being filled, so a signature is
                // written once, in its declaration. The reference must be stripped because the
                // parameter is declared auto&.
                fonction = bibliotheque.fonction<std::remove_reference_t<decltype(fonction)>>(nom);
                return fonction != nullptr;
            };
            const bool complet = lier("whisper_context_default_params_by_ref", r.context_default_params_by_ref) &&
                                 lier("whisper_init_from_file_with_params", r.init_from_file_with_params) &&
                                 lier("whisper_full_default_params_by_ref", r.full_default_params_by_ref) &&
                                 lier("whisper_free_params", r.free_params) &&
                                 lier("whisper_free_context_params", r.free_context_params) &&
                                 lier("whisper_full", r.full) && lier("whisper_full_n_segments", r.full_n_segments) &&
                                 lier("whisper_full_get_segment_text", r.full_get_segment_text) &&
                                 lier("whisper_free", r.free);
            // Voice activity detection came with a longer parameter block.
            const bool bloc_plus_long = bibliotheque.fonction<void (*)()>("whisper_vad_default_params") != nullptr;
            // The order counts: compatible() calls two of the bound functions, so it may run only
            // once all were found.
            r.charge = complet && !bloc_plus_long && compatible(r);
            if (r.charge)
                return r;
        }
        return {};
    }

    // The defaults the library hands out read back as this layout expects.
    static bool compatible(const Runtime& r)
    {
        // The library allocates this block and fills it in its own layout. The fields tested below
        // run from the first, strategy, to the last, grammar_penalty, so a member added or removed
        // between them tends to show as a wrong value.
        ParametresTranscription* defauts = r.full_default_params_by_ref(RECHERCHE_EN_FAISCEAU);
        if (defauts == nullptr)
            return false;
        const bool attendu = defauts->strategy == RECHERCHE_EN_FAISCEAU && defauts->n_max_text_ctx == 16384 &&
                             defauts->thold_pt == 0.01f && defauts->temperature_inc == 0.2f &&
                             defauts->grammar_penalty == 100.0f;
        // Freed before returning on either outcome, after the last read of its fields.
        r.free_params(defauts);
        return attendu;
    }
};

DicteeWhisper::DicteeWhisper(std::string modele, std::filesystem::path dossier_modeles)
    : modele_(std::move(modele)), dossier_modeles_(std::move(dossier_modeles))
{
    // An empty name, which the configuration can supply, would otherwise give file names such as
    // "ggml-.bin".
    if (modele_.empty())
        modele_ = "base";
}

DicteeWhisper::~DicteeWhisper()
{
    // A context exists only if the library was loaded, so the free pointer is bound here.
    if (contexte_ != nullptr)
        Runtime::du_programme().free(contexte_);
}

bool DicteeWhisper::disponible() const
{
    // Tells only whether the library is usable; a missing model file shows up later, as an
    // exception from transcrire().
    return Runtime::du_programme().charge;
}

std::vector<std::filesystem::path> DicteeWhisper::fichiers_modele() const
{
    // In order of preference: for "small", "ggml-small-q8_0.bin" and then "ggml-small.bin".
    return {dossier_modeles_ / ("ggml-" + modele_ + "-q8_0.bin"), dossier_modeles_ / ("ggml-" + modele_ + ".bin")};
}

std::string DicteeWhisper::transcrire(const std::filesystem::path& wav) const
{
    const Runtime& whisper = Runtime::du_programme();
    if (!whisper.charge)
        throw DicteeIndisponible(t("dictee.err.non_installee"));

    LectureWav lecture{wav};
    // Nothing here resamples or mixes channels, and the decoding below assumes two bytes per
    // sample.
    if (lecture.frequence() != 16000 || lecture.canaux() != 1 || lecture.bits() != 16)
        throw std::runtime_error("Whisper attend un WAV 16 kHz mono 16 bits : " + wav.string());
    std::vector<float> echantillons;
    std::string bloc;
    // Reads one second of sound at a time, outside the lock, so a transcription in progress does
    // not hold up the decoding of another file.
    while (lecture.lire(16000, bloc))
        for (std::size_t i = 0; i + 1 < bloc.size(); i += 2) {
            // Joins two little-endian bytes through unsigned types, so that a low byte above 127
            // does not spread its sign. Bytes 00 80 give 0x8000, that is -32768, and then -1.0; FF
            // 7F gives 32767, just under 1.0.
            const auto valeur = static_cast<std::int16_t>(static_cast<std::uint16_t>(
                static_cast<unsigned char>(bloc[i]) | (static_cast<unsigned char>(bloc[i + 1]) << 8)));
            echantillons.push_back(static_cast<float>(valeur) / 32768.0f);
        }

    const std::lock_guard verrou{mutex_};
    // After a failed load the context stays null, so the next call looks for the files again.
    if (contexte_ == nullptr) {
        ParametresContexte* options = whisper.context_default_params_by_ref();
        options->use_gpu = false;
        for (const auto& fichier : fichiers_modele()) {
            std::error_code absent;
            // The first file present is the only one opened; the second name serves when the first
            // is absent, not when it fails to load.
            if (std::filesystem::is_regular_file(fichier, absent)) {
                contexte_ = whisper.init_from_file_with_params(fichier.string().c_str(), *options);
                break;
            }
        }
        // The options were passed by value, so they can be released as soon as loading has been
        // tried, before the failure is thrown.
        whisper.free_context_params(options);
        if (contexte_ == nullptr)
            throw std::runtime_error("modèle Whisper introuvable ou illisible : " + fichiers_modele().front().string());
    }

    ParametresTranscription* parametres = whisper.full_default_params_by_ref(RECHERCHE_EN_FAISCEAU);
    // The library keeps only the pointer; a string literal lives long enough.
    parametres->language = "fr";
    parametres->beam_search.beam_size = 1;
    // hardware_concurrency may answer 0 when the count is unknown, hence the minimum of one
    // thread.
    parametres->n_threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    parametres->print_progress = false;
    parametres->print_realtime = false;
    parametres->print_timestamps = false;
    const int resultat =
        whisper.full(contexte_, *parametres, echantillons.data(), static_cast<int>(echantillons.size()));
    // Released before the result is tested, so that the exception below does not leak the block.
    whisper.free_params(parametres);
    if (resultat != 0)
        throw std::runtime_error("whisper_full a échoué : " + std::to_string(resultat));

    std::string texte;
    for (int i = 0, n = whisper.full_n_segments(contexte_); i < n; ++i) {
        const char* segment = whisper.full_get_segment_text(contexte_, i);
        const auto propre = utf8::sans_espaces_autour(segment != nullptr ? segment : "");
        // Blank segments are dropped so that they add no double space: " Bonjour", " " and " à
        // tous" give "Bonjour à tous".
        if (propre.empty())
            continue;
        if (!texte.empty())
            texte += ' ';
        texte += propre;
    }
    return texte;
}

} // namespace zeltra

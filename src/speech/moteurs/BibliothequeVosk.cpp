/*
 * Finds libvosk at run time and binds the entry points that dictation calls. The constructor walks
 * the candidate paths and stops at the first library that opens and has all the functions;
 * otherwise chargee_ stays false and erreur_ holds a reason. Users must check chargee() before
 * calling through the pointers, which may be null or only partly bound.
 */
#include "speech/moteurs/BibliothequeVosk.h"

#include "platform/Programme.h"
#include "platform/bibliotheques/ModuleCharge.h"

#include <cstdlib>

namespace zeltra
{

namespace
{

template <typename Fonction>
bool lier(const ModuleCharge& bibliotheque, const char* nom, Fonction& fonction, std::string& erreur)
{
    fonction = bibliotheque.fonction<Fonction>(nom);
    // Only an empty message is filled, so the first missing function is the one reported.
    if (fonction == nullptr && erreur.empty())
        erreur = std::string{nom} + " absent de la bibliothèque Vosk";
    return fonction != nullptr;
}

} // namespace

BibliothequeVosk::BibliothequeVosk(const std::vector<std::filesystem::path>& essais)
{
    for (const auto& chemin : essais) {
        std::error_code absent;
        // A bare file name skips the existence test, since the system's search, not the current
        // folder, decides where it is.
        if (chemin.has_parent_path() && !std::filesystem::exists(chemin, absent))
            continue;
        const ModuleCharge bibliotheque{chemin};
        if (!bibliotheque.ouvert()) {
            erreur_ = bibliotheque.erreur();
            continue;
        }
        // Combined with &= rather than &&, so binding goes on after a miss. An incomplete library
        // does not end the loop; the next candidate overwrites the pointers.
        bool complete = lier(bibliotheque, "vosk_set_log_level", set_log_level, erreur_);
        complete &= lier(bibliotheque, "vosk_model_new", model_new, erreur_);
        complete &= lier(bibliotheque, "vosk_model_free", model_free, erreur_);
        complete &= lier(bibliotheque, "vosk_recognizer_new", recognizer_new, erreur_);
        complete &= lier(bibliotheque, "vosk_recognizer_accept_waveform", recognizer_accept_waveform, erreur_);
        complete &= lier(bibliotheque, "vosk_recognizer_final_result", recognizer_final_result, erreur_);
        complete &= lier(bibliotheque, "vosk_recognizer_free", recognizer_free, erreur_);
        if (complete) {
            chargee_ = true;
            erreur_.clear();
            return;
        }
    }
    // Reached with no message when every candidate was skipped as absent, or the list was empty.
    if (erreur_.empty())
        erreur_ = std::string{ZM_VOSK_FICHIER} + " introuvable";
}

std::vector<std::filesystem::path> BibliothequeVosk::emplacements()
{
    // A set variable is the sole candidate, with no fallback to the usual places; an empty value
    // counts as unset.
    if (const char* choisie = std::getenv(VARIABLE); choisie != nullptr && *choisie != '\0')
        return {std::filesystem::path{choisie}};
    const std::filesystem::path fichier = ZM_VOSK_FICHIER;
    std::vector<std::filesystem::path> essais;
    if (const auto dossier = dossier_programme()) {
        essais.push_back(*dossier / fichier);
        essais.push_back(*dossier / ZM_VOSK_DEPUIS_PROGRAMME / fichier);
    }
    essais.push_back(std::filesystem::path{ZM_VOSK_SOURCES} / fichier);
    essais.emplace_back(fichier);
    return essais;
}

std::shared_ptr<const BibliothequeVosk> BibliothequeVosk::du_programme()
{
    // Loaded once: the library is tens of megabytes and is never unloaded.
    static const auto bibliotheque = std::make_shared<const BibliothequeVosk>(emplacements());
    return bibliotheque;
}

} // namespace zeltra

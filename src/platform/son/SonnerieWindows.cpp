/*
 * Plays the alert WAV through PlaySoundW and passes failures to signaler_son_indisponible. The
 * path is settled once, by the constructor or the first ring, under the mutex that serialises
 * rings; the file's presence is checked again at each ring. A successful start is remembered, so
 * that destruction knows there may be a sound to cut.
 */
#include "platform/son/SonnerieWindows.h"

#include "platform/TexteWindows.h"
#include "platform/son/CheminSonAlerte.h"
#include "platform/son/SonIndisponible.h"

#include <string>
#include <system_error>
#include <utility>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <mmsystem.h>

namespace zeltra
{

SonnerieWindows::SonnerieWindows(std::filesystem::path fichier) : cherche_(true), fichier_(std::move(fichier)) {}

SonnerieWindows::~SonnerieWindows()
{
    if (joue_)
        ::PlaySoundW(nullptr, nullptr, 0);
}

void SonnerieWindows::sonner()
{
    try {
        std::lock_guard verrou(mutex_);
        if (!cherche_) {
            // Set before the lookup: an empty result is kept, and later rings report it without
            // searching again.
            cherche_ = true;
            fichier_ = chemin_son_alerte();
        }
        std::error_code erreur;
        if (!fichier_ || !std::filesystem::is_regular_file(*fichier_, erreur)) {
            signaler_son_indisponible((fichier_ ? texte_windows::utf8(*fichier_) : std::string(NOM_SON_ALERTE)) +
                                      " introuvable");
            return;
        }
        // SND_NODEFAULT: no system beep in its place when the file cannot be played.
        if (::PlaySoundW(fichier_->c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT)) {
            joue_ = true;
        } else {
            signaler_son_indisponible("PlaySound ne joue pas " + texte_windows::utf8(*fichier_));
        }
    } catch (...) {
        signaler_son_indisponible("échec inattendu");
    }
}

} // namespace zeltra

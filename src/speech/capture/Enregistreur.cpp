#include "speech/capture/Enregistreur.h"

#include "core/texte/TexteUtf8.h"
#include "i18n/Traduction.h"
#include "log/Journal.h"
#include "platform/fichiers/FichiersRobustes.h"
#include "speech/DicteeIndisponible.h"
#include "speech/capture/CaptureSysteme.h"

#include <algorithm>
#include <chrono>
#include <string_view>

namespace zeltra
{
namespace
{

using namespace std::chrono_literals;

// Under this, arecord wrote a header and hardly any sound.
constexpr std::uintmax_t OCTETS_MIN_ARECORD = 1000;
constexpr std::size_t RAISON_MAX = 80;

// The last line arecord wrote on its error output, or "0".
std::string derniere_ligne(const std::string& erreurs)
{
    // Blank ends are trimmed before the search, so a final newline does not count: "a\nb\n"
    // becomes "a\nb" and gives "b". The views point into this string, which must outlive them.
    const std::string texte = utf8::sans_invalides(erreurs);
    const std::string_view propre = utf8::sans_espaces_autour(texte);
    const std::size_t saut = propre.find_last_of('\n');
    const std::string_view ligne =
        utf8::sans_espaces_autour(saut == std::string_view::npos ? propre : propre.substr(saut + 1));
    return ligne.empty() ? "0" : std::string(ligne);
}

bool chiffres(std::string_view texte)
{
    return !texte.empty() && std::all_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// arecord names itself and the place in its source before its words
// ("arecord: main:831: audio open error: …"): only the words tell the user
// anything, and the whole line goes to the log.
std::string sans_origine(const std::string& ligne)
{
    std::string_view reste = ligne;
    constexpr std::string_view programme = "arecord:";
    if (reste.starts_with(programme))
        reste = utf8::sans_espaces_autour(reste.substr(programme.size()));
    const std::size_t fonction = reste.find(':');
    if (fonction != std::string_view::npos && fonction > 0 &&
        reste.substr(0, fonction).find(' ') == std::string_view::npos) {
        const std::size_t numero = reste.find(':', fonction + 1);
        if (numero != std::string_view::npos && chiffres(reste.substr(fonction + 1, numero - fonction - 1)))
            reste = utf8::sans_espaces_autour(reste.substr(numero + 1));
    }
    return reste.empty() ? ligne : std::string(reste);
}

} // namespace

Enregistreur::Enregistreur(std::optional<int> peripherique) : peripherique_(peripherique) {}

Enregistreur::~Enregistreur()
{
    fermer();
}

bool Enregistreur::disponible() const
{
    if (capture_systeme::avec_arecord())
        return capture_systeme::arecord().has_value();
    // A throwaway recorder is enough for the question, since asking opens no stream.
    return EnregistreurPortAudio(peripherique_).disponible();
}

void Enregistreur::demarrer(int duree_max)
{
    // Any recording in progress is discarded first, so that two never compete for the microphone.
    fermer();
    const bool arecord = capture_systeme::arecord().has_value();
    // PortAudio is tried when arecord is absent or when a device index was chosen, as the arecord
    // command below names no device.
    if (!arecord || peripherique_) {
        auto portaudio = std::make_unique<EnregistreurPortAudio>(peripherique_);
        if (portaudio->disponible()) {
            portaudio->demarrer(duree_max);
            // Stored only once started: if demarrer throws, the local object is destroyed and this
            // recorder stays idle.
            portaudio_ = std::move(portaudio);
            return;
        }
    }
    if (!arecord)
        throw DicteeIndisponible(t("dictee.err.enregistreur"));

    // A device was chosen but PortAudio cannot serve: arecord's default one.
    const auto fichier = fichier_temporaire("memo-dictee-", ".wav");
    try {
        OptionsProcessus options;
        options.erreurs_capturees = true;
        arecord_.emplace(std::vector<std::string>{"arecord", "-q", "-f", "S16_LE", "-r", "16000", "-c", "1", "-d",
                                                  std::to_string(duree_max), fichier.string()},
                         options);
    } catch (const ErreurProcessus& erreur) {
        // No process will fill the temporary file, and fichier_ does not know it yet, so it is
        // removed here.
        supprimer(fichier);
        throw DicteeIndisponible(t("dictee.err.lancement", {{"raison", erreur.what()}}));
    }
    fichier_ = fichier;
}

bool Enregistreur::en_echec()
{
    if (!arecord_ || arecord_->en_cours())
        return false;
    // Its own end after the longest duration is a success.
    const std::optional<int> statut = arecord_->statut();
    return statut && *statut != 0;
}

std::filesystem::path Enregistreur::arreter()
{
    if (portaudio_) {
        // Moved out first, so that the member is already empty if the stop throws.
        const auto portaudio = std::move(portaudio_);
        return portaudio->arreter();
    }
    return arreter_arecord();
}

std::filesystem::path Enregistreur::arreter_arecord()
{
    if (!arecord_ || !fichier_) {
        fermer();
        throw DicteeIndisponible(t("dictee.err.aucun"));
    }
    // SIGTERM: arecord completes the WAV header before it ends.
    arecord_->terminer();
    std::string erreurs;
    if (arecord_->attendre(5s)) {
        erreurs = arecord_->erreurs();
    } else {
        arecord_->tuer();
    }
    // Forgotten here; a killed process is reaped by its destruction.
    arecord_.reset();
    const std::filesystem::path chemin = *fichier_;
    fichier_.reset();

    std::error_code erreur;
    const auto taille = std::filesystem::file_size(chemin, erreur);
    if (erreur || taille < OCTETS_MIN_ARECORD) {
        supprimer(chemin);
        const std::string propres = utf8::sans_invalides(erreurs);
        if (const std::string_view detail = utf8::sans_espaces_autour(propres); !detail.empty())
            journal(JOURNAL_DICTEE).warn("arecord : {}", detail);
        throw DicteeIndisponible(
            t("dictee.err.micro",
              {{"raison", utf8::premiers_caracteres(sans_origine(derniere_ligne(erreurs)), RAISON_MAX)}}));
    }
    return chemin;
}

void Enregistreur::fermer() noexcept
{
    if (portaudio_) {
        // Either route may be set, or neither, so each part is tested on its own and a second call
        // does nothing.
        portaudio_->interrompre();
        portaudio_.reset();
    }
    if (arecord_) {
        arecord_->tuer();
        arecord_.reset();
    }
    // The half-written recording is nobody's: no path was handed out.
    if (fichier_) {
        supprimer(*fichier_);
        fichier_.reset();
    }
}

} // namespace zeltra

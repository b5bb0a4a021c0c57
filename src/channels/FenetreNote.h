#pragma once

#include "channels/PageListe.h"
#include "channels/WindowManager.h"
#include "core/record/Rappel.h"

#include <optional>
#include <string>
#include <vector>

namespace zeltra
{

// The note window as the rest of the system sees it: the window contract plus
// the display operations. All on the GUI thread, all with plain values.
class FenetreNote : public WindowManager
{
public:
    static constexpr int DUREE_CONFIRMATION_MS = 3500;

    // The three sections: ringing now, then the stretches of the scheduled
    // ones and of the notes without a time that the note holds. Nothing is
    // redrawn when nothing shown changed.
    virtual void afficher(const std::vector<Rappel>& sonnent, const PageListe& a_venir, const PageListe& notes) = 0;
    // Where the note reads another stretch when the user asks for earlier or later rows.
    virtual void lire_pages(LecteurPages lecteur) = 0;
    // The message in the status line for that long, replacing any earlier one.
    virtual void confirmer(const std::string& message, int duree_ms = DUREE_CONFIRMATION_MS) = 0;
    // A failure the same way, told apart by the error colour.
    virtual void signaler(const std::string& message, int duree_ms = DUREE_CONFIRMATION_MS) = 0;
    // The listening indicator on (with the message, or the default listening
    // text) or off.
    virtual void ecoute(bool active, const std::optional<std::string>& message = std::nullopt) = 0;
    // Dictated text into the entry as if typed; never submitted.
    virtual void inserer_texte(const std::string& texte) = 0;
    // Shown, and the entry has the keyboard.
    virtual void focus_saisie() = 0;
    // The undecorated mode actually applied: "splash" or "overrideredirect".
    virtual std::string mode_fenetre() const = 0;
};

} // namespace zeltra

#pragma once

#include "core/record/Temps.h"

#include <functional>
#include <string>

namespace zeltra
{

// The operations of the application that the note calls, each at most once
// per user gesture and on the GUI thread. An empty member is simply not
// called. The note does nothing else with a reminder: it learns the outcome
// from the next afficher.
struct TableCallbacks {
    // The entry submitted outside edit mode; trimmed, never empty.
    std::function<void(const std::string& texte)> on_saisie;
    // The entry submitted in edit mode (edit mode is left first).
    std::function<void(const std::string& id, const std::string& texte)> on_modifier;
    // The done button of a ringing card.
    std::function<void(const std::string& id)> on_compris;
    // The second click on the same reminder's bin within 4 seconds.
    std::function<void(const std::string& id)> on_supprimer;
    // A duration of the snooze menu: 300, 600, 1800 or 3600 seconds.
    std::function<void(const std::string& id, int secondes)> on_reporter;
    // A valid time confirmed in the time window; the moment was read in local
    // time and is handed over as the instant it designates.
    std::function<void(const std::string& id, Instant moment)> on_reporter_a;
    std::function<void()> on_masquer;
    std::function<void()> on_parametres;
    std::function<void()> on_micro;
};

} // namespace zeltra

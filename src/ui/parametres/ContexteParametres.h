#pragma once

#include <functional>
#include <string>

namespace zeltra
{

class Config;
class Plateforme;

// What the settings window and each of its tabs work on. The configuration
// and the platform object belong to the application and outlive every
// window; a reload replaces the configuration's content in place.
struct ContexteParametres {
    Config& config;
    const Plateforme& plateforme;
    // The command start at login runs.
    std::string commande_lancement;
    // After each save: the application reloads its provider, dictation and
    // synchronisation.
    std::function<void()> apres_sauvegarde;
    // Empty: the General tab offers no quit button.
    std::function<void()> quitter;
};

} // namespace zeltra

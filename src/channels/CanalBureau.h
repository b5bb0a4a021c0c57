#pragma once

#include "channels/CanalNotification.h"
#include "channels/FenetreNote.h"
#include "core/engine/MoteurRappels.h"
#include "core/visibility/EtatPinola.h"

#include <string_view>

namespace zeltra
{

// The desktop channel: hands the note its three lists at every refresh and
// decides whether it is raised for an alert, shown or hidden. Which alerts
// were shown is remembered by the visibility state, not here. Catches
// nothing: failures of the engine or the window reach the caller.
class CanalBureau : public CanalNotification
{
public:
    static constexpr std::string_view NOM = "desktop";

    // Without an engine the scheduled and note sections stay empty.
    CanalBureau(FenetreNote& fenetre, EtatPinola& etat, MoteurRappels* moteur = nullptr)
        : fenetre_(fenetre), etat_(etat), moteur_(moteur)
    {
    }

    std::string_view nom() const override { return NOM; }
    void notifier(const std::vector<Rappel>& visibles) override;

private:
    FenetreNote& fenetre_;
    EtatPinola& etat_;
    MoteurRappels* moteur_;
};

} // namespace zeltra

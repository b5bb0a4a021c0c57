#pragma once

#include "channels/CanalNotification.h"
#include "channels/FenetreNote.h"
#include "core/engine/MoteurRappels.h"
#include "core/store/VeilleStockage.h"
#include "core/visibility/EtatPinola.h"

#include <string_view>

namespace zeltra
{

// The desktop channel: hands the note its three lists at every refresh and
// decides whether it is raised for an alert, shown or hidden. Which alerts
// were shown is remembered by the visibility state, not here. With a watch on
// the store, the scheduled and note lists are read again only after a
// commit. Catches nothing: failures of the engine or the window reach the
// caller.
class CanalBureau : public CanalNotification
{
public:
    static constexpr std::string_view NOM = "desktop";

    // Without an engine the scheduled and note sections stay empty.
    CanalBureau(FenetreNote& fenetre, EtatPinola& etat, MoteurRappels* moteur = nullptr,
                VeilleStockage* veille = nullptr)
        : fenetre_(fenetre), etat_(etat), moteur_(moteur), veille_(veille)
    {
    }

    std::string_view nom() const override { return NOM; }
    void notifier(const std::vector<Rappel>& visibles) override;

private:
    FenetreNote& fenetre_;
    EtatPinola& etat_;
    MoteurRappels* moteur_;
    VeilleStockage* veille_;
    bool lus_ = false;
    std::vector<Rappel> a_venir_;
    std::vector<Rappel> notes_;
};

} // namespace zeltra

#pragma once

#include "channels/CanalNotification.h"
#include "channels/FenetreNote.h"
#include "core/engine/MoteurRappels.h"
#include "core/store/VeilleStockage.h"
#include "core/visibility/EtatPinola.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zeltra
{

// The desktop channel: hands the note its three lists at every refresh and
// decides whether it is raised for an alert, shown or hidden. Which alerts
// were shown is remembered by the visibility state, not here. Of the
// scheduled and note sections it reads only the stretch the note holds, and
// with a watch on the store, only after a commit. Catches nothing: failures
// of the engine or the window reach the caller.
class CanalBureau : public CanalNotification
{
public:
    static constexpr std::string_view NOM = "desktop";

    // Without an engine the scheduled and note sections stay empty.
    // The note reads its other stretches through the channel, which must outlive it or its last click.
    CanalBureau(FenetreNote& fenetre, EtatPinola& etat, MoteurRappels* moteur = nullptr,
                VeilleStockage* veille = nullptr);

    std::string_view nom() const override { return NOM; }
    void notifier(const std::vector<Rappel>& visibles) override;

private:
    FenetreNote& fenetre_;
    EtatPinola& etat_;
    MoteurRappels* moteur_;
    VeilleStockage* veille_;
    void relire();
    // The stretch from `debut`, moved to hold `nouveau` when there is one.
    PageListe lire(SectionListe section, std::size_t debut, const Rappel* nouveau = nullptr) const;

    bool lus_ = false;
    PageListe a_venir_;
    PageListe notes_;
    // The store's last insertion seen: what comes after it was just added.
    std::optional<std::int64_t> marque_;
};

} // namespace zeltra

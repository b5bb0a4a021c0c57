#pragma once

#include "platform/Plateforme.h"

namespace zeltra
{

// Windows: folders under %APPDATA% and %LOCALAPPDATA% (the home directory
// standing in for an unset or empty variable), start at login through the
// user's `Run` registry value, and the language the installer recorded.
class PlateformeWindows : public Plateforme
{
public:
    PlateformeWindows() = default;

    std::filesystem::path config_dir() const override;
    std::filesystem::path data_dir() const override;
    std::filesystem::path state_dir() const override;
    // A sibling of the state directory, not inside it.
    std::filesystem::path log_dir() const override;

    // ZELTRA-TECH\Pinola becomes ZELTRA-TECH\Zeltra Memo, separately under
    // each of the two roots.
    void migrer_anciens_chemins() const override;

    // The installer's `Langue` value mapped to "fr", "en" or "es".
    std::optional<std::string> langue_installateur() const override;

    bool demarrage_auto_actif() const override;
    void activer_demarrage_auto(bool actif, const std::string& commande) const override;
};

} // namespace zeltra

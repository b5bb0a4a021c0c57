#pragma once

#include "platform/Plateforme.h"

namespace zeltra
{

// Linux and other free desktops: XDG base directories and a freedesktop
// autostart entry.
class PlateformeLinux : public Plateforme
{
public:
    PlateformeLinux() = default;

    std::filesystem::path config_dir() const override;
    std::filesystem::path data_dir() const override;
    std::filesystem::path state_dir() const override;

    bool demarrage_auto_actif() const override;
    // Throws ErreurPlateforme for a command holding a line break (it would
    // add lines to the entry), std::filesystem::filesystem_error otherwise.
    void activer_demarrage_auto(bool actif, const std::string& commande) const override;
};

} // namespace zeltra

#pragma once

#include "ui/positions/Positions.h"

#include <optional>

namespace zeltra
{

// The note's smallest size: smaller squeezes its three sections.
inline constexpr int MIN_W = 260;
inline constexpr int MIN_H = 240;

struct Taille {
    int largeur = 0;
    int hauteur = 0;
};

// Where the note reopens. A remembered place wins; its size is enlarged to the
// default once when it was saved under the older, smaller layout. Without a
// remembered place: the default size in the top-right corner. The whole note,
// at least MIN_W x MIN_H, always stays on the screen.
Emplacement placement_initial(const std::optional<Emplacement>& memorise, bool marque_courante, Taille defaut,
                              Taille ecran);

} // namespace zeltra

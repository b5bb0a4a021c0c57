/*
 * Chooses the note's opening rectangle: the size is settled first, then the position is clamped
 * against it.
 */
#include "ui/note/Placement.h"

#include <algorithm>

namespace zeltra
{

Emplacement placement_initial(const std::optional<Emplacement>& memorise, bool marque_courante, Taille defaut,
                              Taille ecran)
{
    Emplacement e;
    if (memorise) {
        e = *memorise;
        if (!marque_courante) {
            e.largeur = std::max(e.largeur, defaut.largeur);
            e.hauteur = std::max(e.hauteur, defaut.hauteur);
        }
    } else {
        e.largeur = defaut.largeur;
        e.hauteur = defaut.hauteur;
        // A 330 wide note on a 1920 wide screen opens at x = 1550; 20 is the floor on narrow
        // screens.
        e.x = std::max(20, ecran.largeur - e.largeur - 40);
        e.y = 60;
    }
    // Counts a width below MIN_W as MIN_W, since the size is raised only afterwards.
    e.x = std::max(0, std::min(e.x, ecran.largeur - std::max(MIN_W, e.largeur)));
    e.y = std::max(0, std::min(e.y, ecran.hauteur - std::max(MIN_H, e.hauteur)));
    e.largeur = std::max(MIN_W, e.largeur);
    e.hauteur = std::max(MIN_H, e.hauteur);
    return e;
}

} // namespace zeltra

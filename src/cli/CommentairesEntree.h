#pragma once

namespace zeltra
{

// Gives the start-at-login entry the product's slogan in every language,
// without its final full stop, the English one as the default.
void decrire_entree_demarrage();

} // namespace zeltra

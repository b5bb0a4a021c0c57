/*
 * Picks the text shown for an exception: translated when it carries a message key, its own what()
 * otherwise.
 */
#include "i18n/TexteEchec.h"

#include "core/errors/ErreurZeltra.h"
#include "i18n/Traduction.h"

namespace zeltra
{

std::string texte_pour_utilisateur(const std::exception& echec)
{
    if (const auto* propre = dynamic_cast<const ErreurZeltra*>(&echec); propre != nullptr && propre->traduisible())
        return t(*propre->traduisible());
    return echec.what();
}

} // namespace zeltra

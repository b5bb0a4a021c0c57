/*
 * Builds menu labels that own their key, so the caller's view may end first.
 */
#include "platform/tray/EntreesMenu.h"

#include "i18n/Traduction.h"

namespace zeltra
{

TexteMenu texte_menu(std::string_view cle)
{
    return [cle = std::string(cle)] { return t(cle); };
}

} // namespace zeltra

#include "cli/LangueUtilisateur.h"

#include "config/Config.h"
#include "i18n/LangueSysteme.h"
#include "platform/Plateforme.h"

namespace zeltra
{

std::string langue_utilisateur()
{
    try {
        const auto systeme = plateforme();
        const auto config = Config::charger(systeme->config_dir() / "config.json");
        const auto langue = config.get({"langue"}, "");
        if (langue.is_string() && !langue.get<std::string>().empty())
            return langue.get<std::string>();
        return systeme->langue_installateur().value_or(detecter_langue_systeme());
    } catch (const std::exception&) {
        // A system that cannot tell its paths fails later, where every
        // failure is reported.
        return detecter_langue_systeme();
    }
}

} // namespace zeltra

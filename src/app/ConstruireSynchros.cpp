/*
 * Builds the list of sync backends from the configuration and formats their names. A section that
 * is missing or is not an object gives an empty list.
 */
#include "app/ConstruireSynchros.h"

#include "sync/SynchroZeltraCore.h"

namespace zeltra
{

Synchros construire_synchros(const nlohmann::ordered_json& sync)
{
    const auto core = sync.is_object() ? sync.value("zeltra_core", nlohmann::ordered_json::object())
                                       : nlohmann::ordered_json::object();
    // Compared as JSON values, so the text "true" or the number 1 does not turn the backend on.
    if (!core.is_object() || core.value("enabled", nlohmann::ordered_json(false)) != true)
        return {};
    SynchroZeltraCore::Reglages reglages;
    if (const auto url = core.find("url"); url != core.end() && url->is_string())
        reglages.url = url->get<std::string>();
    // Without a text value the host is emptied, whereas the url keeps what Reglages starts with.
    if (const auto host = core.find("host"); host != core.end() && host->is_string())
        reglages.host = host->get<std::string>();
    else
        reglages.host.clear();
    return {std::make_shared<SynchroZeltraCore>(std::move(reglages))};
}

std::string noms_des_synchros(const Synchros& synchros)
{
    std::string noms = "[";
    // Two backends a and b give "[a, b]"; an empty list gives "[]".
    for (std::size_t i = 0; i < synchros.size(); ++i)
        noms += (i == 0 ? "" : ", ") + synchros[i]->nom();
    return noms + "]";
}

} // namespace zeltra

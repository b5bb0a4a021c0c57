/*
 * Derives from the model's name both the folder where it is installed and the address its archive
 * is fetched from, so the two stay in step.
 */
#include "speech/modele/Modele.h"

#include "config/Config.h"
#include "platform/http/Url.h"

#include <system_error>

namespace zeltra
{

std::filesystem::path chemin_modele(const std::filesystem::path& donnees)
{
    return donnees / "modeles" / MODELE_NOM;
}

bool modele_present(const std::filesystem::path& donnees)
{
    // With the error_code overload, a path that cannot be examined answers false instead of
    // throwing.
    std::error_code erreur;
    return std::filesystem::is_directory(chemin_modele(donnees), erreur);
}

std::string adresse_modele(const std::string& origine)
{
    return sans_barres_finales(origine) + "/vosk/models/" + MODELE_NOM + ".zip";
}

std::string adresse_modele(const Config& config)
{
    const auto origine = config.get({"dictee", "origine_modeles"});
    // An origin made of slashes alone, such as "///", counts as empty.
    if (origine.is_string() && !sans_barres_finales(origine.get<std::string>()).empty())
        return adresse_modele(origine.get<std::string>());
    return adresse_modele();
}

} // namespace zeltra

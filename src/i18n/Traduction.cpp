#include "i18n/Traduction.h"

#include "i18n/Formatage.h"
#include "i18n/MessagesIntegres.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace zeltra
{
namespace
{

// Until the program hands in its folder, and when nothing is installed there:
// the program then works from its build tree.
LecteurMessages lecteur_integre()
{
    return [](const std::string& code) -> std::optional<std::string> {
        if (const auto texte = messages_integres(code))
            return std::string(*texte);
        return std::nullopt;
    };
}

Catalogue& catalogue()
{
    // Never destroyed: worker threads may still translate while the program exits.
    static Catalogue* const instance = new Catalogue(lecteur_integre());
    return *instance;
}

} // namespace

std::string t(std::string_view cle)
{
    return catalogue().t(cle);
}

std::string t(std::string_view cle, std::initializer_list<ParametreMessage> parametres)
{
    return catalogue().t(cle, parametres);
}

std::string t(const MessageTraduisible& message)
{
    auto brut = catalogue().t(message.cle);
    std::vector<ParametreMessage> parametres;
    for (const auto& [nom, valeur] : message.parametres)
        parametres.emplace_back(nom, valeur);
    auto formate = formater_message(brut, parametres);
    return formate ? std::move(*formate) : brut;
}

std::string definir_langue(std::string_view code)
{
    return catalogue().definir_langue(code);
}

std::string langue_courante()
{
    return catalogue().langue_courante();
}

void sur_changement(EcouteurLangue ecouteur)
{
    catalogue().sur_changement(std::move(ecouteur));
}

std::shared_ptr<const TableMessages> charger(std::string_view code)
{
    return catalogue().charger(code);
}

void lire_messages_installes(const std::filesystem::path& dossier_programme)
{
    // Found from the program's own place, so that an installation works
    // wherever its prefix is.
    const auto dossier = dossier_programme / ZM_MESSAGES_DEPUIS_PROGRAMME;
    std::error_code erreur;
    if (std::filesystem::is_directory(dossier, erreur))
        catalogue().changer_lecteur(Catalogue::depuis_dossier(dossier));
}

} // namespace zeltra

/*
 * Turns the dictation settings into a new session, or puts the same three parts into an existing
 * one. Both paths go through section() first, so the helpers below can read their keys without
 * checking the JSON type again.
 */
#include "app/ConstruireDictee.h"

#include "config/Config.h"
#include "speech/capture/Enregistreur.h"
#include "speech/modele/Modele.h"
#include "speech/moteurs/CreerDictee.h"
#include "speech/moteurs/SessionDictee.h"

#include <optional>

namespace zeltra
{
namespace
{

nlohmann::ordered_json section(const nlohmann::ordered_json& dictee)
{
    // value() throws on anything but an object, so a null or a list is replaced by an empty object
    // and each key then takes its default.
    return dictee.is_object() ? dictee : nlohmann::ordered_json::object();
}

std::optional<int> peripherique(const nlohmann::ordered_json& dictee)
{
    const auto valeur = dictee.value("peripherique", nlohmann::ordered_json{});
    // The type is tested before the conversion, so a text value gives nullopt instead of an
    // exception.
    if (valeur.is_number_integer())
        return valeur.get<int>();
    return std::nullopt;
}

int duree_max(const nlohmann::ordered_json& dictee)
{
    // arecord takes 0 as "no end": a recording always has one.
    return std::max(1, entier(dictee.value("duree_max", nlohmann::ordered_json{}), SessionDictee::DUREE_MAX));
}

} // namespace

std::shared_ptr<SessionDictee> construire_dictee(const nlohmann::ordered_json& dictee,
                                                 const std::filesystem::path& donnees)
{
    const auto s = section(dictee);
    return std::make_shared<SessionDictee>(std::make_shared<Enregistreur>(peripherique(s)), creer_dictee(s, donnees),
                                           duree_max(s));
}

void reconstruire_dictee(SessionDictee& session, const nlohmann::ordered_json& dictee,
                         const std::filesystem::path& donnees)
{
    const auto s = section(dictee);
    // The session object itself stays, so whoever shares it gets the new parts without being given
    // another pointer.
    session.remplacer_moteur(creer_dictee(s, donnees));
    session.remplacer_enregistreur(std::make_shared<Enregistreur>(peripherique(s)));
    session.remplacer_duree_max(duree_max(s));
}

} // namespace zeltra

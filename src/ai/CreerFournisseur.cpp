/*
 * Turns the configuration's AI section into a ready provider. `creer_fournisseur` settles which
 * kinds to use and in what order, `un_fournisseur` builds one of them from its settings and its
 * key, and several are wrapped in a cascade that tries to keep the principal at the head of the
 * list. Values that are missing or of the wrong type read as empty text, so a damaged
 * configuration leads to defaults or to no AI instead of an exception from these lookups.
 */
#include "ai/CreerFournisseur.h"

#include "ai/AucuneIA.h"
#include "ai/IAAnthropic.h"
#include "ai/IACompatibleOpenAI.h"
#include "ai/IAEnCascade.h"
#include "core/texte/TexteUtf8.h"

#include <algorithm>
#include <map>

namespace zeltra
{

namespace
{

constexpr const char* URL_OPENAI = "https://api.openai.com/v1";
constexpr const char* URL_LOCALE = "http://127.0.0.1:11434/v1";

std::string texte(const nlohmann::ordered_json& conf, const char* cle)
{
    // A missing member and one that is not a string give the same empty text, which callers take
    // as "not set".
    const auto valeur = conf.find(cle);
    return valeur != conf.end() && valeur->is_string() ? valeur->get<std::string>() : std::string{};
}

// A key as read: blank counts as none, and a pasted line end is dropped.
std::optional<std::string> cle(const LectureSecret& lire_secret, const std::string& nom)
{
    // Calling an empty `std::function` would throw, so a caller without a secret store gets no key
    // instead.
    if (!lire_secret)
        return std::nullopt;
    auto valeur = lire_secret(nom);
    if (!valeur)
        return std::nullopt;
    std::string propre{utf8::sans_espaces_autour(*valeur)};
    if (propre.empty())
        return std::nullopt;
    return propre;
}

} // namespace

std::string nom_secret(std::string_view genre)
{
    // For example "openai" gives "openai_api_key". Stored keys are looked up under this name, so
    // changing the suffix would orphan them.
    return std::string{genre} + "_api_key";
}

const std::vector<std::string>& modeles_suggeres(std::string_view genre)
{
    // `std::less<>` lets the map be searched with a `string_view` without building a string.
    static const std::map<std::string, std::vector<std::string>, std::less<>> suggestions = {
        {"openai", {"gpt-4o-mini", "gpt-4o", "gpt-4.1-mini", "gpt-4.1"}},
        {"anthropic", {"claude-opus-5", "claude-sonnet-5", "claude-haiku-4-5"}},
        {"local", {"qwen2.5-1.5b-instruct-q4_k_m.gguf", "llama3", "mistral"}},
        {"custom", {}},
    };
    // The function returns a reference, so the empty answer for an unknown kind must outlive the
    // call too.
    static const std::vector<std::string> aucune;
    const auto trouve = suggestions.find(genre);
    return trouve != suggestions.end() ? trouve->second : aucune;
}

std::unique_ptr<FournisseurIA> un_fournisseur(const std::string& genre, const nlohmann::ordered_json& conf,
                                              const LectureSecret& lire_secret)
{
    const auto propre = conf.find(genre);
    // An entry that is not an object counts as an empty section, which leaves the fallbacks below
    // to decide.
    const nlohmann::ordered_json section =
        propre != conf.end() && propre->is_object() ? *propre : nlohmann::ordered_json::object();
    // A backup must not inherit the flat settings: with "openai" as provider and a flat model
    // "gpt-4o", a "local" backup would otherwise ask its server for "gpt-4o".
    const bool principal = texte(conf, "provider") == genre;
    // The kind's own settings first; the flat ones serve the principal only.
    const auto reglage = [&](const char* nom) {
        const auto a_soi = texte(section, nom);
        return !a_soi.empty() ? a_soi : principal ? texte(conf, nom) : std::string{};
    };
    const std::string modele = reglage("model");
    const std::string adresse = reglage("base_url");

    // The address is fixed for this kind; a configured `base_url` is not read. A missing key still
    // gives a provider, but one whose `disponible` is false.
    if (genre == "openai") {
        IACompatibleOpenAI::Reglages r;
        r.base_url = URL_OPENAI;
        r.model = modele.empty() ? "gpt-4o-mini" : modele;
        r.api_key = cle(lire_secret, nom_secret(genre));
        r.cle_requise = true;
        return std::make_unique<IACompatibleOpenAI>(std::move(r));
    }
    if (genre == "anthropic") {
        IAAnthropic::Reglages r;
        r.api_key = cle(lire_secret, nom_secret(genre)).value_or("");
        // With no model set, the default already held by `Reglages` stays.
        if (!modele.empty())
            r.model = modele;
        return std::make_unique<IAAnthropic>(std::move(r));
    }
    // These two kinds differ in the section and the secret they read; the address and model
    // defaults are shared.
    if (genre == "local" || genre == "custom") {
        IACompatibleOpenAI::Reglages r;
        r.base_url = adresse.empty() ? URL_LOCALE : adresse;
        r.model = modele.empty() ? "llama3" : modele;
        r.api_key = cle(lire_secret, nom_secret(genre));
        return std::make_unique<IACompatibleOpenAI>(std::move(r));
    }
    return std::make_unique<AucuneIA>();
}

std::unique_ptr<FournisseurIA> creer_fournisseur(const nlohmann::ordered_json& conf, const LectureSecret& lire_secret)
{
    // Anything but an object is read as an empty section, and so ends as "none".
    const nlohmann::ordered_json section = conf.is_object() ? conf : nlohmann::ordered_json::object();
    std::string principal = texte(section, "provider");
    if (principal.empty())
        principal = "none";
    if (principal == "none")
        return std::make_unique<AucuneIA>();
    // The principal comes first and is already in the list when the backups are read, so it cannot
    // be added twice. With provider "openai" and fallback ["local", "openai", "none", "local"],
    // the order is openai, local.
    std::vector<std::string> ordre{principal};
    if (const auto secours = section.find("fallback"); secours != section.end() && secours->is_array())
        for (const auto& genre : *secours) {
            if (!genre.is_string())
                continue;
            const auto nom = genre.get<std::string>();
            if (nom != "none" && std::find(ordre.begin(), ordre.end(), nom) == ordre.end())
                ordre.push_back(nom);
        }
    // A lone provider is returned bare, without a cascade around it.
    if (ordre.size() == 1)
        return un_fournisseur(principal, section, lire_secret);
    std::vector<std::unique_ptr<FournisseurIA>> membres;
    for (const auto& genre : ordre)
        membres.push_back(un_fournisseur(genre, section, lire_secret));
    return std::make_unique<IAEnCascade>(std::move(membres));
}

} // namespace zeltra

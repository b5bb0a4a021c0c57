#include "config/Config.h"

#include "core/fichiers/EcritureAtomique.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace zeltra
{
namespace
{

using Json = nlohmann::ordered_json;

// Defaults fill what `fichier` lacks at every depth; any value of the file
// that is not an object where the current one is too wins unchanged. Keys
// keep their place; new ones go to the end of their level.
void fusionner(Json& courant, const Json& fichier)
{
    for (const auto& [cle, valeur] : fichier.items()) {
        auto existant = courant.find(cle);
        if (existant != courant.end() && existant->is_object() && valeur.is_object())
            fusionner(*existant, valeur);
        else
            courant[cle] = valeur;
    }
}

// The file's object, or null when it is missing, unreadable, not JSON (which
// includes text that is not UTF-8) or not an object at the top level.
Json lire_objet(const std::filesystem::path& chemin)
{
    std::ifstream flux(chemin, std::ios::binary);
    if (!flux)
        return nullptr;
    std::ostringstream texte;
    texte << flux.rdbuf();
    if (flux.bad())
        return nullptr;
    Json valeur = Json::parse(texte.str(), nullptr, /*allow_exceptions=*/false);
    return valeur.is_object() ? valeur : Json(nullptr);
}

} // namespace

const Json& Config::DEFAUTS()
{
    static const Json defauts = Json::parse(R"({
        "version": 1,
        "ui": {
            "reapparition_minutes": 10,
            "taille_police": 14,
            "largeur": 330,
            "hauteur": 470
        },
        "ai": {
            "provider": "none",
            "model": "",
            "base_url": ""
        },
        "sync": {
            "zeltra_core": {
                "enabled": false,
                "url": "http://127.0.0.1:18787",
                "host": "127.0.0.1:8787",
                "interval_seconds": 5
            }
        },
        "notifications": {
            "desktop": true
        },
        "alertes": {
            "son": true,
            "notification": true
        },
        "dictee": {
            "moteur": "vosk",
            "modele_vosk": "",
            "commande": "",
            "duree_max": 15,
            "origine_modeles": "https://alphacephei.com"
        },
        "ia_locale": {
            "origine_moteur": "https://github.com",
            "origine_modele": "https://huggingface.co"
        },
        "tray": {
            "enabled": true
        },
        "langue": "",
        "onboarding_fait": false
    })");
    return defauts;
}

Config::Config(std::filesystem::path chemin, Json donnees) : chemin_(std::move(chemin)), donnees_(std::move(donnees)) {}

Config Config::charger(const std::filesystem::path& chemin)
{
    Json donnees = DEFAUTS();
    const Json fichier = lire_objet(chemin);
    if (fichier.is_object())
        fusionner(donnees, fichier);
    return Config(chemin, std::move(donnees));
}

void Config::sauver() const
{
    // Serialise first: a value that cannot be written (text that is not
    // UTF-8) must fail before anything on disk is touched.
    const std::string texte = donnees_.dump(2, ' ', /*ensure_ascii=*/false);
    if (chemin_.has_parent_path())
        std::filesystem::create_directories(chemin_.parent_path());
    ecrire_atomiquement(chemin_, std::filesystem::path(chemin_).replace_extension(".tmp"), texte);
}

Json Config::get(std::initializer_list<std::string_view> cles, const Json& defaut) const
{
    const Json* courant = &donnees_;
    for (std::string_view cle : cles) {
        if (!courant->is_object())
            return defaut;
        const auto trouve = courant->find(cle);
        if (trouve == courant->end())
            return defaut;
        courant = &*trouve;
    }
    return *courant;
}

int entier(const nlohmann::ordered_json& valeur, int defaut)
{
    if (valeur.is_number())
        return valeur.get<int>();
    if (valeur.is_string()) {
        try {
            return std::stoi(valeur.get<std::string>());
        } catch (const std::exception&) {
        }
    }
    return defaut;
}

std::optional<std::string> empreinte(const nlohmann::ordered_json& valeur)
{
    if (!valeur.is_string())
        return std::nullopt;
    auto texte = valeur.get<std::string>();
    if (texte.size() != 64 ||
        !std::all_of(texte.begin(), texte.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }))
        return std::nullopt;
    std::transform(texte.begin(), texte.end(), texte.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return texte;
}

} // namespace zeltra

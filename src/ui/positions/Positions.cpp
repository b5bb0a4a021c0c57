/*
 * Keeps each note's rectangle and layout mark in memory and mirrors them in one JSON file. Two
 * maps hold the values and two vectors hold the order of the names, so that a rewrite preserves
 * the order found. The constructor loads the file once, the getters read memory only, and set()
 * updates memory and then rewrites the whole file.
 */
#include "ui/positions/Positions.h"

#include "core/fichiers/EcritureAtomique.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace zeltra
{
namespace
{

constexpr const char* CLE_MARQUES = "_mise_en_page";

// Fractions are cut off; integer texts are read; anything else is malformed.
int entier(const nlohmann::ordered_json& valeur)
{
    double nombre = 0;
    if (valeur.is_number_integer() || valeur.is_number_unsigned() || valeur.is_number_float()) {
        // Cuts toward zero: 12.9 gives 12 and -3.7 gives -3.
        nombre = std::trunc(valeur.get<double>());
    } else if (valeur.is_string()) {
        const auto texte = valeur.get<std::string>();
        std::size_t lus = 0;
        // stoll skips leading blanks and throws when no digits follow. lus is where it stopped, so
        // " 42 " passes with only a blank left over, while "42px" is refused.
        const long long lu = std::stoll(texte, &lus, 10);
        if (texte.find_first_not_of(" \t\n\r", lus) != std::string::npos)
            throw std::invalid_argument("entier illisible");
        nombre = static_cast<double>(lu);
    } else {
        throw std::invalid_argument("pas un nombre");
    }
    // Checked before the cast, because converting a double outside the range of int is undefined
    // behaviour.
    if (nombre < std::numeric_limits<int>::min() || nombre > std::numeric_limits<int>::max())
        throw std::out_of_range("entier hors limites");
    return static_cast<int>(nombre);
}

// A key as JSON text with every character outside ASCII escaped.
std::string cle_json(const std::string& cle)
{
    // An indent of -1 keeps the text on one line. The quotes are part of the result.
    return nlohmann::ordered_json(cle).dump(-1, ' ', true);
}

} // namespace

Positions::Positions(std::filesystem::path chemin) : chemin_(std::move(chemin))
{
    try {
        charger();
    } catch (const std::exception&) {
        // charger() fills the members as it goes, so an error halfway leaves some entries behind.
        // All four are cleared together to keep the vectors and maps in agreement.
        ordre_.clear();
        data_.clear();
        ordre_marques_.clear();
        marques_.clear();
    }
}

void Positions::charger()
{
    std::ifstream flux(chemin_, std::ios::binary);
    if (!flux)
        return;
    std::ostringstream contenu;
    contenu << flux.rdbuf();
    const auto racine = nlohmann::ordered_json::parse(contenu.str());
    if (!racine.is_object())
        throw std::invalid_argument("positions : pas un objet");
    for (const auto& [cle, valeur] : racine.items()) {
        if (cle == CLE_MARQUES) {
            if (valeur.is_null())
                continue;
            if (!valeur.is_object())
                throw std::invalid_argument("positions : marques illisibles");
            for (const auto& [note, marque] : valeur.items()) {
                // A name enters the order vector only when the map lacks it, so each key is listed
                // once and the at() calls in serialiser() find their entry.
                if (!marques_.contains(note))
                    ordre_marques_.push_back(note);
                marques_[note] = entier(marque);
            }
            continue;
        }
        if (!valeur.is_array())
            throw std::invalid_argument("positions : pas une liste");
        // Lists of any length are kept here. Only get() requires four values, so an entry of
        // another length still survives a rewrite.
        std::vector<int> nombres;
        for (const auto& element : valeur)
            nombres.push_back(entier(element));
        if (!data_.contains(cle))
            ordre_.push_back(cle);
        data_[cle] = std::move(nombres);
    }
}

bool Positions::marque(const std::string& note) const
{
    const auto it = marques_.find(note);
    return it != marques_.end() && it->second >= MISE_EN_PAGE;
}

std::optional<Emplacement> Positions::get(const std::string& note) const
{
    const auto it = data_.find(note);
    if (it == data_.end() || it->second.size() != 4)
        return std::nullopt;
    const auto& v = it->second;
    return Emplacement{v[0], v[1], v[2], v[3]};
}

void Positions::set(const std::string& note, int x, int y, int largeur, int hauteur)
{
    if (!data_.contains(note))
        ordre_.push_back(note);
    data_[note] = {x, y, largeur, hauteur};
    if (!marques_.contains(note))
        ordre_marques_.push_back(note);
    marques_[note] = MISE_EN_PAGE;

    // A bare file name has no parent path, and so no directory to create.
    if (chemin_.has_parent_path())
        std::filesystem::create_directories(chemin_.parent_path());
    auto temporaire = chemin_;
    // "positions.json" gives "positions.tmp" in the same directory.
    temporaire.replace_extension(".tmp");
    ecrire_atomiquement(chemin_, temporaire, serialiser());
}

// One line, notes first and the marks last, ", " between members and ": "
// after keys: the layout earlier versions wrote, so they can read it back.
std::string Positions::serialiser() const
{
    // A single note "a" at 1, 2 sized 3 by 4 gives {"a": [1, 2, 3, 4], "_mise_en_page": {"a": 2}}.
    // With no notes at all, the marks object is still written, empty.
    std::string sortie = "{";
    bool premier = true;
    auto separer = [&] {
        if (!premier)
            sortie += ", ";
        premier = false;
    };
    for (const auto& note : ordre_) {
        separer();
        sortie += cle_json(note) + ": [";
        const auto& valeurs = data_.at(note);
        for (std::size_t i = 0; i < valeurs.size(); ++i)
            sortie += (i ? ", " : "") + std::to_string(valeurs[i]);
        sortie += "]";
    }
    separer();
    sortie += cle_json(CLE_MARQUES) + ": {";
    for (std::size_t i = 0; i < ordre_marques_.size(); ++i) {
        const auto& note = ordre_marques_[i];
        sortie += (i ? ", " : "") + cle_json(note) + ": " + std::to_string(marques_.at(note));
    }
    sortie += "}}";
    return sortie;
}

} // namespace zeltra

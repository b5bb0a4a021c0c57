/*
 * Holds the state of the AI settings form without any widget. The constructor turns the stored
 * section into one settings object per real genre, a principal genre and a set of ticked
 * fallbacks; section() turns them back into JSON. The principal is never among the ticked ones,
 * and none are ticked while it is "none". When the user changes genre, memoriser() must run before
 * selectionner(), which moves precedent_ to the new genre.
 */
#include "ui/parametres/ia/FormulaireIA.h"

#include "core/texte/TexteUtf8.h"
#include "i18n/Traduction.h"
#include "ui/parametres/ia/FournisseursIA.h"

#include <algorithm>
#include <optional>

namespace zeltra
{
namespace
{

using json = nlohmann::ordered_json;

// The limit counts bytes, not characters, and a text of exactly LONGUEUR_MAX bytes passes. One
// that is too long is refused whole rather than cut.
std::optional<std::string> texte_sain(const json& valeur)
{
    if (!valeur.is_string())
        return std::nullopt;
    auto texte = valeur.get<std::string>();
    if (texte.size() > FormulaireIA::LONGUEUR_MAX)
        return std::nullopt;
    return texte;
}

std::string rogne(std::string_view texte)
{
    std::string copie{texte};
    utf8::rogner_espaces(copie);
    return copie;
}

// Null, false, 0, an empty text, an empty array and an empty object all count as empty; section()
// leaves such members out.
bool vide(const json& valeur)
{
    if (valeur.is_null())
        return true;
    if (valeur.is_boolean())
        return !valeur.get<bool>();
    if (valeur.is_number())
        return valeur == 0;
    if (valeur.is_string() || valeur.is_array() || valeur.is_object())
        return valeur.empty();
    return false;
}

} // namespace

FormulaireIA::FormulaireIA(const json& ai)
{
    const json section = ai.is_object() ? ai : json::object();
    for (const auto genre : GENRES_REELS) {
        json copie = json::object();
        const auto propre = section.find(std::string{genre});
        if (propre != section.end() && propre->is_object()) {
            for (const auto& [cle, valeur] : propre->items()) {
                // Members other than these two are kept whatever their type, so they survive a
                // load and a save unless they are empty.
                if (cle != "model" && cle != "base_url")
                    copie[cle] = valeur;
                else if (auto texte = texte_sain(valeur))
                    copie[cle] = std::move(*texte);
            }
        }
        reglages_[std::string{genre}] = std::move(copie);
    }

    if (auto fournisseur = texte_sain(section.value("provider", json{})); fournisseur && genre_connu(*fournisseur))
        principal_ = *fournisseur;
    if (genre_reel(principal_)) {
        // The flat shape names the principal's model and address.
        auto& copie = reglages_[principal_];
        // The flat members only fill gaps: if the genre's own object already has a model, even an
        // empty one, the flat model is ignored.
        for (const char* cle : {"model", "base_url"}) {
            const auto plat = texte_sain(section.value(cle, json{}));
            if (plat && !plat->empty() && !copie.contains(cle))
                copie[cle] = *plat;
        }
    }
    precedent_ = principal_;

    const auto repli = section.find("fallback");
    if (repli != section.end() && repli->is_array()) {
        for (const auto& entree : *repli) {
            if (!entree.is_string())
                continue;
            auto genre = entree.get<std::string>();
            // Keeps the order of the file and the first of any duplicates: A, B, A becomes A, B.
            if (genre_reel(genre) && std::ranges::find(ordre_repli_, genre) == ordre_repli_.end())
                ordre_repli_.push_back(std::move(genre));
        }
    }
    // The principal may be ticked here for a moment; selectionner() takes it out again.
    // ordre_repli_ is left whole, so a genre ticked again later returns to its old place.
    coches_.insert(ordre_repli_.begin(), ordre_repli_.end());
    selectionner(principal_);
}

// Files the texts on screen under the genre they were typed for, which is precedent_. The address
// is stored only for a genre that uses one.
void FormulaireIA::memoriser(std::string_view modele, std::string_view url)
{
    if (!genre_reel(precedent_))
        return;
    auto& copie = reglages_[precedent_];
    copie["model"] = rogne(modele);
    if (avec_url(precedent_))
        copie["base_url"] = rogne(url);
}

void FormulaireIA::selectionner(std::string_view genre)
{
    principal_ = genre_connu(genre) ? std::string{genre} : "none";
    precedent_ = principal_;
    if (principal_ == "none")
        coches_.clear();
    else
        coches_.erase(principal_);
}

void FormulaireIA::definir(std::string_view genre, std::string modele, std::string url)
{
    if (!genre_reel(genre))
        return;
    auto& copie = reglages_[std::string{genre}];
    copie["model"] = std::move(modele);
    copie["base_url"] = std::move(url);
}

// at() relies on the constructor having made an entry for each genre of GENRES_REELS, even those
// absent from the configuration.
std::string FormulaireIA::membre(std::string_view genre, const char* cle) const
{
    if (!genre_reel(genre))
        return {};
    const auto& copie = reglages_.at(std::string{genre});
    const auto valeur = copie.find(cle);
    return valeur != copie.end() && valeur->is_string() ? valeur->get<std::string>() : std::string{};
}

std::string FormulaireIA::modele() const
{
    return membre(principal_, "model");
}

std::string FormulaireIA::base_url() const
{
    return membre(principal_, "base_url");
}

bool FormulaireIA::secours_permis(std::string_view genre) const
{
    return principal_ != "none" && genre != principal_ && genre_reel(genre);
}

bool FormulaireIA::coche(std::string_view genre) const
{
    return coches_.contains(genre);
}

// Unticking is always accepted. Ticking the principal, an unknown genre, or anything while the
// principal is "none" is silently ignored.
void FormulaireIA::cocher(std::string_view genre, bool oui)
{
    if (!oui)
        coches_.erase(std::string{genre});
    else if (secours_permis(genre))
        coches_.insert(std::string{genre});
}

// Ticked genres come first in the order of the file, then the newly ticked ones in the order of
// GENRES_REELS. With a stored order of C, A, a fixed order of A, B, C and all three ticked, the
// result is C, A, B.
std::vector<std::string> FormulaireIA::secours() const
{
    std::vector<std::string> liste;
    for (const auto& genre : ordre_repli_)
        if (coches_.contains(genre))
            liste.push_back(genre);
    for (const auto genre : GENRES_REELS)
        if (coches_.contains(genre) && std::ranges::find(liste, genre) == liste.end())
            liste.emplace_back(genre);
    return liste;
}

std::string FormulaireIA::ligne_ordre() const
{
    const auto liste = secours();
    if (principal_ == "none" || liste.empty())
        return {};
    std::string chaine = libelle_genre(principal_);
    for (const auto& genre : liste)
        chaine += " → " + libelle_genre(genre);
    return t("ia.ordre", {{"chaine", chaine}});
}

json FormulaireIA::section() const
{
    json ai = json::object();
    // The principal's model and address are written flat here and again in its own object below,
    // the two shapes the constructor reads.
    ai["provider"] = principal_;
    ai["fallback"] = principal_ == "none" ? json::array() : json(secours());
    ai["model"] = modele();
    ai["base_url"] = avec_url(principal_) ? base_url() : std::string{};
    for (const auto genre : GENRES_REELS) {
        const std::string nom{genre};
        // A genre gets its own object only if it has a model or an address.
        if (membre(nom, "model").empty() && membre(nom, "base_url").empty())
            continue;
        json propre = json::object();
        for (const auto& [cle, valeur] : reglages_.at(nom).items())
            if (!vide(valeur))
                propre[cle] = valeur;
        ai[nom] = std::move(propre);
    }
    return ai;
}

} // namespace zeltra

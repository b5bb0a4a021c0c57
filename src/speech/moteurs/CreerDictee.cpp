/*
 * Turns the "dictee" configuration section into a transcription engine. A missing or mistyped
 * setting falls back to a default instead of failing, and nothing here checks that the engine can
 * work: callers learn that from disponible() or transcrire().
 */
#include "speech/moteurs/CreerDictee.h"

#include "speech/modele/Modele.h"
#include "speech/moteurs/DicteeCommande.h"
#include "speech/moteurs/DicteeVosk.h"
#include "speech/moteurs/DicteeWhisper.h"

#include <string>

namespace zeltra
{

namespace
{

std::string texte(const nlohmann::ordered_json& section, const char* cle, const char* defaut)
{
    // Covers a section that is null or of another type, on which a key lookup makes no sense.
    if (!section.is_object())
        return defaut;
    const auto valeur = section.find(cle);
    return valeur != section.end() && valeur->is_string() ? valeur->get<std::string>() : std::string{defaut};
}

} // namespace

std::unique_ptr<FournisseurDictee> creer_dictee(const nlohmann::ordered_json& section,
                                                const std::filesystem::path& data_dir)
{
    const std::string genre = texte(section, "moteur", "vosk");
    // Without a template the engine is still built, but its disponible() answers false.
    if (genre == "commande")
        return std::make_unique<DicteeCommande>(texte(section, "commande", ""));
    if (genre == "whisper")
        return std::make_unique<DicteeWhisper>(texte(section, "modele", "base"), data_dir / "modeles" / "whisper");
    const std::string choisi = texte(section, "modele_vosk", "");
    return std::make_unique<DicteeVosk>(choisi.empty() ? chemin_modele(data_dir) : std::filesystem::path{choisi});
}

} // namespace zeltra

/*
 * Fetches the speech model and installs it under the data directory. The archive goes to a
 * temporary file in "modeles" and is hashed as it arrives; the digest and then the entry list are
 * checked before extraction starts. Failed checks and a cancelled transfer come out as this
 * module's own exceptions with translated text, while other errors pass through unchanged.
 */
#include "speech/modele/TelechargementModele.h"

#include "config/Config.h"
#include "i18n/Traduction.h"
#include "platform/archives/Archive.h"
#include "platform/archives/ArchiveInvalide.h"
#include "platform/fichiers/FichierJetable.h"
#include "platform/fichiers/FichiersRobustes.h"
#include "platform/http/TelechargementFichier.h"
#include "platform/http/TransfertAnnule.h"
#include "speech/modele/ModeleRefuse.h"
#include "speech/modele/TelechargementAnnule.h"

#include <algorithm>

namespace zeltra
{
namespace
{

constexpr std::size_t BLOC = 262144;
constexpr const char* AGENT = "zeltra-memo/0.3";

// Streams the body into `archive`, hashing it on the way; the digest of
// everything received.
std::string recevoir(const std::filesystem::path& archive, const std::string& adresse, const OptionsModele& options)
{
    DemandeTelechargement demande;
    demande.url = adresse;
    demande.entetes = {{"User-Agent", AGENT}};
    demande.delai = std::chrono::seconds(30);
    demande.bloc_max = BLOC;
    try {
        return telecharger_dans(archive, demande, {options.progression, options.annule});
    } catch (const TransfertAnnule&) {
        // Callers see the model's own cancellation type and need not know the transfer layer's.
        throw TelechargementAnnule(t("modele.err.annule"));
    }
}

bool dans_le_modele(const EntreeArchive& entree)
{
    // The slash matters: without it a sibling such as "vosk-model-small-fr-0.22-bis/x" would match
    // the prefix too.
    const std::string prefixe = std::string(MODELE_NOM) + "/";
    const bool nom = entree.nom == MODELE_NOM || entree.nom.rfind(prefixe, 0) == 0;
    return nom && (entree.genre == EntreeArchive::Genre::fichier || entree.genre == EntreeArchive::Genre::dossier);
}

// Every entry lies in the model's folder, and none is a link or a device.
void verifier_entrees(const std::filesystem::path& archive)
{
    std::vector<EntreeArchive> entrees;
    try {
        entrees = lister_archive(archive, FormatArchive::zip);
    } catch (const ArchiveInvalide&) {
        throw ModeleRefuse(t("modele.err.archive"));
    }
    // The empty list is tested apart because all_of answers true for it.
    if (entrees.empty() || !std::all_of(entrees.begin(), entrees.end(), dans_le_modele))
        throw ModeleRefuse(t("modele.err.archive"));
}

} // namespace

OptionsModele telechargement_modele(const Config& config)
{
    OptionsModele options;
    options.adresse = adresse_modele(config);
    // When the setting gives no digest, the member keeps its initial EMPREINTE_MODELE.
    if (auto attendue = empreinte(config.get({"dictee", "empreinte_modele"})))
        options.empreinte = std::move(*attendue);
    return options;
}

std::filesystem::path telecharger_modele(const std::filesystem::path& donnees, const OptionsModele& options)
{
    const auto dossier = donnees / "modeles";
    std::filesystem::create_directories(dossier);
    const FichierJetable archive(fichier_temporaire("memo-vosk-", ".zip", dossier));

    const std::string empreinte = recevoir(archive.chemin(), options.adresse.value_or(adresse_modele()), options);
    if (options.empreinte && empreinte != *options.empreinte)
        throw ModeleRefuse(t("modele.err.empreinte"));
    verifier_entrees(archive.chemin());
    try {
        // The target is "modeles", not the model directory, because the entry names already begin
        // with the model's folder.
        extraire_archive(archive.chemin(), FormatArchive::zip, dossier);
    } catch (const ArchiveInvalide&) {
        throw ModeleRefuse(t("modele.err.extraction"));
    }
    // Still needed after the entry check: an archive holding one plain file named MODELE_NOM
    // passes dans_le_modele but yields no directory.
    if (!modele_present(donnees))
        throw ModeleRefuse(t("modele.err.extraction"));
    return chemin_modele(donnees);
}

} // namespace zeltra

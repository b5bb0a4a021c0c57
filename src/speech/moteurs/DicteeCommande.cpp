/*
 * Transcribes by running the user's shell command on the WAV file and taking its standard output
 * as the text. The path is quoted into the template, the command runs in its own process group
 * under a time limit, and its exit status and output size are checked before the text is cleaned.
 * Failures are raised as DicteeIndisponible, and those of a launched command are also logged.
 */
#include "speech/moteurs/DicteeCommande.h"

#include "core/texte/TexteUtf8.h"
#include "i18n/Traduction.h"
#include "log/Journal.h"
#include "platform/processus/ProcessusEnfant.h"
#include "speech/DicteeIndisponible.h"

#include <string_view>

namespace zeltra
{

namespace
{

constexpr std::string_view MARQUE_WAV = "{wav}";

// The last non-blank line of an error output, for the log.
std::string derniere_ligne(const std::string& erreurs)
{
    // Trimming first keeps a final newline from yielding an empty line: "a\nb\n" becomes "a\nb",
    // and the part after the last newline is "b".
    std::string_view reste = utf8::sans_espaces_autour(erreurs);
    if (const auto fin = reste.rfind('\n'); fin != std::string_view::npos)
        reste.remove_prefix(fin + 1);
    return utf8::premiers_caracteres(utf8::sans_invalides(utf8::sans_espaces_autour(reste)), 200);
}

std::string duree_lisible(std::chrono::milliseconds delai)
{
    // Whole seconds are shown as such: 120000 ms gives "120 s", 1500 ms gives "1500 ms".
    if (delai.count() % 1000 == 0)
        return std::to_string(delai.count() / 1000) + " s";
    return std::to_string(delai.count()) + " ms";
}

} // namespace

DicteeCommande::DicteeCommande(std::string modele_commande, std::chrono::milliseconds delai)
    : modele_commande_(std::move(modele_commande)), delai_(delai)
{
}

bool DicteeCommande::disponible() const
{
    return !modele_commande_.empty();
}

std::string DicteeCommande::ligne(const std::filesystem::path& wav) const
{
    const std::string chemin = citer_pour_le_shell(wav.string());
    std::string resultat;
    std::string_view reste = modele_commande_;
    // The search resumes after each mark in the template and never looks at the inserted path, so
    // a file name that itself contains "{wav}" is not expanded again.
    for (auto pos = reste.find(MARQUE_WAV); pos != std::string_view::npos; pos = reste.find(MARQUE_WAV)) {
        resultat.append(reste.substr(0, pos));
        resultat.append(chemin);
        reste.remove_prefix(pos + MARQUE_WAV.size());
    }
    resultat.append(reste);
    return resultat;
}

std::string DicteeCommande::transcrire(const std::filesystem::path& wav) const
{
    if (!disponible())
        throw DicteeIndisponible(t("dictee.err.non_installee"));
    OptionsProcessus options;
    options.sortie_capturee = true;
    options.erreurs_capturees = true;
    // One byte more than allowed tells an output that was cut.
    options.octets_max = SORTIE_MAX + 1;
    options.groupe_propre = true;

    auto& log = journal(JOURNAL_DICTEE);
    std::optional<ProcessusEnfant> commande;
    try {
        commande.emplace(ProcessusEnfant::par_le_shell(ligne(wav), options));
    } catch (const ErreurProcessus& e) {
        log.warn("commande de dictée impossible à lancer : {}", e.what());
        throw DicteeIndisponible(t("dictee.err.externe", {{"raison", std::string{e.what()}}}));
    }
    // The wait must succeed before the status and output are read, as both are judged as those of
    // a finished command.
    if (!commande->attendre(delai_)) {
        // The whole group goes: a pipeline leaves no stray process behind.
        commande->tuer();
        // A second, bounded wait lets the killed command finish without blocking the caller for
        // long.
        commande->attendre(std::chrono::seconds{5});
        log.warn("commande de dictée arrêtée après {}", duree_lisible(delai_));
        throw DicteeIndisponible(t("dictee.err.externe", {{"raison", "timeout (" + duree_lisible(delai_) + ")"}}));
    }
    // A command that ended without an exit status gets -1 and so takes the failure path.
    const int statut = commande->statut().value_or(-1);
    if (statut != 0) {
        log.warn("commande de dictée terminée avec le statut {} : {}", statut, derniere_ligne(commande->erreurs()));
        throw DicteeIndisponible(t("dictee.err.externe2"));
    }
    // Exactly 65536 bytes are accepted; the 65537th, which octets_max leaves room for, marks the
    // output as too long.
    if (commande->sortie().size() > SORTIE_MAX) {
        log.warn("commande de dictée : sortie de plus de {} octets", SORTIE_MAX);
        throw DicteeIndisponible(
            t("dictee.err.externe", {{"raison", "> " + std::to_string(SORTIE_MAX / 1024) + " KiB"}}));
    }
    return std::string{utf8::sans_espaces_autour(utf8::sans_invalides(commande->sortie()))};
}

} // namespace zeltra

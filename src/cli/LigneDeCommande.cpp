/*
 * Turns an argument vector into one sub-command's run and an exit status. The language is set
 * first, since the help texts are looked up while the grammar is built. Each command object then
 * adds its own grammar to the CLI11 app, and parsing fills the fields bound to its options. The
 * chosen command runs with a Contexte that carries the streams, the platform, the clock and, when
 * it asks for it, the store. Errors in parsing return before the platform is prepared; later
 * exceptions become a message and a status.
 */
#include "cli/LigneDeCommande.h"

#include "cli/CommentairesEntree.h"
#include "cli/FormatAide.h"
#include "cli/LangueUtilisateur.h"
#include "cli/MessageBaseIllisible.h"
#include "cli/MessageUsage.h"
#include "cli/commandes/CommandeAutostart.h"
#include "cli/commandes/CommandeChemins.h"
#include "cli/commandes/CommandeDemande.h"
#include "cli/commandes/CommandeExport.h"
#include "cli/commandes/CommandeImport.h"
#include "cli/commandes/CommandeLiens.h"
#include "cli/commandes/CommandeListe.h"
#include "cli/commandes/CommandeNote.h"
#include "cli/commandes/CommandeRun.h"
#include "cli/commandes/CommandeSauvegarde.h"
#include "cli/commandes/CommandeSupprimer.h"
#include "cli/commandes/CommandeTerminer.h"
#include "cli/commandes/CommandeVersion.h"
#include "core/Produit.h"
#include "core/errors/BaseIllisible.h"
#include "core/store/Storage.h"
#include "i18n/TexteEchec.h"
#include "i18n/Traduction.h"
#include "platform/Plateforme.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <vector>

namespace zeltra
{

namespace
{

// A command's own result is returned unchanged beside these: supprimer and terminer give 1 for an
// unknown id without throwing.
constexpr int SUCCES = 0;
constexpr int ECHEC = 1;
constexpr int USAGE = 2;
constexpr int BASE_ILLISIBLE = 4;

} // namespace

// The streams are kept by reference and must outlive this object.
LigneDeCommande::LigneDeCommande(std::ostream& sortie, std::ostream& erreurs, Horloge horloge)
    : sortie_(sortie), erreurs_(erreurs), horloge_(std::move(horloge))
{
}

int LigneDeCommande::executer(int argc, const char* const* argv) const
{
    // Before parsing, for the help and the usage errors.
    definir_langue(langue_utilisateur());
    decrire_entree_demarrage();
    CLI::App app{std::string{NOM_PRODUIT} + ' ' + VERSION, ID_PRODUIT};
    // Sub-commands copy the formatter, the option group and the help flag when they are created,
    // so these are set before the first command object.
    app.formatter(std::make_shared<FormatAide>());
    app.option_defaults()->group(t("cli.aide.options"));
    app.set_help_flag("-h,--help", t("cli.aide.aide"));
    // CLI11 reads "/x" as an option on Windows; here it is always a path.
    // Set before the sub-commands, which inherit it.
    app.allow_windows_style_options(false);
    // Zero is allowed so that a bare call can fall back to run.
    app.require_subcommand(0, 1);
    // In the order the help lists them.
    auto run = std::make_unique<CommandeRun>(app);
    // Options are bound to the commands' fields, so the objects must stay at one address while the
    // vector grows and live until the chosen one has run.
    std::vector<std::unique_ptr<Commande>> commandes;
    commandes.push_back(std::make_unique<CommandeNote>(app, horloge_));
    // For these four, one word is both the sub-command's name and the request sent to the note.
    commandes.push_back(std::make_unique<CommandeDemande>(app, "afficher", t("cli.aide.afficher")));
    commandes.push_back(std::make_unique<CommandeDemande>(app, "masquer", t("cli.aide.masquer")));
    commandes.push_back(std::make_unique<CommandeDemande>(app, "sync", t("cli.aide.sync")));
    commandes.push_back(std::make_unique<CommandeDemande>(app, "ia-locale", t("cli.aide.ia_locale")));
    commandes.push_back(std::make_unique<CommandeListe>(app));
    commandes.push_back(std::make_unique<CommandeTerminer>(app));
    commandes.push_back(std::make_unique<CommandeSupprimer>(app));
    commandes.push_back(std::make_unique<CommandeExport>(app));
    commandes.push_back(std::make_unique<CommandeImport>(app));
    commandes.push_back(std::make_unique<CommandeSauvegarde>(app));
    commandes.push_back(std::make_unique<CommandeAutostart>(app));
    commandes.push_back(std::make_unique<CommandeChemins>(app));
    commandes.push_back(std::make_unique<CommandeVersion>(app));
    commandes.push_back(std::make_unique<CommandeLiens>(app));

    try {
        // The help requests are ParseErrors too in CLI11, hence their handlers come first; after
        // the general one, -h would end as a usage error with status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        sortie_ << app.help();
        return SUCCES;
    } catch (const CLI::CallForAllHelp&) {
        sortie_ << app.help("", CLI::AppFormatMode::All);
        return SUCCES;
    } catch (const CLI::ParseError& e) {
        // Nothing is done on a malformed command line, not even the directories.
        erreurs_ << message_usage(e) << "\n\n" << app.help();
        return USAGE;
    }

    // run is not in the loop: named or implied, it is what remains when no other command was
    // chosen.
    const Commande* choisie = run.get();
    for (const auto& commande : commandes)
        if (commande->choisie())
            choisie = commande.get();

    try {
        const auto systeme = plateforme();
        systeme->preparer();
        Contexte contexte{sortie_, erreurs_, *systeme, horloge_};
        // Declared outside the condition because contexte.store is a bare pointer: the store has
        // to live until executer returns.
        std::unique_ptr<Storage> store;
        if (choisie->ouvre_le_store()) {
            store = std::make_unique<Storage>(systeme->data_dir() / "pinola.sqlite3");
            contexte.store = store.get();
        }
        return choisie->executer(contexte);
    } catch (const BaseIllisible& e) {
        // Handled apart from other failures to keep its own status, 4 instead of 1.
        signaler_base_illisible(erreurs_, e);
        return BASE_ILLISIBLE;
    } catch (const std::exception& e) {
        erreurs_ << texte_pour_utilisateur(e) << '\n';
        return ECHEC;
    }
}

} // namespace zeltra

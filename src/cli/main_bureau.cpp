// The desktop note, started by `zeltra-memo run` (or with no sub-command).
// It is its own executable so that the command line's store sub-commands
// never load the GUI toolkit.
#include "app/Affichage.h"
#include "app/Application.h"
#include "branding/Marque.h"
#include "cli/CommentairesEntree.h"
#include "cli/LangueUtilisateur.h"
#include "cli/MessageBaseIllisible.h"
#include "core/errors/BaseIllisible.h"
#include "i18n/Traduction.h"
#include "platform/Allocateur.h"
#include "platform/Plateforme.h"
#include "platform/Programme.h"

#include <iostream>

int main(int argc, char** argv)
{
    zeltra::regler_allocateur();
    if (const auto dossier = zeltra::dossier_programme())
        zeltra::lire_messages_installes(*dossier);
    // The application sets it from its configuration once built; what it
    // says before that (an unreadable store) is in the same language.
    zeltra::definir_langue(zeltra::langue_utilisateur());
    zeltra::decrire_entree_demarrage();
    try {
        zeltra::Application application;
        return application.run(argc, argv);
    } catch (const zeltra::BaseIllisible& e) {
        zeltra::signaler_base_illisible(std::cerr, e);
        return 4;
    } catch (const zeltra::AffichageInjoignable& e) {
        std::cerr << zeltra::t("cli.err.affichage", {{"app", zeltra::PRODUCT_NAME}, {"raison", e.raison().texte()}})
                  << '\n';
        return 1;
    }
}

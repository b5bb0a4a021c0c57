#include "cli/ArgumentsProgramme.h"
#include "cli/FluxStandard.h"
#include "cli/LancementBureau.h"
#include "cli/LigneDeCommande.h"
#include "cli/commandes/CommandeRun.h"
#include "i18n/Traduction.h"
#include "platform/Allocateur.h"
#include "platform/Programme.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    zeltra::regler_allocateur();
    zeltra::garantir_flux();
    // The note's start, the common case, goes to its executable before the
    // messages are read and the grammar is built, which it does not need. A
    // failure takes the usual way, which tells it in the user's language.
    if (argc == 1 || (argc == 2 && std::string_view{argv[1]} == "run")) {
        std::ostream muet{nullptr};
        if (zeltra::lancer_bureau(zeltra::CommandeRun::bureau(), muet) == 0)
            return 0;
    }
    if (const auto dossier = zeltra::dossier_programme())
        zeltra::lire_messages_installes(*dossier);
    const auto arguments = zeltra::arguments_programme(argc, argv);
    std::vector<const char*> pointeurs;
    for (const auto& argument : arguments)
        pointeurs.push_back(argument.c_str());
    return zeltra::LigneDeCommande{std::cout, std::cerr}.executer(static_cast<int>(pointeurs.size()), pointeurs.data());
}

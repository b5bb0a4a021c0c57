/*
 * Prepares the process and its messages, then returns the result of LigneDeCommande as the exit
 * code.
 */
#include "cli/ArgumentsProgramme.h"
#include "cli/FluxStandard.h"
#include "cli/LigneDeCommande.h"
#include "i18n/Traduction.h"
#include "platform/Allocateur.h"
#include "platform/Programme.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    zeltra::regler_allocateur();
    zeltra::garantir_flux();
    if (const auto dossier = zeltra::dossier_programme())
        zeltra::lire_messages_installes(*dossier);
    const auto arguments = zeltra::arguments_programme(argc, argv);
    // These pointers borrow the text held by arguments, which must stay alive and unchanged until
    // executer returns.
    std::vector<const char*> pointeurs;
    for (const auto& argument : arguments)
        pointeurs.push_back(argument.c_str());
    return zeltra::LigneDeCommande{std::cout, std::cerr}.executer(static_cast<int>(pointeurs.size()), pointeurs.data());
}

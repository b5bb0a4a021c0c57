#include "cli/FluxStandard.h"
#include "cli/LigneDeCommande.h"
#include "i18n/Traduction.h"
#include "platform/Allocateur.h"
#include "platform/Programme.h"

#include <iostream>

int main(int argc, char** argv)
{
    zeltra::regler_allocateur();
    zeltra::garantir_flux();
    if (const auto dossier = zeltra::dossier_programme())
        zeltra::lire_messages_installes(*dossier);
    return zeltra::LigneDeCommande{std::cout, std::cerr}.executer(argc, argv);
}

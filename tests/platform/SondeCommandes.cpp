// Another process appending to the command file of the state directory given
// first: words "e<sender>-0" to "e<sender>-<count - 1>", in order.
#include "platform/FichierCommandes.h"

#include <string>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const std::string expediteur = argv[2];
    const int nombre = std::stoi(argv[3]);
    try {
        for (int m = 0; m < nombre; ++m)
            zeltra::envoyer_commande(argv[1], "e" + expediteur + "-" + std::to_string(m));
    } catch (...) {
        return 1;
    }
    return 0;
}

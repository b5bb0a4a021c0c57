/*
 * Writes the fixed message for an unreadable store, with the path taken from the exception. It
 * only prints: the file is left alone and the exit status is the caller's.
 */
#include "cli/MessageBaseIllisible.h"

#include "core/errors/BaseIllisible.h"

namespace zeltra
{

void signaler_base_illisible(std::ostream& erreurs, const BaseIllisible& e)
{
    erreurs << "Le fichier de données de Zeltra Memo n'est pas lisible :\n"
            << "  " << e.chemin().string() << '\n'
            << "Il est peut-être abîmé (coupure de courant, disque plein, copie interrompue).\n"
            << "Rien n'a été supprimé. Pour repartir sur une base neuve en gardant l'ancienne,\n"
            << "renommez ce fichier puis relancez Zeltra Memo.\n";
}

} // namespace zeltra

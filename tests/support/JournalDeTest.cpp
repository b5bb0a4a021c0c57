#include "support/JournalDeTest.h"

#include "log/Journal.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

namespace zeltra::test
{
namespace
{

const std::filesystem::path& dossier_journal()
{
    // Never deleted: a logger may still write while the process ends.
    static const RepertoireTemporaire* const dossier = [] {
        auto* d = new RepertoireTemporaire;
        preparer_journal(d->chemin());
        return d;
    }();
    return dossier->chemin();
}

} // namespace

void preparer_journal_de_test()
{
    dossier_journal();
}

std::string journal_ecrit()
{
    const auto& dossier = dossier_journal();
    journal_processus().vider();
    return lire_fichier(dossier / NOM_FICHIER_JOURNAL);
}

} // namespace zeltra::test

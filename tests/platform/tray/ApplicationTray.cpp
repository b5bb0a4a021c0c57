/*
 * Gives a test process one QApplication and one log, each made at first use and kept until exit.
 * The log is set up before the application, so it is ready while Qt starts.
 */
#include "ApplicationTray.h"

#include "log/Journal.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <cstdlib>

namespace zeltra::test
{
namespace
{

const std::filesystem::path& dossier_journal()
{
    static const RepertoireTemporaire* const dossier = [] {
        auto* d = new RepertoireTemporaire;
        preparer_journal(d->chemin());
        return d;
    }();
    return dossier->chemin();
}

} // namespace

QApplication& application_tray()
{
    static QApplication* const application = [] {
        dossier_journal();
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        // QApplication keeps a reference to argc and uses argv for its whole life, so both are
        // static rather than local.
        static int argc = 1;
        static char nom[] = "zm-test-tray";
        static char* argv[] = {nom, nullptr};
        // Never deleted: widgets of a failed test may still exist at exit.
        return new QApplication(argc, argv);
    }();
    return *application;
}

std::string journal_ecrit()
{
    const auto& dossier = dossier_journal();
    // Flushed first, or the latest lines could be missing from the file read next.
    journal_processus().vider();
    return lire_fichier(dossier / "zeltra-memo.log");
}

} // namespace zeltra::test

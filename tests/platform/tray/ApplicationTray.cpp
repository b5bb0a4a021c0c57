#include "ApplicationTray.h"

#include "support/JournalDeTest.h"

#include <cstdlib>

namespace zeltra::test
{

QApplication& application_tray()
{
    static QApplication* const application = [] {
        preparer_journal_de_test();
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        static int argc = 1;
        static char nom[] = "zm-test-tray";
        static char* argv[] = {nom, nullptr};
        // Never deleted: widgets of a failed test may still exist at exit.
        return new QApplication(argc, argv);
    }();
    return *application;
}

} // namespace zeltra::test

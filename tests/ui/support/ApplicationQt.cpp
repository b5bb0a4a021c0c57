#include "ui/support/ApplicationQt.h"

#include <QTest>

namespace zeltra::test
{

QApplication& application_qt()
{
    static QApplication* application = [] {
        // A test names its own platform in ZM_QT_QPA_PLATFORM: wine hands a
        // program no QT_ variable of the caller's.
        if (qEnvironmentVariableIsSet("ZM_QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", qgetenv("ZM_QT_QPA_PLATFORM"));
        else if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        static int argc = 1;
        static char nom[] = "zm-test-ui";
        static char* argv[] = {nom, nullptr};
        // Never deleted: widgets of a failed test may still exist at exit.
        return new QApplication(argc, argv);
    }();
    return *application;
}

void attendre(int ms)
{
    QTest::qWait(ms);
}

bool attendre_que(const std::function<bool()>& condition, std::chrono::milliseconds delai)
{
    const auto fin = std::chrono::steady_clock::now() + delai;
    while (std::chrono::steady_clock::now() < fin) {
        if (condition())
            return true;
        attendre(10);
    }
    return condition();
}

} // namespace zeltra::test

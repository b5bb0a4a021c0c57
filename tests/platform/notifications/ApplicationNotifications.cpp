/*
 * Keeps one Qt application per process, whose event loop attendre_que turns so that answers reach
 * the callbacks built by ReponsesRecues, which record them for the tests to read.
 */
#include "ApplicationNotifications.h"

#include "support/JournalDeTest.h"

#include <QTest>

#include <stdexcept>

namespace zeltra::test
{

QCoreApplication& application_notifications()
{
    static QCoreApplication* const application = [] {
        preparer_journal_de_test();
        // QCoreApplication keeps references to argc and argv, so they must live as long as it
        // does.
        static int argc = 1;
        static char nom[] = "zm-test-notifications";
        static char* argv[] = {nom, nullptr};
        // Never deleted: Qt's D-Bus thread may still run at exit.
        return new QCoreApplication(argc, argv);
    }();
    return *application;
}

std::size_t occurrences_au_journal(const std::string& texte)
{
    const std::string ecrit = journal_ecrit();
    std::size_t n = 0;
    // Matches do not overlap: "aa" counts once in "aaa". `texte` must not be empty, or the search
    // would never move forward.
    for (auto p = ecrit.find(texte); p != std::string::npos; p = ecrit.find(texte, p + texte.size()))
        ++n;
    return n;
}

bool attendre_que(const std::function<bool()>& condition, std::chrono::milliseconds delai)
{
    return QTest::qWaitFor(condition, static_cast<int>(delai.count()));
}

NotificationsBureau::Reponses ReponsesRecues::reponses(bool ouvrir_echoue)
{
    const auto noter = [this](const char* laquelle) {
        return [this, laquelle](const std::string& cle) { recues_.emplace_back(laquelle, cle); };
    };
    // Each callback holds this object's address, so it must outlive them and stay in place.
    NotificationsBureau::Reponses reponses{noter("ouvrir"), noter("terminer"), noter("reporter")};
    if (ouvrir_echoue)
        reponses.ouvrir = [this](const std::string& cle) {
            // Recorded before the throw, so the test still sees the answer.
            recues_.emplace_back("ouvrir", cle);
            throw std::runtime_error("échec voulu");
        };
    return reponses;
}

} // namespace zeltra::test

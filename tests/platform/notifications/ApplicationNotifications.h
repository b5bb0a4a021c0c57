#pragma once

#include "platform/notifications/NotificationsBureau.h"
#include "support/JournalDeTest.h"

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zeltra::test
{

// The one QCoreApplication of a notification test process: its event loop
// delivers the server's answers.
QCoreApplication& application_notifications();

// How many times `texte` appears in the log.
std::size_t occurrences_au_journal(const std::string& texte);

// Turns the event loop until the condition holds or `delai` runs out; no test
// asserts a time, the delay only bounds a wait that would never end.
bool attendre_que(const std::function<bool()>& condition,
                  std::chrono::milliseconds delai = std::chrono::milliseconds{20000});

// The answers a notification gave, in order: which one ("ouvrir",
// "terminer", "reporter") and the key.
class ReponsesRecues
{
public:
    NotificationsBureau::Reponses reponses(bool ouvrir_echoue = false);
    const std::vector<std::pair<std::string, std::string>>& recues() const { return recues_; }

private:
    std::vector<std::pair<std::string, std::string>> recues_;
};

} // namespace zeltra::test

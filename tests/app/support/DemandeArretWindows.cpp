#include "app/support/DemandeArret.h"

#include <csignal>

#include <windows.h>

namespace zeltra::test
{

namespace
{

// To every process of this console, this one included; a process started
// without a console has nothing to send it through.
bool evenement_console(DWORD evenement)
{
    return ::GetConsoleWindow() != nullptr || ::AttachConsole(ATTACH_PARENT_PROCESS) != FALSE
               ? ::GenerateConsoleCtrlEvent(evenement, 0) != FALSE
               : false;
}

} // namespace

std::vector<DemandeArret> demandes_arret()
{
    return {
        {"Ctrl+C", SIGINT, [] { return evenement_console(CTRL_C_EVENT); }},
        {"Ctrl+Break", SIGINT, [] { return evenement_console(CTRL_BREAK_EVENT); }},
    };
}

} // namespace zeltra::test

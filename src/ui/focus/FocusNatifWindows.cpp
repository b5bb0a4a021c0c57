#include "ui/focus/FocusNatif.h"

#include <QWidget>

#include <windows.h>

namespace zeltra
{
namespace
{

// Attaching the two threads' input lets the window come forward even when it
// belongs to another thread than the caller's.
bool forcer_focus_windows(HWND fenetre) noexcept
{
    try {
        const DWORD cible = ::GetWindowThreadProcessId(fenetre, nullptr);
        const DWORD courant = ::GetCurrentThreadId();
        bool attache = false;
        if (cible != 0 && cible != courant)
            attache = ::AttachThreadInput(courant, cible, TRUE) != FALSE;
        ::SetForegroundWindow(fenetre);
        ::SetFocus(fenetre);
        if (attache)
            ::AttachThreadInput(courant, cible, FALSE);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

bool forcer_focus_natif(QWidget* fenetre)
{
    return forcer_focus_windows(reinterpret_cast<HWND>(fenetre->winId()));
}

} // namespace zeltra

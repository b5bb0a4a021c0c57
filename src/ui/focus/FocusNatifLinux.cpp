/*
 * Hands the window's id to the X11 focus code, or answers false when the toolkit draws otherwise.
 */
#include "ui/focus/Focus.h"
#include "ui/focus/FocusNatif.h"
#include "ui/focus/FocusX11.h"

#include <QWidget>

namespace zeltra
{

bool forcer_focus_natif(QWidget* fenetre)
{
    if (!est_x11())
        return false;
    return forcer_focus_x11(static_cast<unsigned long>(fenetre->winId()));
}

} // namespace zeltra

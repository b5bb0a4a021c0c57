#include "ui/focus/Focus.h"

#include "ui/JournalUi.h"
#include "ui/focus/FocusNatif.h"

#include <QGuiApplication>
#include <QWidget>

#include <exception>

namespace zeltra
{

bool est_x11() noexcept
{
    try {
        return QGuiApplication::platformName() == QLatin1String("xcb");
    } catch (...) {
        return false;
    }
}

std::string appliquer_sans_decoration(QWidget* fenetre, std::string_view mode)
{
    const Qt::WindowFlags base = Qt::Window | Qt::FramelessWindowHint;
    if ((mode == MODE_AUTO || mode == MODE_SPLASH) && est_x11()) {
        try {
            // Qt gives a splash window the EWMH type _NET_WM_WINDOW_TYPE_SPLASH.
            fenetre->setWindowFlags(base | Qt::SplashScreen);
            return std::string(MODE_SPLASH);
        } catch (const std::exception& e) {
            qCWarning(journal_focus, "mode splash indisponible (%s) : repli sur overrideredirect", e.what());
        }
    }
    // Outside X11 the bypass hint is ignored and the frameless hint alone
    // gives a window that the system neither frames nor titles.
    fenetre->setWindowFlags(base | Qt::X11BypassWindowManagerHint);
    return std::string(MODE_OVERRIDE);
}

void donner_focus(QWidget* widget, QWidget* fenetre) noexcept
{
    try {
        if (widget == nullptr)
            return;
        QWidget* haut = fenetre != nullptr ? fenetre : widget->window();
        if (!haut->isVisible() || haut->isMinimized())
            return;
        try {
            forcer_focus_natif(haut);
        } catch (const std::exception& e) {
            qCDebug(journal_focus, "focus natif indisponible : %s", e.what());
        }
        haut->activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        // A click or a dictation result must never bring the interface down.
    }
}

} // namespace zeltra

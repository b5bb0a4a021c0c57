#pragma once

#include <QApplication>

namespace zeltra::test
{

// The one QApplication of a test process, made on first use. Without a
// platform chosen by the environment it draws offscreen.
QApplication& application_qt();

// Runs the event loop for that long (timers, deferred deletes, painting).
void attendre(int ms);

} // namespace zeltra::test

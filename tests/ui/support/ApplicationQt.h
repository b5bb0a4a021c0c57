#pragma once

#include <QApplication>

#include <chrono>
#include <functional>

namespace zeltra::test
{

// The one QApplication of a test process, made on first use, on the
// platform ZM_QT_QPA_PLATFORM or else QT_QPA_PLATFORM names; without
// either it draws offscreen.
QApplication& application_qt();

// Runs the event loop for that long (timers, deferred deletes, painting).
void attendre(int ms);

// Turns the event loop until the condition holds or the delay runs out; no
// test asserts a time.
bool attendre_que(const std::function<bool()>& condition,
                  std::chrono::milliseconds delai = std::chrono::milliseconds{15000});

} // namespace zeltra::test

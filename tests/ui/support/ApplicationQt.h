#pragma once

#include <QApplication>

#include <chrono>
#include <functional>

namespace zeltra::test
{

// The one QApplication of a test process, made on first use. Without a
// platform chosen by the environment it draws offscreen.
QApplication& application_qt();

// Runs the event loop for that long (timers, deferred deletes, painting).
void attendre(int ms);

// Turns the event loop until the condition holds or the delay runs out; no
// test asserts a time.
bool attendre_que(const std::function<bool()>& condition,
                  std::chrono::milliseconds delai = std::chrono::milliseconds{15000});

} // namespace zeltra::test

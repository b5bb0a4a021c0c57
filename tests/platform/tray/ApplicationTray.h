#pragma once

#include <QApplication>

#include <filesystem>
#include <string>

namespace zeltra::test
{

// The one QApplication of a tray test process, on the platform chosen by
// QT_QPA_PLATFORM (offscreen unless set).
QApplication& application_tray();

// The process's log, set up once in a folder of its own, and what it holds.
std::string journal_ecrit();

} // namespace zeltra::test

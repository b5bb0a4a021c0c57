#pragma once

#include "support/JournalDeTest.h"

#include <QApplication>

#include <filesystem>
#include <string>

namespace zeltra::test
{

// The one QApplication of a tray test process, on the platform chosen by
// QT_QPA_PLATFORM (offscreen unless set).
QApplication& application_tray();

} // namespace zeltra::test

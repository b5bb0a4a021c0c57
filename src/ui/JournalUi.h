#pragma once

#include <QLoggingCategory>

// The window's log records go through Qt's categories, named after the
// application's loggers, so the application routes them to its log file.
Q_DECLARE_LOGGING_CATEGORY(journal_pinola)
Q_DECLARE_LOGGING_CATEGORY(journal_focus)

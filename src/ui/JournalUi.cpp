/*
 * Defines the two logging categories declared for the interface code.
 */
#include "ui/JournalUi.h"

Q_LOGGING_CATEGORY(journal_pinola, "pinola")
Q_LOGGING_CATEGORY(journal_focus, "pinola.focus")

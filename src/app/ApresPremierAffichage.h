#pragma once

#include <functional>

class QWidget;

namespace zeltra
{

// Runs `suite` once on the GUI thread, as soon as `fenetre` has painted for
// the first time, or after `delai_ms` when it has not by then (a window the
// system never shows). What the first paint does not need waits for it.
// Nothing runs once `fenetre` is destroyed.
void apres_premier_affichage(QWidget& fenetre, std::function<void()> suite, int delai_ms = 2000);

} // namespace zeltra

#pragma once

#include <functional>

class QObject;

namespace zeltra
{

// Runs `corps` once the event being handled is over, inside garde(); dropped
// if `contexte` is gone by then. What a click leads to (a repaint that
// deletes the clicked row, a menu or window deleted once closed) must never
// run inside the event of the widget it may destroy.
void apres_evenement(QObject* contexte, std::function<void()> corps);

} // namespace zeltra

#pragma once

class QWidget;

namespace zeltra
{

// Escape closes `fenetre` as its close button would: the window's own close
// handling decides what closing means (Later, finished...). A popup open in
// it (a drop-down's list) takes its Escape first, being a window of its own.
void fermer_sur_echap(QWidget* fenetre);

} // namespace zeltra

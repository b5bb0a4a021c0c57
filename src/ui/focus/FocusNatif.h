#pragma once

class QWidget;

namespace zeltra
{

// One attempt at forcing the keyboard onto a top-level window at the system's
// own level; true when the native call went through. Each system has its own
// source file.
bool forcer_focus_natif(QWidget* fenetre);

} // namespace zeltra

#pragma once

#include <QMenu>

#include <functional>

namespace zeltra
{

// The snooze choices of a ringing card: four durations, then "at a set
// time", framed by a one-pixel line in soft ink. Opens at the pointer and
// deletes itself once closed, so a choice runs later, on the parent, once the
// menu's own click is over.
class MenuReport : public QMenu
{
public:
    MenuReport(QWidget* parent, const QFont& police, std::function<void(int secondes)> reporter,
               std::function<void()> choisir);

    void ouvrir_au_pointeur();
};

} // namespace zeltra

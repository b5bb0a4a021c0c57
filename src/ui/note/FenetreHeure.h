#pragma once

#include "core/record/Temps.h"
#include "ui/note/PolicesNote.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;

namespace zeltra
{

// The small window that snoozes one reminder to a clock time. Stays above the
// note, is not resizable, and closes itself on a valid time, Cancel or Escape;
// an invalid time shows an error and keeps it open, at the same size: the
// error's room is kept from the start, its text wrapping within the width.
class FenetreHeure : public QDialog
{
public:
    static constexpr int DELAI_FOCUS_MS = 50;
    // Room a title bar takes beside the title: its icon, the buttons a window
    // manager may show (openbox shows three), paddings and borders.
    static constexpr int MARGE_TITRE_PX = 150;

    FenetreHeure(QWidget* note, std::string id, const PolicesNote& polices,
                 std::function<void(const std::string& id, Instant moment)> reporter_a);

    const std::string& id() const { return id_; }
    void valider();

protected:
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    std::string id_;
    std::function<void(const std::string&, Instant)> reporter_a_;
    QLineEdit* champ_;
    QLabel* erreur_;
};

} // namespace zeltra

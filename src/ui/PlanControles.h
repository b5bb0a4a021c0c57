#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <filesystem>

namespace zeltra
{

// Keeps a file telling where each named control of every shown window is on
// the screen, and the items of open menus: what an end-to-end test needs to
// click the real program with real X events. Only made when the environment
// variable VARIABLE names that file.
//
// One line a control, fields separated by tabs: object name, x, y, width,
// height (screen pixels), the reminder the control belongs to, its text.
// A last line named "focus" gives the control that has the keyboard, its
// name in place of the text.
class PlanControles : public QObject
{
public:
    static constexpr const char* VARIABLE = "ZM_PLAN_CONTROLES";
    static constexpr int PERIODE_MS = 100;

    explicit PlanControles(std::filesystem::path chemin);

private:
    QString decrire() const;
    void ecrire();

    std::filesystem::path chemin_;
    QString dernier_;
    QTimer minuterie_;
};

} // namespace zeltra

#pragma once

#include "ui/note/BoutonPlat.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <optional>
#include <string>

namespace zeltra
{

// Delete in two clicks, without a confirmation window: the first click on a
// bin arms that reminder for 4 seconds, the second deletes. The armed state
// belongs to the reminder, not to the button: it survives a repaint, and the
// rebuilt row's bin shows it.
// The two clicks must be two distinct presses: a second press within the
// platform's double-click interval is not a confirmation, so a double click
// on a bin only arms it.
class SuppressionArmee
{
public:
    static constexpr int DELAI_MS = 4000;

    SuppressionArmee();

    // True when this click confirms the delete (the state is disarmed first);
    // a press too close to the arming one changes nothing.
    bool clic(const std::string& id, BoutonPlat* bouton);
    // A rebuilt row's bin: when its reminder is armed, it shows so and is
    // the one the disarm puts back.
    void reprendre(const std::string& id, BoutonPlat* bouton);
    // Back to "🗑" on the remembered button, if it still exists.
    void annuler();

    const std::optional<std::string>& armee() const { return id_; }

private:
    static void montrer_armee(BoutonPlat& bouton);

    std::optional<std::string> id_;
    QPointer<BoutonPlat> bouton_;
    QTimer desarmement_;
    QElapsedTimer arme_depuis_;
};

} // namespace zeltra

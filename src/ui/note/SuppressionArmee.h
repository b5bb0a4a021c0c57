#pragma once

#include "ui/note/BoutonPlat.h"

#include <QPointer>
#include <QTimer>

#include <optional>
#include <string>

namespace zeltra
{

// Delete in two clicks, without a confirmation window: the first click on a
// bin arms that reminder for 4 seconds, the second deletes. The armed state
// belongs to the reminder, not to the button, so it survives a repaint.
class SuppressionArmee
{
public:
    static constexpr int DELAI_MS = 4000;

    SuppressionArmee();

    // True when this click confirms the delete (the state is disarmed first).
    bool clic(const std::string& id, BoutonPlat* bouton);
    // Back to "🗑" on the remembered button, if it still exists.
    void annuler();

    const std::optional<std::string>& armee() const { return id_; }

private:
    std::optional<std::string> id_;
    QPointer<BoutonPlat> bouton_;
    QTimer desarmement_;
};

} // namespace zeltra

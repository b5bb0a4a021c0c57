#pragma once

#include "core/record/Rappel.h"

#include <string_view>
#include <vector>

namespace zeltra
{

// Where the engine's results go: one call per refresh with the reminders
// ringing now, in the engine's order.
class CanalNotification
{
public:
    static constexpr std::string_view NOM = "base";

    virtual ~CanalNotification() = default;

    virtual std::string_view nom() const { return NOM; }
    virtual void notifier(const std::vector<Rappel>& rappels_visibles) = 0;

protected:
    CanalNotification() = default;
    CanalNotification(const CanalNotification&) = default;
    CanalNotification& operator=(const CanalNotification&) = default;
};

} // namespace zeltra

#pragma once

#include <functional>
#include <memory>

namespace zeltra
{

// Tells when another program's window may have come over the note: the
// desktop's active window or the windows' order changed. The toolkit says nothing of other
// programs' windows, and looking every second would keep the program awake.
// Where the system tells nothing of the kind (Wayland, an offscreen test),
// nothing is told.
class VeilleFenetres
{
public:
    // GUI thread, once the toolkit runs; `changement` runs on the GUI thread.
    explicit VeilleFenetres(std::function<void()> changement);
    ~VeilleFenetres();
    VeilleFenetres(const VeilleFenetres&) = delete;
    VeilleFenetres& operator=(const VeilleFenetres&) = delete;

private:
    struct Systeme;
    std::unique_ptr<Systeme> systeme_;
};

} // namespace zeltra

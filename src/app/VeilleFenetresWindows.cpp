// Windows: an event hook on the foreground window, delivered on this
// thread's message loop, which the toolkit runs.
#include "app/VeilleFenetres.h"

#include <windows.h>

namespace zeltra
{

namespace
{

// The hook's procedure takes no context: one watch per program.
std::function<void()>* changement_courant = nullptr;

void CALLBACK au_premier_plan(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD)
{
    if (changement_courant != nullptr)
        (*changement_courant)();
}

} // namespace

struct VeilleFenetres::Systeme {
    explicit Systeme(std::function<void()> changement_) : changement(std::move(changement_))
    {
        changement_courant = &changement;
        crochet = ::SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, au_premier_plan, 0, 0,
                                    WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    }

    ~Systeme()
    {
        if (crochet != nullptr)
            ::UnhookWinEvent(crochet);
        changement_courant = nullptr;
    }

    std::function<void()> changement;
    HWINEVENTHOOK crochet = nullptr;
};

VeilleFenetres::VeilleFenetres(std::function<void()> changement)
    : systeme_(std::make_unique<Systeme>(std::move(changement)))
{
}

VeilleFenetres::~VeilleFenetres() = default;

} // namespace zeltra

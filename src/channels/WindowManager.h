#pragma once

namespace zeltra
{

// What the application asks of the note window itself. Every operation runs
// on the GUI thread; none takes an argument or returns a value.
class WindowManager
{
public:
    virtual ~WindowManager() = default;

    // Mapped and raised above ordinary windows, without taking the keyboard.
    virtual void show() = 0;
    // Withdrawn: no icon, no taskbar entry; the application keeps running.
    virtual void hide() = 0;
    // Shown, kept above every window for a moment and flashed, without taking
    // the keyboard.
    virtual void raise_for_alert() = 0;
    // Remembered place and size, or the default corner.
    virtual void restore_position() = 0;
    // Current place and size written to the positions file; a write failure
    // reaches the caller.
    virtual void save_position() = 0;
    // restore_position, then show; once, right after building the window.
    virtual void startup() = 0;

protected:
    WindowManager() = default;
    WindowManager(const WindowManager&) = default;
    WindowManager& operator=(const WindowManager&) = default;
};

} // namespace zeltra

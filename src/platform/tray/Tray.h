#pragma once

#include <string>

namespace zeltra
{

// The tray icon's contract, and the null tray at once: a desktop without a
// notification area gets this one, which does nothing, so the application
// runs the same.
class Tray
{
public:
    Tray() = default;
    virtual ~Tray() = default;
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    // A short name of the tray facility in use, for the log.
    virtual std::string nom() const { return "aucun"; }
    // Shows the icon with its menu. GUI thread only.
    virtual void demarrer() {}
    // Removes the icon; never throws. GUI thread only.
    virtual void arreter() noexcept {}
    // A short message in a balloon beside the icon; nothing without one.
    // GUI thread only.
    virtual void bulle(const std::string& /*titre*/, const std::string& /*texte*/) {}
};

} // namespace zeltra

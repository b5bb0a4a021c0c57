#pragma once

#include <functional>
#include <memory>
#include <mutex>

class QObject;

namespace zeltra
{

// Hands calls from any thread to the GUI thread for as long as its owner
// lives and it is not closed: once the owner is destroyed (a window closed,
// the program ending) or fermer() was called, later calls are dropped
// instead of reaching a destroyed object. Copies share the same link.
class PosteGui
{
public:
    // GUI thread; `proprietaire` must not be null.
    explicit PosteGui(QObject* proprietaire);

    // Thread-safe; the call runs later on the GUI thread, inside garde(), or never.
    void poster(std::function<void()> appel) const;
    // GUI thread: drops every later call, before the owner goes.
    void fermer() const;

private:
    struct Lien {
        std::mutex mutex;
        QObject* cible = nullptr;
    };
    std::shared_ptr<Lien> lien_;
};

} // namespace zeltra

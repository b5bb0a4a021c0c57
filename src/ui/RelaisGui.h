#pragma once

#include <functional>
#include <memory>
#include <mutex>

class QObject;

namespace zeltra
{

// Hands calls from a worker thread to the GUI thread for as long as its
// owner lives: once the owner is destroyed (the window closed, the program
// ending), later calls are dropped instead of reaching a destroyed object.
// Copies share the same link.
class RelaisGui
{
public:
    // GUI thread; `proprietaire` must not be null.
    explicit RelaisGui(QObject* proprietaire);

    // Thread-safe; the call runs later on the GUI thread, inside garde(), or never.
    void poster(std::function<void()> appel) const;

private:
    struct Lien {
        std::mutex mutex;
        QObject* cible = nullptr;
    };
    std::shared_ptr<Lien> lien_;
};

} // namespace zeltra

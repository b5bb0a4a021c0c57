#pragma once

#include <functional>
#include <memory>
#include <mutex>

class QObject;

namespace zeltra
{

// Hands a call from any thread to the GUI thread's main loop. Once the loop
// is gone (fermer), late posts from workers are dropped instead of reaching
// a destroyed object.
class PosteGui
{
public:
    explicit PosteGui(QObject* cible) : etat_(std::make_shared<Etat>(cible)) {}

    // Thread-safe; the call runs later on the GUI thread, or never.
    void poster(std::function<void()> appel) const;
    // GUI thread, before the target is destroyed.
    void fermer() const;

private:
    struct Etat {
        explicit Etat(QObject* c) : cible(c) {}
        std::mutex mutex;
        QObject* cible;
    };
    std::shared_ptr<Etat> etat_;
};

} // namespace zeltra

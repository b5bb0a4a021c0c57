#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace zeltra
{

// Where a command word is handed: the tray's menu calls it with "afficher",
// "quitter" and the like.
using PuitsCommandes = std::function<void(std::string mot)>;

// First-in first-out queue of command words, filled from any thread (the
// tray's menu) and drained without waiting by the application's command
// pump on the GUI thread.
class FileCommandes
{
public:
    FileCommandes() = default;
    FileCommandes(const FileCommandes&) = delete;
    FileCommandes& operator=(const FileCommandes&) = delete;

    void ajouter(std::string mot);

    // The oldest word, or nothing at once when the queue is empty.
    std::optional<std::string> prendre();

    bool vide() const;

    // A sink that adds to this queue; the queue must outlive it.
    PuitsCommandes puits();

private:
    mutable std::mutex mutex_;
    std::deque<std::string> mots_;
};

} // namespace zeltra

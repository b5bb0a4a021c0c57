/*
 * Keeps command words in a queue behind one mutex, so that they can be added and taken from
 * different threads.
 */
#include "platform/FileCommandes.h"

#include <utility>

namespace zeltra
{

void FileCommandes::ajouter(std::string mot)
{
    const std::scoped_lock verrou(mutex_);
    mots_.push_back(std::move(mot));
}

std::optional<std::string> FileCommandes::prendre()
{
    const std::scoped_lock verrou(mutex_);
    // Test and removal share one lock, so another consumer cannot empty the queue between them.
    if (mots_.empty())
        return std::nullopt;
    std::string mot = std::move(mots_.front());
    mots_.pop_front();
    return mot;
}

bool FileCommandes::vide() const
{
    const std::scoped_lock verrou(mutex_);
    return mots_.empty();
}

PuitsCommandes FileCommandes::puits()
{
    return [this](std::string mot) { ajouter(std::move(mot)); };
}

} // namespace zeltra

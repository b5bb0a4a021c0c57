#pragma once

#include <functional>
#include <string>

namespace zeltra
{

// One desktop notification of a reminder.
struct Avis {
    std::string cle;   // the reminder's id: one notification per reminder
    std::string titre; // its text
    std::string texte; // its due time, readable
    bool urgent = false;
    bool sans_son = false; // the program plays its own sound
    std::string libelle_terminer;
    std::string libelle_reporter;
};

// The desktop's notifications. Nothing here waits on the GUI thread or
// throws: a desktop without them only loses this channel.
class NotificationsBureau
{
public:
    // What the person chose on a notification, called on the GUI thread
    // with the notification's key.
    struct Reponses {
        std::function<void(const std::string&)> ouvrir;
        std::function<void(const std::string&)> terminer;
        std::function<void(const std::string&)> reporter;
    };

    NotificationsBureau() = default;
    virtual ~NotificationsBureau() = default;
    NotificationsBureau(const NotificationsBureau&) = delete;
    NotificationsBureau& operator=(const NotificationsBureau&) = delete;

    // Shows the notification of `avis.cle`, replacing one shown before.
    virtual void montrer(const Avis& avis) = 0;
    // Withdraws the notification of `cle`; nothing when there is none.
    virtual void fermer(const std::string& cle) = 0;
};

} // namespace zeltra

#pragma once

#include "support/ServeurHttpFactice.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zeltra::test
{

// A reminder server on the loopback for the synchronisation tests. It holds
// alerts and answers the list request and the acknowledge and snooze
// decisions the way the real server does: versions go up with every change,
// a decision on an outdated version is refused (409), an unknown alert is
// 404, and a decision sent again with the same action_id is answered as the
// first time without being applied twice. Every request is recorded as
// received; a script can answer any of them instead.
class CoreFactice
{
public:
    using Serveur = ServeurHttpFactice;

    struct Alerte {
        std::string id;
        std::string status = "active";
        std::int64_t version = 1;
        std::string title;
        std::string body;
        std::string severity = "normal";
        std::optional<std::string> due_at;
        std::string created_at = "2026-12-01T08:00:00Z";
    };

    // An active alert with this text and version, the rest by default.
    static Alerte nouvelle(std::string id, std::string body, std::int64_t version = 1)
    {
        Alerte a;
        a.id = std::move(id);
        a.body = std::move(body);
        a.version = version;
        return a;
    }

    // Returns an answer to send instead of the server's own, or nothing.
    using Script = std::function<std::optional<Serveur::Reponse>(const Serveur::RequeteRecue&)>;

    CoreFactice();

    std::string adresse() const { return serveur_.adresse(); }

    // Adds the alert or replaces the one of the same id.
    void poser(const Alerte& alerte);
    void retirer(const std::string& id);
    std::optional<Alerte> alerte(const std::string& id) const;
    std::vector<Alerte> alertes() const;

    void scripter(Script script);

    std::vector<Serveur::RequeteRecue> recues() const { return serveur_.recues(); }
    std::size_t nombre() const { return serveur_.nombre(); }
    // The action ids of the decisions applied, in order; a repeat is not
    // listed again.
    std::vector<std::string> decisions_appliquees() const;

    // The JSON the server sends for these alerts in its list answer.
    static std::string liste_json(const std::vector<Alerte>& alertes);

private:
    Serveur::Reponse repondre(const Serveur::RequeteRecue& requete);
    Serveur::Reponse decider(const std::string& id, const std::string& decision, const std::string& corps);

    mutable std::mutex verrou_;
    std::map<std::string, Alerte> alertes_;
    std::vector<std::string> ordre_;                                  // ids in the order first posed
    std::map<std::string, std::pair<int, std::string>> deja_repondu_; // by action_id
    std::vector<std::string> appliquees_;
    Script script_;
    Serveur serveur_; // last: stopped first, while the rest still exists
};

} // namespace zeltra::test

/*
 * Answers HTTP requests from alerts kept in memory. Each request goes first to the script, if one
 * is set; only when that gives nothing does repondre read the method and path, list the alerts or
 * pass a decision to decider. The alerts, their order, the answers already given and the script
 * sit behind one mutex that is not recursive, so code holding it must not call poser, retirer,
 * alerte, alertes, scripter or decisions_appliquees.
 */
#include "sync/support/CoreFactice.h"

#include "core/record/Temps.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <sstream>

namespace zeltra::test
{

namespace
{

using Json = nlohmann::ordered_json;

constexpr std::string_view LISTE = "/api/v1/alerts?status=";
constexpr std::string_view ALERTES = "/api/v1/alerts/";

Json en_json(const CoreFactice::Alerte& a)
{
    Json j = Json::object();
    j["id"] = a.id;
    j["title"] = a.title;
    j["body"] = a.body;
    j["severity"] = a.severity;
    j["status"] = a.status;
    j["version"] = a.version;
    if (a.due_at)
        j["due_at"] = *a.due_at;
    j["created_at"] = a.created_at;
    return j;
}

ServeurHttpFactice::Reponse json(int statut, const Json& corps)
{
    ServeurHttpFactice::Reponse r;
    r.statut = statut;
    r.entetes = {{"Content-Type", "application/json"}};
    r.corps = corps.dump();
    return r;
}

int chiffre_hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A path segment back to the identifier it encodes; nothing when it is not
// a well-formed encoding.
std::optional<std::string> decoder(std::string_view segment)
{
    std::string id;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] != '%') {
            id += segment[i];
            continue;
        }
        // Both digits must be there: in "abc%4" the sign is at 3 and the size is 5, so 3 + 2
        // reaches the end and the segment is refused.
        if (i + 2 >= segment.size())
            return std::nullopt;
        const int haut = chiffre_hex(segment[i + 1]);
        const int bas = chiffre_hex(segment[i + 2]);
        if (haut < 0 || bas < 0)
            return std::nullopt;
        // "%2F" gives 2 * 16 + 15 = 47, a slash. An id may hold one because repondre splits the
        // path before decoding.
        id += static_cast<char>(haut * 16 + bas);
        i += 2;
    }
    return id;
}

} // namespace

CoreFactice::CoreFactice()
{
    serveur_.repondre([this](const Serveur::RequeteRecue& requete) { return repondre(requete); });
}

void CoreFactice::poser(const Alerte& alerte)
{
    const std::lock_guard garde(verrou_);
    // A replaced alert keeps its place; pushing its id again would make alertes() list it twice.
    if (!alertes_.contains(alerte.id))
        ordre_.push_back(alerte.id);
    alertes_[alerte.id] = alerte;
}

void CoreFactice::retirer(const std::string& id)
{
    const std::lock_guard garde(verrou_);
    alertes_.erase(id);
    // The id must leave both containers, since alertes() looks up each listed id with at(), which
    // throws on a missing one.
    ordre_.erase(std::remove(ordre_.begin(), ordre_.end(), id), ordre_.end());
}

std::optional<CoreFactice::Alerte> CoreFactice::alerte(const std::string& id) const
{
    const std::lock_guard garde(verrou_);
    const auto it = alertes_.find(id);
    if (it == alertes_.end())
        return std::nullopt;
    return it->second;
}

std::vector<CoreFactice::Alerte> CoreFactice::alertes() const
{
    const std::lock_guard garde(verrou_);
    std::vector<Alerte> liste;
    for (const auto& id : ordre_)
        liste.push_back(alertes_.at(id));
    return liste;
}

void CoreFactice::scripter(Script script)
{
    const std::lock_guard garde(verrou_);
    script_ = std::move(script);
}

std::vector<std::string> CoreFactice::decisions_appliquees() const
{
    const std::lock_guard garde(verrou_);
    return appliquees_;
}

std::string CoreFactice::liste_json(const std::vector<Alerte>& alertes)
{
    Json liste = Json::array();
    for (const auto& a : alertes)
        liste.push_back(en_json(a));
    return Json{{"alerts", std::move(liste)}}.dump();
}

ServeurHttpFactice::Reponse CoreFactice::repondre(const Serveur::RequeteRecue& requete)
{
    // The script is copied under the lock and run outside it, so it can itself call poser or
    // alerte without a deadlock.
    Script script;
    {
        const std::lock_guard garde(verrou_);
        script = script_;
    }
    if (script) {
        if (auto reponse = script(requete))
            return *reponse;
    }

    const std::string_view chemin = requete.chemin;
    if (requete.methode == "GET" && chemin.starts_with(LISTE)) {
        // "active,snoozed": the statuses to list.
        std::vector<std::string> statuts;
        std::istringstream liste{std::string{chemin.substr(LISTE.size())}};
        // An empty list gives no status at all, so "status=" with nothing after it lists no alert.
        for (std::string s; std::getline(liste, s, ',');)
            statuts.push_back(s);
        std::vector<Alerte> choisies;
        for (const auto& a : alertes())
            if (std::find(statuts.begin(), statuts.end(), a.status) != statuts.end())
                choisies.push_back(a);
        Serveur::Reponse r;
        r.entetes = {{"Content-Type", "application/json"}};
        r.corps = liste_json(choisies);
        return r;
    }
    if (requete.methode == "POST" && chemin.starts_with(ALERTES)) {
        const auto reste = chemin.substr(ALERTES.size());
        const auto barre = reste.find('/');
        // Exactly one slash is accepted: "a1/snooze" goes on, while "a1" and "a1/snooze/x" end in
        // the 404 below.
        if (barre != std::string_view::npos && reste.find('/', barre + 1) == std::string_view::npos) {
            if (const auto id = decoder(reste.substr(0, barre)))
                return decider(*id, std::string{reste.substr(barre + 1)}, requete.corps);
        }
    }
    return json(404, {{"error", "not_found"}});
}

ServeurHttpFactice::Reponse CoreFactice::decider(const std::string& id, const std::string& decision,
                                                 const std::string& texte)
{
    // With exceptions off, malformed text parses to a discarded value, which is not an object and
    // so gets the 422.
    const auto corps = Json::parse(texte, nullptr, false);
    if (!corps.is_object() || !corps.contains("action_id") || !corps["action_id"].is_string() ||
        (decision != "acknowledge" && decision != "snooze"))
        return json(422, {{"error", "invalid"}});
    const auto action_id = corps["action_id"].get<std::string>();

    const std::lock_guard garde(verrou_);
    // This comes before the version check because the first application raised the version: a
    // repeat still carrying the old one would get 409. Refusals are not recorded, so their
    // action_id can be used again.
    if (const auto deja = deja_repondu_.find(action_id); deja != deja_repondu_.end()) {
        Serveur::Reponse r;
        r.statut = deja->second.first;
        r.entetes = {{"Content-Type", "application/json"}};
        r.corps = deja->second.second;
        return r;
    }
    const auto it = alertes_.find(id);
    if (it == alertes_.end())
        return json(404, {{"error", "not_found"}});
    Alerte& alerte = it->second;
    // A missing or null expected_version skips the check; one that is not an integer counts as a
    // conflict.
    const auto& attendue = corps.value("expected_version", Json());
    if (!attendue.is_null() && (!attendue.is_number_integer() || attendue.get<std::int64_t>() != alerte.version))
        return json(409, {{"error", "version_conflict"}, {"version", alerte.version}});
    if (decision == "acknowledge") {
        alerte.status = "acknowledged";
    } else {
        // Checked before anything is changed, so a refused snooze leaves the alert and its version
        // as they were.
        const auto secondes = corps.value("seconds", Json());
        if (!secondes.is_number_integer() || secondes.get<std::int64_t>() <= 0)
            return json(422, {{"error", "invalid_seconds"}});
        alerte.status = "snoozed";
        alerte.due_at = iso(maintenant_utc() + std::chrono::seconds{secondes.get<std::int64_t>()});
    }
    // Raised before the answer is built, so the client receives the new version: a decision on
    // version 1 returns 2.
    ++alerte.version;
    appliquees_.push_back(action_id);
    const auto reponse = json(200, en_json(alerte));
    deja_repondu_[action_id] = {reponse.statut, reponse.corps};
    return reponse;
}

} // namespace zeltra::test

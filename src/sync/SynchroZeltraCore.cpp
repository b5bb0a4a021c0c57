#include "sync/SynchroZeltraCore.h"

#include "core/record/Rappel.h"
#include "core/store/Storage.h"
#include "core/texte/TexteUtf8.h"
#include "platform/http/EchecHttp.h"
#include "platform/http/Url.h"
#include "sync/SourceIndisponible.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zeltra
{

namespace
{

using Json = nlohmann::ordered_json;

constexpr const char* ILLISIBLE = "Réponse illisible du Core";
constexpr const char* CHEMIN_LISTE = "/api/v1/alerts?status=active,snoozed";
constexpr const char* CHEMIN_ALERTES = "/api/v1/alerts/";
constexpr std::int64_t REPORT_PAR_DEFAUT = 600;

const std::map<std::string, std::string, std::less<>> STATUTS_CORE = {{"active", "active"},
                                                                      {"snoozed", "snoozed"},
                                                                      {"scheduled", "scheduled"},
                                                                      {"acknowledged", "done"},
                                                                      {"cancelled", "cancelled"}};

// Statuses a decision may come back with and still be settled: the Core
// took it, or refused it for good (its next list carries its own view).
constexpr std::array<long, 5> STATUTS_DEFINITIFS = {200, 201, 404, 409, 422};

std::string statut_local(const Json& element)
{
    const auto statut = element.find("status");
    if (statut != element.end() && statut->is_string()) {
        if (const auto it = STATUTS_CORE.find(statut->get_ref<const std::string&>()); it != STATUTS_CORE.end())
            return it->second;
    }
    return "active";
}

// A member as text: strings as they are, other values in their JSON form;
// nothing for a missing or null member.
std::optional<std::string> texte(const Json& element, const char* nom)
{
    const auto it = element.find(nom);
    if (it == element.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return it->get<std::string>();
    return it->dump();
}

// Only strings and whole numbers name an alert; anything else counts as no
// identifier at all.
std::string identifiant(const Json& element)
{
    const auto id = element.find("id");
    if (id == element.end())
        return {};
    if (id->is_string())
        return id->get<std::string>();
    if (id->is_number_integer())
        return id->dump();
    return {};
}

std::optional<std::int64_t> version(const Json& element)
{
    const auto v = element.find("version");
    if (v == element.end())
        return std::nullopt;
    if (v->is_number_unsigned()) {
        const auto n = v->get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(n);
        return std::nullopt;
    }
    if (v->is_number_integer())
        return v->get<std::int64_t>();
    return std::nullopt;
}

std::string severite(const Json& element)
{
    const auto s = element.find("severity");
    if (s != element.end() && s->is_string()) {
        const auto& valeur = s->get_ref<const std::string&>();
        if (std::find(NIVEAUX.begin(), NIVEAUX.end(), valeur) != NIVEAUX.end())
            return valeur;
    }
    return "normal";
}

// The remote identifier is server data, not a path: it becomes exactly one
// segment. Unreserved characters stay; a segment of dots alone is encoded
// too, since HTTP clients and servers resolve "." and ".." as steps in the
// path.
std::string segment_de_chemin(std::string_view id)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    const bool que_des_points = id == "." || id == "..";
    std::string segment;
    segment.reserve(id.size());
    for (const unsigned char c : id) {
        const bool non_reserve = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                 c == '-' || c == '_' || c == '~' || (c == '.' && !que_des_points);
        if (non_reserve) {
            segment += static_cast<char>(c);
        } else {
            segment += '%';
            segment += HEX[c >> 4];
            segment += HEX[c & 0x0F];
        }
    }
    return segment;
}

// The record an alert of the list makes of `ancien` (or of nothing).
Rappel en_miroir(const Json& element, const std::string& remote_id, const std::optional<Rappel>& ancien)
{
    std::string corps{utf8::sans_espaces_autour(texte(element, "body").value_or(""))};
    if (corps.empty())
        corps = utf8::sans_espaces_autour(texte(element, "title").value_or(""));
    if (corps.empty())
        corps = "Rappel";

    Rappel rappel = [&] {
        if (ancien)
            return *ancien;
        ChampsRappel champs;
        champs.body = corps;
        champs.source = std::string{SynchroZeltraCore::SOURCE};
        champs.remote_id = remote_id;
        champs.id = std::string{SynchroZeltraCore::SOURCE} + ":" + remote_id;
        if (auto cree = texte(element, "created_at"); cree && !cree->empty())
            champs.created_at = std::move(*cree);
        return Rappel{std::move(champs)};
    }();

    rappel.body = std::move(corps);
    rappel.title = texte(element, "title").value_or("");
    rappel.severity = severite(element);
    const auto nouvelle_version = version(element);
    // A new version of an alert shows again what the user put out of sight.
    if (ancien && ancien->remote_version != nouvelle_version)
        rappel.hidden_until.reset();
    rappel.status = statut_local(element);
    rappel.remote_version = nouvelle_version;
    if (auto due = texte(element, "due_at"); due && !due->empty())
        rappel.due_at = std::move(*due);
    return rappel;
}

} // namespace

SynchroZeltraCore::SynchroZeltraCore() : SynchroZeltraCore(Reglages{}) {}

SynchroZeltraCore::SynchroZeltraCore(Reglages reglages, Transport transport)
    : reglages_(std::move(reglages)), transport_(transport ? std::move(transport) : transport_par_defaut())
{
    reglages_.url = sans_barres_finales(std::move(reglages_.url));
}

std::pair<long, nlohmann::ordered_json> SynchroZeltraCore::appel(const std::string& chemin, const char* methode,
                                                                 const nlohmann::ordered_json* corps) const
{
    RequeteHttp requete;
    requete.url = reglages_.url + chemin;
    requete.methode = methode;
    requete.entetes = {
        {"Content-Type", "application/json"}, {"Accept", "application/json"}, {"User-Agent", "zeltra-pinola/0.1"}};
    if (!reglages_.host.empty())
        requete.entetes.emplace_back("Host", reglages_.host);
    if (corps != nullptr)
        requete.corps = corps->dump(-1, ' ', true, Json::error_handler_t::replace);
    requete.octets_max = OCTETS_MAX;

    std::string recu;
    try {
        recu = transport_(requete, reglages_.delai);
    } catch (const EchecHttp& e) {
        // The transport never hands over an error body; it is never used.
        if (e.genre() == EchecHttp::Genre::statut)
            return {e.statut(), Json::object()};
        throw SourceIndisponible(std::string{"Core injoignable : "} + e.what());
    }
    if (recu.empty())
        return {200, Json::object()};
    if (!utf8::est_valide(recu))
        throw SourceIndisponible(ILLISIBLE);
    auto json = Json::parse(recu, nullptr, false);
    if (json.is_discarded())
        throw SourceIndisponible(ILLISIBLE);
    return {200, std::move(json)};
}

int SynchroZeltraCore::pull(Storage& storage)
{
    const auto [statut, reponse] = appel(CHEMIN_LISTE);
    if (statut != 200)
        throw SourceIndisponible("Core HTTP " + std::to_string(statut));
    if (!reponse.is_object())
        throw SourceIndisponible(ILLISIBLE);
    const auto alertes = reponse.find("alerts");
    if (alertes != reponse.end() && !alertes->is_array())
        throw SourceIndisponible(ILLISIBLE);

    // One read of the mirrored records instead of one per alert; the list
    // is built whole in memory before anything is written, so an answer
    // never leaves the store half-mirrored by a failure of its own.
    std::unordered_map<std::string, Rappel> miroirs;
    for (auto& rappel : storage.lister({}, std::string{SOURCE}))
        if (rappel.remote_id)
            miroirs.try_emplace(*rappel.remote_id, std::move(rappel));

    std::unordered_set<std::string> vus;
    std::vector<std::string> a_ecrire; // remote ids, in the order first met
    std::unordered_map<std::string, Rappel> nouveaux;
    if (alertes != reponse.end()) {
        for (const auto& element : *alertes) {
            if (!element.is_object())
                continue;
            const auto remote_id = identifiant(element);
            if (remote_id.empty())
                continue;
            vus.insert(remote_id);
            const auto deja = nouveaux.find(remote_id);
            std::optional<Rappel> ancien;
            if (deja != nouveaux.end())
                ancien = deja->second;
            else if (const auto it = miroirs.find(remote_id); it != miroirs.end())
                ancien = it->second;
            Rappel rappel = en_miroir(element, remote_id, ancien);
            // A row the answer leaves as it was is not written again: a pull
            // of an unchanged list costs no write at all.
            if (ancien && rappel == *ancien)
                continue;
            if (deja == nouveaux.end()) {
                a_ecrire.push_back(remote_id);
                nouveaux.emplace(remote_id, std::move(rappel));
            } else {
                deja->second = std::move(rappel);
            }
        }
    }
    std::vector<Rappel> ecrits;
    ecrits.reserve(a_ecrire.size());
    for (const auto& remote_id : a_ecrire)
        ecrits.push_back(std::move(nouveaux.at(remote_id)));
    // A first pull brings every alert at once: written in few commits, not one each.
    storage.upsert_tous(ecrits);

    // Gone from the list means finished elsewhere, unless a decision about
    // the record still waits: the Core has not seen it yet.
    std::unordered_set<std::string> en_attente;
    for (const auto& action : storage.pending_actions())
        en_attente.insert(action.reminder_id);
    std::vector<Rappel> finis;
    for (auto& rappel : storage.lister({"active", "snoozed", "scheduled"}, std::string{SOURCE})) {
        if ((rappel.remote_id && vus.contains(*rappel.remote_id)) || en_attente.contains(rappel.id))
            continue;
        rappel.status = "done";
        finis.push_back(std::move(rappel));
    }
    storage.upsert_tous(finis);
    return static_cast<int>(vus.size());
}

int SynchroZeltraCore::push(Storage& storage)
{
    int reglees = 0;
    for (const auto& action : storage.pending_actions()) {
        const auto rappel = storage.get(action.reminder_id);
        if (!rappel || rappel->source != SOURCE || !rappel->remote_id || rappel->remote_id->empty()) {
            storage.complete_action(action.action_id);
            continue;
        }
        Json corps = Json::object();
        corps["action_id"] = action.action_id;
        corps["expected_version"] = action.expected_version ? Json(*action.expected_version) : Json(nullptr);
        corps["actor"] = actor();
        std::string chemin = CHEMIN_ALERTES + segment_de_chemin(*rappel->remote_id) + "/";
        if (action.action == "acknowledge") {
            chemin += "acknowledge";
        } else if (action.action == "snooze") {
            chemin += "snooze";
            corps["seconds"] = action.seconds && *action.seconds != 0 ? *action.seconds : REPORT_PAR_DEFAUT;
        } else {
            // Deletion stays local: the Core keeps the alert and lists it again.
            storage.complete_action(action.action_id);
            continue;
        }
        // A failure here leaves this decision and every later one queued, in
        // order, to go again with the same action_id.
        const auto statut = appel(chemin, "POST", &corps).first;
        if (std::find(STATUTS_DEFINITIFS.begin(), STATUTS_DEFINITIFS.end(), statut) == STATUTS_DEFINITIFS.end())
            throw SourceIndisponible("Core HTTP " + std::to_string(statut));
        storage.complete_action(action.action_id);
        ++reglees;
    }
    return reglees;
}

} // namespace zeltra

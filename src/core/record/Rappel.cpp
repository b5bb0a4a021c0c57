/*
 * Builds reminder records and converts them to and from JSON. from_dict gathers the keys it knows
 * into a ChampsRappel, and the constructor then fills in defaults and checks the result, so
 * records read from JSON and those built directly pass through the same rules. A record that
 * breaks them raises ValeurInvalide instead of being built. to_dict writes the fields back, and
 * visible decides from the status and the hiding time whether the reminder shows at a given
 * moment.
 */
#include "core/record/Rappel.h"

#include "core/errors/ValeurInvalide.h"
#include "core/record/Uuid.h"
#include "core/texte/TexteUtf8.h"

#include <algorithm>

namespace zeltra
{

namespace
{

template <std::size_t N> bool parmi(const std::array<std::string_view, N>& liste, const std::string& valeur)
{
    return std::find(liste.begin(), liste.end(), valeur) != liste.end();
}

// Imported files may hold any JSON type where text is expected: keep the
// value readable rather than refusing the whole record.
std::optional<std::string> texte(const nlohmann::ordered_json& valeur)
{
    if (valeur.is_null())
        return std::nullopt;
    if (valeur.is_string())
        return valeur.get<std::string>();
    return valeur.dump();
}

std::optional<std::int64_t> entier(const nlohmann::ordered_json& valeur)
{
    if (valeur.is_number_integer())
        return valeur.get<std::int64_t>();
    if (valeur.is_number_float())
        return static_cast<std::int64_t>(valeur.get<double>());
    if (valeur.is_string()) {
        const auto& t = valeur.get_ref<const std::string&>();
        try {
            std::size_t lu = 0;
            // The number has to reach the end of the string: "12" gives 12, while "12a" stops
            // after two of its three characters and is absent. stoll throws on text without digits
            // or on a value out of range, and the empty catch turns both into absent.
            const auto n = std::stoll(t, &lu);
            if (lu == t.size())
                return n;
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

nlohmann::ordered_json ou_null(const std::optional<std::string>& v)
{
    return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
}

} // namespace

std::string nouvel_identifiant_local()
{
    return "loc_" + uuid4_hex().substr(0, 20);
}

Rappel::Rappel(ChampsRappel c, Instant maintenant)
    : body(utf8::sans_espaces_autour(c.body.value_or(""))), title(c.title.value_or("")),
      severity(c.severity.value_or("normal")), status(c.status.value_or("scheduled")), due_at(std::move(c.due_at)),
      source(c.source.value_or(std::string{SOURCE_LOCALE})), remote_id(std::move(c.remote_id)),
      remote_version(c.remote_version), hidden_until(std::move(c.hidden_until)),
      kind(c.kind.value_or(std::string{RAPPEL}))
{
    // A missing body became an empty one above and a blank one was trimmed to nothing, so both
    // fail here.
    if (body.empty())
        throw ValeurInvalide("Un rappel doit avoir un texte", {"err.texte_vide", {}});
    if (!parmi(NIVEAUX, severity))
        throw ValeurInvalide("Niveau inconnu", {"err.niveau", {}});
    if (!parmi(STATUTS, status))
        throw ValeurInvalide("Statut inconnu", {"err.statut", {}});
    if (!parmi(NATURES, kind))
        throw ValeurInvalide("Nature inconnue", {"err.nature", {}});
    id = c.id ? std::move(*c.id) : nouvel_identifiant_local();
    // Formatting the time is skipped for records read back from the store.
    created_at = c.created_at ? std::move(*c.created_at) : iso(maintenant);
    updated_at = c.updated_at ? std::move(*c.updated_at) : iso(maintenant);
    // Blank text counts as no recurrence, and to_dict then leaves the key out.
    if (c.recurrence && !utf8::sans_espaces_autour(*c.recurrence).empty())
        recurrence = std::string{utf8::sans_espaces_autour(*c.recurrence)};
    missed = std::max(0, c.missed.value_or(0));
}

bool Rappel::visible(Instant maintenant) const
{
    if (status != "active")
        return false;
    const auto cache = depuis_iso(hidden_until);
    // With no instant to compare, the reminder shows; it also shows from the very moment
    // hidden_until names.
    return !cache || *cache <= maintenant;
}

// ordered_json keeps insertion order, so the order of these lines is that of the keys written.
// Absent optional fields are written as null, except recurrence, whose key is omitted.
nlohmann::ordered_json Rappel::to_dict() const
{
    nlohmann::ordered_json d = nlohmann::ordered_json::object();
    d["body"] = body;
    d["title"] = title;
    d["severity"] = severity;
    d["status"] = status;
    d["due_at"] = ou_null(due_at);
    d["source"] = source;
    d["remote_id"] = ou_null(remote_id);
    d["remote_version"] = remote_version ? nlohmann::ordered_json(*remote_version) : nlohmann::ordered_json(nullptr);
    d["hidden_until"] = ou_null(hidden_until);
    d["kind"] = kind;
    d["id"] = id;
    d["created_at"] = created_at;
    d["updated_at"] = updated_at;
    if (recurrence)
        d["recurrence"] = *recurrence;
    return d;
}

Rappel Rappel::from_dict(const nlohmann::ordered_json& m, Instant maintenant)
{
    ChampsRappel c;
    // A value other than an object leaves the fields empty, and the constructor then refuses it
    // for want of a body. A null value reads the same as a missing key.
    if (m.is_object()) {
        const auto lire = [&m](const char* cle, std::optional<std::string>& cible) {
            if (const auto it = m.find(cle); it != m.end())
                cible = texte(*it);
        };
        lire("body", c.body);
        lire("title", c.title);
        lire("severity", c.severity);
        lire("status", c.status);
        lire("due_at", c.due_at);
        lire("source", c.source);
        lire("remote_id", c.remote_id);
        if (const auto it = m.find("remote_version"); it != m.end())
            c.remote_version = entier(*it);
        lire("hidden_until", c.hidden_until);
        lire("kind", c.kind);
        lire("id", c.id);
        lire("created_at", c.created_at);
        lire("updated_at", c.updated_at);
        lire("recurrence", c.recurrence);
    }
    return Rappel{std::move(c), maintenant};
}

} // namespace zeltra

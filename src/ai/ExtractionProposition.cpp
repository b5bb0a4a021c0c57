/*
 * Finds a reminder in the free text of a model's answer. `extraire_proposition` cuts out the JSON
 * object, insists on a usable body, and treats the other members as optional, so one bad value
 * does not lose the reminder. Dates are vetted by `iso_8601_lisible`, a small left-to-right
 * scanner whose helpers share one position and move it past what they recognise.
 */
#include "ai/ExtractionProposition.h"

#include "core/texte/TexteUtf8.h"

#include <chrono>
#include <nlohmann/json.hpp>

namespace zeltra
{

namespace
{

// Reads `n` digits at `i` into `valeur`; false when they are not all there.
bool chiffres(std::string_view t, std::size_t& i, std::size_t n, int& valeur)
{
    // The length is tested first, so the loop cannot read past the end. On failure `i` stays put,
    // though `valeur` may hold the digits read so far.
    if (i + n > t.size())
        return false;
    valeur = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const char c = t[i + k];
        if (c < '0' || c > '9')
            return false;
        valeur = valeur * 10 + (c - '0');
    }
    i += n;
    return true;
}

// Consumes the character when it matches and leaves the position alone otherwise, which lets
// callers use it to test for optional parts.
bool caractere(std::string_view t, std::size_t& i, char attendu)
{
    if (i >= t.size() || t[i] != attendu)
        return false;
    ++i;
    return true;
}

// HH[:MM[:SS[.fraction]]], each part in range.
bool heure(std::string_view t, std::size_t& i)
{
    int h = 0;
    int m = 0;
    int s = 0;
    if (!chiffres(t, i, 2, h) || h > 23)
        return false;
    // Stopping here is a success: the caller looks at what follows, either the end or an offset.
    if (!caractere(t, i, ':'))
        return true;
    if (!chiffres(t, i, 2, m) || m > 59)
        return false;
    if (!caractere(t, i, ':'))
        return true;
    if (!chiffres(t, i, 2, s) || s > 59)
        return false;
    if (caractere(t, i, '.') || caractere(t, i, ',')) {
        // At least one digit must follow the separator. The digits are skipped, not converted, so
        // a long fraction cannot overflow.
        const std::size_t debut = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i;
        return i > debut;
    }
    return true;
}

std::string en_texte(const nlohmann::json& valeur)
{
    // A string is taken without its JSON quotes. Other values become their JSON text, so a body of
    // 42 reads as "42".
    if (valeur.is_string())
        return valeur.get<std::string>();
    return valeur.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

bool iso_8601_lisible(std::string_view brut)
{
    std::string texte{utf8::sans_espaces_autour(brut)};
    // Rewriting Z leaves a single offset form to scan. A bare date ending in Z is refused, since
    // "+" then stands where the time separator is expected.
    if (!texte.empty() && (texte.back() == 'Z' || texte.back() == 'z'))
        texte.replace(texte.size() - 1, 1, "+00:00");
    const std::string_view t = texte;
    std::size_t i = 0;
    int annee = 0;
    int mois = 0;
    int jour = 0;
    if (!chiffres(t, i, 4, annee) || !caractere(t, i, '-') || !chiffres(t, i, 2, mois) || !caractere(t, i, '-') ||
        !chiffres(t, i, 2, jour))
        return false;
    const std::chrono::year_month_day date{std::chrono::year{annee}, std::chrono::month{static_cast<unsigned>(mois)},
                                           std::chrono::day{static_cast<unsigned>(jour)}};
    // The digits may be well formed and the day still not exist, as in 2026-02-30.
    if (!date.ok())
        return false;
    if (i == t.size())
        return true;
    if (!(caractere(t, i, 'T') || caractere(t, i, ' ')) || !heure(t, i))
        return false;
    if (i == t.size())
        return true;
    if (t[i] != '+' && t[i] != '-')
        return false;
    ++i;
    int h = 0;
    int m = 0;
    if (!chiffres(t, i, 2, h) || h > 23 || !caractere(t, i, ':') || !chiffres(t, i, 2, m) || m > 59)
        return false;
    int s = 0;
    if (caractere(t, i, ':') && (!chiffres(t, i, 2, s) || s > 59))
        return false;
    // Leftover text makes the whole unreadable. "2026-09-08T14:00:00+02:00" moves the position to
    // 10 after the date, 19 after the time and 25, its full length, after the offset.
    return i == t.size();
}

std::optional<PropositionRappel> extraire_proposition(std::string_view reponse)
{
    const auto debut = reponse.find('{');
    const auto fin = reponse.rfind('}');
    // The last test covers braces in the wrong order, such as "} {", where the length computed
    // below would wrap around.
    if (debut == std::string_view::npos || fin == std::string_view::npos || fin < debut)
        return std::nullopt;
    // Parsing without exceptions gives a discarded value on bad text. Two objects in one answer
    // also end here, since the cut spans both and is not valid JSON.
    const auto objet = nlohmann::json::parse(reponse.substr(debut, fin - debut + 1), nullptr, false);
    if (objet.is_discarded() || !objet.is_object())
        return std::nullopt;

    const auto body = objet.find("body");
    if (body == objet.end() || body->is_null())
        return std::nullopt;
    PropositionRappel proposition;
    proposition.body = std::string{utf8::sans_espaces_autour(en_texte(*body))};
    if (proposition.body.empty())
        return std::nullopt;

    // An absent, null or unreadable date leaves `due_at` unset but keeps the reminder. An accepted
    // one is stored as the model wrote it.
    if (const auto due = objet.find("due_at"); due != objet.end() && due->is_string()) {
        const auto texte = due->get<std::string>();
        if (iso_8601_lisible(texte))
            proposition.due_at = texte;
    }
    if (const auto titre = objet.find("title"); titre != objet.end() && titre->is_string())
        proposition.title = titre->get<std::string>();
    if (const auto gravite = objet.find("severity"); gravite != objet.end() && gravite->is_string()) {
        const auto texte = gravite->get<std::string>();
        // The comparison is exact; "Urgent" or an unknown word leaves the default severity.
        if (texte == "normal" || texte == "important" || texte == "urgent")
            proposition.severity = texte;
    }
    return proposition;
}

} // namespace zeltra

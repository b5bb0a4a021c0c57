#include "core/parser/Delai.h"

#include "core/parser/Motifs.h"
#include "core/parser/NombresEcrits.h"
#include "core/parser/Repli.h"

#include <cstdint>
#include <string>

namespace zeltra
{

namespace
{

using std::chrono::seconds;

enum class Unite { seconde, minute, heure, jour, semaine };

Unite unite(std::string_view ecrite)
{
    const std::string u = replier(ecrite);
    if (u.starts_with("sem") || u.starts_with("w"))
        return Unite::semaine;
    if (u.starts_with("s"))
        return Unite::seconde;
    if (u.starts_with("m"))
        return Unite::minute;
    if (u.starts_with("h"))
        return Unite::heure;
    return Unite::jour;
}

std::int64_t secondes(Unite u)
{
    switch (u) {
    case Unite::seconde:
        return 1;
    case Unite::minute:
        return 60;
    case Unite::heure:
        return 3600;
    case Unite::jour:
        return 86400;
    case Unite::semaine:
        return 7 * 86400;
    }
    return 1;
}

// Digits (any number of them, stopping once past `maximum`) or words.
std::optional<std::int64_t> nombre(std::string_view ecrit, std::int64_t maximum)
{
    if (ecrit.empty())
        return std::nullopt;
    if (ecrit.front() < '0' || ecrit.front() > '9') {
        const auto v = nombre_ecrit(ecrit);
        return v && *v <= maximum ? std::optional<std::int64_t>{*v} : std::nullopt;
    }
    std::int64_t n = 0;
    for (const char c : ecrit) {
        n = n * 10 + (c - '0');
        if (n > maximum)
            return std::nullopt;
    }
    return n;
}

bool caractere_de_mot(std::string_view texte, std::size_t position)
{
    if (position >= texte.size())
        return false;
    const auto c = static_cast<unsigned char>(texte[position]);
    // Any letter outside ASCII counts as one of a word: the safe side.
    return c >= 0x80 || c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

// How many of the smaller unit make one of the larger.
std::int64_t rapport(Unite grande, Unite petite)
{
    return secondes(grande) / secondes(petite);
}

// The second part of "1h30", "2 hours 15 minutes", "3 minutes 20": only the
// next smaller unit, fewer than make one of the first. A bare "h" after days
// is a clock time ("dans 2 jours 15h"), not part of the delay.
std::optional<std::int64_t> seconde_partie(const Correspondance& c, std::string_view texte, Unite premiere)
{
    const auto ecrit = c.texte(texte, Motifs::duree_nombre2);
    Unite petite{};
    if (c.a(Motifs::duree_unite2)) {
        const auto u2 = c.texte(texte, Motifs::duree_unite2);
        petite = unite(u2);
        if (petite == Unite::heure && replier(u2).size() <= 2)
            return std::nullopt;
    } else {
        // A bare number: minutes after hours, seconds after minutes, and digits only.
        if (premiere != Unite::heure && premiere != Unite::minute)
            return std::nullopt;
        if (ecrit.front() < '0' || ecrit.front() > '9')
            return std::nullopt;
        petite = premiere == Unite::heure ? Unite::minute : Unite::seconde;
    }
    if (static_cast<int>(petite) + 1 != static_cast<int>(premiere))
        return std::nullopt;
    const auto n = nombre(ecrit, rapport(premiere, petite) - 1);
    if (!n)
        return std::nullopt;
    return *n * secondes(petite);
}

std::int64_t fraction_seule(std::string_view ecrite)
{
    const std::string f = replier(ecrite);
    if (f.starts_with("trois") || f.starts_with("three") || f.starts_with("tres"))
        return 45 * 60;
    if (f.starts_with("hora"))
        return 90 * 60;
    if (f.find("demi") != std::string::npos || f.find("half") != std::string::npos ||
        f.find("media") != std::string::npos)
        return 30 * 60;
    return 15 * 60;
}

} // namespace

std::optional<Delai> lire_delai(const Correspondance& c, std::string_view texte, seconds plafond)
{
    const std::int64_t maximum = plafond.count();
    if (c.a(Motifs::duree_fraction)) {
        const auto s = fraction_seule(c.texte(texte, Motifs::duree_fraction));
        if (s > maximum)
            return std::nullopt;
        return Delai{seconds{s}, c.debut(), c.fin()};
    }
    const Unite u = unite(c.texte(texte, Motifs::duree_unite));
    const std::int64_t pas = secondes(u);
    const auto n = nombre(c.texte(texte, Motifs::duree_nombre), maximum / pas);
    if (!n)
        return std::nullopt;
    std::int64_t total = *n * pas;
    std::size_t fin = c.fin();
    if (c.a(Motifs::duree_demi)) {
        const std::string demi = replier(c.texte(texte, Motifs::duree_demi));
        total +=
            (demi.find("quar") != std::string::npos || demi.find("cuarto") != std::string::npos) ? pas / 4 : pas / 2;
    } else if (c.a(Motifs::duree_nombre2)) {
        if (const auto reste = seconde_partie(c, texte, u)) {
            total += *reste;
        } else {
            // The delay ends with its first unit, which must end a word.
            fin = c.groupes[Motifs::duree_unite].fin;
            if (caractere_de_mot(texte, fin))
                return std::nullopt;
        }
    }
    if (total > maximum)
        return std::nullopt;
    const bool en_jours = (u == Unite::jour || u == Unite::semaine) && total % secondes(Unite::jour) == 0;
    return Delai{seconds{total}, c.debut(), fin, en_jours ? total / secondes(Unite::jour) : 0};
}

} // namespace zeltra

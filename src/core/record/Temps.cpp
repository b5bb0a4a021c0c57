/*
 * Converts between UTC instants and ISO 8601 text. For reading, depuis_iso runs one Lecteur cursor
 * over the text from left to right: the date, then lire_horaire for the time, then lire_decalage
 * for the offset. The helpers share the cursor's position, so they must be called in the order of
 * the text. A part that cannot be read comes back as nullopt and ends the whole reading.
 */
#include "core/record/Temps.h"

#include <array>
#include <cstdio>

namespace zeltra
{

namespace chr = std::chrono;

Instant maintenant_utc()
{
    // The system clock may tick finer than a microsecond; the cast drops the excess.
    return chr::time_point_cast<chr::microseconds>(chr::system_clock::now());
}

std::string iso(Instant moment)
{
    // Flooring keeps the time of day positive before 1970: one second before the epoch is 23:59:59
    // on 31 December 1969, where truncation would give day 0 and a negative time.
    const auto secondes = chr::floor<chr::seconds>(moment);
    const auto jour = chr::floor<chr::days>(secondes);
    const chr::year_month_day date{jour};
    const chr::hh_mm_ss heure{secondes - jour};
    std::array<char, 32> tampon{};
    std::snprintf(tampon.data(), tampon.size(), "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(heure.hours().count()), static_cast<int>(heure.minutes().count()),
                  static_cast<int>(heure.seconds().count()));
    return tampon.data();
}

std::optional<std::string> iso(const std::optional<Instant>& moment)
{
    if (!moment)
        return std::nullopt;
    return iso(*moment);
}

namespace
{

// A small cursor over the text; every reader consumes on success only.
class Lecteur
{
public:
    explicit Lecteur(std::string_view texte) : texte_(texte) {}

    bool fini() const { return pos_ == texte_.size(); }
    // The '\0' at the end matches no separator, sign or digit, so callers can test the next
    // character without checking bounds.
    char courant() const { return fini() ? '\0' : texte_[pos_]; }

    bool lire(char c)
    {
        if (courant() != c)
            return false;
        ++pos_;
        return true;
    }

    // Exactly n decimal digits.
    std::optional<int> chiffres(std::size_t n)
    {
        // pos_ never passes the end, so this subtraction cannot wrap.
        if (texte_.size() - pos_ < n)
            return std::nullopt;
        int valeur = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const char c = texte_[pos_ + i];
            if (c < '0' || c > '9')
                return std::nullopt;
            valeur = valeur * 10 + (c - '0');
        }
        pos_ += n;
        return valeur;
    }

    bool chiffre_suit() const { return courant() >= '0' && courant() <= '9'; }

    // A decimal fraction after '.' or ',', as microseconds (extra digits dropped).
    std::optional<long> fraction()
    {
        // No separator means no fraction, which is valid and worth 0; a separator without a digit
        // after it is malformed.
        if (!(lire('.') || lire(',')))
            return 0L;
        if (!chiffre_suit())
            return std::nullopt;
        long micro = 0;
        int lus = 0;
        while (chiffre_suit()) {
            if (lus < 6) {
                micro = micro * 10 + (courant() - '0');
                ++lus;
            }
            ++pos_;
        }
        // Scales short fractions up to six digits: ".5" has read 5 and becomes 500000. With
        // ".1234567" the loop above has kept 123456.
        for (; lus < 6; ++lus)
            micro *= 10;
        return micro;
    }

private:
    std::string_view texte_;
    std::size_t pos_ = 0;
};

struct Horaire {
    int heure = 0, minute = 0, seconde = 0;
    long micro = 0;
};

// HH[:MM[:SS[.f]]] or the basic HH[MM[SS[.f]]].
std::optional<Horaire> lire_horaire(Lecteur& l)
{
    Horaire h;
    const auto heure = l.chiffres(2);
    if (!heure)
        return std::nullopt;
    h.heure = *heure;
    // The character after the hour settles the form for the whole time, so the two forms cannot be
    // mixed: in "12:3045" the "45" is not read as seconds.
    const bool etendu = l.courant() == ':';
    // Reads one optional two-digit component. When it returns false, the target keeps its 0 and no
    // later component is tried.
    auto composante = [&](int& cible) -> bool {
        if (etendu) {
            if (!l.lire(':'))
                return false;
        } else if (!l.chiffre_suit()) {
            return false;
        }
        const auto v = l.chiffres(2);
        if (!v)
            return false;
        cible = *v;
        return true;
    };
    if (composante(h.minute)) {
        if (composante(h.seconde)) {
            const auto f = l.fraction();
            if (!f)
                return std::nullopt;
            h.micro = *f;
        }
    }
    // Second 60, a leap second, is refused too.
    if (h.heure > 23 || h.minute > 59 || h.seconde > 59)
        return std::nullopt;
    return h;
}

// "+HH", "+HH:MM", "+HHMM", "+HH:MM:SS"; nullopt means malformed.
std::optional<chr::seconds> lire_decalage(Lecteur& l)
{
    int signe = 0;
    if (l.lire('+'))
        signe = 1;
    else if (l.lire('-'))
        signe = -1;
    else
        return std::nullopt;
    const auto horaire = lire_horaire(l);
    // An offset has the shape of a time, so the same reader and limits serve; a fraction other
    // than zero is refused.
    if (!horaire || horaire->micro != 0)
        return std::nullopt;
    // "-05:30" gives -(5 * 3600 + 30 * 60) = -19800 seconds.
    return chr::seconds{signe * (horaire->heure * 3600 + horaire->minute * 60 + horaire->seconde)};
}

} // namespace

std::optional<Instant> depuis_iso(std::string_view texte)
{
    if (texte.empty())
        return std::nullopt;
    // "Z" means the zero offset wherever it stands.
    std::string normalise;
    // A "Z" grows from one character to six, so this room is enough for the usual single one.
    normalise.reserve(texte.size() + 6);
    for (const char c : texte) {
        if (c == 'Z' || c == 'z')
            normalise += "+00:00";
        else
            normalise += c;
    }

    Lecteur l{normalise};
    const auto annee = l.chiffres(4);
    if (!annee)
        return std::nullopt;
    // A hyphen after the year announces the extended form and makes the second one compulsory:
    // "2024-0315" is refused.
    const bool etendu = l.lire('-');
    const auto mois = l.chiffres(2);
    if (!mois || (etendu && !l.lire('-')))
        return std::nullopt;
    const auto jour = l.chiffres(2);
    if (!jour)
        return std::nullopt;
    const chr::year_month_day date{chr::year{*annee}, chr::month{static_cast<unsigned>(*mois)},
                                   chr::day{static_cast<unsigned>(*jour)}};
    // Refuses month 13 or 30 February, which the digit readers let through.
    if (!date.ok())
        return std::nullopt;

    Horaire horaire;
    chr::seconds decalage{0};
    if (!l.fini()) {
        if (!(l.lire('T') || l.lire('t') || l.lire(' ')))
            return std::nullopt;
        const auto h = lire_horaire(l);
        if (!h)
            return std::nullopt;
        horaire = *h;
        if (!l.fini()) {
            const auto d = lire_decalage(l);
            if (!d || !l.fini() || chr::abs(*d) >= chr::hours{24})
                return std::nullopt;
            decalage = *d;
        }
    }
    // The offset is subtracted to reach UTC: 2024-03-15T01:00:00+02:00 is 23:00 on the 14th.
    return Instant{chr::sys_days{date}} + chr::hours{horaire.heure} + chr::minutes{horaire.minute} +
           chr::seconds{horaire.seconde} + chr::microseconds{horaire.micro} - decalage;
}

std::optional<Instant> depuis_iso(const std::optional<std::string>& texte)
{
    if (!texte)
        return std::nullopt;
    return depuis_iso(std::string_view{*texte});
}

} // namespace zeltra

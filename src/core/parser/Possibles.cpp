#include "core/parser/Possibles.h"

#include <cstdint>

namespace zeltra
{

namespace
{

struct Lettre {
    std::size_t octets = 0; // 0: not a letter
    char ascii = 0;         // for the two letters that patterns see as ASCII
};

// The letter at `i`: ASCII letters, and the Latin letters of U+00C0 to
// U+024F (× and ÷ excepted); anything else ends a word, which at worst lets
// a pattern run for nothing. The long s and the Kelvin sign match s and k
// when letter case is ignored, so they count as those.
Lettre lettre(std::string_view texte, std::size_t i)
{
    const auto c = static_cast<unsigned char>(texte[i]);
    if (c < 0x80)
        return {((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? 1u : 0u, 0};
    if (texte.substr(i, 3) == "\xE2\x84\xAA")
        return {3, 'k'};
    if (i + 1 >= texte.size() || c < 0xC3 || c > 0xC9)
        return {};
    const auto suite = static_cast<unsigned char>(texte[i + 1]);
    if (suite < 0x80 || suite > 0xBF || (c == 0xC3 && (suite == 0x97 || suite == 0xB7)))
        return {};
    if (c == 0xC5 && suite == 0xBF)
        return {2, 's'};
    return {2, 0};
}

// The first four bytes of a word, ASCII and Latin-1 letters in lower case,
// packed in one integer so that a beginning is checked in one comparison.
struct Debut {
    std::uint32_t octets = 0;
    std::size_t taille = 0;
    std::size_t longueur = 0; // of the whole word, in letters

    template <std::size_t N> bool est(const char (&debut)[N], std::size_t longueur_exacte = 0) const
    {
        constexpr std::size_t n = N - 1;
        static_assert(n >= 1 && n <= 4);
        if ((longueur_exacte != 0 && longueur != longueur_exacte) || taille < n)
            return false;
        std::uint32_t attendu = 0;
        for (std::size_t i = 0; i < n; ++i)
            attendu |= static_cast<std::uint32_t>(static_cast<unsigned char>(debut[i])) << (8 * i);
        const std::uint32_t masque = n == 4 ? 0xFFFFFFFFu : (1u << (8 * n)) - 1;
        return (octets & masque) == attendu;
    }
};

// One switch on the first letter, then only the beginnings that share it.
void noter(const Debut& d, Possibles& p)
{
    switch (d.octets & 0xFF) {
    case 'a':
        p.mois = p.mois || d.est("avri") || d.est("apri") || d.est("abri") || d.est("aout") || d.est("ao\xc3\xbb") ||
                 d.est("augu") || d.est("agos") || d.est("avr", 3) || d.est("apr", 3) || d.est("aug", 3);
        p.partie = p.partie || d.est("apr") || d.est("afte");
        break;
    case 'c':
        p.repetition = p.repetition || d.est("chaq") || d.est("cada");
        break;
    case 'd':
        p.delai = p.delai || d.est("dans", 4) || d.est("dent");
        p.mois = p.mois || d.est("dece") || d.est("d\xc3\xa9") || d.est("dici") || d.est("dec", 3);
        break;
    case 'e':
        p.delai = p.delai || d.est("en", 2);
        p.mois = p.mois || d.est("ener");
        p.partie = p.partie || d.est("even");
        p.repetition = p.repetition || d.est("ever") || d.est("each");
        break;
    case 'f':
        p.mois = p.mois || d.est("fevr") || d.est("f\xc3\xa9v") || d.est("febr") || d.est("feb", 3);
        break;
    case 'h':
        p.anglaise = p.anglaise || d.est("half");
        p.repetition = p.repetition || d.est("habi") ||
                       d.est("h\xc3\xa1"
                             "b");
        break;
    case 'i':
        p.delai = p.delai || d.est("in", 2);
        break;
    case 'j':
        p.mois = p.mois || d.est("janv") || d.est("janu") || d.est("juin") || d.est("june") || d.est("juni") ||
                 d.est("juil") || d.est("july") || d.est("juli") || d.est("jan", 3) || d.est("jun", 3) ||
                 d.est("jul", 3);
        break;
    case 'l':
        p.repetition = p.repetition || d.est("labo");
        break;
    case 'm':
        p.mois = p.mois || d.est("mars") || d.est("marc") || d.est("marz") || d.est("mayo") || d.est("mar", 3) ||
                 d.est("mai", 3) || d.est("may", 3);
        p.partie = p.partie || d.est("mati") || d.est("morn") || d.est("ma\xc3\xb1") || d.est("mana");
        break;
    case 'n':
        p.mois = p.mois || d.est("nove") || d.est("novi") || d.est("nov", 3);
        p.partie = p.partie || d.est("nigh") || d.est("noch");
        break;
    case 'o':
        p.mois = p.mois || d.est("octo") || d.est("oct", 3);
        p.repetition = p.repetition || d.est("ouvr");
        break;
    case 'p':
        p.premier = p.premier || d.est("prem") || d.est("prim");
        break;
    case 'q':
        p.anglaise = p.anglaise || d.est("quar");
        break;
    case 's':
        p.mois = p.mois || d.est("sept") || d.est("seti") || d.est("sep", 3);
        p.partie = p.partie || d.est("soir");
        p.semaine = p.semaine || d.est("sema");
        p.repetition = p.repetition || d.est("sur", 3);
        break;
    case 't':
        p.partie = p.partie || d.est("toni") || d.est("tard");
        p.repetition = p.repetition || d.est("tous") || d.est("tout") || d.est("todo") || d.est("toda");
        break;
    case 'w':
        p.semaine = p.semaine || d.est("week");
        break;
    default:
        break;
    }
}

} // namespace

Possibles Possibles::de(std::string_view phrase) noexcept
{
    Possibles p;
    std::size_t i = 0;
    while (i < phrase.size()) {
        const auto c = static_cast<unsigned char>(phrase[i]);
        if (c >= '0' && c <= '9') {
            p.chiffre = true;
            p.iso = p.iso || (i + 1 < phrase.size() && phrase[i + 1] == '-');
            ++i;
            continue;
        }
        if (lettre(phrase, i).octets == 0) {
            ++i;
            continue;
        }
        Debut d;
        for (Lettre l; i < phrase.size() && (l = lettre(phrase, i)).octets > 0; i += l.octets) {
            ++d.longueur;
            if (l.ascii != 0) {
                if (d.taille < 4)
                    d.octets |= static_cast<std::uint32_t>(static_cast<unsigned char>(l.ascii)) << (8 * d.taille++);
                continue;
            }
            for (std::size_t k = 0; k < l.octets && d.taille < 4; ++k) {
                auto o = static_cast<unsigned char>(phrase[i + k]);
                if (o < 0x80)
                    o |= 0x20;
                // À to Þ after the lead byte 0xC3: their lower-case forms.
                else if (k == 1 && static_cast<unsigned char>(phrase[i]) == 0xC3 && o <= 0x9E)
                    o += 0x20;
                d.octets |= static_cast<std::uint32_t>(o) << (8 * d.taille++);
            }
        }
        noter(d, p);
    }
    return p;
}

} // namespace zeltra

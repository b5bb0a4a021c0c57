/*
 * Checks and repairs UTF-8, then trims, collapses, counts and cuts text without splitting a
 * character. Validation and repair walk the bytes through the same measuring routine, which takes
 * its limits from the lead byte. The white-space functions all rest on espace_a, which recognises
 * one character going forward; espace_avant finds a character's start going backward and asks
 * espace_a about it. Nothing is kept between calls, but text has to be made valid before it
 * reaches the white-space, counting and cutting functions.
 */
#include "core/texte/TexteUtf8.h"

#include <cstdint>
#include <cstring>

namespace zeltra::utf8
{

namespace
{

constexpr std::string_view remplacement = "\xEF\xBF\xBD";

// Plain char may be signed, so comparisons such as >= 0xC2 need this cast. The index is not
// checked: callers keep it below the size.
std::uint8_t octet(std::string_view texte, std::size_t i) noexcept
{
    return static_cast<std::uint8_t>(texte[i]);
}

// Bounds of the second byte for a lead byte; the other continuation bytes are
// always 0x80..0xBF. A length of 0 marks a byte that can never start a
// character.
struct Forme {
    std::size_t longueur;
    std::uint8_t min, max;
};

constexpr Forme forme_de(std::uint8_t tete) noexcept
{
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII; they fall
    // through to length 0.
    if (tete >= 0xC2 && tete <= 0xDF)
        return {2, 0x80, 0xBF};
    if (tete == 0xE0)
        return {3, 0xA0, 0xBF}; // no overlong form
    if (tete == 0xED)
        return {3, 0x80, 0x9F}; // no surrogate
    if (tete >= 0xE1 && tete <= 0xEF)
        return {3, 0x80, 0xBF};
    if (tete == 0xF0)
        return {4, 0x90, 0xBF}; // no overlong form
    if (tete >= 0xF1 && tete <= 0xF3)
        return {4, 0x80, 0xBF};
    if (tete == 0xF4)
        return {4, 0x80, 0x8F}; // nothing above U+10FFFF
    return {0, 0, 0};
}

// Number of bytes that form a valid start of a character at `i`: the whole
// character when it is complete, else the maximal ill-formed subpart (at least
// one byte), with `complet` telling which.
std::size_t mesurer(std::string_view texte, std::size_t i, bool& complet) noexcept
{
    const Forme f = forme_de(octet(texte, i));
    complet = false;
    if (f.longueur == 0)
        return 1;
    std::size_t lus = 1;
    while (lus < f.longueur && i + lus < texte.size()) {
        const std::uint8_t c = octet(texte, i + lus);
        const bool dans_bornes = lus == 1 ? (c >= f.min && c <= f.max) : (c >= 0x80 && c <= 0xBF);
        // The offending byte is not consumed, as it may start a character itself: E2 82 41 gives
        // 2, and the next call or loop turn begins at 41.
        if (!dans_bornes)
            return lus;
        ++lus;
    }
    // False when the text ends in mid-character: F0 9F at the end returns 2 bytes, incomplete.
    complet = lus == f.longueur;
    return lus;
}

// Tests eight bytes at once for a set high bit, so eight bytes must be readable from `i`. memcpy
// copes with any alignment, and the mask is the same in either byte order.
bool ascii_pur(std::string_view texte, std::size_t i) noexcept
{
    std::uint64_t bloc;
    std::memcpy(&bloc, texte.data() + i, sizeof bloc);
    return (bloc & 0x8080808080808080ULL) == 0;
}

} // namespace

bool est_valide(std::string_view texte) noexcept
{
    std::size_t i = 0;
    while (i < texte.size()) {
        if (i + 8 <= texte.size() && ascii_pur(texte, i)) {
            i += 8;
            continue;
        }
        if (octet(texte, i) < 0x80) {
            ++i;
            continue;
        }
        bool complet = false;
        const std::size_t n = mesurer(texte, i, complet);
        if (!complet)
            return false;
        i += n;
    }
    return true;
}

namespace
{

// The valid characters of `texte`, each ill-formed part replaced by `a_la_place`.
std::string recopie(std::string_view texte, std::string_view a_la_place)
{
    std::string sortie;
    // Only a first estimate: a single bad byte replaced by three can make the result longer than
    // the input.
    sortie.reserve(texte.size());
    std::size_t i = 0;
    while (i < texte.size()) {
        if (octet(texte, i) < 0x80) {
            sortie += texte[i++];
            continue;
        }
        bool complet = false;
        const std::size_t n = mesurer(texte, i, complet);
        if (complet)
            sortie.append(texte.substr(i, n));
        else
            sortie.append(a_la_place);
        i += n;
    }
    return sortie;
}

} // namespace

std::string assaini(std::string_view texte)
{
    return recopie(texte, remplacement);
}

std::string sans_invalides(std::string_view texte)
{
    return recopie(texte, {});
}

std::size_t espace_a(std::string_view t, std::size_t pos) noexcept
{
    if (pos >= t.size())
        return 0;
    const std::uint8_t a = octet(t, pos);
    if (a < 0x80)
        return (a == ' ' || (a >= 0x09 && a <= 0x0D)) ? 1 : 0;
    const std::size_t reste = t.size() - pos;
    if (a == 0xC2)
        return reste >= 2 && (octet(t, pos + 1) == 0x85 || octet(t, pos + 1) == 0xA0) ? 2 : 0;
    if (reste < 3)
        return 0;
    const std::uint8_t b = octet(t, pos + 1);
    const std::uint8_t c = octet(t, pos + 2);
    switch (a) {
    case 0xE1: // U+1680
        return b == 0x9A && c == 0x80 ? 3 : 0;
    case 0xE2: // U+2000..U+200A, U+2028, U+2029, U+202F, U+205F
        if (b == 0x80)
            return (c <= 0x8A || c == 0xA8 || c == 0xA9 || c == 0xAF) ? 3 : 0;
        return b == 0x81 && c == 0x9F ? 3 : 0;
    case 0xE3: // U+3000
        return b == 0x80 && c == 0x80 ? 3 : 0;
    default:
        return 0;
    }
}

std::size_t espace_avant(std::string_view t, std::size_t fin) noexcept
{
    // Every white-space character is one, two or three bytes long.
    for (std::size_t n = 1; n <= 3 && n <= fin; ++n) {
        // The first byte that is not a continuation is the character's start. Its length must be
        // exactly n, so that the space really ends at `fin`.
        if ((octet(t, fin - n) & 0xC0) != 0x80)
            return espace_a(t, fin - n) == n ? n : 0;
    }
    return 0;
}

std::string_view sans_espaces_autour(std::string_view texte) noexcept
{
    std::size_t debut = 0;
    while (const std::size_t n = espace_a(texte, debut))
        debut += n;
    std::size_t fin = texte.size();
    // When the text is all white space, debut has already reached the end and the result is an
    // empty view.
    while (fin > debut) {
        const std::size_t n = espace_avant(texte, fin);
        if (n == 0)
            break;
        fin -= n;
    }
    return texte.substr(debut, fin - debut);
}

void rogner_espaces(std::string& texte)
{
    const std::string_view reste = sans_espaces_autour(texte);
    // The view still points into `texte`, even when empty, so the offset is taken before any
    // erase. Cutting the tail first leaves that offset correct.
    const std::size_t debut = static_cast<std::size_t>(reste.data() - texte.data());
    texte.erase(debut + reste.size());
    texte.erase(0, debut);
}

void rogner_caracteres(std::string& texte, std::string_view jeu)
{
    const std::size_t fin = texte.find_last_not_of(jeu);
    if (fin == std::string::npos) {
        texte.clear();
        return;
    }
    texte.erase(fin + 1);
    // At least one byte outside `jeu` remains here, so the search succeeds.
    texte.erase(0, texte.find_first_not_of(jeu));
}

// Compacts in place with a read and a write cursor: "a", space, tab, space, "b" has a run of
// three, written as one space, and the final resize leaves 3 bytes.
void reduire_espaces(std::string& texte)
{
    std::size_t lecture = 0;
    std::size_t ecriture = 0;
    while (lecture < texte.size()) {
        std::size_t n = espace_a(texte, lecture);
        if (n == 0) {
            texte[ecriture++] = texte[lecture++];
            continue;
        }
        const std::size_t debut = lecture;
        std::size_t nombre = 0;
        for (; n != 0; n = espace_a(texte, lecture)) {
            lecture += n;
            ++nombre;
        }
        // Counts characters, not bytes: a lone no-break space (C2 A0) is two bytes but stays as it
        // is.
        if (nombre >= 2) {
            texte[ecriture++] = ' ';
        } else {
            // Writing never overtakes reading, so a move is safe.
            for (std::size_t i = debut; i < lecture; ++i)
                texte[ecriture++] = texte[i];
        }
    }
    texte.resize(ecriture);
}

namespace
{

bool suite_utf8(char c) noexcept
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::size_t nombre_caracteres(std::string_view texte) noexcept
{
    std::size_t n = 0;
    for (const char c : texte)
        n += suite_utf8(c) ? 0 : 1;
    return n;
}

std::string premiers_caracteres(std::string_view texte, std::size_t nombre)
{
    std::size_t vus = 0;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        // Only lead bytes advance the count, so the cut falls just before the character after the
        // last one kept. For "été" and 2, the lead bytes are at 0, 2 and 3, and the first 3 bytes
        // are returned.
        if (!suite_utf8(texte[i]) && vus++ == nombre)
            return std::string{texte.substr(0, i)};
    }
    return std::string{texte};
}

} // namespace zeltra::utf8

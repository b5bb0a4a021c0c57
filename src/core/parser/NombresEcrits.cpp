/*
 * Turns a number spelled out in French, English or Spanish into an integer. The text is folded,
 * cut into words, and the words are looked up in two tables, one for 1 to 19 and one for tens. A
 * single word is a direct lookup or a Spanish "veinti" compound; two words are a ten plus a unit,
 * with an optional linking word between them. Any other shape, including empty text, gives no
 * value.
 */
#include "core/parser/NombresEcrits.h"

#include "core/parser/Repli.h"

#include <string>
#include <utility>
#include <vector>

namespace zeltra
{

namespace
{

struct Mot {
    std::string_view ecrit;
    int valeur;
};

// Folded spellings (see replier).
constexpr Mot simples[] = {
    {"un", 1},          {"une", 1},        {"uno", 1},         {"una", 1},       {"one", 1},        {"deux", 2},
    {"two", 2},         {"dos", 2},        {"trois", 3},       {"three", 3},     {"tres", 3},       {"quatre", 4},
    {"four", 4},        {"cuatro", 4},     {"cinq", 5},        {"five", 5},      {"cinco", 5},      {"six", 6},
    {"seis", 6},        {"sept", 7},       {"seven", 7},       {"siete", 7},     {"huit", 8},       {"eight", 8},
    {"ocho", 8},        {"neuf", 9},       {"nine", 9},        {"nueve", 9},     {"dix", 10},       {"ten", 10},
    {"diez", 10},       {"onze", 11},      {"eleven", 11},     {"once", 11},     {"douze", 12},     {"twelve", 12},
    {"doce", 12},       {"treize", 13},    {"thirteen", 13},   {"trece", 13},    {"quatorze", 14},  {"fourteen", 14},
    {"catorce", 14},    {"quinze", 15},    {"fifteen", 15},    {"quince", 15},   {"seize", 16},     {"sixteen", 16},
    {"dieciseis", 16},  {"seventeen", 17}, {"diecisiete", 17}, {"eighteen", 18}, {"dieciocho", 18}, {"nineteen", 19},
    {"diecinueve", 19},
};

// "dix" is in both tables: here it can open a pair, while a lone "dix" is already found in
// `simples`.
constexpr Mot dizaines[] = {
    {"vingt", 20},    {"twenty", 20},   {"trente", 30},    {"thirty", 30}, {"treinta", 30},   {"quarante", 40},
    {"forty", 40},    {"cuarenta", 40}, {"cinquante", 50}, {"fifty", 50},  {"cincuenta", 50}, {"veinte", 20},
    {"soixante", 60}, {"sixty", 60},    {"sesenta", 60},   {"dix", 10}, // dix-sept, dix-huit, dix-neuf
};

template <std::size_t N> std::optional<int> chercher(const Mot (&table)[N], std::string_view mot)
{
    for (const auto& m : table)
        if (m.ecrit == mot)
            return m.valeur;
    return std::nullopt;
}

// The words returned are views into `texte`, so the caller must keep that text alive while using
// them.
std::vector<std::string_view> decouper(std::string_view texte)
{
    std::vector<std::string_view> mots;
    std::size_t debut = 0;
    for (std::size_t i = 0; i <= texte.size(); ++i) {
        // The position past the end counts as a separator, so the last word is flushed too. Bytes
        // from 0x80 up also separate, which covers multi-byte spaces such as U+00A0.
        const bool separateur = i == texte.size() || texte[i] == ' ' || texte[i] == '-' ||
                                static_cast<unsigned char>(texte[i]) < 0x20 ||
                                static_cast<unsigned char>(texte[i]) >= 0x80;
        if (!separateur)
            continue;
        // Runs of separators give no empty word.
        if (i > debut)
            mots.push_back(texte.substr(debut, i - debut));
        debut = i + 1;
    }
    return mots;
}

// Spanish writes 21 to 29 as one word: veintiuno, veintidós...
std::optional<int> veinti(std::string_view mot)
{
    constexpr std::string_view prefixe = "veinti";
    if (!mot.starts_with(prefixe))
        return std::nullopt;
    const auto reste = mot.substr(prefixe.size());
    if (reste == "un")
        return 21;
    const auto unite = chercher(simples, reste);
    // The rest must be a unit: "veintidos" gives 20 + 2 = 22, but "veintidiez" is refused.
    if (!unite || *unite > 9)
        return std::nullopt;
    return 20 + *unite;
}

} // namespace

std::optional<int> nombre_ecrit(std::string_view mots)
{
    // Named, not a temporary, because `liste` points into it.
    const std::string plie = replier(mots);
    auto liste = decouper(plie);
    if (liste.size() == 1) {
        // Articles count as one only when alone; kept out of `simples`, they cannot serve as a
        // unit, as in "twenty a".
        if (liste[0] == "a" || liste[0] == "an")
            return 1;
        if (const auto v = chercher(simples, liste[0]))
            return v;
        if (const auto v = chercher(dizaines, liste[0]))
            return v;
        return veinti(liste[0]);
    }
    // Tens, an optional "et" / "y" / "and", then a unit.
    if (liste.size() == 3 && (liste[1] == "et" || liste[1] == "y"))
        liste.erase(liste.begin() + 1);
    if (liste.size() != 2)
        return std::nullopt;
    const auto dizaine = chercher(dizaines, liste[0]);
    const auto unite = chercher(simples, liste[1]);
    // The NOMBRE pattern matches any two number words, so pairs that make no number are refused
    // here: "deux trois" has no ten, "vingt-dix" no unit. Sixty takes no unit, since values stop
    // at 60.
    if (!dizaine || !unite || *unite > 9 || *dizaine == 60)
        return std::nullopt;
    // Only 17 to 19 are written from "dix".
    if (*dizaine == 10 && *unite < 7)
        return std::nullopt;
    // "vingt et un" has lost its "et" by now and gives 20 + 1 = 21; "dix-sept" gives 10 + 7 = 17.
    return *dizaine + *unite;
}

} // namespace zeltra

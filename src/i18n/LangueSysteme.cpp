/*
 * Picks the interface language from a list of candidate strings in order of priority. Only the
 * first two letters of a candidate count, so "fr_CA.UTF-8" gives "fr"; candidates that cannot be a
 * language are skipped.
 */
#include "i18n/LangueSysteme.h"

#include "i18n/Langue.h"
#include "i18n/Systeme.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace zeltra
{
namespace
{

std::vector<std::string> candidats()
{
    std::vector<std::string> liste;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        const char* valeur = std::getenv(variable);
        if (valeur == nullptr || *valeur == '\0')
            continue;
        std::string_view reste = valeur;
        for (;;) {
            // A value may be a colon-separated list: "de:fr" gives two candidates. Without a
            // colon, substr takes all that remains.
            const auto deux_points = reste.find(':');
            liste.emplace_back(reste.substr(0, deux_points));
            if (deux_points == std::string_view::npos)
                break;
            reste.remove_prefix(deux_points + 1);
        }
    }
    // A null second argument only queries the locale and changes nothing.
    if (const char* locale = std::setlocale(LC_CTYPE, nullptr)) {
        // "fr_FR.UTF-8" or "French_France.1252": the language part comes before the codeset.
        const std::string_view nom = locale;
        const auto langue = nom.substr(0, nom.find_first_of(".@"));
        liste.emplace_back(langue == "C" || langue == "POSIX" ? std::string_view{} : langue);
    }
    if (auto interface = systeme_i18n::langue_interface())
        liste.push_back(std::move(*interface));
    return liste;
}

char minuscule(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string detecter_langue_systeme()
{
    for (const auto& candidat : candidats()) {
        if (candidat.size() < 2)
            continue;
        const std::string deux{minuscule(candidat[0]), minuscule(candidat[1])};
        // "C.UTF-8" fails on its dot, and "po" is how "POSIX" begins; neither may end the search.
        if (!std::all_of(deux.begin(), deux.end(), [](char c) { return c >= 'a' && c <= 'z'; }) || deux == "po")
            continue;
        const bool connue =
            std::any_of(LANGUES.begin(), LANGUES.end(), [&deux](const Langue& l) { return deux == l.code; });
        // A language outside LANGUES still decides: "de" followed by "fr" gives English, not
        // French.
        return connue ? deux : std::string(LANGUE_DEFAUT);
    }
    return LANGUE_DEFAUT;
}

} // namespace zeltra

/*
 * Fills message placeholders in a single pass from left to right. Inserted values are not scanned
 * again, so braces inside a value come out unchanged. Any malformed placeholder abandons the whole
 * result rather than leaving it half filled.
 */
#include "i18n/Formatage.h"

#include <algorithm>

namespace zeltra
{
namespace
{

bool est_lettre_de_nom(char c, bool premiere)
{
    // Plain char may be signed, which would make these bytes negative and defeat the 0x80 test.
    const auto octet = static_cast<unsigned char>(c);
    // Bytes of multi-byte UTF-8 characters count as letters, so a name may be accented.
    if (octet >= 0x80 || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    return !premiere && c >= '0' && c <= '9';
}

bool est_nom(std::string_view nom)
{
    // The empty test must come before front(). "n1" is a name, "1n" is not.
    if (nom.empty() || !est_lettre_de_nom(nom.front(), true))
        return false;
    return std::all_of(nom.begin() + 1, nom.end(), [](char c) { return est_lettre_de_nom(c, false); });
}

} // namespace

std::optional<std::string> formater_message(std::string_view modele, std::span<const ParametreMessage> parametres)
{
    std::string resultat;
    resultat.reserve(modele.size());
    for (std::size_t i = 0; i < modele.size(); ++i) {
        const char c = modele[i];
        // Pairs are taken from the left: with n = 3, "{{{n}}}" gives "{", then "3", then "}".
        const bool doublee = i + 1 < modele.size() && modele[i + 1] == c;
        if (c == '}') {
            if (!doublee)
                return std::nullopt;
            resultat += '}';
            ++i;
        } else if (c == '{') {
            if (doublee) {
                resultat += '{';
                ++i;
                continue;
            }
            const auto fin = modele.find_first_of("{}", i + 1);
            if (fin == std::string_view::npos || modele[fin] == '{')
                return std::nullopt;
            const auto nom = modele.substr(i + 1, fin - i - 1);
            if (!est_nom(nom))
                return std::nullopt;
            const auto trouve =
                std::find_if(parametres.begin(), parametres.end(), [nom](const auto& p) { return p.nom == nom; });
            if (trouve == parametres.end())
                return std::nullopt;
            resultat += trouve->valeur;
            // Lands on the closing brace; the loop's own increment then steps past it.
            i = fin;
        } else {
            resultat += c;
        }
    }
    return resultat;
}

} // namespace zeltra

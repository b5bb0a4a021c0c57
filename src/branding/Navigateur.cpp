/*
 * Hands a URL to the system's opener only once its syntax passes; a refused URL returns false
 * without calling `echec`.
 */
#include "branding/Navigateur.h"

#include "branding/LancementNavigateur.h"

#include <algorithm>
#include <string>
#include <utility>

namespace zeltra
{
namespace
{

bool est_url_absolue(std::string_view url)
{
    const auto deux_points = url.find(':');
    // Needs a scheme and something after it: "memo", ":x" and "http:" are all refused.
    if (deux_points == std::string_view::npos || deux_points == 0 || deux_points + 1 == url.size())
        return false;
    const auto schema = url.substr(0, deux_points);
    const auto lettre = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!lettre(schema.front()) || !std::all_of(schema.begin(), schema.end(), [&lettre](char c) {
            return lettre(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        }))
        return false;
    // Without the unsigned cast, UTF-8 bytes above 0x7f could compare as negative and be refused
    // as control characters.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto octet = static_cast<unsigned char>(c);
        return octet < 0x20 || octet == 0x7f;
    });
}

} // namespace

bool ouvrir(std::string_view url) noexcept
{
    return ouvrir(url, {});
}

bool ouvrir(std::string_view url, std::function<void()> echec) noexcept
{
    // An exception leaving a noexcept function would end the program, so it becomes false.
    try {
        return est_url_absolue(url) && lancer_navigateur(std::string(url), std::move(echec));
    } catch (...) {
        return false;
    }
}

} // namespace zeltra

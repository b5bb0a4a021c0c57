/*
 * Converts between UTF-8 and UTF-16, quotes command line arguments and fetches system error texts.
 * Each conversion calls the system twice, first to measure, then to fill a string of that size.
 */
#include "platform/TexteWindows.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace zeltra::texte_windows
{

std::wstring large(std::string_view utf8)
{
    // The conversion call treats a zero length as an error, so empty text returns early.
    if (utf8.empty())
        return {};
    const int taille = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring resultat(static_cast<std::size_t>(taille), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), resultat.data(), taille);
    return resultat;
}

std::string utf8(std::wstring_view texte)
{
    if (texte.empty())
        return {};
    const int taille =
        ::WideCharToMultiByte(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), nullptr, 0, nullptr, nullptr);
    std::string resultat(static_cast<std::size_t>(taille), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), resultat.data(), taille, nullptr,
                          nullptr);
    return resultat;
}

std::string utf8(const std::filesystem::path& chemin)
{
    return utf8(std::wstring_view(chemin.native()));
}

std::wstring citer_argument(const std::wstring& argument)
{
    // An empty argument still needs quotes, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring resultat = L"\"";
    // Backslashes wait here until the next character shows whether they need doubling: one before
    // a quote becomes three, then the quote; one before a letter stays one.
    std::size_t barres = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++barres;
            continue;
        }
        // Backslashes are doubled only before a quote.
        resultat.append(c == L'"' ? barres * 2 + 1 : barres, L'\\');
        barres = 0;
        resultat += c;
    }
    // These precede the closing quote, so they are doubled; a single one would escape it.
    resultat.append(barres * 2, L'\\');
    resultat += L'"';
    return resultat;
}

std::string message_systeme(unsigned long code)
{
    // The system allocates the buffer and stores its address here, hence the cast and LocalFree.
    // On failure it stays null, which LocalFree accepts.
    wchar_t* texte = nullptr;
    const DWORD longueur =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<wchar_t*>(&texte), 0, nullptr);
    std::string resultat = longueur > 0 ? utf8(std::wstring_view(texte, longueur)) : "erreur " + std::to_string(code);
    ::LocalFree(texte);
    while (!resultat.empty() && (resultat.back() == '\n' || resultat.back() == '\r' || resultat.back() == ' '))
        resultat.pop_back();
    return resultat;
}

} // namespace zeltra::texte_windows

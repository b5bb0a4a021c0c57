/*
 * Rebuilds the arguments from the process's wide command line and converts each to UTF-8, falling
 * back on argv when the split fails.
 */
#include "cli/ArgumentsProgramme.h"

#include <windows.h>

#include <shellapi.h>

namespace zeltra
{
namespace
{

std::string utf8(const wchar_t* texte)
{
    const int taille = ::WideCharToMultiByte(CP_UTF8, 0, texte, -1, nullptr, 0, nullptr, nullptr);
    // With length -1 the size counts the terminating null: "abc" gives 4, so 1 means an empty text
    // and 0 a failure.
    if (taille <= 1)
        return {};
    std::string resultat(static_cast<std::size_t>(taille - 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, texte, -1, resultat.data(), taille, nullptr, nullptr);
    return resultat;
}

} // namespace

std::vector<std::string> arguments_programme(int argc, char** argv)
{
    // The wide command line, split by the same rules as the C runtime's.
    int nombre = 0;
    LPWSTR* larges = ::CommandLineToArgvW(::GetCommandLineW(), &nombre);
    if (larges == nullptr)
        return {argv, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 0; i < nombre; ++i)
        arguments.push_back(utf8(larges[i]));
    ::LocalFree(larges);
    return arguments;
}

} // namespace zeltra

/*
 * Changes the environment of the test process on Windows through the C runtime's wide functions.
 * UTF-8 names and values are converted to UTF-16 first, so accented paths do not depend on the
 * ANSI code page.
 */
#include "support/Environnement.h"

#include <windows.h>

#include <cstdlib>
#include <ctime>

namespace zeltra::test
{
namespace
{

std::wstring large(const std::string& utf8)
{
    // MultiByteToWideChar treats a length of zero as an error.
    if (utf8.empty())
        return {};
    // The first call measures and the second fills. With an explicit length no terminator is
    // counted: "é" is 2 bytes in and 1 unit out.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring texte(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), texte.data(), n);
    return texte;
}

void definir_large(const std::wstring& nom, const std::wstring& valeur)
{
    // The C runtime's copy is what getenv reads; it passes the change on to
    // the process's block, which children inherit.
    ::_wputenv_s(nom.c_str(), valeur.c_str());
}

} // namespace

void definir_variable(const std::string& nom, const std::string& valeur)
{
    definir_large(large(nom), large(valeur));
}

void retirer_variable(const std::string& nom)
{
    // An empty value removes the variable.
    definir_large(large(nom), L"");
}

void fixer_fuseau(const std::string& tz)
{
    // The runtime keeps the zone it has parsed, so _tzset must follow the change of TZ.
    definir_variable("TZ", tz);
    ::_tzset();
}

DossiersProgramme isoler_dossiers(const std::filesystem::path& home)
{
    const auto itinerant = home / "AppData" / "Roaming";
    const auto local = home / "AppData" / "Local";
    // Paths are already wide here and skip the UTF-8 conversion.
    definir_large(L"USERPROFILE", home.wstring());
    definir_large(L"HOME", home.wstring());
    definir_large(L"APPDATA", itinerant.wstring());
    definir_large(L"LOCALAPPDATA", local.wstring());
    const std::filesystem::path produit = std::filesystem::path(L"ZELTRA-TECH") / L"Zeltra Memo";
    // Configuration and data go under Roaming, state and logs under Local.
    return {itinerant / produit, itinerant / produit / "data", local / produit / "state", local / produit / "logs"};
}

} // namespace zeltra::test

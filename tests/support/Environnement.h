#pragma once

#include <filesystem>
#include <string>

// The test process's own environment, which the programs it starts inherit.
namespace zeltra::test
{

// True in a Windows build: for the few checks that cannot hold there (POSIX
// modes, signals), skipped with their reason.
inline constexpr bool SOUS_WINDOWS = ZM_TEST_WINDOWS;

void definir_variable(const std::string& nom, const std::string& valeur);
void retirer_variable(const std::string& nom);

// TZ set and read again by the C library.
void fixer_fuseau(const std::string& tz);

// Where the program keeps its files once the user's folders are under a home.
struct DossiersProgramme {
    std::filesystem::path config;
    std::filesystem::path donnees;
    std::filesystem::path etat;
    std::filesystem::path journal;
};

// Points every variable naming a user folder (HOME and XDG, or USERPROFILE,
// APPDATA and LOCALAPPDATA) under `home`, and tells the program's folders.
DossiersProgramme isoler_dossiers(const std::filesystem::path& home);

} // namespace zeltra::test

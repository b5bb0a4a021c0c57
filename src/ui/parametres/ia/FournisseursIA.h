#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zeltra
{

// One provider kind offered by the AI tab, with its message keys.
struct FournisseurOffert {
    std::string_view genre;
    std::string_view libelle;
    std::string_view aide;
};

// The kinds in display order, "none" first.
inline constexpr std::array<FournisseurOffert, 5> FOURNISSEURS{{
    {"none", "ia.aucune", "ia.aucune_aide"},
    {"openai", "ia.openai", "ia.openai_aide"},
    {"anthropic", "ia.anthropic", "ia.anthropic_aide"},
    {"local", "ia.locale", "ia.locale_aide"},
    {"custom", "ia.custom", "ia.custom_aide"},
}};

// The kinds that are a real provider, and so may serve as a backup.
inline constexpr std::array<std::string_view, 4> GENRES_REELS{"openai", "anthropic", "local", "custom"};

bool genre_connu(std::string_view genre);
bool genre_reel(std::string_view genre);
// Only these two talk to an address of the user's choosing.
bool avec_url(std::string_view genre);
// The kind's label in the current language; the key itself for an unknown kind.
std::string libelle_genre(std::string_view genre);
// What an empty URL field receives for "local" and "custom"; empty otherwise.
std::string url_defaut(std::string_view genre);

} // namespace zeltra

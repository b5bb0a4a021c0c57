#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace zeltra
{

// One named value for a message placeholder: t("cle", {{"quand", texte}, {"n", 3}}).
// Whole numbers are accepted as such so callers need not convert them.
struct ParametreMessage {
    std::string nom;
    std::string valeur;

    ParametreMessage(std::string_view nom, std::string_view valeur) : nom(nom), valeur(valeur) {}

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) ParametreMessage(std::string_view nom, T valeur)
        : nom(nom), valeur(std::to_string(valeur))
    {
    }
};

} // namespace zeltra

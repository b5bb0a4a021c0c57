#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zeltra
{

// Spans of one match: group 0 is the whole match; an unset group has
// debut == npos.
struct Correspondance {
    static constexpr std::size_t groupes_max = 10;

    struct Etendue {
        std::size_t debut = std::string_view::npos;
        std::size_t fin = std::string_view::npos;
    };
    std::array<Etendue, groupes_max> groupes{};

    std::size_t debut() const { return groupes[0].debut; }
    std::size_t fin() const { return groupes[0].fin; }
    bool a(std::size_t groupe) const { return groupes[groupe].debut != std::string_view::npos; }
    // Empty when the group is unset.
    std::string_view texte(std::string_view sujet, std::size_t groupe) const
    {
        if (!a(groupe))
            return {};
        return sujet.substr(groupes[groupe].debut, groupes[groupe].fin - groupes[groupe].debut);
    }
};

} // namespace zeltra

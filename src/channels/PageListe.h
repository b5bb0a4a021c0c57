#pragma once

#include "core/record/Rappel.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zeltra
{

// The note's two sections that can grow without end.
enum class SectionListe { a_venir, notes };

// The stretch of one such section the note holds: at most TAILLE records
// from rank `debut`, out of `total`. The note keeps what it shows, not every
// row of a store of years of reminders.
struct PageListe {
    static constexpr std::size_t TAILLE = 200;
    // How far the stretch moves when the user asks for the next or previous rows.
    static constexpr std::size_t PAS = 100;

    std::vector<Rappel> rappels;
    std::size_t debut = 0;
    std::size_t total = 0;
    // A record of `rappels` just added, to bring into view; empty for none.
    std::string a_montrer;

    // The whole section as one stretch, for a short list held in memory anyway.
    static PageListe entiere(std::vector<Rappel> rappels)
    {
        const auto total = rappels.size();
        return {std::move(rappels), 0, total, {}};
    }
};

// Reads the stretch of a section that starts at that rank.
using LecteurPages = std::function<PageListe(SectionListe section, std::size_t debut)>;

} // namespace zeltra

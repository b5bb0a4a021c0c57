#pragma once

#include "core/parser/Analyseur.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zeltra::test
{

// A local date-time at a given UTC offset, as the UTC instant.
inline Instant local(int a, unsigned m, unsigned j, int h, int mi, std::chrono::seconds decalage)
{
    using namespace std::chrono;
    return Instant{sys_days{year{a} / m / j}} + hours{h} + minutes{mi} - decalage;
}

// The tables' clock: Wednesday 15 January 2025, 14:00 at +01:00.
inline constexpr std::chrono::seconds PLUS_UNE{std::chrono::hours{1}};
inline const Instant MERCREDI_14H = local(2025, 1, 15, 14, 0, PLUS_UNE);
// A local date-time at +01:00, and one of January 2025.
inline Instant le(int annee, unsigned mois, unsigned jour, int h, int mi = 0)
{
    return local(annee, mois, jour, h, mi, PLUS_UNE);
}
inline Instant janvier(unsigned jour, int h, int mi = 0)
{
    return le(2025, 1, jour, h, mi);
}

inline std::string texte(const std::optional<Instant>& moment)
{
    return moment ? iso(*moment) : "absent";
}

struct Cas {
    const char* phrase;
    const char* body;
    std::optional<Instant> due_at;
};

// Runs a table of sentences at one `now` and offset.
inline void verifier(const std::vector<Cas>& cas, Instant now, std::chrono::seconds decalage)
{
    for (const auto& c : cas) {
        const Analyse a = analyser(c.phrase, now, decalage);
        EXPECT_EQ(a.body, c.body) << c.phrase;
        EXPECT_EQ(a.due_at, c.due_at) << c.phrase << " -> " << texte(a.due_at) << ", attendu " << texte(c.due_at);
    }
}

} // namespace zeltra::test

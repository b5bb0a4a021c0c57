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

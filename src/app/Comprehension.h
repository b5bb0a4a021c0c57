#pragma once

#include "core/record/Temps.h"

#include <optional>
#include <string>
#include <string_view>

namespace zeltra
{

class FournisseurIA;

// What one sentence means once the built-in parser, and maybe the AI, read it.
struct Comprehension {
    std::string body;
    std::optional<Instant> due_at;
    std::string severity = "normal";
    // True when the AI provided the due time.
    bool par_ia = false;
    // What the note says of an AI that could not be reached or refused the
    // key; empty when it answered or was not asked.
    std::string panne_ia;
    // The repetition's rule, when the sentence asks for one.
    std::optional<std::string> recurrence;

    bool operator==(const Comprehension&) const = default;
};

// The one understanding flow of every typed, dictated or rewritten sentence:
// the parser reads it first, and the AI is asked only to complete a reading
// that has time words the parser could not settle. A sentence without any
// time word never gets a due time. Only an unreachable AI is caught here,
// and said in `panne_ia`.
Comprehension comprendre(std::string_view texte, const FournisseurIA& ia, Instant maintenant = maintenant_utc());

} // namespace zeltra

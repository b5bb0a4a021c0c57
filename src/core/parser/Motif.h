#pragma once

#include "core/parser/Correspondance.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Forward declaration of PCRE2's compiled pattern, so this header does not
// spread pcre2.h (a private dependency of zm_core).
struct pcre2_real_code_8;

namespace zeltra
{

// One regular expression, compiled once (UTF, Unicode properties, caseless)
// and JIT-compiled when the library allows it. Searching is const and
// thread-safe: match data and JIT stack belong to the calling thread.
class Motif
{
public:
    // A pattern that does not compile is a programming error: std::logic_error.
    explicit Motif(const std::string& source);

    // Leftmost match starting at or after `depart`; lookbehinds see the text
    // before `depart`. The subject must be valid UTF-8 (it is not checked).
    std::optional<Correspondance> chercher(std::string_view sujet, std::size_t depart = 0) const noexcept;
    bool trouve(std::string_view sujet) const noexcept { return chercher(sujet).has_value(); }

private:
    struct Liberation {
        void operator()(pcre2_real_code_8* code) const noexcept;
    };
    std::unique_ptr<pcre2_real_code_8, Liberation> code_;
    bool jit_ = false;
};

} // namespace zeltra

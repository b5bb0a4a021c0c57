#pragma once

#include "core/record/Temps.h"

#include <optional>
#include <string>

namespace zeltra
{

// A due time as a caller hands it over: nothing, an instant, or ISO text
// (read with depuis_iso, unreadable text counting as nothing).
class Echeance
{
public:
    Echeance() = default;
    Echeance(Instant instant) : donnee_(true), instant_(instant) {}
    Echeance(std::optional<Instant> instant) : donnee_(instant.has_value()), instant_(instant) {}
    Echeance(const std::string& texte) : donnee_(true), instant_(depuis_iso(texte)) {}
    Echeance(const char* texte) : Echeance(std::string{texte}) {}

    // True when the caller named a due time, readable or not.
    bool donnee() const { return donnee_; }
    const std::optional<Instant>& instant() const { return instant_; }

private:
    bool donnee_ = false;
    std::optional<Instant> instant_;
};

} // namespace zeltra

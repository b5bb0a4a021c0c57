#pragma once

#include "core/parser/Analyse.h"
#include "core/record/Temps.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The offline sentence parser (French, English, Spanish). None of these
// functions fails: any text, invalid UTF-8 included, gives a result.
namespace zeltra
{

// Reads the body and the due time of a reminder sentence. `decalage` is a fixed
// UTC offset (east positive); without it, the system's offset in force at `now`
// is used. That one offset serves for every day and hour computation.
// `now` is expected within the years 1 to 9999.
Analyse analyser(std::string_view phrase, Instant now = maintenant_utc(),
                 std::optional<std::chrono::seconds> decalage = std::nullopt);

// Whether the text holds any word or form of time at all; absent counts as
// empty.
bool contient_indice_temporel(std::string_view texte);
bool contient_indice_temporel(const std::optional<std::string>& texte);
inline bool contient_indice_temporel(const std::string& texte)
{
    return contient_indice_temporel(std::string_view{texte});
}
inline bool contient_indice_temporel(const char* texte)
{
    return contient_indice_temporel(std::string_view{texte});
}

// Moves a due time more than two minutes in the past forward by whole days, or
// whole weeks when the sentence names a weekday, to its first occurrence after
// `now`. Absent stays absent.
std::optional<Instant> rattraper_le_passe(std::optional<Instant> due_at, std::string_view phrase,
                                          Instant now = maintenant_utc());

// A text that is one clock time and nothing else, in any of the forms the
// sentences use ("14h30", "2pm", "at 9:15", "half past 10", "midi"), as the
// time of day from midnight. Absent for anything else, or out of range.
std::optional<std::chrono::minutes> lire_horaire(std::string_view texte);

} // namespace zeltra

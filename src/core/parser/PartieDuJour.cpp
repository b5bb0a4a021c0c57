/*
 * Picks an hour for a part of the day by substring search in the folded text.
 */
#include "core/parser/PartieDuJour.h"

#include "core/parser/Repli.h"

#include <string>

namespace zeltra
{

int heure_de_la_partie(std::string_view mots)
{
    const std::string replies = replier(mots);
    int heure = SOIR;
    for (const std::string_view matin : {"mat", "morning", "manana"})
        if (replies.find(matin) != std::string::npos)
            heure = MATIN;
    // Runs after the morning test so that it wins: "manana por la tarde" sets 9, then 15.
    for (const std::string_view apres_midi : {"midi", "afternoon", "tarde"})
        if (replies.find(apres_midi) != std::string::npos)
            heure = APRES_MIDI;
    return heure;
}

} // namespace zeltra

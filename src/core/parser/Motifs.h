#pragma once

#include "core/parser/Motif.h"

namespace zeltra
{

// Every pattern of the sentence parser, compiled once for the whole process.
struct Motifs {
    // Capture groups of `duree`.
    static constexpr std::size_t duree_nombre = 1, duree_unite = 2;
    // Groups 1 to 7 of `jour_nomme` are the weekdays, Monday first; group 8 is
    // the qualifier.
    static constexpr std::size_t jour_lundi = 1, jour_qualificatif = 8;
    // Groups of `heure` (after a lead word).
    static constexpr std::size_t heure_heure = 1, heure_separateur = 2, heure_minutes = 3, heure_suffixe = 4;
    // Groups of `heure_nue`.
    static constexpr std::size_t nue_heure = 1, nue_h = 2, nue_minutes_h = 3, nue_minutes_deux_points = 4,
                                 nue_suffixe = 5;

    Motif duree;
    Motif apres_demain;
    Motif demain;
    Motif jour_nomme;
    Motif heure;
    Motif heure_nue;
    Motif midi;
    Motif minuit;
    Motif ouvertures;
    Motif preposition_finale;
    Motif preposition_initiale;
    Motif indice_temporel;
    Motif jour_semaine;

    static const Motifs& instance();

private:
    Motifs();
};

} // namespace zeltra

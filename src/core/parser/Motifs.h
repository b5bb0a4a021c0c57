#pragma once

#include "core/parser/Motif.h"

namespace zeltra
{

// Every pattern of the sentence parser, compiled once for the whole process.
struct Motifs {
    // Capture groups of `duree`: a fraction of an hour alone; or a number,
    // its unit, then a half or quarter of it, or a second number and unit.
    static constexpr std::size_t duree_fraction = 1, duree_nombre = 2, duree_unite = 3, duree_demi = 4,
                                 duree_nombre2 = 5, duree_unite2 = 6;
    // Groups 1 to 7 of `jour_nomme` are the weekdays, Monday first; group 8 is
    // the qualifier. Group 1 of `avant_jour` is a qualifier before the name.
    static constexpr std::size_t jour_lundi = 1, jour_qualificatif = 8, jour_devant = 1;
    // Groups of `heure` (after a lead word).
    static constexpr std::size_t heure_espagnol = 1, heure_heure = 2, heure_separateur = 3, heure_minutes = 4,
                                 heure_suffixe = 5;
    // Groups of `heure_anglaise` (half past 10) and `complement_heure`.
    static constexpr std::size_t anglaise_fraction = 1, anglaise_sens = 2, anglaise_heure = 3, anglaise_suffixe = 4;
    static constexpr std::size_t complement = 1;
    // Groups of `date`.
    static constexpr std::size_t iso_annee = 1, iso_mois = 2, iso_jour = 3, jm_jour = 4, jm_mois = 5, jm_annee = 6,
                                 mj_mois = 7, mj_jour = 8, mj_annee = 9;
    // Groups of `partie_du_jour`.
    static constexpr std::size_t partie_aujourd_hui = 1, partie = 2, partie_espagnol = 3;
    // Groups of `heure_nue`.
    static constexpr std::size_t nue_heure = 1, nue_h = 2, nue_minutes_h = 3, nue_minutes_deux_points = 4,
                                 nue_suffixe = 5;
    // Group of `avant_midi_minuit`: the lead word.
    static constexpr std::size_t mene_midi = 1;
    // Group of `preposition_finale`: the word alone.
    static constexpr std::size_t preposition = 1;
    // Groups of `repetition_jours` and `repetition_unite`: the interval said
    // before the days or the unit; the days or the unit; the same in "un
    // lundi sur deux", and the number after "sur".
    static constexpr std::size_t repetition_intervalle = 1, repetition_quoi = 2, repetition_quoi_sur = 3,
                                 repetition_sur = 4;
    // Groups of `repetition_rang`: the rank, the weekday; of
    // `repetition_quantieme`: the day of the month (or "dernier").
    static constexpr std::size_t rang = 1, rang_jour = 2, quantieme = 1;
    // Group of `repetition_nombre`: how many times.
    static constexpr std::size_t nombre_de_fois = 1;

    Motif duree;
    Motif apres_demain;
    Motif demain;
    Motif jour_nomme;
    Motif avant_jour;
    Motif heure;
    Motif heure_anglaise;
    Motif complement_heure;
    Motif heure_nue;
    Motif date;
    Motif partie_du_jour;
    Motif semaine_prochaine;
    Motif repetition;
    Motif repetition_rang;
    Motif repetition_quantieme;
    Motif repetition_jours;
    Motif repetition_ouvree;
    Motif repetition_unite;
    Motif repetition_fin;
    Motif repetition_nombre;
    Motif nom_de_jour;
    Motif reste_de_repetition;
    Motif midi;
    Motif minuit;
    Motif avant_midi_minuit;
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

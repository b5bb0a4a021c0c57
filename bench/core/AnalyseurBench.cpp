// Sentences per second through the offline parser, on a fixed mix of French,
// English and Spanish reminders.
#include "core/parser/Analyseur.h"

#include <benchmark/benchmark.h>

#include <array>

using namespace zeltra;

namespace
{

// About one in ten repeats, as people write them.
constexpr std::array<const char*, 67> phrases = {
    // French
    "Rappelle-moi d'appeler Jean dans 10 min",
    "Appeler Jean demain à 15h",
    "demain à 15h réunion",
    "Réunion vendredi 9h",
    "lundi prochain dentiste",
    "mercredi 16h piscine",
    "après-demain acheter du pain",
    "pense à sortir les poubelles à 20h30",
    "Réunion à 9h",
    "rdv dentiste 15:30",
    "midi déjeuner",
    "minuit sortie",
    "Acheter câble réseau",
    "Note : acheter du lait",
    "Envoyer le rapport à 15 heures",
    "Appeler Jean dans 2 jours à 15h",
    "Appeler Jean aujourd'hui à 15h",
    "rappelle moi de réserver le restaurant pour samedi soir vers 20h",
    "Prendre rendez-vous chez le garagiste pour la révision de la voiture",
    "le jeudi qui vient passer à la banque",
    "tous les lundis à 9h réunion d'équipe",
    "le 15 de chaque mois payer le loyer",
    // English
    "remind me to call mom in 2 hours",
    "tomorrow at 3pm dentist",
    "meeting at 12am",
    "call the bank at noon",
    "next friday standup",
    "on monday at 10:30 team meeting",
    "team meeting at 5",
    "dentist 7pm",
    "Reminder: pay rent on sunday",
    "in 1 day renew",
    "buy a birthday present for Sarah",
    "remind me to water the plants at 6:45 pm",
    "pick up the kids from school at 4",
    "submit the quarterly report by thursday next",
    "book flights for the summer holidays",
    "in 45 minutes take the cake out of the oven",
    "day after tomorrow at 8am gym",
    "renew the car insurance before the end of the month",
    "call the plumber around 11am",
    "midnight deploy",
    "every day at 8pm take the pills",
    "the last friday of every month team lunch",
    "every other week clean the fridge",
    // Spanish
    "recuérdame llamar a Juan mañana a las 15h",
    "en 10 minutos sacar la pizza",
    "el viernes que viene dentista",
    "pasado mañana a las 9:30 reunión",
    "comprar leche y pan",
    "recordatorio: pagar la luz el lunes",
    "dentro de 3 horas recoger el paquete",
    "mediodía comer con Ana",
    "medianoche copia de seguridad",
    "el sábado próximo limpiar la casa",
    "recuerdame que llame a mi madre a las 20h",
    "nota: revisar el correo del trabajo",
    "mañana a las 7:15 correr en el parque",
    "llevar el coche al taller el miércoles",
    "dentro de 2 días enviar la factura",
    "hoy a la 1h tomar la medicina",
    "reunión con el equipo de ventas a las 10:00",
    "domingo comida familiar",
    "en 1 hora llamar al banco",
    "preparar la presentación para el cliente",
    "todos los lunes y jueves a las 7 gimnasio",
    "cada mañana regar las plantas hasta el 30 de junio",
};

// Only the forms beyond a bare delay, day word and clock time.
constexpr std::array<const char*, 24> formes_etendues = {
    "dans 1h30 réunion",
    "dans deux heures appeler maman",
    "in an hour and a half stretch",
    "en una hora y media salir",
    "dans un quart d'heure sortir le gâteau",
    "in 2 weeks dentist",
    "en 45 segundos apagar",
    "le 24 décembre à 18h réveillon",
    "December 24th at 8pm party",
    "el 24 de diciembre de 2027 fiesta",
    "mardi 24 décembre cadeaux",
    "2027-01-05 visite",
    "demain soir cinéma",
    "friday morning gym",
    "el lunes por la tarde médico",
    "ce soir à 8h dîner",
    "el viernes a las 10 médico",
    "a las 10 y media reunión",
    "quarter to 11 call the bank",
    "à 16h et demie piscine",
    "la semaine prochaine dentiste",
    "la próxima semana a las 10 dentista",
    "tous les lundis à 9h réunion",
    "every monday gym",
};

// A delay in days with a clock time, a qualified weekday with one, noon and
// midnight with their lead words.
constexpr std::array<const char*, 12> jours_et_heures = {
    "dans 3 jours à 14h appeler Marc",
    "in 2 days at 5pm call",
    "dentro de 2 días a las 17 llamar",
    "dans quinze jours à 10h dentiste",
    "next friday at noon lunch with Ann",
    "vendredi prochain à 10h dentiste",
    "el próximo martes a mediodía almuerzo",
    "el sábado que viene a las 9 mercado",
    "déjeuner à midi avec Ann",
    "ce soir à minuit feu",
    "tonight at midnight deploy",
    "the day after tomorrow at 8am flight",
};

// Wednesday 15 January 2025, 13:00 UTC.
const Instant maintenant = depuis_iso("2025-01-15T13:00:00Z").value();

// As the application calls it: the system's offset, looked up at each call.
void analyser_avec_le_fuseau_du_systeme(benchmark::State& etat)
{
    // Kept outside the loop so that successive iterations move through the sentences instead of
    // parsing the first one again and again.
    std::size_t i = 0;
    for (auto _ : etat) {
        // No offset is passed, so finding the system's one is part of the time. DoNotOptimize
        // keeps the compiler from dropping a result that nobody reads.
        benchmark::DoNotOptimize(analyser(phrases[i], maintenant));
        // Wraps with a comparison, which spares the timed loop a division. After index 66, the
        // last of the 67 sentences, it returns to 0.
        i = i + 1 == phrases.size() ? 0 : i + 1;
    }
    // One iteration parses one sentence, so the reported items per second are sentences per
    // second. The library chooses the number of iterations, so the last pass over the list may be
    // partial; over many passes this hardly moves the mean.
    etat.SetItemsProcessed(etat.iterations());
}
BENCHMARK(analyser_avec_le_fuseau_du_systeme);

// Runs the same sentences in the same order as the benchmark above, with the offset given by the
// caller. The gap between the two figures is therefore about what finding the system's offset
// costs. Keep the list and the instant the same in both, or that comparison is lost.
void analyser_a_decalage_fixe(benchmark::State& etat)
{
    std::size_t i = 0;
    for (auto _ : etat) {
        // A constant hour also makes the work independent of the time zone set on the machine.
        benchmark::DoNotOptimize(analyser(phrases[i], maintenant, std::chrono::hours{1}));
        i = i + 1 == phrases.size() ? 0 : i + 1;
    }
    etat.SetItemsProcessed(etat.iterations());
}
BENCHMARK(analyser_a_decalage_fixe);

// Keeps the fixed offset, so this figure is to be read beside the fixed-offset one and not beside
// the one that asks the system. The list has its own length and sentences, so what differs is the
// mean cost of a mix, not the cost of one form.
void analyser_les_formes_etendues(benchmark::State& etat)
{
    std::size_t i = 0;
    for (auto _ : etat) {
        benchmark::DoNotOptimize(analyser(formes_etendues[i], maintenant, std::chrono::hours{1}));
        // The bound must be that of the list being read: these 24 sentences end at index 23, well
        // before the 67 of the general mix.
        i = i + 1 == formes_etendues.size() ? 0 : i + 1;
    }
    etat.SetItemsProcessed(etat.iterations());
}
BENCHMARK(analyser_les_formes_etendues);

// A separate list of 12 gives these combined forms their own figure; within the general mix a
// slowdown in them would be diluted.
void analyser_jours_et_heures(benchmark::State& etat)
{
    std::size_t i = 0;
    for (auto _ : etat) {
        // Same instant and offset as for the extended forms, so the sentences are the only thing
        // that changes between the two.
        benchmark::DoNotOptimize(analyser(jours_et_heures[i], maintenant, std::chrono::hours{1}));
        i = i + 1 == jours_et_heures.size() ? 0 : i + 1;
    }
    etat.SetItemsProcessed(etat.iterations());
}
BENCHMARK(analyser_jours_et_heures);

// Times the search for a hint of time alone, which needs neither an instant nor an offset. It
// reads the general mix, so its figure can be set against a full parse of the same sentences. That
// mix holds both sentences with a time, such as "dentist 7pm", and sentences without one, such as
// "Acheter câble réseau".
void chercher_un_indice_temporel(benchmark::State& etat)
{
    std::size_t i = 0;
    for (auto _ : etat) {
        benchmark::DoNotOptimize(contient_indice_temporel(phrases[i]));
        i = i + 1 == phrases.size() ? 0 : i + 1;
    }
    etat.SetItemsProcessed(etat.iterations());
}
BENCHMARK(chercher_un_indice_temporel);

} // namespace

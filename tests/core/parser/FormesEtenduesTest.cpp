// Delays in words and compounds, dates with a month name, parts of the day,
// Spanish and English clock forms, next week and repetitions.
#include "CasAnalyse.h"
#include "core/parser/Analyseur.h"

#include <gtest/gtest.h>

using namespace zeltra;
using namespace std::chrono;
using namespace std::chrono_literals;
using test::janvier;
using test::le;
using test::local;
using test::texte;
// These constants have internal linkage, so constants of the same names in another test source do
// not clash with them.
constexpr auto plus_une = test::PLUS_UNE;
const Instant mercredi_14h = test::MERCREDI_14H;
using test::verifier;

namespace
{

// Each sentence is understood completely: the body keeps no time word, so
// the note does not ask anyone to complete it.
void verifier_complet(const std::vector<test::Cas>& cas, Instant now, seconds decalage)
{
    // The body and due time are compared first; verifier returns nothing, so the loop has to parse
    // each sentence again to look at its body.
    verifier(cas, now, decalage);
    for (const auto& c : cas) {
        // Without this check the next one would prove nothing for a sentence whose words
        // contient_indice_temporel does not recognize. Such sentences, like those with "minuit"
        // alone, have to go through verifier instead.
        EXPECT_TRUE(contient_indice_temporel(c.phrase)) << c.phrase;
        EXPECT_FALSE(contient_indice_temporel(analyser(c.phrase, now, decalage).body)) << c.phrase;
    }
}

} // namespace

TEST(FormesEtendues, CompoundWrittenAndFractionalDelays)
{
    const Instant now = mercredi_14h + 17s;
    // A bare number after a unit counts in the next smaller one: "1h30" is 60 + 30 minutes, and "3
    // minutos 20" is 180 + 20 = 200 seconds. A fraction applies to the unit before it, so "2
    // heures et quart" is 120 + 15 = 135 minutes. Written numbers are added up, "trente et une"
    // being 31, and an article or a missing number before the unit counts as one, as in "en hora y
    // media". The 17 seconds in now must survive in each result.
    verifier_complet(
        {
            {"dans 1h30 réunion", "réunion", now + 90min},
            {"in 1h30 call", "call", now + 90min},
            {"en 1h30 llamar", "llamar", now + 90min},
            {"dans 1 h 30 appeler", "appeler", now + 90min},
            {"dans 2h15 partir", "partir", now + 135min},
            {"dans 1 heure 30 café", "café", now + 90min},
            {"in 2 hours 15 minutes leave", "leave", now + 135min},
            {"in 2 hours and 15 minutes leave", "leave", now + 135min},
            {"en 3 minutos 20 pizza", "pizza", now + 200s},
            {"dans une heure et demie sortir", "sortir", now + 90min},
            {"in an hour and a half stretch", "stretch", now + 90min},
            {"en una hora y media salir", "salir", now + 90min},
            {"en hora y media salir", "salir", now + 90min},
            {"dans 2 heures et quart partir", "partir", now + 135min},
            {"dans deux heures appeler maman", "appeler maman", now + 2h},
            {"in two hours call mom", "call mom", now + 2h},
            {"en dos horas llamar", "llamar", now + 2h},
            {"in a minute check", "check", now + 1min},
            {"dans vingt-cinq minutes thé", "thé", now + 25min},
            {"dans trente et une minutes thé", "thé", now + 31min},
            {"in twenty one minutes tea", "tea", now + 21min},
            {"en veintitrés minutos té", "té", now + 23min},
            {"en treinta y cinco minutos té", "té", now + 35min},
            {"Dans Soixante Minutes thé", "thé", now + 60min},
            {"dans une demi-heure four", "four", now + 30min},
            {"in half an hour oven", "oven", now + 30min},
            {"en media hora horno", "horno", now + 30min},
            {"dans un quart d'heure four", "four", now + 15min},
            {"dans un quart d’heure four", "four", now + 15min},
            {"in a quarter of an hour oven", "oven", now + 15min},
            {"en un cuarto de hora horno", "horno", now + 15min},
            {"dans trois quarts d'heure four", "four", now + 45min},
            {"dans 2 semaines dentiste", "dentiste", now + days{14}},
            {"in 2 weeks dentist", "dentist", now + days{14}},
            {"en 2 semanas dentista", "dentista", now + days{14}},
            {"dans 20 secondes thé", "thé", now + 20s},
            {"in 30 seconds tea", "tea", now + 30s},
            {"en 45 segundos té", "té", now + 45s},
            {"in 20 s tea", "tea", now + 20s},
            {"dans 20 sec thé", "thé", now + 20s},
        },
        now, plus_une);
}

TEST(FormesEtendues, WhatIsNotADelayStaysInTheBody)
{
    const Instant now = mercredi_14h;
    // Read as one long delay, "2 jours 15h" would end on the 18th at 05:00 instead of the 17th at
    // 15:00. "3 days" cannot continue "2 hours", because days are not a smaller unit, so the delay
    // stops there and the rest is body text. "1h75" is refused entirely, not shortened to one
    // hour. Dropping the accent of "très" would turn it into the Spanish "tres", three.
    verifier(
        {
            // A bare "h" after days is the clock time of that day, not 15 more hours.
            {"dans 2 jours 15h golf", "golf", janvier(17, 15)},
            // Minutes past 59, or a smaller unit that does not follow, end the delay or spoil it.
            {"dans 1h75 x", "dans 1h75 x", std::nullopt},
            {"in 2 hours 3 days x", "3 days x", now + 2h},
            {"dans vingt-trois-quatre minutes x", "dans vingt-trois-quatre minutes x", std::nullopt},
            {"dans deux trois heures x", "dans deux trois heures x", std::nullopt},
            // "très" is not a number.
            {"dans très peu de temps", "dans très peu de temps", std::nullopt},
        },
        now, plus_une);
}

TEST(FormesEtendues, DelayInDaysWithAClockTimeIsThatDayAtThatTime)
{
    const Instant now = mercredi_14h + 17s;
    // With a clock time the delay only picks the date, and the 17 seconds of now must vanish: 15 +
    // 3 gives the 18th, at exactly 14:00:00. Weeks behave as seven days, so "1 semaine à 8h30" is
    // the 22nd. A part of the day can stand for the clock: 9h for the morning, 15h for "por la
    // tarde", 19h for the evening.
    verifier_complet(
        {
            {"dans 3 jours à 14h appeler Marc", "appeler Marc", janvier(18, 14)},
            {"Appeler Jean dans 2 jours à 15h", "Appeler Jean", janvier(17, 15)},
            {"dans quinze jours à 10h dentiste", "dentiste", janvier(30, 10)},
            {"dans 1 semaine à 8h30 vaccin", "vaccin", janvier(22, 8, 30)},
            {"dans 3 jours le matin x", "x", janvier(18, 9)},
            {"dans 2 jours midi déjeuner", "déjeuner", janvier(17, 12)},
            {"in 2 days at 5pm call", "call", janvier(17, 17)},
            {"call Ann in 2 days at 5pm", "call Ann", janvier(17, 17)},
            {"in 2 weeks at 9am dentist", "dentist", janvier(29, 9)},
            {"in three days in the evening x", "x", janvier(18, 19)},
            {"dentro de 2 días a las 17 llamar", "llamar", janvier(17, 17)},
            {"en 3 días a las 9:30 médico", "médico", janvier(18, 9, 30)},
            {"dentro de 2 días por la tarde x", "x", janvier(17, 15)},
        },
        now, plus_une);
    // When the clock is not used, the due time is now plus the delay with its seconds, and the
    // clock words stay in the body without their "à" or "at", which goes as a leading preposition.
    // "2 jours et demi" is 60 hours, not a whole number of days, so "à 8h" cannot set its time.
    verifier(
        {
            // Hours, half days and a clock that is no clock keep the plain delay.
            {"dans 2 heures à 18h x", "18h x", now + 2h},
            {"dans 2 jours et demi à 8h x", "8h x", now + 60h},
            {"in 2 days at 5 x", "5 x", now + days{2}},
            {"dans 0 jour à 8h x", "8h x", now},
            {"dans 2 jours à 25h x", "25h x", now + days{2}},
        },
        now, plus_une);

    // Tuesday 31 December 2024, 23:50 at -05:00: the days count from the local
    // date, already 2025 in UTC.
    constexpr seconds moins_cinq{-5h};
    // This is 04:50 UTC on 1 January. Counting from the UTC date would move each result below one
    // day later.
    const Instant reveillon = local(2024, 12, 31, 23, 50, moins_cinq);
    // Shorthand for an hour of January 2025 at this offset. It captures by reference and is used
    // only within this test.
    const auto a = [&](unsigned jour, int h) { return local(2025, 1, jour, h, 0, moins_cinq); };
    // One day after the local 31 December is 1 January, so 8h there is barely eight hours away,
    // less than the 24 hours the delay alone would give.
    verifier_complet(
        {
            {"dans 1 jour à 8h x", "x", a(1, 8)},
            {"in 2 days at 11pm x", "x", a(2, 23)},
            {"dentro de 3 días a las 7 x", "x", a(3, 7)},
        },
        reveillon, moins_cinq);
    // The last day a due time can hold: a clock past its end keeps the delay.
    const Instant fin = local(9999, 12, 30, 20, 0, seconds{0});
    // 31 December at 23:00 UTC still lies within the year 9999, so the clock time is applied.
    EXPECT_EQ(analyser("dans 1 jour à 23h x", fin, seconds{0}).due_at, local(9999, 12, 31, 23, 0, seconds{0}));
    // At -10:00 the same now is 30 December, 10:00 local. 23h on the next local day would be 09:00
    // UTC on 1 January 10000, out of range, so the clock time is dropped and the result is 24
    // hours after now, 31 December at 20:00 UTC.
    EXPECT_EQ(analyser("dans 1 jour à 23h x", fin, -10h).due_at, fin + days{1});
}

TEST(FormesEtendues, DatesWithAMonthName)
{
    // Without a year, the date is the first one not yet passed, and the clock time takes part in
    // that choice: at 14:00 on the 15th, "le 15 janvier à 10h" goes to 2026 and "à 18h" stays in
    // 2025. A weekday beside a date is cut but has no say: 24 December 2025 is a Wednesday, and
    // "mardi 24 décembre" still gives it. Ordinals, articles and the "de" or "of" between the
    // parts must be cut with the date, or they would show in the body.
    verifier_complet(
        {
            {"le 24 décembre à 18h réveillon", "réveillon", le(2025, 12, 24, 18)},
            {"24 décembre cadeaux", "cadeaux", le(2025, 12, 24, 9)},
            {"24 decembre cadeaux", "cadeaux", le(2025, 12, 24, 9)},
            {"December 24 party", "party", le(2025, 12, 24, 9)},
            {"Dec 24th party at 8pm", "party", le(2025, 12, 24, 20)},
            {"the 24th of December party", "party", le(2025, 12, 24, 9)},
            {"on Tuesday, December 24, 2027 party", "party", le(2027, 12, 24, 9)},
            {"24 de diciembre fiesta", "fiesta", le(2025, 12, 24, 9)},
            {"el 24 de diciembre de 2027 fiesta a las 21h", "fiesta", le(2027, 12, 24, 21)},
            {"24 décembre 2027 réveillon", "réveillon", le(2027, 12, 24, 9)},
            {"mardi 24 décembre réveillon", "réveillon", le(2025, 12, 24, 9)},
            {"le 1er février loyer", "loyer", le(2025, 2, 1, 9)},
            {"February 1st rent", "rent", le(2025, 2, 1, 9)},
            {"el primero de febrero alquiler", "alquiler", le(2025, 2, 1, 9)},
            {"2027-01-05 visite", "visite", le(2027, 1, 5, 9)},
            {"visite 2027-01-05 à 10h30", "visite", le(2027, 1, 5, 10, 30)},
            // Already past this year, today's hour included: next year.
            {"le 10 janvier soldes", "soldes", le(2026, 1, 10, 9)},
            {"le 15 janvier à 10h x", "x", le(2026, 1, 15, 10)},
            {"le 15 janvier à 18h x", "x", le(2025, 1, 15, 18)},
            // An explicit year stays as written, even past.
            {"le 10 janvier 2024 x", "x", le(2024, 1, 10, 9)},
            // The next year that has a 29 February.
            {"29 février anniversaire", "anniversaire", le(2028, 2, 29, 9)},
        },
        mercredi_14h, plus_une);
    // An impossible date must not roll over into the next month, so "31 avril" does not become 1
    // May. With the year written, "29 février 2027" is refused instead of moving on to 2028. The
    // body keeps the date words here, so the stricter verifier_complet does not fit these rows.
    verifier(
        {
            // No such day: nothing is read as a date, and the words stay.
            {"le 31 avril x", "le 31 avril x", std::nullopt},
            {"2027-02-30 x", "2027-02-30 x", std::nullopt},
            {"29 février 2027 x", "29 février 2027 x", std::nullopt},
            // A numeric date other than ISO keeps today's reading.
            {"Payer le loyer le 5", "Payer le loyer le 5", std::nullopt},
        },
        mercredi_14h, plus_une);
}

TEST(FormesEtendues, PartsOfTheDay)
{
    // Alone, the parts stand for fixed hours: 9 for the morning, 15 for the afternoon, 19 for the
    // evening or tonight. Beside a clock time they choose the half of the day: "ce soir à 8h" is 8
    // + 12 = 20h, and "evening at 7:30" is 19:30. The twelve hours must not be added twice, so
    // "night at 11 pm" stays 23h, nor for a morning, where 8h stays 8h. The part also lets a bare
    // "at 8" count as a clock time.
    verifier_complet(
        {
            {"demain soir cinéma", "cinéma", janvier(16, 19)},
            {"friday morning gym", "gym", janvier(17, 9)},
            {"el lunes por la tarde médico", "médico", janvier(20, 15)},
            {"mañana por la mañana correr", "correr", janvier(16, 9)},
            {"ce soir appeler", "appeler", janvier(15, 19)},
            {"tonight call", "call", janvier(15, 19)},
            {"esta noche llamar", "llamar", janvier(15, 19)},
            {"cet après-midi courses", "courses", janvier(15, 15)},
            // Named as today and already passed: now, so that it rings at once.
            {"ce matin x", "x", mercredi_14h},
            // Alone and passed, the next one.
            {"le matin x", "x", janvier(16, 9)},
            // A clock time wins, read on the twelve hours of the part.
            {"ce soir à 8h dîner", "dîner", janvier(15, 20)},
            {"tonight at 8 dinner", "dinner", janvier(15, 20)},
            {"demain matin à 8h train", "train", janvier(16, 8)},
            {"a las 5 de la tarde té", "té", janvier(15, 17)},
            {"tomorrow evening at 7:30 dinner", "dinner", janvier(16, 19, 30)},
            {"tomorrow night at 11 pm x", "x", janvier(16, 23)},
        },
        mercredi_14h, plus_une);
}

TEST(FormesEtendues, SpanishAndEnglishClockForms)
{
    // Quarters and halves are added to the hour or taken from it: "17 menos cuarto" is 17:00 - 15
    // = 16:45, and "half past 4 pm" is 16:30. The subtraction may cross midnight: "quarter to 12
    // am" is 0:00 - 15 = 23:45, still ahead today, so it stays on the 15th. A time already passed
    // moves to the next day, as "quarter past 10" does. After "a las" or "a la" a bare number is
    // enough, unlike after the English "at".
    verifier_complet(
        {
            {"el viernes a las 10 médico", "médico", janvier(17, 10)},
            {"a las 10 y media reunión", "reunión", janvier(16, 10, 30)},
            {"a las 16 y cuarto café", "café", janvier(15, 16, 15)},
            {"a las 17 menos cuarto café", "café", janvier(15, 16, 45)},
            {"a la 1 comer", "comer", janvier(16, 1)},
            {"mañana a las 10 reunión", "reunión", janvier(16, 10)},
            {"à 16h et demie piscine", "piscine", janvier(15, 16, 30)},
            {"16h et quart piscine", "piscine", janvier(15, 16, 15)},
            {"17h moins le quart piscine", "piscine", janvier(15, 16, 45)},
            {"half past 4 pm tea", "tea", janvier(15, 16, 30)},
            {"quarter past 10 call", "call", janvier(16, 10, 15)},
            {"quarter to 11 call", "call", janvier(16, 10, 45)},
            {"call at half past 10", "call", janvier(16, 10, 30)},
            {"quarter to 12 am x", "x", janvier(15, 23, 45)},
        },
        mercredi_14h, plus_une);
}

TEST(FormesEtendues, NextWeekIsItsMonday)
{
    // From Wednesday the 15th, next week begins on Monday the 20th, and a clock time replaces only
    // the 9:00 default. A weekday named with it counts from that Monday: "vendredi de la semaine
    // prochaine" is 20 + 4 = the 24th, where "vendredi" alone would be the 17th.
    verifier_complet(
        {
            {"la semaine prochaine dentiste", "dentiste", janvier(20, 9)},
            {"next week at 10am dentist", "dentist", janvier(20, 10)},
            {"la semana que viene dentista", "dentista", janvier(20, 9)},
            {"la próxima semana a las 10 dentista", "dentista", janvier(20, 10)},
            // A weekday of next week, where the name alone is this week's.
            {"vendredi de la semaine prochaine x", "x", janvier(24, 9)},
        },
        mercredi_14h, plus_une);
}

TEST(FormesEtendues, AQualifiedWeekdayWithAClockTimeLeavesNoQualifier)
{
    // Said before or after the name, on a Wednesday and on a Saturday, where
    // the named Saturday is the next one.
    const std::vector<test::Cas> mercredi = {
        {"next friday at noon lunch with Ann", "lunch with Ann", janvier(17, 12)},
        {"lunch with Ann next friday at noon", "lunch with Ann", janvier(17, 12)},
        {"at 5pm next saturday party", "party", janvier(18, 17)},
        {"on next monday at 9:30 dentist", "dentist", janvier(20, 9, 30)},
        {"vendredi prochain à 10h dentiste", "dentiste", janvier(17, 10)},
        {"à 8h samedi qui vient courses", "courses", janvier(18, 8)},
        {"el próximo martes a mediodía almuerzo", "almuerzo", janvier(21, 12)},
        {"el proximo viernes a las 10 médico", "médico", janvier(17, 10)},
        {"el sábado que viene a las 9 mercado", "mercado", janvier(18, 9)},
        {"médico el martes que viene por la tarde", "médico", janvier(21, 15)},
    };
    // The qualifier must not add a week: on Wednesday, "next friday" is the 17th, two days ahead.
    // The clock time may stand before the weekday or after it, with the same result.
    verifier_complet(mercredi, mercredi_14h, plus_une);
    const Instant samedi_10h = janvier(18, 10);
    // Saturday named on a Saturday is a week ahead even when the clock time is still to come: at
    // 10:00 on the 18th, "samedi prochain à 11h" is the 25th, not one hour later. "lundi prochain"
    // is only two days ahead, the 20th.
    verifier_complet(
        {
            {"next friday at noon lunch", "lunch", janvier(24, 12)},
            {"next saturday at 9am gym", "gym", janvier(25, 9)},
            {"samedi prochain à 11h courses", "courses", janvier(25, 11)},
            {"lundi prochain à 14h réunion", "réunion", janvier(20, 14)},
            {"el próximo sábado a las 12 comida", "comida", janvier(25, 12)},
            {"el domingo que viene a las 20h cena", "cena", janvier(19, 20)},
        },
        samedi_10h, plus_une);
    // Without a clock time the qualifier before the name stays, as it always did.
    verifier(
        {
            {"el próximo martes almuerzo", "el próximo almuerzo", janvier(21, 9)},
            {"next friday standup", "next standup", janvier(17, 9)},
        },
        mercredi_14h, plus_une);
}

TEST(FormesEtendues, NoonAndMidnightAloneAndAfterADayWord)
{
    // Midnight depends on what names the day. After a plain day it is the start of that date, so
    // "samedi à minuit" is the 18th at 0:00. After an evening it is the end of it: "ce soir à
    // minuit" is the 16th at 0:00 and "demain soir à minuit" the 17th. The preposition goes with
    // the time even in mid-sentence, or "déjeuner à midi avec Ann" would leave a stray "à".
    verifier_complet(
        {
            {"déjeuner à midi avec Ann", "déjeuner avec Ann", janvier(16, 12)},
            {"dejeuner a midi avec Ann", "dejeuner avec Ann", janvier(16, 12)},
            {"demain midi pique-nique", "pique-nique", janvier(16, 12)},
            {"vendredi à midi déjeuner", "déjeuner", janvier(17, 12)},
            {"samedi à minuit feu", "feu", janvier(18, 0)},
            {"ce soir à minuit feu", "feu", janvier(16, 0)},
            {"demain soir à minuit feu", "feu", janvier(17, 0)},
            {"lunch with Ann at noon", "lunch with Ann", janvier(16, 12)},
            {"tomorrow at noon lunch", "lunch", janvier(16, 12)},
            {"friday at midnight deploy", "deploy", janvier(17, 0)},
            {"tonight at midnight deploy", "deploy", janvier(16, 0)},
            {"mañana a mediodía comer", "comer", janvier(16, 12)},
            {"el viernes a medianoche copia", "copia", janvier(17, 0)},
            {"esta noche a medianoche copia", "copia", janvier(16, 0)},
        },
        mercredi_14h, plus_une);
    // Midnight and "mediodía" are no hint of time for the completeness test.
    verifier(
        {
            {"à minuit sortie", "sortie", janvier(16, 0)},
            {"comer al mediodía con Ana", "comer con Ana", janvier(16, 12)},
        },
        mercredi_14h, plus_une);
    // "ce soir à minuit" said alone keeps its words, as any sentence of time alone.
    EXPECT_EQ(analyser("ce soir à minuit", mercredi_14h, plus_une), (Analyse{"ce soir à minuit", janvier(16, 0), {}}));

    // Tuesday 31 December 2024, 23:50 at -05:00: tonight's midnight is ten
    // minutes away, the next year's.
    constexpr seconds moins_cinq{-5h};
    const Instant now = local(2024, 12, 31, 23, 50, moins_cinq);
    const auto a = [&](unsigned jour, int h) { return local(2025, 1, jour, h, 0, moins_cinq); };
    // Noon has passed at 23:50, so "à midi" alone moves to 1 January and coincides with "demain à
    // midi". Reading "demain" from the UTC date would give 2 January instead.
    verifier_complet(
        {
            {"ce soir à minuit feu", "feu", a(1, 0)},
            {"à midi déjeuner", "déjeuner", a(1, 12)},
            {"demain à midi déjeuner", "déjeuner", a(1, 12)},
            {"tonight at midnight toast", "toast", a(1, 0)},
            {"tomorrow at noon lunch", "lunch", a(1, 12)},
            {"esta noche a medianoche brindis", "brindis", a(1, 0)},
            {"el jueves al mediodía comida", "comida", a(2, 12)},
        },
        now, moins_cinq);
}

TEST(FormesEtendues, TheDayAfterTomorrowLeavesNoWordBehind)
{
    // Each phrase contains the word for tomorrow, or for Spanish "mañana", so matching the shorter
    // word first would give the 16th and leave the rest in the body. The English article must go
    // as well, at the start and in mid-sentence. The row without a clock time takes the 9:00
    // default.
    const std::vector<test::Cas> cas = {
        {"the day after tomorrow at 8am flight", "flight", janvier(17, 8)},
        {"flight the day after tomorrow at 8am", "flight", janvier(17, 8)},
        {"The day after tomorrow pay rent", "pay rent", janvier(17, 9)},
        {"après-demain à 8h vol", "vol", janvier(17, 8)},
        {"vol après demain à midi", "vol", janvier(17, 12)},
        {"pasado mañana a las 8 vuelo", "vuelo", janvier(17, 8)},
        {"vuelo pasado manana por la tarde", "vuelo", janvier(17, 15)},
    };
    verifier_complet(cas, mercredi_14h, plus_une);
    // Saturday 18 January, 10:00: Monday.
    verifier_complet(
        {
            {"the day after tomorrow at 8am flight", "flight", janvier(20, 8)},
            {"après-demain à 8h vol", "vol", janvier(20, 8)},
            {"pasado mañana a las 8 vuelo", "vuelo", janvier(20, 8)},
        },
        janvier(18, 10), plus_une);
}

TEST(FormesEtendues, RepetitionsNotReadWholeGetNoDueTime)
{
    // Once a repetition is recognized but not understood in full, the times inside it must not be
    // used: "le dimanche à 8h" would otherwise set a single reminder for the very day the sentence
    // excludes. The words stay as typed, apart from an opening such as "Rappelle-moi". Those time
    // words in the body are why this table uses verifier.
    verifier(
        {
            {"tous les lundis à 9h et tous les jeudis réunion", "tous les lundis à 9h et tous les jeudis réunion",
             std::nullopt},
            {"every monday next week gym", "every monday next week gym", std::nullopt},
            {"todos los lunes menos festivos gimnasio", "todos los lunes menos festivos gimnasio", std::nullopt},
            {"chaque jour sauf le dimanche à 8h médicament", "chaque jour sauf le dimanche à 8h médicament",
             std::nullopt},
            {"every hour drink water", "every hour drink water", std::nullopt},
            {"Rappelle-moi tous les week-ends de courir", "tous les week-ends de courir", std::nullopt},
            {"cada fin de semana llamar", "cada fin de semana llamar", std::nullopt},
        },
        mercredi_14h, plus_une);
    // The completeness test hands such a sentence on.
    EXPECT_TRUE(contient_indice_temporel(analyser("tous les lundis réunion sauf le 20", mercredi_14h, plus_une).body));
}

TEST(FormesEtendues, NearMidnightOnTheLastDayOfTheYearBehindUtc)
{
    // Tuesday 31 December 2024, 23:50 at -05:00: already 2025 in UTC.
    constexpr seconds moins_cinq{-5h};
    const Instant now = local(2024, 12, 31, 23, 50, moins_cinq);
    // Unlike the shorthand of the other year-end tests it takes the year and month too, since the
    // results fall on both sides of the new year.
    const auto a = [&](int annee, unsigned mois, unsigned jour, int h, int mi = 0) {
        return local(annee, mois, jour, h, mi, moins_cinq);
    };
    // "le 31 décembre à 23h" passed fifty minutes ago, so it moves a whole year on. "ce soir à
    // 20h" has passed as well, but it names today and therefore gives now. "tonight at 11:55" is
    // read as 23:55, five minutes ahead and still in 2024. Next week's Monday, counted from this
    // Tuesday, is 6 January.
    verifier_complet(
        {
            {"dans 1h30 x", "x", now + 90min},
            {"in two weeks x", "x", now + days{14}},
            {"le 1er janvier x", "x", a(2025, 1, 1, 9)},
            {"le 31 décembre à 23h x", "x", a(2025, 12, 31, 23)},
            {"tonight at 11:55 x", "x", a(2024, 12, 31, 23, 55)},
            {"ce soir à 20h x", "x", now},
            {"demain soir x", "x", a(2025, 1, 1, 19)},
            {"la semaine prochaine x", "x", a(2025, 1, 6, 9)},
            {"el viernes a las 10 x", "x", a(2025, 1, 3, 10)},
        },
        now, moins_cinq);
}

// The repetition rules people use, said in the three languages.
#include "i18n/RegleEnMots.h"
#include "i18n/Traduction.h"

#include <gtest/gtest.h>

#include <string>

namespace zeltra
{
namespace
{

// The rule is the only argument of regle_en_mots; the language comes from the last definir_langue
// call. That setting outlasts the test, so it is chosen before each comparison and set again at
// the end.
TEST(RegleEnMots, TheUsualFormsAreSaidInFullInEachLanguage)
{
    struct Cas {
        const char* regle;
        const char* fr;
        const char* en;
        const char* es;
    };
    // Neighbouring rows pin down the wording that depends on a value. Day 1 gives "1er" in French
    // but 22 stays plain, while English needs "1st", "22nd" and "13th". Spanish says "a la 01:00"
    // for one o'clock and "a las" for the other hours. An interval of 2 on a single weekday reads
    // "un mercredi sur deux", whereas 3 weeks without a day is simply counted. Some parts are left
    // unsaid: the year of UNTIL, and the minute and second of an hourly rule.
    const Cas cas[] = {
        {"FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0", "tous les lundis à 09:00", "every Monday at 09:00",
         "todos los lunes a las 09:00"},
        {"FREQ=DAILY;BYHOUR=8;BYMINUTE=30", "tous les jours à 08:30", "every day at 08:30",
         "todos los días a las 08:30"},
        {"FREQ=DAILY;INTERVAL=3;BYHOUR=1;BYMINUTE=0", "tous les 3 jours à 01:00", "every 3 days at 01:00",
         "cada 3 días a la 01:00"},
        {"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;BYHOUR=7;BYMINUTE=0", "du lundi au vendredi à 07:00",
         "every weekday at 07:00", "de lunes a viernes a las 07:00"},
        {"FREQ=WEEKLY;BYDAY=MO,TH,SA;BYHOUR=18;BYMINUTE=0", "tous les lundis, jeudis et samedis à 18:00",
         "every Monday, Thursday and Saturday at 18:00", "todos los lunes, jueves y sábados a las 18:00"},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=WE;BYHOUR=9;BYMINUTE=0", "un mercredi sur deux à 09:00",
         "every other Wednesday at 09:00", "cada dos semanas el miércoles a las 09:00"},
        {"FREQ=WEEKLY;INTERVAL=3", "toutes les 3 semaines", "every 3 weeks", "cada 3 semanas"},
        {"FREQ=MONTHLY;BYMONTHDAY=1;BYHOUR=9;BYMINUTE=0", "le 1er de chaque mois à 09:00",
         "on the 1st of every month at 09:00", "el 1 de cada mes a las 09:00"},
        {"FREQ=MONTHLY;BYMONTHDAY=22", "le 22 de chaque mois", "on the 22nd of every month", "el 22 de cada mes"},
        {"FREQ=MONTHLY;BYMONTHDAY=13", "le 13 de chaque mois", "on the 13th of every month", "el 13 de cada mes"},
        {"FREQ=MONTHLY;BYDAY=-1FR;BYHOUR=17;BYMINUTE=0", "le dernier vendredi de chaque mois à 17:00",
         "the last Friday of every month at 17:00", "el último viernes de cada mes a las 17:00"},
        {"FREQ=MONTHLY;BYDAY=1MO", "le premier lundi de chaque mois", "the first Monday of every month",
         "el primer lunes de cada mes"},
        {"FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=3;BYHOUR=9;BYMINUTE=0", "tous les ans le 3 mars à 09:00",
         "every year on March 3 at 09:00", "todos los años el 3 de marzo a las 09:00"},
        {"FREQ=HOURLY;INTERVAL=2", "toutes les 2 heures", "every 2 hours", "cada 2 horas"},
        {"FREQ=HOURLY;BYMINUTE=8;BYSECOND=18", "toutes les heures", "every hour", "cada hora"},
        {"FREQ=DAILY;COUNT=5;BYHOUR=8;BYMINUTE=0", "tous les jours à 08:00, 5 fois", "every day at 08:00, 5 times",
         "todos los días a las 08:00, 5 veces"},
        {"FREQ=WEEKLY;BYDAY=TU;UNTIL=20250630T235959;BYHOUR=10;BYMINUTE=0", "tous les mardis à 10:00, jusqu'au 30 juin",
         "every Tuesday at 10:00, until June 30", "todos los martes a las 10:00, hasta el 30 de junio"},
        {"FREQ=DAILY;BYHOUR=8,20;BYMINUTE=0", "tous les jours à 08:00 et 20:00", "every day at 08:00 and 20:00",
         "todos los días a las 08:00 y 20:00"},
        // Rarer forms only say that they repeat.
        {"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=2", "se répète", "repeats", "se repite"},
        {"FREQ=YEARLY;BYWEEKNO=20", "se répète", "repeats", "se repite"},
        {"nonsense", "se répète", "repeats", "se repite"},
    };
    for (const auto& c : cas) {
        // Adds the rule to any failure in this pass. The assertions are the same for every row, so
        // without it a message would not say directly which rule was being put into words.
        SCOPED_TRACE(c.regle);
        definir_langue("fr");
        EXPECT_EQ(regle_en_mots(c.regle), c.fr);
        definir_langue("en");
        EXPECT_EQ(regle_en_mots(c.regle), c.en);
        definir_langue("es");
        EXPECT_EQ(regle_en_mots(c.regle), c.es);
    }
    // Leaves English selected for whatever runs next in the same process, where Spanish would
    // otherwise remain. The checks above are non-fatal, so this line is reached even when some
    // fail; an ASSERT in the loop would skip it.
    definir_langue("en");
}

} // namespace
} // namespace zeltra

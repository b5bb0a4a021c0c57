#include "core/parser/Analyseur.h"

#include <gtest/gtest.h>

using namespace zeltra;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace
{

// January 2025 at +01:00, as UTC instants.
Instant janvier(unsigned jour, int h, int mi = 0)
{
    return Instant{sys_days{year{2025} / 1 / jour}} + hours{h} + minutes{mi} - 1h;
}

} // namespace

TEST(IndiceTemporel, FindsTimeWordsEvenAtTheStartOfLongerWords)
{
    for (const char* texte : {"Envoyer le dossier", "Ranger la maison", "mes clés", "weekend", "Acheter 3/4 de beurre",
                              "Appeler à 10h", "rdv 9 :", "7pm", "7 AM", "AUJOURD'HUI", "esta noche", "ce soir"}) {
        EXPECT_TRUE(contient_indice_temporel(texte)) << texte;
    }
    for (const char* texte : {"Après-midi", "après midi", "Hoy", "MIÉRCOLES", "sabado", "août", "Décembre", "próximo",
                              "dentro", "Mañana", "nuit", "semana", "month"}) {
        EXPECT_TRUE(contient_indice_temporel(texte)) << texte;
    }
    // An invalid byte is no letter, so a word starts right after it.
    EXPECT_TRUE(contient_indice_temporel("\xFF"
                                         "demain"));
}

TEST(IndiceTemporel, IgnoresTextWithoutTimeWords)
{
    for (const char* texte : {"Acheter câble réseau", "Acheter du pain", "message à Paul", "Payer le loyer le 5",
                              "team meeting at 5", "minuit sortie", "", "   ", "123h", "1/", "tomes", "remes",
                              "lendemain", "may the force", "x_demain", "\xFF\xFE ok"}) {
        EXPECT_FALSE(contient_indice_temporel(texte)) << texte;
    }
    EXPECT_FALSE(contient_indice_temporel(std::optional<std::string>{}));
    EXPECT_TRUE(contient_indice_temporel(std::optional<std::string>{"demain"}));
}

TEST(Rattrapage, MovesPastDueTimesByDaysOrByWeeks)
{
    // Friday 17 January 2025, 13:00 at +01:00.
    const Instant now = janvier(17, 13);
    struct Cas {
        std::optional<Instant> due_at;
        const char* phrase;
        std::optional<Instant> attendu;
    };
    const Cas cas[] = {
        {janvier(17, 9), "Réunion vendredi 9h", janvier(24, 9)},
        {janvier(17, 12, 59), "appeler", janvier(17, 12, 59)},
        {janvier(17, 12, 58), "appeler à 12h58", janvier(18, 12, 58)},
        {janvier(10, 15), "appeler à 15h", janvier(17, 15)},
        {janvier(1, 9), "réunion lundi 9h", janvier(22, 9)},
        {std::nullopt, "appeler", std::nullopt},
        // The future stays, and so does a time a few seconds within the two minutes.
        {janvier(20, 9), "lundi 9h", janvier(20, 9)},
        {janvier(17, 12, 58) + 1s, "x", janvier(17, 12, 58) + 1s},
        // A past time exactly a whole number of steps before now moves past now.
        {janvier(16, 13), "x", janvier(18, 13)},
        {janvier(10, 13), "samedi", janvier(24, 13)},
        // Weekday names count only as whole words, in any of the three languages.
        {janvier(16, 9), "lundis", janvier(18, 9)},
        {janvier(16, 9), "DOMINGO", janvier(23, 9)},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(rattraper_le_passe(c.due_at, c.phrase, now), c.attendu)
            << c.phrase << " " << (c.attendu ? iso(*c.attendu) : "absent");
    }
    // Long past: many steps at once, seconds kept.
    const Instant ancien = Instant{sys_days{year{1990} / 3 / 4}} + 8h + 7min + 6s;
    const auto rattrape = rattraper_le_passe(ancien, "x", now);
    ASSERT_TRUE(rattrape.has_value());
    EXPECT_EQ(iso(*rattrape), "2025-01-18T08:07:06Z");
}

/*
 * Checks the texts that confirm a new entry: how a long body is shortened, and that a note and a
 * reminder get different messages.
 */
#include "app/Confirmations.h"
#include "i18n/Traduction.h"

#include <gtest/gtest.h>

using namespace zeltra;

TEST(Confirmations, BodiesAreShortenedToFortyCharacters)
{
    const std::string quarante(40, 'a');
    EXPECT_EQ(raccourcir(quarante), quarante);
    // 41 characters are one too many: 39 are kept and the ellipsis is the 40th.
    EXPECT_EQ(raccourcir(quarante + "b"), std::string(39, 'a') + "…");
    const std::string accents = "été " + std::string(36, 'x'); // 40 characters, more bytes
    EXPECT_EQ(raccourcir(accents), accents);
    // Again 41 characters: the 4 of "été " and 35 x make 39, plus the ellipsis. Counting bytes
    // would cut earlier.
    EXPECT_EQ(raccourcir(accents + "é"), "été " + std::string(35, 'x') + "…");
    EXPECT_EQ(raccourcir(""), "");
}

TEST(Confirmations, NotesAndRemindersAreConfirmedDifferently)
{
    definir_langue("fr");
    ChampsRappel note;
    note.body = "acheter du pain";
    note.kind = "memo";
    ChampsRappel rappel;
    rappel.body = "appeler Jean";
    rappel.due_at = "2030-01-01T10:00:00Z";
    EXPECT_EQ(message_creation(Rappel{note}), t("memo.cree_note", {{"texte", "acheter du pain"}}));
    const auto message = message_creation(Rappel{rappel});
    EXPECT_NE(message.find("appeler Jean"), std::string::npos);
    EXPECT_NE(message, message_creation(Rappel{note}));
}

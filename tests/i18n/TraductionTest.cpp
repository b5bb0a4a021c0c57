// The process-wide functions, on the message files that ship with the program.
#include "i18n/Traduction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeltra
{
namespace
{

// These functions share one state for the whole process, so the first check holds only if nothing
// changed the language earlier in it.
TEST(Traduction, ParleLaLangueChoisieAvecSesParametres)
{
    EXPECT_EQ(langue_courante(), "en");
    EXPECT_EQ(t("memo.a_heure", {{"heure", "09h05"}}), "at 09h05");

    std::vector<std::string> recus;
    // Translates inside the listener, which proves that the new language is already in force when
    // listeners are called.
    sur_changement([&recus](const std::string& code) { recus.push_back(code + ":" + t("memo.valider")); });

    EXPECT_EQ(definir_langue("fr"), "fr");
    EXPECT_EQ(t("quand.date", {{"jour", 5}, {"mois", t("mois.3")}, {"heure", "14:30"}}), "le 5 mars à 14:30");
    // "quand" is not given, so the text comes back with both placeholders untouched.
    EXPECT_EQ(t("memo.cree_rappel", {{"texte", "appeler Jean"}}), "C'est noté pour {quand} : {texte}");
    EXPECT_EQ(t("cle.inconnue"), "cle.inconnue");

    EXPECT_EQ(definir_langue("es"), "es");
    EXPECT_EQ(t("dictee.micros", {{"n", 2}}), "Micrófonos encontrados: 2");

    EXPECT_EQ(definir_langue("it"), "en");
    EXPECT_EQ(recus, (std::vector<std::string>{"fr:Ajouter", "es:Añadir", "en:Add"}));
}

} // namespace
} // namespace zeltra

#include "i18n/Formatage.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zeltra
{
namespace
{

struct Cas {
    const char* modele;
    std::vector<ParametreMessage> parametres;
    std::optional<std::string> attendu;
};

void PrintTo(const Cas& cas, std::ostream* sortie)
{
    *sortie << '"' << cas.modele << '"';
}

class Formatage : public ::testing::TestWithParam<Cas>
{
};

TEST_P(Formatage, RemplitLesParametresNommesOuRefuseLeModele)
{
    const auto& cas = GetParam();
    EXPECT_EQ(formater_message(cas.modele, cas.parametres), cas.attendu) << "model: " << cas.modele;
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Formatage,
    ::testing::Values(
        // Named placeholders, each as often as it appears, in any order.
        Cas{"{texte} pour {quand}", {{"quand", "demain"}, {"texte", "appeler"}}, "appeler pour demain"},
        Cas{"{a}{a}", {{"a", "x"}}, "xx"}, Cas{"", {{"a", "x"}}, ""}, Cas{"{a}", {{"a", ""}}, ""},
        Cas{"Prévu {quand} · ok", {{"quand", "à 15:00"}}, "Prévu à 15:00 · ok"}, Cas{"{durée}", {{"durée", "5"}}, "5"},
        Cas{"{n_2}", {{"n_2", "2"}}, "2"},
        // Whole numbers are written in decimal.
        Cas{"{n} / {total}", {{"n", 3}, {"total", -12}}, "3 / -12"},
        Cas{"{n}", {{"n", 18446744073709551615ull}}, "18446744073709551615"},
        // Unused parameters are ignored.
        Cas{"sans rien", {{"a", "x"}}, "sans rien"},
        // A value is inserted as it is, never read as a model.
        Cas{"<{a}>", {{"a", "{b}}"}, {"b", "y"}}, "<{b}}>"},
        // Doubled braces stand for one brace.
        Cas{"{{a}}", {{"a", "x"}}, "{a}"}, Cas{"{{{a}}}", {{"a", "x"}}, "{x}"}, Cas{"}}{{", {{"a", "x"}}, "}{"},
        // A placeholder without its parameter.
        Cas{"{texte} {quand}", {{"texte", "t"}}, std::nullopt}, Cas{"{A}", {{"a", "x"}}, std::nullopt},
        // Positional placeholders.
        Cas{"{}", {{"a", "x"}}, std::nullopt}, Cas{"{0}", {{"0", "x"}}, std::nullopt},
        Cas{"{1a}", {{"1a", "x"}}, std::nullopt},
        // Anything but a plain name between braces.
        Cas{"{a:>3}", {{"a", "x"}}, std::nullopt}, Cas{"{a.b}", {{"a", "x"}}, std::nullopt},
        Cas{"{ a }", {{"a", "x"}}, std::nullopt},
        // Unbalanced or nested braces.
        Cas{"{a", {{"a", "x"}}, std::nullopt}, Cas{"a}", {{"a", "x"}}, std::nullopt},
        Cas{"{a}}", {{"a", "x"}}, std::nullopt}, Cas{"{{a}", {{"a", "x"}}, std::nullopt},
        Cas{"{a{b}}", {{"a", "x"}, {"b", "y"}}, std::nullopt}, Cas{"{", {{"a", "x"}}, std::nullopt},
        Cas{"}", {{"a", "x"}}, std::nullopt}));

} // namespace
} // namespace zeltra

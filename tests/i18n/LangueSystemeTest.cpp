/*
 * Checks how the system language is chosen from four environment variables, and from the process
 * locale when they decide nothing. The fixture empties both sources before each test and restores
 * them afterwards, because they belong to the whole process and would leak into other tests. Each
 * table row sets some variables and names the expected code; a separate test covers the process
 * locale, which needs a French locale on the machine.
 */
#include "i18n/LangueSysteme.h"
#include "support/Environnement.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace zeltra
{
namespace
{

// A variable that detection reads but that is absent from this list would be neither cleared nor
// restored, and the results would then depend on the machine.
constexpr const char* VARIABLES[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};

// Clears the language variables and the process locale, and puts them back afterwards.
class EnvironnementLangue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* variable : VARIABLES) {
            if (const char* valeur = std::getenv(variable))
                sauvees_[variable] = valeur;
            zeltra::test::retirer_variable(variable);
        }
        // Copied into a string because a later setlocale() call may overwrite the text behind the
        // returned pointer.
        locale_ = std::setlocale(LC_CTYPE, nullptr);
        std::setlocale(LC_CTYPE, "C");
    }

    void TearDown() override
    {
        for (const char* variable : VARIABLES) {
            // A variable absent from the map was unset before the test and is removed again. One
            // that was set but empty is in the map and gets its empty value back.
            if (const auto sauvee = sauvees_.find(variable); sauvee != sauvees_.end())
                zeltra::test::definir_variable(variable, sauvee->second.c_str());
            else
                zeltra::test::retirer_variable(variable);
        }
        std::setlocale(LC_CTYPE, locale_.c_str());
    }

private:
    std::map<std::string, std::string> sauvees_;
    std::string locale_;
};

struct Cas {
    std::map<std::string, std::string> variables;
    std::string attendu;
};

// GoogleTest calls this to show a row in its output, instead of dumping the bytes of the struct.
void PrintTo(const Cas& cas, std::ostream* sortie)
{
    if (cas.variables.empty())
        *sortie << "nothing set";
    for (const auto& [nom, valeur] : cas.variables)
        *sortie << nom << "=\"" << valeur << "\" ";
}

class DetectionLangue : public EnvironnementLangue, public ::testing::WithParamInterface<Cas>
{
};

TEST_P(DetectionLangue, LePremierCandidatUtilisableDecideSeul)
{
    for (const auto& [nom, valeur] : GetParam().variables)
        zeltra::test::definir_variable(nom.c_str(), valeur.c_str());
    EXPECT_EQ(detecter_langue_systeme(), GetParam().attendu);
}

// In the row with LANG "1fr" and LANGUAGE "f:e1:es", the candidates "1fr", "f" and "e1" are passed
// over and "es" decides. When no candidate is left, as with LANG "C" alone, the answer is "en".
INSTANTIATE_TEST_SUITE_P(
    Cas, DetectionLangue,
    ::testing::Values(Cas{{}, "en"}, Cas{{{"LANG", "fr_FR.UTF-8"}}, "fr"}, Cas{{{"LANG", "es_ES.UTF-8"}}, "es"},
                      Cas{{{"LANG", "FR_ca"}}, "fr"}, Cas{{{"LANG", "En_GB"}}, "en"},
                      // Variables are read in a fixed order, whatever else is set.
                      Cas{{{"LC_ALL", "es_ES"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "fr_FR"}}, "es"},
                      Cas{{{"LC_MESSAGES", "fr_FR"}, {"LANG", "es_ES"}, {"LANGUAGE", "es"}}, "fr"},
                      // A language of its own decides, even with French behind it.
                      Cas{{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr"}}, "en"}, Cas{{{"LANG", "pt_BR"}}, "en"},
                      // Skipped: the C and POSIX locales, empty values and parts, non-letters.
                      Cas{{{"LANG", "C.UTF-8"}, {"LANGUAGE", "fr"}}, "fr"},
                      Cas{{{"LC_ALL", "C"}, {"LC_MESSAGES", "POSIX"}, {"LANG", "es"}}, "es"},
                      Cas{{{"LC_ALL", ""}, {"LANG", ""}, {"LANGUAGE", "es"}}, "es"}, Cas{{{"LANGUAGE", "fr:en"}}, "fr"},
                      Cas{{{"LANGUAGE", "::es:fr"}}, "es"}, Cas{{{"LANG", "1fr"}, {"LANGUAGE", "f:e1:es"}}, "es"},
                      Cas{{{"LANG", "C"}}, "en"}, Cas{{{"LANGUAGE", "é:fr"}}, "fr"}));

TEST_F(EnvironnementLangue, LaLocaleDuProcessusVientApresLEnvironnement)
{
    // Only usable where a French locale is installed.
    if (std::setlocale(LC_CTYPE, "fr_FR.UTF-8") == nullptr && std::setlocale(LC_CTYPE, "fr_FR.utf8") == nullptr)
        GTEST_SKIP() << "no French locale on this machine";
    // SetUp() cleared the variables, so only the locale set above can give "fr". Setting LANGUAGE
    // afterwards must win over it, although it is the last variable in the order.
    EXPECT_EQ(detecter_langue_systeme(), "fr");
    zeltra::test::definir_variable("LANGUAGE", "es");
    EXPECT_EQ(detecter_langue_systeme(), "es");
}

} // namespace
} // namespace zeltra

/*
 * Checks how comprendre turns a typed sentence into a Comprehension, and when it turns to the AI
 * for help. A scripted provider stands in for the AI: each test sets its reply, failure or
 * availability, calls comprendre at a fixed instant, then compares the result and the number of
 * questions asked. Sentences without time words, or read whole by the parser, must ask nothing; a
 * partial reading may be completed by the AI, and falls back to the parser's own when no usable
 * answer comes. The fixture fixes the time zone and sends the log to a temporary directory, so
 * dates and log lines can be compared exactly.
 */
#include "app/Comprehension.h"
#include "ai/FournisseurIA.h"
#include "ai/IAInjoignable.h"
#include "i18n/Traduction.h"
#include "log/Journal.h"
#include "support/Environnement.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zeltra;
using namespace std::chrono_literals;

namespace
{

// Wednesday 15 January 2025, 14:00 at +01:00.
const Instant MAINTENANT = *depuis_iso("2025-01-15T13:00:00Z");

// A provider of our own contract, answering what the test decides.
class IAScriptee : public FournisseurIA
{
public:
    std::string nom() const override { return "scriptee"; }
    bool disponible() const override { return disponible_; }
    // The question is counted before anything can fail, so a throwing call counts too. A set panne
    // wins over reponse; with neither set, the caller gets an empty optional.
    std::optional<PropositionRappel> analyser_rappel(std::string_view, std::optional<Instant>) const override
    {
        ++questions;
        if (panne)
            throw *panne;
        return reponse;
    }
    std::optional<std::string> dernier_utilise() const override { return membre; }

    bool disponible_ = true;
    std::optional<IAInjoignable> panne;
    std::optional<PropositionRappel> reponse;
    std::optional<std::string> membre;
    // Mutable because analyser_rappel is const and still has to count.
    mutable int questions = 0;
};

class ComprehensionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A POSIX zone one hour ahead of UTC with no summer time: 8:30 local is 07:30Z on any
        // date.
        test::fixer_fuseau("CET-1");
        dossier_journal = new test::RepertoireTemporaire;
        preparer_journal(dossier_journal->chemin());
    }
    static std::string lignes_du_journal()
    {
        // Flushed first, because the file is read right after. The directory serves the whole
        // suite, so a search can also match lines logged by earlier tests.
        journal_processus().vider();
        return test::lire_fichier(dossier_journal->chemin() / "zeltra-memo.log");
    }

    static test::RepertoireTemporaire* dossier_journal;
    IAScriptee ia;
};

test::RepertoireTemporaire* ComprehensionTest::dossier_journal = nullptr;

} // namespace

TEST_F(ComprehensionTest, SentencesWithoutTimeWordsStayNotesWhateverTheAi)
{
    // This reply differs from a plain note in its due time and severity, so any use of it would
    // break the equality below.
    ia.reponse = PropositionRappel{"acheter du pain", "", "2025-01-16T08:00:00Z", "urgent"};
    const auto c = comprendre("acheter du pain", ia, MAINTENANT);
    EXPECT_EQ(c, (Comprehension{"acheter du pain", std::nullopt, "normal", false, {}, {}}));
    EXPECT_EQ(ia.questions, 0);
}

TEST_F(ComprehensionTest, CompleteReadingsNeverAskTheAi)
{
    // A deliberately wrong reply: it falls on 22 January, while tomorrow is the 16th.
    ia.reponse = PropositionRappel{"faux", "", "2025-01-22T08:30:00Z", "urgent"};
    for (const char* phrase :
         {"appeler Jean demain à 8h30", "call John tomorrow at 8:30", "llamar a Juan mañana a las 8:30"}) {
        const auto c = comprendre(phrase, ia, MAINTENANT);
        EXPECT_EQ(c.due_at, depuis_iso("2025-01-16T07:30:00Z")) << phrase;
        EXPECT_FALSE(c.par_ia);
    }
    EXPECT_EQ(ia.questions, 0);
}

TEST_F(ComprehensionTest, ARepetitionReadWholeIsCompleteAndOneReadInPartGoesToTheAi)
{
    const auto lue = comprendre("tous les lundis à 9h réunion", ia, MAINTENANT);
    EXPECT_EQ(lue.body, "réunion");
    EXPECT_EQ(lue.recurrence, "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0");
    ASSERT_TRUE(lue.due_at);
    // The instant is a Wednesday, so the first Monday at 9:00 lies ahead; only its being later is
    // checked here.
    EXPECT_GT(*lue.due_at, MAINTENANT);
    EXPECT_FALSE(lue.par_ia);
    EXPECT_EQ(ia.questions, 0);

    ia.reponse = PropositionRappel{"réunion", "", "2025-01-20T09:00:00+01:00", "normal"};
    // The exception for Sunday is what the parser cannot take in, so the count goes from 0 to 1.
    const auto partielle = comprendre("tous les jours sauf le dimanche à 9h appeler maman", ia, MAINTENANT);
    EXPECT_EQ(ia.questions, 1);
    // No rule is kept at all, rather than a daily one that would also ring on Sundays.
    EXPECT_FALSE(partielle.recurrence);
}

TEST_F(ComprehensionTest, TheAiCompletesWhatTheParserLeftOpen)
{
    const char* phrase = "appeler Jean en fin de mois";
    ia.reponse = PropositionRappel{"Appeler Jean", "", "2025-01-31T09:00:00+01:00", "important"};
    ia.membre = "anthropic";
    const auto c = comprendre(phrase, ia, MAINTENANT);
    // 09:00 at +01:00 is stored as 08:00Z. The capital in the body and the severity show that
    // these come from the reply too, not only the date.
    EXPECT_EQ(c, (Comprehension{"Appeler Jean", depuis_iso("2025-01-31T08:00:00Z"), "important", true, {}, {}}));
    EXPECT_NE(lignes_du_journal().find("échéance comprise par anthropic : 2025-01-31T08:00:00Z"), std::string::npos);

    // Without an answer worth using, the parser's reading stands.
    const auto locale = comprendre(phrase, IAScriptee{}, MAINTENANT);
    // The reply keeps its body and "important" severity, so equality with the local reading proves
    // that a reply without a usable date is dropped whole, not merged.
    ia.reponse->due_at = std::nullopt;
    EXPECT_EQ(comprendre(phrase, ia, MAINTENANT), locale);
    ia.reponse->due_at = "en fin de mois";
    EXPECT_EQ(comprendre(phrase, ia, MAINTENANT), locale);
    ia.reponse.reset();
    EXPECT_EQ(comprendre(phrase, ia, MAINTENANT), locale);
    ia.disponible_ = false;
    // Earlier calls already raised the count, so it is compared with its value just before the
    // provider becomes unavailable.
    const int posees = ia.questions;
    EXPECT_EQ(comprendre(phrase, ia, MAINTENANT), locale);
    EXPECT_EQ(ia.questions, posees);
    EXPECT_FALSE(locale.par_ia);
    EXPECT_EQ(locale.severity, "normal");
}

TEST_F(ComprehensionTest, AnUnreachableAiIsLoggedAndTheParserReadingKept)
{
    ia.panne = IAInjoignable("timeout", "http://127.0.0.1:9/v1/chat/completions", "Connection timed out");
    auto c = comprendre("réunion en fin de mois", ia, MAINTENANT);
    EXPECT_FALSE(c.par_ia);
    EXPECT_FALSE(c.panne_ia.empty());
    // The failure message is the one expected difference; once cleared, everything else must equal
    // the reading made with a provider that simply has no answer.
    c.panne_ia.clear();
    EXPECT_EQ(c, comprendre("réunion en fin de mois", IAScriptee{}, MAINTENANT));
    // The comparison reading used a provider of its own, so this one was asked just once.
    EXPECT_EQ(ia.questions, 1);
    EXPECT_NE(lignes_du_journal().find("WARNING pinola: IA : IA injoignable : timeout"), std::string::npos)
        << lignes_du_journal();
}

TEST_F(ComprehensionTest, TheAiFailureIsSaidInTheConnectionTestsWords)
{
    const std::string url = "https://api.example.net:8443/v1/chat/completions";
    struct Cas {
        IAInjoignable panne;
        std::string attendu;
    };
    // Set before the table is built, since t() produces the expected texts at that moment and they
    // must be in the language comprendre answers in.
    definir_langue("en");
    // Connection failures name the host, with the port only if the URL has one, and give the
    // client's detail as the reason, or the short cause such as "io" when there is none. HTTP
    // statuses and unreadable replies get their own messages.
    for (const Cas& cas : std::vector<Cas>{
             // The server named once, by its host and port; the client's words that repeat it are left out.
             {IAInjoignable("injoignable", url,
                            "Failed to connect to api.example.net port 8443 after 0 ms: Couldn't connect to server"),
              t("ia.test.inaccessible", {{"url", "api.example.net:8443"}, {"raison", "Couldn't connect to server"}})},
             {IAInjoignable("injoignable", url, "Could not resolve host: api.example.net"),
              t("ia.test.inaccessible", {{"url", "api.example.net:8443"}, {"raison", "Could not resolve host"}})},
             {IAInjoignable("timeout", url, "Operation timed out after 30001 milliseconds with 0 bytes received"),
              t("ia.test.inaccessible",
                {{"url", "api.example.net:8443"},
                 {"raison", "Operation timed out after 30001 milliseconds with 0 bytes received"}})},
             {IAInjoignable("io", "http://api.example.net/v1/chat/completions"),
              t("ia.test.inaccessible", {{"url", "api.example.net"}, {"raison", "io"}})},
             {IAInjoignable("http 401", url, "", 401), t("ia.test.cle_refusee")},
             {IAInjoignable("http 403", url, "", 403), t("ia.test.cle_refusee")},
             {IAInjoignable("http 404", url, "", 404), t("ia.test.url")},
             {IAInjoignable("http 503", url, "", 503), t("ia.test.http", {{"code", "503"}})},
             {IAInjoignable("json", url), t("ia.test.pas_api")},
             {IAInjoignable("utf-8", url), t("ia.test.pas_api")},
         }) {
        SCOPED_TRACE(cas.panne.what());
        ia.panne = cas.panne;
        EXPECT_EQ(comprendre("réunion en fin de mois", ia, MAINTENANT).panne_ia, cas.attendu);
    }
    // An AI that answers, or is not asked, leaves nothing to say.
    ia.panne.reset();
    // No reply is set in this test, so the provider returns nothing without throwing: a missing
    // answer is not reported as a failure.
    EXPECT_EQ(comprendre("réunion en fin de mois", ia, MAINTENANT).panne_ia, "");
    ia.disponible_ = false;
    EXPECT_EQ(comprendre("réunion en fin de mois", ia, MAINTENANT).panne_ia, "");
}

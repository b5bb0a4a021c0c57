// Repeating reminders on the running note, in the three languages: a sentence
// typed in shows its rule in words, a ring is done with a real click and the
// next occurrence is listed, and occurrences missed while the note was not
// running ring once, with their count.
#include "app/support/NoteReelle.h"
#include "core/record/Temps.h"
#include "i18n/RegleEnMots.h"
#include "i18n/Traduction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::test::attendre_que;
using zeltra::test::shell;

namespace
{

struct Langue {
    const char* code;
    const char* phrase;
    const char* corps;
};

constexpr Langue LANGUES[] = {
    // xdotool types plain letters reliably; the parser takes words without accents.
    {"fr", "tous les lundis a 9h reunion", "reunion"},
    {"en", "every monday at 9am team meeting", "team meeting"},
    {"es", "todos los lunes a las 9 reunion de equipo", "reunion de equipo"},
};

// Each language starts a new note under a pointer at rest away from it: the
// last click of the language before would otherwise sit where this note's
// first card comes, and a card rebuilt under a resting pointer takes a
// quick press there for a stray one (as it is meant to).
void choisir_langue(zeltra::test::NoteReelle& note, const char* langue)
{
    shell("xdotool mousemove 5 790");
    const auto config = note.dossier / "home/.config/zeltra-memo/config.json";
    fs::create_directories(config.parent_path());
    std::ofstream(config) << R"({"langue": ")" << langue << R"("})";
    zeltra::definir_langue(langue);
}

std::string quand(const zeltra::test::NoteReelle& note, const std::string& id)
{
    const auto c = note.controle("quand", id);
    return c ? c->texte : std::string{};
}

TEST(RepetitionBureau, ASentenceShowsItsRuleARingIsDoneAndTheNextOccurrenceIsListed)
{
    for (const auto& langue : LANGUES) {
        SCOPED_TRACE(langue.code);
        zeltra::test::NoteReelle note;
        choisir_langue(note, langue.code);
        ASSERT_EQ(note.zm("note eau --dans 3s --repete FREQ=HOURLY").second, 0);
        note.demarrer();

        note.cliquer("saisie");
        shell(std::string{"xdotool type --delay 15 '"} + langue.phrase + "'");
        shell("xdotool key Return");
        std::string id;
        ASSERT_TRUE(attendre_que([&] { return !(id = note.id_de(langue.corps)).empty(); })) << note.zm("liste").first;

        // The hourly one rings; Done lists it again an hour on, beside the
        // sentence's, each with its rule in words.
        const auto eau = note.id_de("eau");
        ASSERT_TRUE(note.attendre("termine")) << note.journal();
        note.capture(std::string{"repetition-sonne-"} + langue.code);
        note.cliquer("termine", eau);
        const auto chaque_heure = "↻ " + zeltra::t("rec.chaque_heure");
        EXPECT_TRUE(attendre_que([&] { return quand(note, eau).ends_with(chaque_heure); })) << quand(note, eau);
        EXPECT_NE(note.ligne_de("eau").find("scheduled"), std::string::npos) << note.ligne_de("eau");
        EXPECT_FALSE(note.controle("termine", eau).has_value());
        const auto regle = "↻ " + zeltra::regle_en_mots("FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0");
        EXPECT_TRUE(attendre_que([&] { return quand(note, id).ends_with(regle); })) << quand(note, id);
        note.capture(std::string{"repetition-suivante-"} + langue.code);
        EXPECT_TRUE(note.en_vie());
    }
}

TEST(RepetitionBureau, OccurrencesMissedWhileTheNoteWasNotRunningRingOnceWithTheirCount)
{
    for (const auto& langue : LANGUES) {
        SCOPED_TRACE(langue.code);
        zeltra::test::NoteReelle note;
        choisir_langue(note, langue.code);
        // Due every day since three days and an hour ago: four passed.
        const auto depuis = zeltra::maintenant_utc() - 24h * 3 - 1h;
        const auto fichier = note.dossier / "export.json";
        std::ofstream(fichier) << R"({"format": 1, "rappels": [{"body": "pilules", "due_at": ")" << zeltra::iso(depuis)
                               << R"(", "recurrence": "FREQ=DAILY"}]})";
        ASSERT_EQ(note.zm("import '" + fichier.string() + "'").second, 0);
        note.demarrer();

        const auto id = note.id_de("pilules");
        ASSERT_TRUE(note.attendre("termine")) << note.journal();
        const auto attendu = zeltra::t("alerte.manquees", {{"n", "4"}, {"quand", ""}});
        EXPECT_TRUE(attendre_que([&] {
            const auto prevu = note.controle("prevu", id);
            return prevu && prevu->texte.starts_with(attendu);
        })) << note.texte("prevu");
        note.capture(std::string{"repetition-manquees-"} + langue.code);
        note.cliquer("termine", id);
        EXPECT_TRUE(attendre_que([&] { return !note.controle("termine", id).has_value(); }));
        EXPECT_NE(note.ligne_de("pilules").find("scheduled"), std::string::npos);
    }
}

} // namespace

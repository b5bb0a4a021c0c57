// The note's widget logic, drawn offscreen: entry and keys, edit mode, the
// two-click delete, the sections and their repaint, the strip, the status
// line, snoozing and every callback once per gesture.
#include "channels/CanalBureau.h"
#include "core/engine/MoteurRappels.h"
#include "core/record/HeureLocale.h"
#include "core/store/Storage.h"
#include "core/store/VeilleStockage.h"
#include "i18n/Traduction.h"
#include "ui/GardeInterface.h"
#include "ui/note/BandeNote.h"
#include "ui/note/BoutonPlat.h"
#include "ui/note/CarteSonnerie.h"
#include "ui/note/ChampSaisie.h"
#include "ui/note/FenetreHeure.h"
#include "ui/note/LigneStatut.h"
#include "ui/note/ListeNote.h"
#include "ui/note/Palette.h"
#include "ui/note/Placement.h"
#include "ui/support/ApplicationQt.h"
#include "ui/support/Contraste.h"
#include "ui/support/NoteDeTest.h"
#include "ui/temps/LireHeure.h"
#include "ui/temps/QuandLisible.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

using namespace zeltra;
using namespace zeltra::couleurs;
using namespace std::chrono_literals;
using test::attendre;
using test::note_sans_heure;
using test::rappel;
using Appels = std::vector<std::string>;

namespace
{

// The translations and the store's texts are UTF-8 std::strings; fromStdString decodes them as
// such, so accents compare correctly with what the widgets hold.
QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Each test has its own note, whose callbacks are recorded in note.appels as lines such as
// "on_reporter r1 300": one comparison checks which were called, with what, in which order and how
// often. A repaint replaces the widgets of the list, so whatever dans_liste returned has to be
// fetched again after it, while the three pointers below are looked up once.
class NoteTest : public ::testing::Test
{
protected:
    // The members are built before SetUp runs, so the note is created in whatever language the
    // test before left. That is why TearDown goes back to English as well.
    void SetUp() override { definir_langue("en"); }
    void TearDown() override { definir_langue("en"); }

    test::NoteDeTest note;
    // These initialisers use note, so note has to stay declared above them.
    ChampSaisie* champ = note.element<ChampSaisie>("saisie");
    LigneStatut* statut = note.element<LigneStatut>("meta");
    BandeNote* bande = note.element<BandeNote>("bande");

    // A click, then what it asked for: buttons run their command once the press is over.
    // The pointer goes there first, as a real one would.
    void cliquer(QWidget* w)
    {
        QCursor::setPos(w->mapToGlobal(w->rect().center()));
        // A queued command is a MetaCall event. Delivering only those runs it at once, while
        // deferred deletions and timers wait until a test lets the event loop turn.
        QTest::mouseClick(w, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    // The key goes straight to the entry, whichever widget has the focus.
    void touche(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(champ, k, m); }
    QString texte_du(const char* nom) { return note.element<QLabel>(nom)->text(); }
};

} // namespace

TEST_F(NoteTest, BuiltAsTheYellowNoteWithItsEmptyMessage)
{
    EXPECT_EQ(note->windowTitle(), "Zeltra Memo");
    EXPECT_EQ(note->mode_fenetre(), "overrideredirect"); // no X11 offscreen
    EXPECT_TRUE(note->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(note->size(), QSize(330, 470));
    // The paper is 4 pixels short of the note each way, 330 - 4 = 326 and 470 - 4 = 466, and the
    // window's own colour shows there as the shadow.
    EXPECT_EQ(note.element("papier")->geometry(), QRect(0, 0, 326, 466));
    EXPECT_EQ(note->palette().color(QPalette::Window).rgb(), OMBRE);
    EXPECT_EQ(bande->height(), 16);
    EXPECT_EQ(bande->couleur(), PAPIER_HAUT);

    // From the base size 14 the others come out 4, 3 and 5 points smaller: 10, 11 and 9.
    const auto& p = note->polices();
    EXPECT_EQ(
        (std::vector<int>{p.police.pointSize(), p.petite.pointSize(), p.titre.pointSize(), p.section.pointSize()}),
        (std::vector<int>{14, 10, 11, 9}));
    const auto vides = note.dans_liste<QLabel>("liste_vide");
    ASSERT_EQ(vides.size(), 1u);
    EXPECT_EQ(vides[0]->text(), q(t("liste.vide", {{"app", "Zeltra Memo"}})));
    EXPECT_TRUE(note.dans_liste("titre_section").empty());

    // The prompt is real text in the document, so toPlainText returns it. Only vide() tells it
    // from words the user typed.
    EXPECT_TRUE(champ->vide());
    EXPECT_EQ(champ->toPlainText(), q(t("memo.placeholder")));
    EXPECT_EQ(champ->palette().color(QPalette::Text).rgb(), PLACEHOLDER);
    EXPECT_EQ(texte_du("lbl_question"), q(t("memo.question")));
    EXPECT_EQ(texte_du("btn_valider"), q(t("memo.valider")));
    // isVisibleTo asks whether the label would show if the note did. The note has not been shown
    // here, so isVisible would be false for every element and prove nothing.
    EXPECT_FALSE(note.element("lbl_edition")->isVisibleTo(note.note.get()));
}

TEST_F(NoteTest, SmallFontSizesHaveFloors)
{
    // Taking 4, 3 and 5 points off as at size 14 would leave 4, 5 and 3, too small to read; the
    // floors 9, 10 and 8 win instead. The base size itself stays 8.
    test::NoteDeTest petite({.taille_police = 8});
    const auto& p = petite->polices();
    EXPECT_EQ(
        (std::vector<int>{p.police.pointSize(), p.petite.pointSize(), p.titre.pointSize(), p.section.pointSize()}),
        (std::vector<int>{8, 9, 10, 8}));
}

TEST_F(NoteTest, ReturnSubmitsTrimmedTextShiftReturnBreaksTheLine)
{
    // The blanks at both ends are there to be trimmed, and the line break in the middle to be
    // kept: "  call Ann", a break and "at 3pm  " are submitted as "call Ann\nat 3pm".
    QTest::keyClicks(champ, "  call Ann");
    EXPECT_FALSE(champ->vide());
    EXPECT_EQ(champ->palette().color(QPalette::Text).rgb(), ENCRE);
    touche(Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(champ, "at 3pm  ");
    EXPECT_TRUE(note.appels.empty());
    touche(Qt::Key_Return);
    EXPECT_EQ(note.appels, (Appels{"on_saisie call Ann\nat 3pm"}));
    EXPECT_TRUE(champ->vide());
    EXPECT_EQ(champ->toPlainText(), q(t("memo.placeholder")));

    QTest::keyClicks(champ, "keypad");
    // The keypad sends Key_Enter, a different key from Key_Return, with a modifier of its own;
    // both must submit.
    touche(Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClicks(champ, "button");
    cliquer(note.element("btn_valider"));
    EXPECT_EQ(note.appels, (Appels{"on_saisie call Ann\nat 3pm", "on_saisie keypad", "on_saisie button"}));
}

TEST_F(NoteTest, EmptyOrBlankEntryShowsTheHintAndCallsNothing)
{
    touche(Qt::Key_Return); // placeholder showing
    EXPECT_EQ(statut->message(), q(t("memo.vide")));
    EXPECT_EQ(statut->couleur(), ROUGE);
    // Now the entry holds typed blanks, so vide() no longer stops it: only trimming shows that
    // nothing is left to submit.
    QTest::keyClicks(champ, "   ");
    touche(Qt::Key_Return);
    cliquer(note.element("btn_valider"));
    EXPECT_TRUE(note.appels.empty());
    EXPECT_EQ(statut->message(), q(t("memo.vide")));
}

TEST_F(NoteTest, EscapeControlAAndThePlaceholderRules)
{
    // Escape, Return and Tab leave the placeholder; a character, BackSpace or Delete remove it.
    touche(Qt::Key_Escape);
    EXPECT_TRUE(champ->vide());
    // An entry with no text and an entry showing its prompt are two states: after BackSpace the
    // text is empty, yet vide() is false because the prompt is gone.
    touche(Qt::Key_Backspace);
    EXPECT_FALSE(champ->vide());
    EXPECT_EQ(champ->toPlainText(), "");

    QTest::keyClicks(champ, "first words");
    touche(Qt::Key_A, Qt::ControlModifier);
    const QTextCursor curseur = champ->textCursor();
    EXPECT_EQ(curseur.selectedText(), "first words");
    // The selection runs from the end back to the start, so the cursor finishes at 0 and the start
    // of a long text stays in view.
    EXPECT_EQ(curseur.position(), 0);
    touche(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(champ->textCursor().selectedText(), "first words");

    touche(Qt::Key_Escape);
    EXPECT_TRUE(champ->vide());
    EXPECT_EQ(champ->toPlainText(), q(t("memo.placeholder")));
    QTest::keyClicks(champ, "x");
    EXPECT_EQ(champ->toPlainText(), "x");
    EXPECT_TRUE(note.appels.empty());
}

TEST_F(NoteTest, DictationAppendsAfterTypedWordsAndIsNeverSubmitted)
{
    // The blanks around a dictated text are dropped, and a single one is put between it and the
    // words already there: "buy bread" and "tomorrow" give "buy bread tomorrow".
    note->inserer_texte("  buy bread ");
    EXPECT_EQ(champ->toPlainText(), "buy bread");
    EXPECT_FALSE(champ->vide());
    note->inserer_texte("tomorrow");
    EXPECT_EQ(champ->toPlainText(), "buy bread tomorrow");
    EXPECT_TRUE(note.appels.empty());
    touche(Qt::Key_Return);
    EXPECT_EQ(note.appels, (Appels{"on_saisie buy bread tomorrow"}));
}

TEST_F(NoteTest, EditModeRewritesTheSentenceAndSavesThroughOnModifier)
{
    // 14 May 2030 is a Tuesday. The time has a one-digit hour and minute, so the zero padding is
    // checked in each language.
    const auto a_9h05 = depuis_heure_locale({2030, 5, 14, 9, 5, 0});
    const auto r = rappel("loc_1", "call the bank", "scheduled", a_9h05);
    // The time as each language writes it in a sentence.
    for (const auto& [langue, attendu] :
         {std::pair{"fr", "call the bank à 09h05"}, std::pair{"en", "call the bank at 09:05"},
          std::pair{"es", "call the bank a las 09:05"}}) {
        definir_langue(langue);
        // Called again with no Escape in between: the new sentence must replace the former one,
        // not be added to it.
        note->demarrer_modification(r);
        EXPECT_EQ(champ->toPlainText(), QString::fromUtf8(attendu)) << langue;
    }
    definir_langue("en");
    note->demarrer_modification(r);
    EXPECT_EQ(texte_du("btn_valider"), q(t("modif.enregistrer")));
    EXPECT_TRUE(note.element("lbl_edition")->isVisibleTo(note.note.get()));
    EXPECT_TRUE(note.element("btn_annuler_edition")->isVisibleTo(note.note.get()));
    // Nothing has shown the note before this point in the test, so its being visible comes from
    // the edit alone.
    EXPECT_TRUE(note->isVisible()); // edit mode shows the note

    // Escape discards the rewritten text without calling anything.
    QTest::keyClicks(champ, " later");
    touche(Qt::Key_Escape);
    EXPECT_TRUE(note.appels.empty());
    EXPECT_TRUE(champ->vide());
    EXPECT_EQ(texte_du("btn_valider"), q(t("memo.valider")));
    EXPECT_FALSE(note.element("lbl_edition")->isVisibleTo(note.note.get()));

    // A repeating reminder too, so that a text edit keeps its series.
    auto repete = r;
    // The rule gives the same Tuesday 09:05 as the due time, so it is the repetition alone that
    // keeps the time out of the text.
    repete.recurrence = "FREQ=WEEKLY;BYDAY=TU;BYHOUR=9;BYMINUTE=5";
    note->demarrer_modification(repete);
    EXPECT_EQ(champ->toPlainText(), "call the bank");
    touche(Qt::Key_Escape);

    // A note starts with its body alone; Return leaves edit mode first.
    note->demarrer_modification(note_sans_heure("loc_2", "milk"));
    EXPECT_EQ(champ->toPlainText(), "milk");
    QTest::keyClicks(champ, " and eggs");
    touche(Qt::Key_Return);
    EXPECT_EQ(note.appels, (Appels{"on_modifier loc_2 milk and eggs"}));
    EXPECT_EQ(texte_du("btn_valider"), q(t("memo.valider")));
    // The id of the edited note must not linger: the next entry is a new one and goes to
    // on_saisie.
    QTest::keyClicks(champ, "new one");
    touche(Qt::Key_Return);
    EXPECT_EQ(note.appels.back(), "on_saisie new one");

    // The cancel button leaves edit mode too.
    note->demarrer_modification(r);
    cliquer(note.element("btn_annuler_edition"));
    EXPECT_TRUE(champ->vide());
    // Still the one change and the one new entry: cancelling called nothing.
    EXPECT_EQ(note.appels.size(), 2u);
}

TEST_F(NoteTest, SectionsShowCardsRowsAndNotesInOrder)
{
    const auto dans_2h = maintenant_utc() + 2h;
    // The three arguments are the ringing reminders, the upcoming ones and the notes without a
    // time, and the sections come in that order.
    note->afficher_listes({rappel("r1", "take pills", "active", maintenant_utc() - 1min, "important")},
                          {rappel("s1", "dentist", "scheduled", dans_2h)}, {note_sans_heure("n1", "buy <b>milk</b>")});
    const auto titres = note.dans_liste<QLabel>("titre_section");
    ASSERT_EQ(titres.size(), 3u);
    EXPECT_EQ(titres[0]->text(), q(t("liste.maintenant")));
    EXPECT_EQ(titres[0]->palette().color(QPalette::WindowText).rgb(), ROUGE);
    EXPECT_EQ(titres[1]->text(), q(t("liste.a_venir")));
    EXPECT_EQ(titres[1]->palette().color(QPalette::WindowText).rgb(), ENCRE_DOUCE);
    EXPECT_EQ(titres[2]->text(), q(t("liste.notes")));
    EXPECT_TRUE(note.dans_liste("liste_vide").empty());

    const auto cartes = note.dans_liste<CarteSonnerie>("carte");
    ASSERT_EQ(cartes.size(), 1u);
    // "important" keeps the ordinary border; it is "urgent" that turns a card red.
    EXPECT_EQ(cartes[0]->bordure(), LIGNE);
    EXPECT_EQ(cartes[0]->findChild<QLabel*>("prevu")->text(),
              q(t("alerte.prevu", {{"quand", quand_lisible(maintenant_utc() - 1min)}})));
    EXPECT_EQ(cartes[0]->findChild<QLabel*>("termine")->text(), q(t("alerte.termine")));

    const auto quand = note.dans_liste<QLabel>("quand");
    ASSERT_EQ(quand.size(), 1u);
    EXPECT_EQ(quand[0]->text(), QString::fromUtf8("🕒 ") + q(quand_lisible(dans_2h)));
    const auto corps = note.dans_liste<QLabel>("corps");
    // The bodies come in the order of the sections: index 0 is the card's, 1 the upcoming row's
    // and 2 the note's.
    ASSERT_EQ(corps.size(), 3u);
    EXPECT_EQ(corps[1]->text(), "dentist");
    // A body is shown as typed, never read as markup.
    EXPECT_EQ(corps[2]->text(), QString::fromUtf8("• buy <b>milk</b>"));
    EXPECT_EQ(corps[2]->textFormat(), Qt::PlainText);
    // Every card and row carries the pencil and the bin.
    EXPECT_EQ(note.dans_liste("crayon").size(), 3u);
    EXPECT_EQ(note.dans_liste("poubelle").size(), 3u);
}

TEST_F(NoteTest, RowsAndCardsFitTheNotesWidthInEveryLanguageWithLongDatesAndTheScrollbar)
{
    // The rows are measured after a real layout, so the note has to be placed and shown first.
    note->startup();
    note->show();
    auto* defilement = note.element<QScrollArea>("defilement");
    ASSERT_NE(defilement, nullptr);
    for (const char* langue : {"fr", "en", "es"}) {
        SCOPED_TRACE(langue);
        definir_langue(langue);
        // The longest month names, far enough to be written as a date.
        const auto loin = maintenant_utc() + 24h * 300;
        std::vector<Rappel> a_venir;
        // Twelve dates 30 days apart cover 330 days, so nearly every month name of the language
        // gets drawn. The language is part of each id, so that every pass gives the note a list it
        // has not shown.
        for (int i = 0; i < 12; ++i)
            a_venir.push_back(rappel("s" + std::to_string(i) + langue, "dîner chez les parents", "scheduled",
                                     loin + std::chrono::hours(24 * 30 * (i % 12))));
        note->afficher_listes({rappel(std::string("r1") + langue, "appeler Jean", "active", loin - 24h * 200)}, a_venir,
                              {});
        QCoreApplication::processEvents();
        // The scrollbar takes its width from the rows. Without it the test would measure an easier
        // case than the one it is about.
        ASSERT_TRUE(defilement->verticalScrollBar()->isVisible());
        const int largeur = defilement->viewport()->width();
        for (const char* nom : {"poubelle", "crayon", "carte", "a_venir"}) {
            for (QWidget* w : note.dans_liste(nom)) {
                // QRect::right() is left + width - 1, the last pixel inside, hence the comparison
                // with largeur - 1: in a view 300 wide the last allowed pixel is 299.
                const QRect place(w->mapTo(defilement->viewport(), QPoint(0, 0)), w->size());
                EXPECT_LE(place.right(), largeur - 1)
                    << nom << " cut at the right: " << place.right() << " of " << largeur << " pixels";
            }
        }
    }
}

TEST_F(NoteTest, RepaintsOnlyWhenWhatIsShownChanges)
{
    const auto base = rappel("s1", "dentist", "scheduled", maintenant_utc() + 3h);
    note->afficher_listes({}, {base}, {});
    // A repaint puts a new widget in place of the list, so comparing the pointers tells whether
    // one happened.
    QWidget* avant = note.liste();
    note->afficher_listes({}, {base}, {});
    EXPECT_EQ(note.liste(), avant);

    // The title and the update time are part of the record but not drawn. A synchronisation that
    // touches only these must not rebuild the list under the user's hand.
    auto titre = base;
    titre.title = "not shown";
    titre.updated_at = "2031-01-01T00:00:00Z";
    note->afficher_listes({}, {titre}, {});
    EXPECT_EQ(note.liste(), avant);

    struct Changement {
        const char* nom;
        // The lambdas below capture nothing, which is what lets them convert to a plain function
        // pointer.
        void (*appliquer)(Rappel&);
    };
    // One entry for each field that changes what is drawn or what a button acts on. The id cannot
    // be seen, but the buttons send it, so an old list would act on the wrong reminder.
    const Changement changements[] = {
        {"body", [](Rappel& r) { r.body = "doctor"; }},
        {"due time", [](Rappel& r) { r.due_at = "2031-01-01T10:00:00Z"; }},
        {"status", [](Rappel& r) { r.status = "snoozed"; }},
        {"severity", [](Rappel& r) { r.severity = "urgent"; }},
        {"id", [](Rappel& r) { r.id = "s2"; }},
        {"repetition", [](Rappel& r) { r.recurrence = "FREQ=DAILY;BYHOUR=9;BYMINUTE=0"; }},
        {"missed", [](Rappel& r) { r.missed = 3; }},
    };
    for (const auto& c : changements) {
        SCOPED_TRACE(c.nom);
        auto change = base;
        c.appliquer(change);
        // Back to the base first: each change is then compared with the same picture and not with
        // the change before it.
        note->afficher_listes({}, {base}, {});
        QWidget* repere = note.liste();
        note->afficher_listes({}, {change}, {});
        EXPECT_NE(note.liste(), repere);
    }
    // The same reminder moved to another list, or one more, repaints too.
    note->afficher_listes({}, {base}, {});
    QWidget* repere = note.liste();
    // The number of rows counts as well as their content: a second copy of the same reminder is a
    // different list.
    note->afficher_listes({}, {base, base}, {});
    EXPECT_NE(note.liste(), repere);
}

TEST_F(NoteTest, DoneAndBottomBarButtonsCallOncePerClick)
{
    note->afficher_listes({rappel("r1", "pills", "active", maintenant_utc() - 1min)}, {}, {});
    // Each press below is made once and must add one line, so the comparison that follows also
    // fails on a double call.
    cliquer(note.dans_liste("termine").at(0));
    cliquer(note.element("micro"));
    cliquer(note.element("parametres"));
    cliquer(note.element("masquer"));
    EXPECT_EQ(note.appels, (Appels{"on_compris r1", "on_micro", "on_parametres", "on_masquer"}));
    // A right click is not a press of the first button.
    QTest::mouseClick(note.element("micro"), Qt::RightButton);
    EXPECT_EQ(note.appels.size(), 4u);
}

TEST_F(NoteTest, DeleteNeedsTwoClicksOnTheSameReminder)
{
    const std::vector<Rappel> a_venir{rappel("a", "first", "scheduled", maintenant_utc() + 1h),
                                      rappel("b", "second", "scheduled", maintenant_utc() + 2h)};
    note->show();
    note->afficher_listes({}, a_venir, {});
    // The confirming click is a press of its own, after a double click's time.
    const auto double_clic = [] { attendre(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50); };
    // These pointers hold until the next repaint; clicks and the four-second arming change the
    // buttons in place.
    auto bins = note.dans_liste<BoutonPlat>("poubelle");
    cliquer(bins[0]);
    EXPECT_EQ(bins[0]->text(), q(t("liste.supprimer_confirmer")));
    EXPECT_EQ(bins[0]->couleur(), ROUGE);
    EXPECT_EQ(note->suppression_armee(), "a");
    EXPECT_TRUE(note.appels.empty());

    // Another reminder's bin disarms the first and arms itself.
    cliquer(bins[1]);
    EXPECT_EQ(bins[0]->text(), QString::fromUtf8("🗑"));
    EXPECT_EQ(bins[0]->couleur(), ENCRE_DOUCE);
    EXPECT_EQ(note->suppression_armee(), "b");
    // A second press as fast as a double click's only leaves it armed.
    cliquer(bins[1]);
    EXPECT_TRUE(note.appels.empty());
    EXPECT_EQ(note->suppression_armee(), "b");
    double_clic();
    cliquer(bins[1]);
    // The callback only records the call and removes nothing, so both rows stay and bins can still
    // be used below.
    EXPECT_EQ(note.appels, (Appels{"on_supprimer b"}));
    EXPECT_EQ(note->suppression_armee(), std::nullopt);

    // The armed state belongs to the reminder: it survives a repaint, and the new bin shows it.
    cliquer(bins[0]);
    // The row of b is gone, so this is a real repaint, and the bin that was armed has been
    // replaced by a new one.
    note->afficher_listes({}, {a_venir[0]}, {});
    bins = note.dans_liste<BoutonPlat>("poubelle");
    EXPECT_EQ(bins[0]->text(), q(t("liste.supprimer_confirmer")));
    EXPECT_EQ(bins[0]->couleur(), ROUGE);
    double_clic();
    cliquer(bins[0]);
    EXPECT_EQ(note.appels, (Appels{"on_supprimer b", "on_supprimer a"}));

    // Starting an edit disarms.
    cliquer(bins[0]);
    cliquer(note.dans_liste("crayon").at(0));
    EXPECT_EQ(note->suppression_armee(), std::nullopt);
    // Only the first five letters are compared, as the rest of the sentence is a time that depends
    // on when the test runs.
    EXPECT_EQ(champ->toPlainText().left(5), "first");
}

TEST_F(NoteTest, ArmedDeleteRunsOutAfterFourSeconds)
{
    note->afficher_listes({}, {}, {note_sans_heure("n", "milk")});
    auto* bin = note.dans_liste<BoutonPlat>("poubelle").at(0);
    cliquer(bin);
    // Four seconds, 5 % either way, is 3.8 to 4.2 s. The two checks at about 3.5 and 4.5 s fall
    // outside that range.
    attendre(3500);
    EXPECT_EQ(note->suppression_armee(), "n");
    attendre(1000); // Qt's coarse timers may be late by 5 %
    EXPECT_EQ(note->suppression_armee(), std::nullopt);
    EXPECT_EQ(bin->text(), QString::fromUtf8("🗑"));
    cliquer(bin);
    // The click after the delay counts as a first one: it arms the bin and sends no on_supprimer.
    EXPECT_EQ(note->suppression_armee(), "n"); // armed again, not deleted
    EXPECT_TRUE(note.appels.empty());
}

TEST_F(NoteTest, UrgentReminderBeatsTheStripUntilHandled)
{
    const auto urgent = rappel("u", "leave now", "active", maintenant_utc() - 1min, "urgent");
    note->afficher_listes({urgent}, {}, {});
    EXPECT_TRUE(bande->bat());
    EXPECT_EQ(bande->couleur(), ROUGE);
    EXPECT_EQ(note.dans_liste<CarteSonnerie>("carte").at(0)->bordure(), ROUGE);
    // Long enough for the strip to change colour in the meantime, so it is the beat that is
    // checked and not one red step. The colour itself is not compared, as it depends on the
    // moment.
    attendre(650);
    EXPECT_TRUE(bande->bat());

    // A flash does nothing while the beat runs.
    note->raise_for_alert();
    EXPECT_TRUE(bande->bat());

    // The reminder has left the lists, and that is all the note needs to stop: it is told of no
    // separate "handled" event.
    note->afficher_listes({}, {}, {});
    EXPECT_FALSE(bande->bat());
    EXPECT_EQ(bande->couleur(), PAPIER_HAUT);
}

TEST_F(NoteTest, AlertFlashesTheStripThreeTimes)
{
    note->raise_for_alert();
    EXPECT_TRUE(note->isVisible());
    // The first red comes at once, before any timer has run, so the alert is seen even while the
    // program is busy.
    EXPECT_EQ(bande->couleur(), ROUGE);
    std::vector<QRgb> vues;
    // Samples at about 250, 500, 750 and 1000 ms. The timers may drift, so the test asks only that
    // red is seen again and that the last sample is at rest.
    for (int i = 0; i < 4; ++i) {
        attendre(250);
        vues.push_back(bande->couleur());
    }
    // red, rest, red, rest: the last steps land on rest whatever the timing.
    EXPECT_EQ(vues.back(), PAPIER_HAUT);
    EXPECT_NE(std::find(vues.begin(), vues.end(), ROUGE), vues.end());
}

TEST_F(NoteTest, StatusLineShowsTheNewestMessageThenClears)
{
    note->confirmer("first", 5000);
    // The second message also replaces the first one's delay: the line clears after 80 ms, not
    // after 5 seconds, and "first" does not come back.
    note->confirmer("second", 80);
    EXPECT_EQ(statut->message(), "second");
    EXPECT_EQ(statut->couleur(), VERT);
    attendre(300);
    EXPECT_EQ(statut->message(), "");
    EXPECT_EQ(statut->couleur(), ENCRE_DOUCE);
}

TEST_F(NoteTest, ListeningIndicatorOwnsStripMicrophoneAndStatusLine)
{
    auto* micro = note.element<BoutonPlat>("micro");
    // Its clearing is due 80 ms later, in the middle of the listening. If it still ran, it would
    // wipe the indicator from the line.
    note->confirmer("saved", 80);
    note->ecoute(true);
    EXPECT_EQ(bande->couleur(), BLEU);
    EXPECT_EQ(micro->couleur(), ROUGE);
    EXPECT_EQ(statut->message(), q(t("micro.ecoute")));
    EXPECT_EQ(statut->couleur(), ECOUTE);
    attendre(200); // the earlier clear was cancelled
    EXPECT_EQ(statut->message(), q(t("micro.ecoute")));

    // Urgency changes are ignored while listening.
    note->afficher_listes({rappel("u", "now", "active", maintenant_utc() - 1min, "urgent")}, {}, {});
    // An urgent reminder would turn the strip red and make it beat. While listening, blue must
    // stay, since it is the sign that the microphone is open.
    EXPECT_FALSE(bande->bat());
    EXPECT_EQ(bande->couleur(), BLEU);

    // A second call with a text changes the words while the listening state goes on.
    note->ecoute(true, "Transcribing…");
    EXPECT_EQ(statut->message(), QString::fromUtf8("Transcribing…"));
    note->ecoute(false);
    EXPECT_EQ(bande->couleur(), PAPIER_HAUT);
    EXPECT_EQ(micro->couleur(), ENCRE_DOUCE);
    EXPECT_EQ(statut->message(), "");
    EXPECT_EQ(statut->couleur(), ENCRE_DOUCE);
}

TEST_F(NoteTest, SnoozeMenuOffersFourDurationsAndASetTime)
{
    note->afficher_listes({rappel("r1", "pills", "active", maintenant_utc() - 1min)}, {}, {});
    // The menu opens through the queued command that cliquer delivers, so it is already the active
    // popup when this returns. The button is looked up afresh each time.
    auto ouvrir = [&]() -> QMenu* {
        cliquer(note.dans_liste("reporter").at(0));
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    QMenu* menu = ouvrir();
    ASSERT_NE(menu, nullptr);
    QStringList textes;
    // A separator has no text of its own, so "--" stands for it and its place is checked too.
    for (auto* action : menu->actions())
        textes << (action->isSeparator() ? QString("--") : action->text());
    EXPECT_EQ(textes, (QStringList{q(t("report.5")), q(t("report.10")), q(t("report.30")), q(t("report.60")), "--",
                                   q(t("report.choisir"))}));
    const int indices[] = {0, 1, 2, 3};
    for (const int i : indices) {
        // Indices 0 to 3 are the lengths of 5, 10, 30 and 60 minutes, which the callback gets in
        // seconds: 300, 600, 1800 and 3600. Index 4 is the separator and index 5 opens the time
        // window.
        menu->actions()[i]->trigger();
        menu->close();
        attendre(0);
        // Each choice needs a menu of its own, and none is opened after the last so that no popup
        // outlives the test.
        if (i < 3)
            menu = ouvrir();
    }
    EXPECT_EQ(note.appels,
              (Appels{"on_reporter r1 300", "on_reporter r1 600", "on_reporter r1 1800", "on_reporter r1 3600"}));
}

TEST_F(NoteTest, TimeWindowRefusesAnInvalidTimeAndSnoozesToAValidOne)
{
    note->afficher_listes({rappel("r1", "pills", "active", maintenant_utc() - 1min)}, {}, {});
    auto ouvrir = [&]() -> FenetreHeure* {
        cliquer(note.dans_liste("reporter").at(0));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The choice of a set time is the last action, after the separator.
        menu->actions().back()->trigger();
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        return note->findChild<FenetreHeure*>();
    };
    // A QPointer turns null when its object is deleted, which is how the test sees that the window
    // was destroyed and not just hidden.
    QPointer<FenetreHeure> fenetre = ouvrir();
    ASSERT_NE(fenetre, nullptr);
    EXPECT_EQ(fenetre->windowTitle(), q(t("report.titre")));
    auto* champ_heure = fenetre->findChild<QLineEdit*>("champ_heure");
    EXPECT_EQ(champ_heure->text(), q(heure_minute(maintenant_utc() + 1h)));
    // The proposed time is selected whole, so that typing replaces it.
    EXPECT_EQ(champ_heure->selectedText(), champ_heure->text());

    // There is no hour 25: the window must say so, stay open and call nothing, so that the user
    // can correct it.
    champ_heure->setText("25");
    QTest::keyClick(champ_heure, Qt::Key_Return);
    EXPECT_EQ(fenetre->findChild<QLabel*>("erreur_heure")->text(), q(t("report.heure_invalide")));
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_TRUE(note.appels.empty());

    champ_heure->setText("14h30");
    // Both spellings, 14h30 and 14:30, stand for the same moment. It is worked out before the key
    // is pressed and compared in the ISO form the callback receives.
    const auto attendu = iso(*lire_heure("14:30"));
    QTest::keyClick(champ_heure, Qt::Key_Return);
    EXPECT_TRUE(note.appels.empty()); // not inside the window's own key press
    attendre(0);
    EXPECT_EQ(note.appels, (Appels{"on_reporter_a r1 " + attendu}));
    EXPECT_TRUE(fenetre.isNull());

    // Escape and Cancel close without calling anything.
    fenetre = ouvrir();
    QTest::keyClick(fenetre->findChild<QLineEdit*>("champ_heure"), Qt::Key_Escape);
    attendre(0);
    EXPECT_TRUE(fenetre.isNull());
    fenetre = ouvrir();
    cliquer(fenetre->findChild<QWidget*>("annuler_heure"));
    attendre(0);
    EXPECT_TRUE(fenetre.isNull());
    // Still the one call from the valid time: neither way of closing added another.
    EXPECT_EQ(note.appels.size(), 1u);
}

TEST_F(NoteTest, ResizeByTheGripNeverBelowTheSmallestSizeAndSavesOnRelease)
{
    note->move(100, 100);
    note->show();
    auto* grip = note.element("poignee");
    // The events are made by hand because the grip moves with the corner of the note. The local
    // point is worked out again from the global one at each event, as a window system would do it.
    auto envoyer = [&](QEvent::Type type, QPoint global, Qt::MouseButtons boutons) {
        QMouseEvent e(type, grip->mapFromGlobal(QPointF(global)), QPointF(global), Qt::LeftButton, boutons,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(grip, &e);
    };
    const QPoint depart(400, 500);
    envoyer(QEvent::MouseButtonPress, depart, Qt::LeftButton);
    envoyer(QEvent::MouseMove, depart + QPoint(50, 30), Qt::LeftButton);
    // The new size is the size at the press plus the way covered: 330 + 50 = 380 and 470 + 30 =
    // 500.
    EXPECT_EQ(note->size(), QSize(380, 500));
    // The way is counted from the press, not from the last move. 330 - 500 and 470 - 500 are both
    // negative, so the smallest size, 260 by 240, is what remains.
    envoyer(QEvent::MouseMove, depart + QPoint(-500, -500), Qt::LeftButton);
    EXPECT_EQ(note->size(), QSize(260, 240));
    EXPECT_EQ(note.element("papier")->size(), QSize(256, 236));
    // Nothing is written during the motion, which spares the file a write for each pixel; the
    // release saves once.
    EXPECT_FALSE(note.positions.get("principal"));
    envoyer(QEvent::MouseButtonRelease, depart + QPoint(-500, -500), Qt::NoButton);
    EXPECT_EQ(note.positions.get("principal"), (Emplacement{100, 100, 260, 240}));
    // A second Positions reads the file anew, so this checks what reached the disk. The mark is
    // what later keeps this small size from being enlarged at restore.
    EXPECT_TRUE(Positions(note.positions.chemin()).marque("principal"));

    // The list wraps to the new width once, 150 ms after the motion.
    QWidget* avant = note.liste();
    attendre(300);
    EXPECT_NE(note.liste(), avant);
}

TEST_F(NoteTest, MovesOnlyFromTheBareStripPaperOrBar)
{
    note->move(200, 150);
    // A whole drag of 30 pixels right and 20 down on one widget. The move changes the global point
    // and keeps the local one, as happens when the window has followed the pointer.
    auto glisser = [&](QWidget* w, QPoint local) {
        const QPoint global = w->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(global), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(global + QPoint(30, 20)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(global + QPoint(30, 20)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &release);
    };
    glisser(note.element("bande"), QPoint(50, 8));
    // (200, 150) plus (30, 20). The size has to stay the same: a move must not be taken for a
    // resize.
    EXPECT_EQ(note->pos(), QPoint(230, 170));
    EXPECT_EQ(note->size(), QSize(330, 470));
    EXPECT_EQ(note.positions.get("principal"), (Emplacement{230, 170, 330, 470}));

    // The bare paper below the bar moves the note too.
    auto* papier = note.element("papier");
    // 2 pixels above the bottom edge and 3 from the left, in the margin that no element covers.
    glisser(papier, QPoint(3, papier->height() - 2));
    EXPECT_EQ(note->pos(), QPoint(260, 190));

    // On the status line, an element of the bar, nothing moves.
    auto* meta = note.element("meta");
    // The drag is sent to the bar itself, at the centre of the status line: the bar has to notice
    // that an element lies at this point and leave the note where it is.
    glisser(note.element("bas"), meta->geometry().center());
    EXPECT_EQ(note->pos(), QPoint(260, 190));
}

TEST_F(NoteTest, WheelScrollsOnlyAListThatDoesNotFit)
{
    note->resize(330, 470);
    note->show();
    auto* defilement = note.element<ListeNote>("defilement");
    auto* barre = defilement->verticalScrollBar();
    // One note fits, so there is nothing to scroll; this first half gives the contrast for the
    // forty notes below.
    note->afficher_listes({}, {}, {note_sans_heure("n", "one")});
    attendre(0);
    EXPECT_FALSE(barre->isVisible());

    std::vector<Rappel> beaucoup;
    for (int i = 0; i < 40; ++i)
        beaucoup.push_back(note_sans_heure("n" + std::to_string(i), "note " + std::to_string(i)));
    note->afficher_listes({}, {}, beaucoup);
    attendre(0);
    EXPECT_TRUE(barre->isVisible());
    EXPECT_EQ(barre->width(), 8);
    EXPECT_EQ(barre->value(), 0);

    // Anywhere over the note, even above the entry.
    const QPoint ici = champ->rect().center();
    // An angle of 120 is one notch of an ordinary wheel, negative towards the user. The pixel
    // distance is left empty, as with a mouse that reports only notches.
    QWheelEvent bas(QPointF(ici), QPointF(champ->mapToGlobal(ici)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(champ, &bas);
    // One notch is a tenth of the visible height, and never less than 1 pixel: a view 250 high
    // moves by 25.
    const int pas = std::max(1, defilement->viewport()->height() / 10);
    EXPECT_EQ(barre->value(), pas); // one step a notch off X11
    QWheelEvent haut(QPointF(ici), QPointF(champ->mapToGlobal(ici)), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(champ, &haut);
    EXPECT_EQ(barre->value(), 0);
    note->hide();
}

TEST_F(NoteTest, ALongListIsBuiltAsTheViewNearsItsEndAndARepaintKeepsTheView)
{
    note->resize(330, 470);
    note->show();
    auto* defilement = note.element<ListeNote>("defilement");
    auto* barre = defilement->verticalScrollBar();
    // Three batches, so that one is built at first, others still wait, and the position used
    // further down lies past the first.
    const std::size_t total = 3 * ListeNote::LOT;
    std::vector<Rappel> beaucoup;
    for (std::size_t i = 0; i < total; ++i)
        beaucoup.push_back(note_sans_heure("n" + std::to_string(i), "note " + std::to_string(i)));
    note->afficher_listes({}, {}, beaucoup);
    attendre(0);
    const auto construites = note.dans_liste("note").size();
    // The section title can take one place in the first batch, hence LOT - 1 notes as the least.
    // The other bound shows that the list was not built whole at once.
    EXPECT_GE(construites, ListeNote::LOT - 1);
    EXPECT_LT(construites, total);

    // Down to the end, a batch at a time, until the last note is there.
    for (int tour = 0; tour < 20 && defilement->en_attente() > 0; ++tour) {
        // Going to the end makes the view ask for the next batch, and the turn of the event loop
        // builds it. The loop stops after 20 turns, so a list that no longer grows fails the count
        // below and does not hang the test.
        barre->setValue(barre->maximum());
        attendre(0);
    }
    const auto lignes = note.dans_liste<QLabel>("corps");
    ASSERT_EQ(lignes.size(), total);
    EXPECT_TRUE(lignes.back()->text().endsWith(QString::fromStdString("note " + std::to_string(total - 1))));

    // A change repaints the list; the view stays where the user left it, past
    // the first batch.
    barre->setValue(barre->maximum() * 2 / 3);
    // Two thirds of the way down lies past the first batch. A repaint that built only that one
    // would be too short to return here, and the view would jump up.
    const int position = barre->value();
    // Removing a note makes the list differ, which forces the repaint; with the same notes nothing
    // would be rebuilt and the check would be empty.
    beaucoup.erase(beaucoup.begin());
    note->afficher_listes({}, {}, beaucoup);
    attendre(0);
    EXPECT_EQ(barre->value(), position);
    note->hide();
}

TEST_F(NoteTest, StartupOpensInTheTopRightCornerAndSavesWhereItIs)
{
    note->startup();
    const QRect ecran = note->screen()->geometry();
    // 40 pixels from the right edge and 60 from the top, but never less than 20 from the left: a
    // screen 800 wide gives 800 - 330 - 40 = 430, one 360 wide gives 20.
    EXPECT_EQ(note->geometry(), QRect(std::max(20, ecran.width() - 330 - 40), 60, 330, 470));
    EXPECT_TRUE(note->isVisible());
    note->move(10, 20);
    note->save_position();
    // Read back through a new Positions, so it is the file that is checked and not what the first
    // one has in memory.
    EXPECT_EQ(Positions(note.positions.chemin()).get("principal"), (Emplacement{10, 20, 330, 470}));

    note->hide();
    EXPECT_FALSE(note->isVisible());
    // Asking for the entry has to bring back a hidden note, and it removes the prompt so that the
    // user can type at once.
    note->focus_saisie();
    EXPECT_TRUE(note->isVisible());
    EXPECT_FALSE(champ->vide());
}

TEST_F(NoteTest, OlderLayoutSizeIsEnlargedOnceAtRestore)
{
    const auto chemin = note.dossier / "ancien.json";
    std::ofstream(chemin) << R"({"principal": [30, 40, 260, 200]})"; // written before layout marks
    {
        Positions anciennes{chemin};
        PinolaPrincipal n(nullptr, anciennes, {});
        n.restore_position();
        // The place stays at (30, 40); only the size grows, from 260 by 200 to 330 by 470.
        EXPECT_EQ(n.geometry(), QRect(30, 40, 330, 470));
        // Smaller than the default, yet above the smallest size, so only the rule for old layouts
        // could change it. Saving it marks the entry as belonging to the present layout.
        n.resize(280, 260);
        n.save_position();
    }
    Positions apres{chemin};
    PinolaPrincipal m(nullptr, apres, {});
    m.restore_position();
    // The user's own size comes back as it was: the enlarging happens once, or a small note could
    // never be kept.
    EXPECT_EQ(m.geometry(), QRect(30, 40, 280, 260));
}

TEST_F(NoteTest, FollowsALanguageChange)
{
    note->afficher_listes({}, {rappel("s", "dentist", "scheduled", maintenant_utc() + 30h)}, {});
    // Nothing else is called: the note hears of the change by itself and redraws its texts, list
    // included.
    definir_langue("fr");
    EXPECT_EQ(texte_du("lbl_question"), q(t("memo.question")));
    EXPECT_EQ(champ->toPlainText(), q(t("memo.placeholder")));
    // The French words are written out here and for the section title: comparing with t() alone
    // would also pass if the language had not changed at all.
    EXPECT_EQ(texte_du("btn_valider"), "Ajouter");
    EXPECT_EQ(note.dans_liste<QLabel>("titre_section").at(0)->text(), QString::fromUtf8("À venir"));

    note->demarrer_modification(note_sans_heure("n", "milk"));
    definir_langue("es");
    EXPECT_EQ(texte_du("btn_valider"), q(t("modif.enregistrer")));
    EXPECT_EQ(texte_du("lbl_edition"), q(t("modif.en_cours")));
    EXPECT_EQ(champ->toPlainText(), "milk"); // the user's text is kept
}

TEST_F(NoteTest, AFailingCallbackIsReportedAndTheNoteGoesOn)
{
    std::vector<std::string> rapports;
    // The reporter is shared by the whole program and holds a reference to rapports, so it must be
    // taken down before the test ends. It is removed as soon as the failing call is over.
    definir_rapport_erreur([&](std::string_view quoi) { rapports.emplace_back(quoi); });
    TableCallbacks cb;
    // The exception is thrown inside a Qt event handler, through which it must not travel. The
    // note has to catch it and hand its text to the reporter.
    cb.on_saisie = [](const std::string&) { throw std::runtime_error("store gone"); };
    Positions positions{note.dossier / "p.json"};
    PinolaPrincipal n(nullptr, positions, cb);
    auto* saisie = n.findChild<ChampSaisie*>("saisie");
    QTest::keyClicks(saisie, "x");
    QTest::keyClick(saisie, Qt::Key_Return);
    definir_rapport_erreur({});
    EXPECT_EQ(rapports, (std::vector<std::string>{"store gone"}));
    QTest::keyClicks(saisie, "y");
    // Only "y" is there: the submitted "x" had left the entry although its callback failed, and
    // the entry still takes keys.
    EXPECT_EQ(saisie->toPlainText(), "y");
}

TEST_F(NoteTest, AConfirmationTooLongForOneLineKeepsItsMomentWhole)
{
    note->resize(330, 470);
    note->show();
    attendre(0);
    const std::string quand = "Monday, December 21 at 14:00";
    const std::string message = "Reminder set for " + quand + ": call the bank about the loan for the new house";
    note->confirmer(message, 5000);
    // text() is what is drawn, with its line break and any shortening; message() keeps the
    // sentence as it was given.
    const QStringList lignes = statut->text().split('\n');
    EXPECT_EQ(lignes.size(), 2);
    // simplified() turns the line break into a space, so the date is found even if it runs over
    // two lines, but not if a word of it was cut.
    EXPECT_TRUE(statut->text().simplified().contains(q(quand))) << statut->text().toStdString();
    EXPECT_EQ(statut->message(), q(message));
    // Each line is measured in the label's own font against the width inside its margins, since a
    // count of characters says little about a proportional font.
    for (const auto& ligne : lignes)
        EXPECT_LE(statut->fontMetrics().horizontalAdvance(ligne), statut->contentsRect().width());

    // Whatever the length, two lines and no more: the end gives way.
    note->confirmer(message + std::string(40, '.') + " and more words than can ever fit here", 5000);
    // Forty dots in a row offer no blank to break at, so the wrapping also meets a word that is
    // hard to place.
    EXPECT_EQ(statut->text().split('\n').size(), 2);
    EXPECT_TRUE(statut->text().endsWith(QString::fromUtf8("…")));
    note->hide();
}

TEST_F(NoteTest, AFailureTooLongForItsLinesGivesUpItsDetailInBracketsFirst)
{
    note->resize(330, 470);
    note->show();
    attendre(0);
    const std::string phrase = "The microphone could not be used";
    const std::string detail = " (audio open error: No such file or directory, and more words than fit)";
    note->signaler(phrase + detail + ".", 5000);
    EXPECT_EQ(statut->couleur(), ROUGE);
    EXPECT_EQ(statut->message(), q(phrase + detail + "."));
    // The bracket goes whole, with the blank before it, while the full stop after it stays: the
    // sentence reads as complete, without an ellipsis.
    EXPECT_EQ(statut->text().simplified(), q(phrase + "."));

    // Then the reason after the last colon, which the outside library gives in its own language.
    const std::string joindre = "No se puede conectar con 127.0.0.1:38333";
    // There are two reasons here, each after a colon and a blank, and both have to go. The colon
    // inside the address has no blank after it, so it must not be taken for the start of a reason.
    note->signaler(joindre + ": Failed to connect to 127.0.0.1 port 38333 after 0 ms: Couldn't connect to server",
                   5000);
    EXPECT_EQ(statut->text().simplified(), q(joindre));

    // A detail that fits stays; a confirmation keeps its brackets and gives way at its end.
    note->signaler(phrase + " (busy).", 5000);
    EXPECT_EQ(statut->text().simplified(), q(phrase + " (busy)."));
    // The same text as a confirmation: its brackets may hold what the user wrote, so they are not
    // dropped first and the end is shortened with an ellipsis.
    note->confirmer(phrase + detail + ".", 5000);
    EXPECT_EQ(statut->couleur(), VERT);
    EXPECT_TRUE(statut->text().endsWith(QString::fromUtf8("…"))) << statut->text().toStdString();
    note->hide();
}

TEST_F(NoteTest, TheScrollbarTellsTheWholeLengthOfALongListFromTheStart)
{
    note->resize(330, 470);
    note->show();
    auto* defilement = note.element<ListeNote>("defilement");
    auto* barre = defilement->verticalScrollBar();
    std::vector<Rappel> a_venir;
    std::vector<Rappel> notes;
    for (int i = 0; i < 100; ++i) {
        a_venir.push_back(rappel("s" + std::to_string(i), "call someone about thing number " + std::to_string(i),
                                 "scheduled", maintenant_utc() + std::chrono::hours{i + 1}));
        // Every third note wraps over several lines, 34 of the 100, so the rows differ in height
        // and a single height multiplied by their number would miss the mark.
        notes.push_back(note_sans_heure("n" + std::to_string(i), i % 3 == 0 ? "a much longer note that takes two "
                                                                              "lines or more once it wraps"
                                                                            : "short note"));
    }
    note->afficher_listes({}, a_venir, notes);
    attendre(0);
    // Without rows still to build, the length read next would be measured and not estimated, and
    // the test would prove nothing.
    ASSERT_GT(defilement->en_attente(), 0u);
    const int au_depart = barre->maximum();
    // Each jump to the end lets another batch be built, with 40 turns as the limit; the check
    // after the loop fails if rows are still waiting.
    for (int tour = 0; tour < 40 && defilement->en_attente() > 0; ++tour) {
        barre->setValue(barre->maximum());
        attendre(0);
    }
    ASSERT_EQ(defilement->en_attente(), 0u);
    attendre(50); // the last rows shown and laid out
    const int a_la_fin = barre->maximum();
    // A tenth of the real length is allowed either way: for 12,000 pixels the first estimate may
    // be off by 1,200. A larger error would show as a thumb that shrinks and jumps during
    // scrolling.
    EXPECT_NEAR(au_depart, a_la_fin, a_la_fin / 10) << "estimated " << au_depart << ", built " << a_la_fin;
    note->hide();
}

TEST_F(NoteTest, EveryControlTheFocusRingAndTheThumbReachThreeToOneAtRestAndUnderThePointer)
{
    using test::contraste;
    note->afficher_listes({rappel("r1", "pills", "active", maintenant_utc() - 1min)},
                          {rappel("s1", "dentist", "scheduled", maintenant_utc() + 3h)},
                          {note_sans_heure("n1", "milk")});
    note->demarrer_modification(note_sans_heure("n1", "milk")); // the cancel-edit button shows
    // A child of the note but a local variable: it is destroyed at the end of the test, before the
    // note, which therefore does not delete it a second time.
    FenetreHeure heure(note.note.get(), "r1", note->polices(), {});
    // Buttons without a meta-object of their own: found among the labels.
    const auto boutons = [&] {
        // The search goes down through child windows, so the buttons of the time window can be
        // listed twice. That only repeats a check, and vus, a set, keeps each name once.
        std::vector<const BoutonPlat*> tous;
        for (const QObject* fenetre : {static_cast<QObject*>(note.note.get()), static_cast<QObject*>(&heure)})
            for (const QLabel* l : fenetre->findChildren<QLabel*>())
                if (const auto* b = dynamic_cast<const BoutonPlat*>(l))
                    tous.push_back(b);
        return tous;
    };
    // The names of the buttons really checked. Without them a search that found nothing would pass
    // in silence.
    std::set<QString> vus;
    const auto verifier = [&](const char* etat) {
        for (const BoutonPlat* b : boutons()) {
            SCOPED_TRACE(std::string(etat) + " " + b->objectName().toStdString());
            vus.insert(b->objectName());
            // The ink and the focus ring are compared with both grounds, the button's own and the
            // lighter one it takes under the pointer, because a colour can pass on one and fail on
            // the other.
            EXPECT_GE(contraste(b->couleur(), b->fond()), 3.0) << "at rest";
            EXPECT_GE(contraste(b->couleur(), PAPIER_HAUT), 3.0) << "under the pointer";
            EXPECT_GE(contraste(ANNEAU_FOCUS, b->fond()), 3.0) << "focus ring at rest";
            EXPECT_GE(contraste(ANNEAU_FOCUS, PAPIER_HAUT), 3.0) << "focus ring under the pointer";
        }
    };
    verifier("rest");
    // The other inks: the armed bin, the microphone while listening.
    cliquer(note.dans_liste("poubelle").at(0));
    // Listening comes after the click on the bin, so both special colours are present together for
    // the second round.
    note->ecoute(true);
    verifier("armed and listening");
    // The full list of buttons in the note and the time window. A new button has to be added here,
    // and one that the search misses makes the test fail.
    EXPECT_EQ(vus, (std::set<QString>{"btn_valider", "btn_annuler_edition", "termine", "reporter", "crayon", "poubelle",
                                      "micro", "parametres", "masquer", "annuler_heure", "ok_heure"}));

    // The grip is a plain label, so the search above leaves it out and its colours are read from
    // its palette.
    const auto* poignee = note.element<QLabel>("poignee");
    const struct {
        const char* quoi;
        QRgb encre;
        QRgb fond;
    } autres[] = {
        {"thumb on its track", POUCE, PAPIER},
        {"thumb under the pointer", POUCE_SURVOL, PAPIER},
        {"resize grip", poignee->palette().color(QPalette::WindowText).rgb(),
         poignee->palette().color(QPalette::Window).rgb()},
    };
    for (const auto& a : autres)
        EXPECT_GE(contraste(a.encre, a.fond), 3.0) << a.quoi;
}

TEST_F(NoteTest, TabGoesDownTheNoteAndRoundReturnAndSpacePressAndARepaintKeepsThePlace)
{
    const auto r1 = rappel("r1", "pills", "active", maintenant_utc() - 2min);
    const auto r2 = rappel("r2", "call Ann", "active", maintenant_utc() - 1min);
    const auto s1 = rappel("s1", "dentist", "scheduled", maintenant_utc() + 3h);
    note->afficher_listes({r1, r2}, {s1}, {});
    note->show();
    note->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(note.note.get()));
    champ->setFocus();
    // Names the place of the keyboard: the control, then the reminder whose card or row holds it,
    // found by going up through the parents. "termine r1" is the Done button of r1; controls
    // outside the list give their name alone.
    const auto ou = [] {
        const QWidget* f = QApplication::focusWidget();
        if (f == nullptr)
            return std::string("nowhere");
        std::string place = f->objectName().toStdString();
        for (const QWidget* p = f; p != nullptr; p = p->parentWidget())
            if (p->property("rappel").isValid())
                return place + " " + p->property("rappel").toString().toStdString();
        return place;
    };
    const auto tab = [](Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, m);
    };

    std::vector<std::string> vus;
    // Fifteen stops: the entry and its button, four controls on each of two cards, two on the row
    // and three in the bar. Each is noted before Tab is pressed, so the last Tab leads back to the
    // first.
    for (int i = 0; i < 15; ++i) {
        vus.push_back(ou());
        tab();
    }
    EXPECT_EQ(vus, (std::vector<std::string>{"saisie", "btn_valider", "termine r1", "reporter r1", "crayon r1",
                                             "poubelle r1", "termine r2", "reporter r2", "crayon r2", "poubelle r2",
                                             "crayon s1", "poubelle s1", "micro", "parametres", "masquer"}));
    EXPECT_EQ(ou(), "saisie") << "round from the last control to the first";
    // The prompt has gone because the entry had the focus, but a text editor would normally insert
    // a tab character; here the key must only move on.
    EXPECT_EQ(champ->toPlainText(), "") << "no tab typed into the entry";
    tab(Qt::ShiftModifier);
    EXPECT_EQ(ou(), "masquer");
    tab(Qt::ShiftModifier);
    EXPECT_EQ(ou(), "parametres");

    // Done on the first card: the list repaints without it, the keyboard
    // stays at that place, on the next card's Done.
    const auto apres_repeinte = [] { attendre(QGuiApplication::styleHints()->mouseDoubleClickInterval() * 2); };
    apres_repeinte(); // a press right after a repaint is taken for a stray one
    note.dans_liste("termine").at(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(note.appels, (Appels{"on_compris r1"}));
    // The card of r1 disappears together with the focused button. Without a rule for it the
    // keyboard would be left nowhere, and the user would have to start again from the entry.
    note->afficher_listes({r2}, {s1}, {});
    EXPECT_EQ(ou(), "termine r2");
    // The same control of the same reminder when it is still there.
    tab();
    // The added note forces a repaint while r2 stays, so the focus has to be found again by
    // reminder and control, not by position alone.
    note->afficher_listes({r2}, {s1}, {note_sans_heure("n1", "milk")});
    EXPECT_EQ(ou(), "reporter r2");

    // Space opens the snooze menu under its button, its first choice ready.
    apres_repeinte();
    // The button is kept here because the menu takes the keyboard, and its place is needed to
    // check where the menu opened.
    QWidget* reporter = QApplication::focusWidget();
    QTest::keyClick(reporter, Qt::Key_Space);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // With the first choice already active, Return alone takes it: 5 minutes, the 300 seconds
    // expected below.
    EXPECT_EQ(menu->activeAction(), menu->actions().value(0));
    // The corner of the menu is the button's lower left corner. Opened from the keyboard, it must
    // not depend on where the pointer happens to be.
    EXPECT_EQ(menu->pos(), reporter->mapToGlobal(QPoint(0, reporter->height())));
    QTest::keyClick(menu, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(note.appels, (Appels{"on_compris r1", "on_reporter r2 300"}));
    note->hide();
}

TEST_F(NoteTest, AReminderJustAddedAmongTwoHundredIsScrolledIntoView)
{
    note->resize(330, 470);
    note->show();
    auto* defilement = note.element<ListeNote>("defilement");
    auto* barre = defilement->verticalScrollBar();
    std::vector<Rappel> notes;
    for (int i = 0; i < 200; ++i)
        notes.push_back(note_sans_heure("n" + std::to_string(i), "note " + std::to_string(i)));
    note->afficher_listes({}, {}, notes);
    attendre(0);
    // The first filling adds two hundred reminders at once and must leave the view at the top.
    ASSERT_EQ(barre->value(), 0);
    // True only if the row is built and lies wholly inside the view. A row still waiting to be
    // built is not found and counts as out of view.
    const auto en_vue = [&](const std::string& id) {
        for (QWidget* ligne : note.dans_liste("note")) {
            const QRect place(ligne->mapTo(defilement->viewport(), QPoint(0, 0)), ligne->size());
            if (ligne->property("rappel").toString() == q(id))
                return defilement->viewport()->rect().contains(place);
        }
        return false;
    };

    // The last of the list, far below the view, and one in the middle.
    for (const auto& [id, rang] : {std::pair{"nouvelle", std::size_t{200}}, std::pair{"milieu", std::size_t{90}}}) {
        SCOPED_TRACE(id);
        // Rank 200 is the end of the two hundred notes; rank 90 is then used on a list of 201. In
        // both cases the row may not be built yet, so showing it also means building the list that
        // far.
        notes.insert(notes.begin() + static_cast<std::ptrdiff_t>(rang), note_sans_heure(id, "just added"));
        note->afficher_listes({}, {}, notes);
        attendre(0);
        EXPECT_TRUE(en_vue(id));
    }

    // Several at once (a synchronisation) leave the view where it was; so does a repaint.
    const int position = barre->value();
    // Two new ids in one refresh: there is no single one to go to, and moving would pull the user
    // away from what they are reading.
    notes.push_back(note_sans_heure("a", "first of two"));
    notes.push_back(note_sans_heure("b", "second of two"));
    note->afficher_listes({}, {}, notes);
    attendre(0);
    EXPECT_EQ(barre->value(), position);
    // A changed body forces a repaint with no new id, so nothing calls for scrolling.
    notes.front().body = "changed";
    note->afficher_listes({}, {}, notes);
    attendre(0);
    EXPECT_EQ(barre->value(), position);
    note->hide();
}

TEST_F(NoteTest, TheEntrysQuestionAndPromptReadWholeAtTheSmallestSizeInEveryLanguage)
{
    note->resize(MIN_W, MIN_H);
    note->show();
    for (const char* langue : {"fr", "en", "es"}) {
        SCOPED_TRACE(langue);
        definir_langue(langue);
        note->retraduire();
        attendre(0);
        // The prompt is measured, so it has to be the text in the entry. Typed words would make
        // the count of lines meaningless.
        ASSERT_TRUE(champ->vide());
        // The entry is two lines high: the prompt must wrap into no more.
        int lignes = 0;
        // Wrapping adds lines to a block without adding blocks, so the lines are counted in the
        // layout: one paragraph broken once has one block and two lines.
        for (QTextBlock bloc = champ->document()->firstBlock(); bloc.isValid(); bloc = bloc.next())
            lignes += bloc.layout()->lineCount();
        EXPECT_LE(lignes, 2) << champ->toPlainText().toStdString();
        // The one-line question above it stays within the paper.
        const auto* question = note.element<QLabel>("lbl_question");
        // For a label on one line the size hint is the width its text needs. If it is larger than
        // the width it got, the end of the question is cut.
        EXPECT_LE(question->sizeHint().width(), question->width()) << question->text().toStdString();
    }
    note->hide();
}

TEST_F(NoteTest, ARepaintKeepsTheKeyboardsControlWithoutScrollingToItWhileAnotherWindowIsActive)
{
    std::vector<Rappel> a_venir;
    for (int i = 0; i < 30; ++i)
        a_venir.push_back(rappel("s" + std::to_string(i), "errand " + std::to_string(i), "scheduled",
                                 maintenant_utc() + std::chrono::hours{i + 1}));
    note->resize(330, 470);
    note->afficher_listes({}, a_venir, {});
    note->show();
    note->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(note.note.get()));
    // The first row, so that the end of the list, where the view goes next, is as far from the
    // focus as it can be.
    note.dans_liste("crayon").at(0)->setFocus(Qt::TabFocusReason);

    // Another window takes the keyboard; the wheel takes the list down.
    QWidget autre;
    autre.show();
    autre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&autre));
    auto* barre = note.element<ListeNote>("defilement")->verticalScrollBar();
    barre->setValue(barre->maximum());
    const int position = barre->value();
    // If the list could not scroll, the position would be 0 before and after, and the last check
    // would pass without meaning.
    ASSERT_GT(position, 0);
    // One changed body is enough to force the repaint that might bring the view back to the
    // focused row.
    a_venir[5].body = "errand 5, later";
    note->afficher_listes({}, a_venir, {});
    // The note's own focusWidget() is what the window remembers for its next activation. The
    // application's would give nothing of the note, since another window is active.
    EXPECT_EQ(note->focusWidget()->objectName(), "crayon");
    EXPECT_EQ(barre->value(), position);
    note->hide();
}

TEST_F(NoteTest, APressOnTheControlThatCameUnderAStillPointerIsIgnoredEvenWhenItWaitedInTheQueue)
{
    note->show();
    const auto a = rappel("a", "pills", "active", maintenant_utc() - 2min);
    const auto b = rappel("b", "call Ann", "active", maintenant_utc() - 1min);
    note->afficher_listes({a, b}, {}, {});
    // A press with the time stamp the input events carry, as the window system hands it over.
    const auto presser = [&](QWidget* w, quint64 moment) {
        const QPointF ici = QPointF(w->rect().center());
        QCursor::setPos(w->mapToGlobal(w->rect().center()));
        QMouseEvent pression(QEvent::MouseButtonPress, ici, QPointF(w->mapToGlobal(ici.toPoint())), Qt::LeftButton,
                             Qt::LeftButton, Qt::NoModifier);
        // The time stamp is set by hand, in milliseconds, so that the moment of the press can
        // differ from the moment it is delivered.
        pression.setTimestamp(moment);
        QApplication::sendEvent(w, &pression);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    };
    // The press alone is sent, without a release, and it is enough to run the command.
    presser(note.dans_liste("termine").at(0), 1000);
    ASSERT_EQ(note.appels, (Appels{"on_compris a"}));
    note->afficher_listes({b}, {}, {});
    // Fetched again after the repaint: with the first card gone, the next one's button is where
    // the pointer already was.
    auto* suivant = note.dans_liste("termine").at(0);
    // The program was busy: the second press of the double click comes out of the queue late.
    attendre(QGuiApplication::styleHints()->mouseDoubleClickInterval() * 2);
    // Stamped 80 ms after the first press, although more than a double click's time has really
    // gone by. A decision taken from the clock at delivery would accept it and close a reminder
    // the user never aimed at.
    presser(suivant, 1080);
    EXPECT_EQ(note.appels, (Appels{"on_compris a"}));
    // A press of its own, later, counts.
    presser(suivant, 1000 + 4 * QGuiApplication::styleHints()->mouseDoubleClickInterval());
    EXPECT_EQ(note.appels, (Appels{"on_compris a", "on_compris b"}));
}

// With the channel on a store of 5,000 upcoming reminders, the note holds a
// stretch: the elements of the list, built or waiting, stay bounded however
// far the rows for the later ones take it, and a refresh with nothing
// committed rebuilds nothing.
TEST_F(NoteTest, AStoreOfThousandsIsHeldAStretchAtATime)
{
    // The order of the objects matters: the engine, the watch and the channel refer to those
    // declared before them, and are destroyed in the reverse order.
    Storage store{note.dossier / "pinola.sqlite3"};
    std::vector<Rappel> lot;
    // Adding 100000 gives every id six digits, so their order as text is also their order as
    // numbers. The due times are a minute apart and start in an hour, so nothing becomes due
    // during the test.
    for (int i = 0; i < 5000; ++i)
        lot.push_back(rappel("loc_" + std::to_string(100000 + i), "reminder " + std::to_string(i), "scheduled",
                             maintenant_utc() + std::chrono::hours{1} + std::chrono::minutes{i}));
    store.upsert_tous(lot);
    MoteurRappels moteur{store};
    VeilleStockage veille{store};
    EtatPinola etat;
    CanalBureau canal{*note, etat, &moteur, &veille};
    note->resize(330, 470);
    note->show();
    auto* defilement = note.element<ListeNote>("defilement");
    auto* barre = defilement->verticalScrollBar();
    // Rows, the section title and the two rows for the earlier and later ones.
    constexpr std::size_t BORNE = PageListe::TAILLE + 3;

    // One turn by hand: the engine's tick gives what the channel passes on to the note.
    canal.notifier(moteur.tick());
    attendre(0);
    const QWidget* peinte = note.liste();
    canal.notifier(moteur.tick());
    // Several thousand reminders in the store must cost nothing on a tick without news; the
    // unchanged widget shows that the list was not rebuilt.
    EXPECT_EQ(note.liste(), peinte) << "nothing committed, nothing rebuilt";

    for (int page = 0; page < 4; ++page) {
        // The row for the later reminders is the last of the stretch and is built only when the
        // view gets near it, so the test scrolls until it appears, 40 times at most.
        for (int tour = 0; tour < 40 && note.dans_liste("suivants").empty(); ++tour) {
            barre->setValue(barre->maximum());
            attendre(0);
        }
        EXPECT_LE(defilement->elements(), BORNE);
        // The bound is checked on every stretch: if going on added rows instead of replacing them,
        // it would be passed on the second one.
        EXPECT_LE(note.dans_liste("a_venir").size(), PageListe::TAILLE);
        const auto suivants = note.dans_liste<BoutonPlat>("suivants");
        // If the row never came, this stops the test here, before front() is called on an empty
        // list.
        ASSERT_EQ(suivants.size(), 1U) << "stretch " << page;
        cliquer(suivants.front());
        attendre(0);
    }
    // After four steps the first reminders are far behind, so there has to be a row to go back.
    EXPECT_EQ(note.dans_liste("precedents").size(), 1U);
    EXPECT_LE(defilement->elements(), BORNE);
    note->hide();
}

// The rows for the earlier and the later reminders of a stretch deep in a
// long list read whole at the narrowest note, in every language.
TEST_F(NoteTest, TheRowsForEarlierAndLaterRemindersReadWholeAtTheSmallestSizeInEveryLanguage)
{
    note->resize(MIN_W, MIN_H);
    note->show();
    // Three rows are enough, because the page's counts and not its rows make the texts: it starts
    // at 48,000 of 99,999, so there are 48,000 earlier ones and 51,996 later ones, numbers of five
    // digits that make the rows long.
    PageListe page;
    for (int i = 0; i < 3; ++i)
        page.rappels.push_back(rappel("s" + std::to_string(i), "errand " + std::to_string(i), "scheduled",
                                      maintenant_utc() + std::chrono::hours{i + 1}));
    page.debut = 48000;
    page.total = 99999;
    // afficher takes the page with its start and total, which plain lists do not carry.
    note->afficher({}, page, {});
    auto* vue = note.element<ListeNote>("defilement")->viewport();
    for (const char* langue : {"fr", "en", "es"}) {
        SCOPED_TRACE(langue);
        definir_langue(langue);
        note->retraduire();
        attendre(0);
        std::vector<QLabel*> textes;
        for (const char* nom : {"precedents", "suivants", "reste"})
            for (auto* w : note.dans_liste<QLabel>(nom))
                textes.push_back(w);
        // Also makes sure that the rows were found at all: with an empty list the loop below would
        // check nothing and pass.
        ASSERT_EQ(textes.size(), 4U);
        for (const auto* texte : textes) {
            // The point at x = width lies one pixel past the text's last, so it may equal the
            // width of the view: 250 in a view 250 wide still fits.
            const int droite = texte->mapTo(vue, QPoint(texte->width(), 0)).x();
            EXPECT_LE(droite, vue->width()) << texte->text().toStdString();
            // A text on one line is cut when it needs more width than it has; one that wraps is
            // cut when its height is too small for that width. Each is checked on the side where
            // it can fail.
            if (!texte->wordWrap())
                EXPECT_LE(texte->sizeHint().width(), texte->width()) << texte->text().toStdString();
            else
                EXPECT_GE(texte->height(), texte->heightForWidth(texte->width())) << texte->text().toStdString();
        }
    }
    note->hide();
}

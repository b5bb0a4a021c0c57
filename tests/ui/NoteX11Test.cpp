// What needs a real X server and window manager: the window type, the
// keyboard after a click, moving and resizing with the mouse, the alert
// coming on top, and the note's look. Run by avec-x.sh (Xvfb and openbox).
#include "i18n/Traduction.h"
#include "ui/focus/Focus.h"
#include "ui/focus/FocusX11.h"
#include "ui/note/ChampSaisie.h"
#include "ui/note/ListeNote.h"
#include "ui/note/Palette.h"
#include "ui/support/ApplicationQt.h"
#include "ui/support/Contraste.h"
#include "ui/support/NoteDeTest.h"

#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace zeltra;
using namespace zeltra::couleurs;
using namespace std::chrono_literals;
using test::attendre;
using test::note_sans_heure;
using test::rappel;

namespace
{

// A command's standard output; the event loop keeps running meanwhile.
QString executer(const QString& programme, const QStringList& arguments)
{
    QProcess processus;
    processus.start(programme, arguments);
    if (!processus.waitForStarted(5000))
        return QStringLiteral("<%1 did not start>").arg(programme);
    // The event loop may see the end first; waitForFinished then answers false.
    while (processus.state() != QProcess::NotRunning && !processus.waitForFinished(20))
        attendre(10);
    return QString::fromUtf8(processus.readAllStandardOutput());
}

QString xdotool(const QStringList& arguments)
{
    const QString sortie = executer("xdotool", arguments);
    attendre(150); // let the note handle what the server sent it
    return sortie;
}

QString identifiant(const QWidget& w)
{
    return QString::number(static_cast<qulonglong>(w.winId()));
}

QRgb pixel(QPoint ecran)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, ecran.x(), ecran.y(), 1, 1).toImage().pixel(0, 0) |
           0xFF000000;
}

bool proche(QRgb a, QRgb b, int tolerance = 24)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A plain window that holds the keyboard before the note is used: what the
// user was typing into.
class Leurre : public QWidget
{
public:
    explicit Leurre(QRect ou)
    {
        setWindowTitle("leurre");
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(40, 90, 200));
        setPalette(p);
        auto* pile = new QVBoxLayout(this);
        champ = new QLineEdit(this);
        pile->addWidget(champ);
        pile->addStretch(1);
        setGeometry(ou);
        show();
        attendre(300);
    }

    // A real click, as the user would, so the window manager gives it the keyboard.
    void prendre_le_clavier()
    {
        const QPoint centre = champ->mapToGlobal(champ->rect().center());
        xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
        attendre(200);
    }

    QLineEdit* champ;
};

// Another program's window over the note, holding the keyboard: its requests
// and the note's travel on two connections, as with any application the
// user works in, so a request the note leaves unsent shows here.
class AutreClient
{
public:
    explicit AutreClient(QRect ou)
    {
        const QString geometrie =
            QStringLiteral("%1x%2+%3+%4").arg(ou.width()).arg(ou.height()).arg(ou.x()).arg(ou.y());
        processus_.start("xmessage", {"-geometry", geometrie, "-bg", "#285ac8", "-title", "autre-client", "autre"});
        processus_.waitForStarted(5000);
        id_ =
            executer("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^autre-client$"}).section('\n', 0, 0);
    }
    ~AutreClient()
    {
        processus_.kill();
        processus_.waitForFinished(5000);
    }
    AutreClient(const AutreClient&) = delete;
    AutreClient& operator=(const AutreClient&) = delete;

    // Raised and given the keyboard by the window manager, as a click would.
    void prendre_le_clavier() const
    {
        executer("xdotool", {"windowactivate", "--sync", id_});
        attendre(200);
    }
    const QString& id() const { return id_; }

private:
    QProcess processus_;
    QString id_;
};

class NoteX11 : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        test::application_qt();
        ASSERT_TRUE(est_x11()) << "run through avec-x.sh";
        definir_langue("en");
    }

    static QString focus_x11() { return executer("xdotool", {"getwindowfocus"}).trimmed(); }
};

} // namespace

TEST_F(NoteX11, AutoAndSplashGiveTheSplashTypeOtherModesBypassTheManager)
{
    struct Cas {
        const char* demande;
        const char* applique;
    };
    for (const Cas c : {Cas{"auto", "splash"}, Cas{"splash", "splash"}, Cas{"overrideredirect", "overrideredirect"},
                        Cas{"Splash ", "overrideredirect"}, Cas{"", "overrideredirect"}}) {
        SCOPED_TRACE(c.demande);
        test::NoteDeTest note({.mode_fenetre = c.demande});
        EXPECT_EQ(note->mode_fenetre(), c.applique);
        note->startup();
        attendre(300);
        const QString type = executer("xprop", {"-id", identifiant(*note), "_NET_WM_WINDOW_TYPE"});
        const QString attributs = executer("xwininfo", {"-id", identifiant(*note)});
        if (std::string(c.applique) == "splash") {
            EXPECT_TRUE(type.contains("_NET_WM_WINDOW_TYPE_SPLASH")) << type.toStdString();
            EXPECT_TRUE(attributs.contains("Override Redirect State: no")) << attributs.toStdString();
        } else {
            EXPECT_TRUE(attributs.contains("Override Redirect State: yes")) << attributs.toStdString();
        }
        EXPECT_TRUE(executer("xprop", {"-id", identifiant(*note), "WM_NAME"}).contains("Zeltra Memo"));
    }
}

TEST_P(NoteX11, AClickIntoTheEntryGivesItTheKeyboard)
{
    Leurre leurre(QRect(40, 60, 400, 200));
    test::NoteDeTest note({.mode_fenetre = GetParam()});
    note->startup();
    attendre(300);
    leurre.prendre_le_clavier();
    xdotool({"type", "--delay", "20", "abc"});
    ASSERT_EQ(leurre.champ->text(), "abc") << "the decoy should hold the keyboard first";

    auto* champ = note.element<ChampSaisie>("saisie");
    const QPoint centre = champ->mapToGlobal(champ->rect().center());
    xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    attendre(200);
    xdotool({"type", "--delay", "20", "hello"});
    attendre(200);
    EXPECT_EQ(champ->toPlainText(), "hello");
    EXPECT_EQ(leurre.champ->text(), "abc");

    // Text put in by the application (a dictation result) takes the keyboard too.
    leurre.prendre_le_clavier();
    note->inserer_texte("world");
    attendre(200);
    xdotool({"type", "--delay", "20", "!"});
    attendre(200);
    EXPECT_EQ(champ->toPlainText(), "hello world!");
    EXPECT_EQ(leurre.champ->text(), "abc");
}

TEST_P(NoteX11, AlertComesOnTopOfAnotherProgramWithoutTakingTheKeyboard)
{
    test::NoteDeTest note({.mode_fenetre = GetParam()});
    note->startup();
    attendre(300);
    const QPoint dans_la_note = note->mapToGlobal(QPoint(note->width() / 2, note->height() - 40));
    const QRect zone = note->frameGeometry().adjusted(-20, -20, 20, 20);
    const AutreClient autre(zone);
    ASSERT_FALSE(autre.id().isEmpty()) << "xmessage did not show";
    autre.prendre_le_clavier();
    const QString focus_avant = focus_x11();
    EXPECT_EQ(focus_avant, autre.id());
    if (std::string(GetParam()) == "splash") {
        ASSERT_TRUE(proche(pixel(dans_la_note), qRgb(40, 90, 200))) << "the other window should cover the note";
    }

    // Nothing else happens in the note's process: whatever it asked of the
    // display must have been sent by itself.
    note->raise_for_alert();
    const auto papier = [&] { return proche(pixel(dans_la_note), PAPIER); };
    for (int i = 0; i < 40 && !papier(); ++i)
        attendre(50);
    EXPECT_TRUE(papier()) << std::hex << pixel(dans_la_note);
    if (std::string(GetParam()) == "splash") {
        EXPECT_TRUE(executer("xprop", {"-id", identifiant(*note), "_NET_WM_STATE"}).contains("_NET_WM_STATE_ABOVE"));
    }
    EXPECT_EQ(focus_x11(), focus_avant);

    // The above-others state ends by itself.
    const auto au_dessus = [&] {
        return executer("xprop", {"-id", identifiant(*note), "_NET_WM_STATE"}).contains("_NET_WM_STATE_ABOVE");
    };
    for (int i = 0; i < 100 && au_dessus(); ++i)
        attendre(50);
    EXPECT_FALSE(au_dessus());

    // Covered again, the next refresh's show brings it back, still without the keyboard.
    autre.prendre_le_clavier();
    if (std::string(GetParam()) == "splash") {
        ASSERT_FALSE(papier()) << "the other window should cover the note again";
    }
    note->show();
    for (int i = 0; i < 40 && !papier(); ++i)
        attendre(50);
    EXPECT_TRUE(papier()) << std::hex << pixel(dans_la_note);
    EXPECT_EQ(focus_x11(), focus_avant);
}

TEST_P(NoteX11, StaysAboveOtherProgramsWhileAReminderRingsThenGoesBackAmongThem)
{
    if (std::string(GetParam()) != "splash")
        GTEST_SKIP() << "a window the window manager does not manage has no stacking state";
    test::NoteDeTest note({.mode_fenetre = GetParam()});
    note->startup();
    attendre(300);
    const auto au_dessus = [&] {
        return executer("xprop", {"-id", identifiant(*note), "_NET_WM_STATE"}).contains("_NET_WM_STATE_ABOVE");
    };
    using namespace std::chrono_literals;
    note->afficher_listes({test::rappel("r1", "appeler Jean", "active", maintenant_utc() - 1min)}, {}, {});
    note->raise_for_alert();
    for (int i = 0; i < 40 && !au_dessus(); ++i)
        attendre(50);
    ASSERT_TRUE(au_dessus());
    // Well past the alert's own time above: it still rings.
    attendre(PinolaPrincipal::DUREE_AU_DESSUS_MS + 1500);
    EXPECT_TRUE(au_dessus());
    // Nothing rings any more.
    note->afficher_listes({}, {}, {});
    for (int i = 0; i < 40 && au_dessus(); ++i)
        attendre(50);
    EXPECT_FALSE(au_dessus());
}

TEST_P(NoteX11, MovesByTheStripAndResizesByTheGrip)
{
    test::NoteDeTest note({.mode_fenetre = GetParam()});
    note->startup();
    attendre(300);
    const QPoint depart_note = note->pos();
    const QPoint bande = note->mapToGlobal(QPoint(60, 8));
    auto glisser = [&](QPoint de, QPoint delta) {
        xdotool({"mousemove", QString::number(de.x()), QString::number(de.y()), "mousedown", "1"});
        for (int i = 1; i <= 4; ++i) {
            const QPoint p = de + delta * i / 4;
            xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
        }
        xdotool({"mouseup", "1"});
        attendre(200);
    };
    glisser(bande, QPoint(-200, 120));
    EXPECT_EQ(note->pos(), depart_note + QPoint(-200, 120));
    EXPECT_EQ(note->size(), QSize(330, 470));
    EXPECT_EQ(note.positions.get("principal"), (Emplacement{note->x(), note->y(), 330, 470}));

    auto* poignee = note.element("poignee");
    glisser(poignee->mapToGlobal(poignee->rect().center()), QPoint(60, 40));
    EXPECT_EQ(note->size(), QSize(390, 510));
    EXPECT_EQ(note->pos(), depart_note + QPoint(-200, 120));
    glisser(poignee->mapToGlobal(poignee->rect().center()), QPoint(-400, -400));
    EXPECT_EQ(note->size(), QSize(260, 240));
    EXPECT_EQ(note.positions.get("principal"), (Emplacement{note->x(), note->y(), 260, 240}));
}

INSTANTIATE_TEST_SUITE_P(Modes, NoteX11, ::testing::Values("splash", "overrideredirect"));

TEST_F(NoteX11, ScreenshotShowsTheNoteInItsPalette)
{
    test::NoteDeTest note;
    note->afficher_listes(
        {rappel("r1", "Call the bank about the card", "active", maintenant_utc() - 5min, "important")},
        {rappel("s1", "Dentist appointment", "scheduled", maintenant_utc() + 26h)},
        {note_sans_heure("n1", "Buy milk and bread")});
    note.positions.set("principal", 600, 120, 330, 470);
    xdotool({"mousemove", "5", "790"}); // no hover colour on a button
    note->startup();
    attendre(500);
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0, 600, 120, 330, 470).toImage();
    image.save("note-x11.png");

    // The shadow band on the right and at the bottom, the strip at the top.
    EXPECT_TRUE(proche(image.pixel(327, 200), OMBRE, 2));
    EXPECT_TRUE(proche(image.pixel(160, 467), OMBRE, 2));
    EXPECT_TRUE(proche(image.pixel(160, 8), PAPIER_HAUT, 2));
    EXPECT_TRUE(proche(image.pixel(5, 40), PAPIER, 2));

    // Rows of each colour, top to bottom: the card sits under the entry,
    // before the scheduled reminder and the note.
    auto lignes_de = [&](QRgb couleur, int tolerance) {
        std::vector<int> lignes;
        for (int y = 17; y < 462; ++y) {
            int n = 0;
            for (int x = 0; x < 326; ++x)
                n += proche(image.pixel(x, y), couleur, tolerance) ? 1 : 0;
            if (n > 0)
                lignes.push_back(y);
        }
        return lignes;
    };
    const auto carte = lignes_de(CARTE, 2);
    const auto rouge = lignes_de(ROUGE, 30);
    const auto vert = lignes_de(VERT, 30);
    const auto ligne = lignes_de(LIGNE, 2);
    ASSERT_FALSE(carte.empty());
    ASSERT_FALSE(rouge.empty());
    ASSERT_FALSE(vert.empty());
    ASSERT_FALSE(ligne.empty());
    EXPECT_GT(carte.back() - carte.front(), 50) << "the ringing card is a block of several lines";
    EXPECT_LT(rouge.front(), carte.front()) << "the red section title stands above the card";
    EXPECT_GT(carte.front(), 60) << "the entry comes first";
    EXPECT_LT(carte.back(), 330) << "the scheduled and note rows follow the card";
    // Green: the save button above the card, the done button inside it.
    EXPECT_LT(vert.front(), carte.front());
    EXPECT_TRUE(std::any_of(vert.begin(), vert.end(), [&](int y) { return y > carte.front() && y < carte.back(); }));
    // Separators: under the entry, and under each row below the card.
    EXPECT_GE(std::count_if(ligne.begin(), ligne.end(), [&](int y) { return y > carte.back(); }), 2);
}

TEST_F(NoteX11, WithoutTheX11LibraryFocusStillComesFromTheToolkit)
{
    reinitialiser_xlib({"libX11-absente.so.0"});
    Leurre leurre(QRect(40, 60, 400, 200));
    test::NoteDeTest note;
    note->startup();
    attendre(300);
    leurre.prendre_le_clavier();
    note->focus_saisie();
    EXPECT_EQ(etat_xlib(), EtatXlib::echec);
    attendre(300);
    xdotool({"type", "--delay", "20", "ok"});
    EXPECT_EQ(note.element<ChampSaisie>("saisie")->toPlainText(), "ok");
    reinitialiser_xlib({"libX11.so.6", "libX11.so"});
}

TEST_F(NoteX11, PencilBinThumbAndFocusRingStandOutOnScreenAtRestAndUnderThePointer)
{
    using test::contraste;
    test::NoteDeTest note;
    std::vector<Rappel> a_venir;
    for (int i = 0; i < 14; ++i)
        a_venir.push_back(rappel("s" + std::to_string(i), "dentist " + std::to_string(i), "scheduled",
                                 maintenant_utc() + std::chrono::hours{i + 1}));
    note.positions.set("principal", 600, 120, 330, 470);
    xdotool({"mousemove", "5", "790"});
    note->startup();
    note->afficher_listes({}, a_venir, {});
    // Read from the screen, where a style sheet or a font would show over the palette.
    const auto ecran = [] { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); };
    // How many pixels of the widget's place reach 3:1 against `fond`.
    const auto encre = [](const QImage& image, const QWidget* w, QRgb fond) {
        const QRect place(w->mapToGlobal(QPoint(0, 0)), w->size());
        int n = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                n += contraste(image.pixel(x, y) | 0xFF000000, fond) >= 3.0 ? 1 : 0;
        return n;
    };
    // Enough to make the glyph out, not a few dark pixels of a hairline.
    constexpr int ASSEZ = 12;
    const auto jusqu_a = [](const std::function<bool()>& condition) {
        for (int i = 0; i < 60 && !condition(); ++i)
            attendre(50);
        return condition();
    };
    auto* crayon = note.dans_liste("crayon").at(0);
    auto* poubelle = note.dans_liste("poubelle").at(0);
    auto* barre = note.element<ListeNote>("defilement")->verticalScrollBar();
    ASSERT_TRUE(jusqu_a([&] { return barre->isVisible(); }));
    const QPoint pouce = barre->mapToGlobal(QPoint(barre->width() / 2, 6)); // the view at the top
    attendre(300);
    const QImage repos = ecran();
    repos.save("contraste-x11.png");
    EXPECT_GE(encre(repos, crayon, PAPIER), ASSEZ);
    EXPECT_GE(encre(repos, poubelle, PAPIER), ASSEZ);
    EXPECT_GE(contraste(repos.pixel(pouce) | 0xFF000000, PAPIER), 3.0) << "thumb";

    for (const QWidget* w : {static_cast<QWidget*>(crayon), static_cast<QWidget*>(poubelle)}) {
        SCOPED_TRACE(w->objectName().toStdString() + " under the pointer");
        const QPoint c = w->mapToGlobal(w->rect().center());
        xdotool({"mousemove", QString::number(c.x()), QString::number(c.y())});
        // Hovered once its background turns; the glyph is read then.
        EXPECT_TRUE(jusqu_a([&] { return proche(ecran().pixel(w->mapToGlobal(QPoint(1, 1))), PAPIER_HAUT, 2); }));
        EXPECT_GE(encre(ecran(), w, PAPIER_HAUT), ASSEZ);
    }
    xdotool({"mousemove", QString::number(pouce.x()), QString::number(pouce.y())});
    EXPECT_TRUE(jusqu_a([&] { return ecran().pixel(pouce) != repos.pixel(pouce); })) << "thumb under the pointer";
    EXPECT_GE(contraste(ecran().pixel(pouce) | 0xFF000000, PAPIER), 3.0) << "thumb under the pointer";

    // The keyboard into the entry, then Tab to the first bin: save, pencil, bin.
    xdotool({"mousemove", "5", "790"});
    auto* champ = note.element<ChampSaisie>("saisie");
    const QPoint centre = champ->mapToGlobal(champ->rect().center());
    xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    ASSERT_TRUE(jusqu_a([&] { return QApplication::focusWidget() == champ; }));
    xdotool({"mousemove", "5", "790", "key", "Tab", "Tab", "Tab"});
    ASSERT_TRUE(jusqu_a([&] { return QApplication::focusWidget() == poubelle; }));
    attendre(100);
    const QImage focus = ecran();
    focus.save("anneau-focus-x11.png");
    // The ring along every edge, against the paper beside it and the button's own background.
    const QRect place(poubelle->mapToGlobal(QPoint(0, 0)), poubelle->size());
    for (const QPoint bord : {QPoint(place.center().x(), place.top()), QPoint(place.center().x(), place.bottom()),
                              QPoint(place.left(), place.center().y()), QPoint(place.right(), place.center().y())}) {
        EXPECT_GE(contraste(focus.pixel(bord) | 0xFF000000, PAPIER), 3.0) << bord.x() << "," << bord.y();
    }
    EXPECT_GT(encre(focus, poubelle, PAPIER), encre(repos, poubelle, PAPIER) + 2 * place.width());
}

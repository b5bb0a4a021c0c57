// The real program on a real X display (the test runs under avec-x.sh):
// started with its own home, driven by the command line, xdotool and
// signals, and checked through its log, the store and the X server.
#include "app/support/NoteReelle.h"
#include "support/Enfant.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::test::attendre_que;
using zeltra::test::executable;
using zeltra::test::shell;

namespace
{

class BureauTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr);
        ::setenv("HOME", (dossier / "home").c_str(), 1);
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            ::unsetenv(variable);
    }
    void TearDown() override
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    fs::path etat() const { return dossier / "home/.local/state/zeltra-memo"; }
    std::string journal() const { return zeltra::test::lire_fichier(etat() / "logs/zeltra-memo.log"); }
    bool journal_contient(const std::string& texte) const { return journal().find(texte) != std::string::npos; }
    std::pair<std::string, int> zm(const std::string& arguments) const
    {
        return shell("'" + executable() + "' " + arguments);
    }
    bool note_visible() const
    {
        return !shell("xdotool search --onlyvisible --pid " + std::to_string(pid_)).first.empty();
    }

    void demarrer()
    {
        // A user who has been through the first-run assistant, unless the
        // test wrote its own configuration.
        const auto config = dossier / "home/.config/zeltra-memo/config.json";
        if (!fs::exists(config)) {
            fs::create_directories(config.parent_path());
            std::ofstream(config) << R"({"onboarding_fait": true})";
        }
        pid_ = ::fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            const std::string exe = executable();
            ::execl(exe.c_str(), exe.c_str(), "run", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_TRUE(attendre_que([this] { return journal_contient("INFO pinola: prêt"); })) << journal();
    }

    // The exit status once it ended by itself.
    int fin()
    {
        int statut = -1;
        const bool fini = attendre_que([&] { return ::waitpid(pid_, &statut, WNOHANG) == pid_; }, 10s);
        pid_ = -1;
        return fini && WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    }

    zeltra::test::RepertoireTemporaire dossier;
    pid_t pid_ = -1;
};

} // namespace

TEST_F(BureauTest, TheNoteRunsTakesSentencesRingsHidesAndStopsCleanly)
{
    demarrer();
    const auto debut = journal();
    for (const char* ligne :
         {"démarre", "INFO pinola: chemins : ", "INFO pinola: configuration lue : ", "INFO pinola: base ouverte : ",
          "INFO pinola: session : langue=auto, ia=none", "INFO pinola: fenêtre : mode=splash",
          // openbox alone has no notification area.
          "INFO pinola.tray: pas d'icône de zone de notification (ZoneNotificationAbsente)"})
        EXPECT_NE(debut.find(ligne), std::string::npos) << ligne << "\n" << debut;
    EXPECT_TRUE(attendre_que([this] { return note_visible(); }));

    // A sentence typed into the entry becomes a reminder.
    const auto fenetre = shell("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " | head -1").first;
    shell("xdotool mousemove --window " + fenetre.substr(0, fenetre.find('\n')) + " 80 60 click 1");
    shell("xdotool type --delay 15 'acheter du pain' && xdotool key Return");
    EXPECT_TRUE(attendre_que([this] { return zm("liste").first.find("acheter du pain") != std::string::npos; }))
        << zm("liste").first;
    EXPECT_TRUE(journal_contient("(memo, sans ia)"));

    // Hidden from the command line, it comes back on request.
    EXPECT_EQ(zm("masquer").second, 0);
    EXPECT_TRUE(attendre_que([this] { return !note_visible(); }));
    EXPECT_TRUE(journal_contient("masqué (l'application continue, retour automatique dans 10 min)"));
    EXPECT_EQ(zm("afficher").second, 0);
    EXPECT_TRUE(attendre_que([this] { return note_visible(); }));

    // A reminder due in two seconds rings and wakes a hidden note.
    zm("masquer");
    EXPECT_TRUE(attendre_que([this] { return !note_visible(); }));
    EXPECT_EQ(zm("note appeler Jean --dans 2s").second, 0);
    EXPECT_TRUE(attendre_que([this] { return note_visible(); }, 8s));
    EXPECT_NE(zm("liste").first.find("active"), std::string::npos);

    // A second launch hands over and leaves.
    const auto second = zm("run");
    EXPECT_EQ(second.second, 0) << second.first;
    EXPECT_TRUE(journal_contient("instance déjà active : demande d'affichage envoyée"));
    EXPECT_TRUE(fs::exists(etat() / "pinola.pid"));

    ::kill(pid_, SIGTERM);
    EXPECT_EQ(fin(), 0);
    const auto lignes = journal();
    const auto signal = lignes.find("signal 15 reçu : fermeture propre");
    const auto arret = lignes.find("INFO pinola: arrêt en cours");
    const auto propre = lignes.find("INFO pinola: fermeture propre");
    EXPECT_NE(signal, std::string::npos);
    EXPECT_LT(signal, arret);
    EXPECT_LT(arret, propre);
    EXPECT_NE(propre, std::string::npos);
    EXPECT_FALSE(fs::exists(etat() / "pinola.pid"));
}

TEST_F(BureauTest, WithATrayHostTheQuitItemShutsDownInOrder)
{
    // Qt speaks the XEmbed tray protocol to trayer only without a session
    // bus, which the note's environment already lacks.
    zeltra::test::Enfant trayer({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height",
                                 "32", "--SetDockType", "true", "--expand", "false"});
    // trayer owns the tray selection once its panel is mapped.
    ASSERT_TRUE(attendre_que(
        [&] { return !shell("xdotool search --onlyvisible --pid " + std::to_string(trayer.pid())).first.empty(); }));
    demarrer();
    ASSERT_TRUE(journal_contient("tray=True")) << journal();

    // The icon is the program's small window embedded in the panel.
    std::string icone;
    ASSERT_TRUE(attendre_que([&] {
        const auto fenetres = shell("for w in $(xdotool search --onlyvisible --pid " + std::to_string(pid_) +
                                    "); do eval $(xdotool getwindowgeometry --shell $w);"
                                    " [ $WIDTH -le 64 ] && echo $w; done")
                                  .first;
        icone = fenetres.substr(0, fenetres.find('\n'));
        return !icone.empty();
    })) << journal();

    // Its menu opens on the other button; the last item quits.
    shell("xdotool mousemove --window " + icone + " 8 8 click 3");
    ASSERT_TRUE(attendre_que([&] {
        return shell("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " | wc -l").first != "2\n";
    }));
    shell("xdotool key Up Return");
    EXPECT_EQ(fin(), 0) << journal();
    const auto lignes = journal();
    const auto demande = lignes.find("INFO pinola: quitter (demandé par l'utilisateur)");
    const auto arret = lignes.find("INFO pinola: arrêt en cours");
    const auto propre = lignes.find("INFO pinola: fermeture propre");
    EXPECT_NE(demande, std::string::npos) << lignes;
    EXPECT_LT(demande, arret);
    EXPECT_LT(arret, propre);
    EXPECT_NE(propre, std::string::npos);
    EXPECT_FALSE(fs::exists(etat() / "pinola.pid"));
}

// How often the note's GUI thread went to sleep and was woken over a span
// with nothing to do: the kernel's count of its voluntary switches.
long reveils_pendant(pid_t pid, std::chrono::milliseconds duree)
{
    const auto compte = [pid] {
        const auto etat =
            zeltra::test::lire_fichier("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
        const auto ligne = etat.find("voluntary_ctxt_switches:");
        return ligne == std::string::npos ? -1L : std::stol(etat.substr(ligne + 24));
    };
    const long avant = compte();
    std::this_thread::sleep_for(duree);
    return compte() - avant;
}

TEST_F(BureauTest, TheIdleNoteSleepsUntilSomethingCanChange)
{
    // Due in an hour: the next thing that can happen, far away.
    ASSERT_EQ(zm("note 'plus tard' --dans 1h").second, 0);
    demarrer();
    // Another program has the keyboard, as most of the day.
    zeltra::test::Enfant autre({"xmessage", "-geometry", "200x80+900+600", "-title", "autre-programme", "autre"});
    const auto id_autre = shell("timeout 10 xdotool search --sync --onlyvisible --name '^autre-programme$' | head -1");
    ASSERT_FALSE(id_autre.first.empty()) << "xmessage did not show";
    shell("timeout 10 xdotool windowactivate --sync " + id_autre.first);
    // Past what the start itself brings (the first tick, the first paint's
    // followers, the window manager's moves): a second without a wake-up.
    const auto au_calme = [this] { return reveils_pendant(pid_, 1s) == 0; };
    attendre_que(au_calme);
    // A look every second and the tray's pump five times a second woke it 24 times in 4 s.
    EXPECT_LE(reveils_pendant(pid_, 4s), 2) << "the idle note still wakes to look";

    // One due before the known next one, written by another process, rings
    // at its time: the store's status is the note's doing.
    ASSERT_EQ(zm("note 'appeler Jean' --dans 2s").second, 0);
    EXPECT_TRUE(attendre_que([this] { return zm("liste").first.find(" active ") != std::string::npos; }, 20s))
        << zm("liste").first << journal();
    const auto ligne = zm("liste").first;
    ASSERT_EQ(
        zm("terminer " + ligne.substr(ligne.find("loc_"), ligne.find(' ', ligne.find("loc_")) - ligne.find("loc_")))
            .second,
        0);
    // Nothing rings any more: back to sleep once the end of the ring is seen through.
    attendre_que(au_calme);
    EXPECT_LE(reveils_pendant(pid_, 4s), 2) << "the note no longer sleeps after a ring";
    EXPECT_TRUE(note_visible());
}

TEST(NoteAuRepos, WhatOtherProcessesWriteIsSeenWithoutALookEverySecond)
{
    zeltra::test::NoteReelle note;
    ASSERT_EQ(note.zm("note 'plus tard' --dans 1h").second, 0);
    note.demarrer();
    struct Cas {
        const char* quoi;
        std::string commande;
        std::function<bool()> vu;
    };
    const std::vector<Cas> cas{
        {"a note written by the command line shows", "note 'acheter du lait'",
         [&] { return note.controle("corps", note.id_de("acheter du lait")).has_value(); }},
        {"a reminder due before the known next one rings", "note 'appeler Jean' --dans 2s",
         [&] { return note.controle("termine", note.id_de("appeler Jean")).has_value(); }},
        {"done by the command line, it stops ringing", "terminer",
         [&] { return !note.controle("termine").has_value(); }},
        {"hidden through the command file", "masquer", [&] { return note.fenetres("Zeltra Memo").empty(); }},
        {"shown through the command file", "afficher", [&] { return !note.fenetres("Zeltra Memo").empty(); }},
    };
    for (const auto& c : cas) {
        if (c.commande == "terminer")
            ASSERT_EQ(note.zm("terminer " + note.id_de("appeler Jean")).second, 0);
        else if (c.commande.starts_with("note"))
            ASSERT_EQ(note.zm(c.commande).second, 0) << c.quoi;
        else
            note.demander(c.commande);
        EXPECT_TRUE(attendre_que(c.vu, 20s)) << c.quoi << "\n" << note.journal();
    }
    EXPECT_TRUE(note.en_vie()) << note.journal();
}

TEST_F(BureauTest, AStalePidFileOfAnotherProgramIsIgnored)
{
    const pid_t autre = ::fork();
    if (autre == 0) {
        ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    fs::create_directories(etat());
    std::ofstream(etat() / "pinola.pid") << autre << '\n';
    demarrer();
    EXPECT_TRUE(journal_contient(std::to_string(autre))) << journal();
    ::kill(autre, SIGKILL);
    ::waitpid(autre, nullptr, 0);
}

TEST_F(BureauTest, BadFilesDoNotStopTheNote)
{
    const auto config = dossier / "home/.config/zeltra-memo";
    fs::create_directories(config);
    fs::create_directories(etat());
    std::ofstream(config / "config.json") << "{ pas du json";
    std::ofstream(etat() / "positions.json") << "\x01\x02 abîmé";
    std::ofstream(etat() / "commandes") << "inconnu \xff\xfe zzz\nafficher\n";
    demarrer();
    EXPECT_TRUE(attendre_que([this] { return note_visible(); }));
    EXPECT_EQ(zm("note acheter du lait").second, 0);
}

TEST_F(BureauTest, ADatabaseFailingEveryTickIsReportedSparingly)
{
    demarrer();
    const auto base = dossier / "home/.local/share/zeltra-memo/pinola.sqlite3";
    fs::rename(base, fs::path{base} += ".gardee");
    for (const char* suffixe : {"-wal", "-shm"})
        fs::remove(fs::path{base} += suffixe);
    std::ofstream(base) << "ceci n'est plus une base";
    EXPECT_TRUE(attendre_que([this] { return journal_contient("tick en échec depuis 10 cycles"); }, 20s)) << journal();
    const auto lignes = journal();
    std::size_t traces = 0;
    for (auto p = lignes.find("ERROR pinola: tick\n"); p != std::string::npos;
         p = lignes.find("ERROR pinola: tick\n", p + 1))
        ++traces;
    EXPECT_EQ(traces, 1u);
    EXPECT_TRUE(note_visible());
}

namespace
{

// Start at login may come before the display: the note says so on one line,
// in the user's language, logs it and leaves no lock behind, whether run by
// `run` or bare.
struct SansAffichage {
    const char* nom;
    const char* arguments;
    const char* ecran; // DISPLAY, unset when null
    const char* locale;
    const char* message;
};

void PrintTo(const SansAffichage& cas, std::ostream* flux)
{
    *flux << cas.nom;
}

class BureauSansAffichage : public BureauTest, public ::testing::WithParamInterface<SansAffichage>
{
};

} // namespace

TEST_P(BureauSansAffichage, SaysSoOnOneLineAndEndsWithStatusOne)
{
    const auto& cas = GetParam();
    if (cas.ecran != nullptr) {
        ASSERT_NE(shell(std::string{"xprop -display "} + cas.ecran + " -root").second, 0) << "an X server answers";
    }
    // Qt's default choice, as at login: no platform forced, no Wayland hint.
    std::string environnement = "env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE ";
    environnement += cas.ecran != nullptr ? std::string{"DISPLAY="} + cas.ecran : std::string{"-u DISPLAY"};
    environnement += std::string{" LC_ALL="} + cas.locale;
    // Standard error alone, the output going nowhere.
    const auto [erreurs, statut] =
        shell("(" + environnement + " '" + executable() + "' " + cas.arguments + " 2>&1 >/dev/null)");
    EXPECT_EQ(statut, 1) << erreurs;
    EXPECT_EQ(erreurs, std::string{cas.message} + "\n");
    EXPECT_TRUE(journal_contient("ERROR pinola: pas d'affichage : ")) << journal();
    EXPECT_FALSE(journal_contient("INFO pinola: prêt")) << journal();
    EXPECT_FALSE(fs::exists(etat() / "pinola.pid"));
}

INSTANTIATE_TEST_SUITE_P(
    Cas, BureauSansAffichage,
    ::testing::Values(SansAffichage{"RunWithoutDisplay", "run", nullptr, "fr_FR.UTF-8",
                                    "Zeltra Memo ne peut pas s'ouvrir : aucun affichage (DISPLAY n'est pas défini)."},
                      SansAffichage{"BareWithoutDisplay", "", nullptr, "en_GB.UTF-8",
                                    "Zeltra Memo cannot open: no display (DISPLAY is not set)."},
                      SansAffichage{"RunWithAnAbsentDisplay", "run", ":31999", "es_ES.UTF-8",
                                    "Zeltra Memo no se puede abrir: no se puede acceder a la pantalla X11 «:31999»."},
                      SansAffichage{"BareWithAnAbsentDisplay", "", ":31999", "fr_FR.UTF-8",
                                    "Zeltra Memo ne peut pas s'ouvrir : l'affichage X11 « :31999 » est injoignable."}),
    [](const auto& info) { return std::string{info.param.nom}; });

TEST_F(BureauTest, APlatformWithoutDisplayStillStarts)
{
    // Only the toolkit knows whether a platform other than X11 opens: the check stays out of its way.
    const std::string ecran = std::getenv("DISPLAY");
    ::unsetenv("DISPLAY");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    demarrer();
    ::setenv("DISPLAY", ecran.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ASSERT_GT(pid_, 0);
    ::kill(pid_, SIGTERM);
    EXPECT_EQ(fin(), 0);
    EXPECT_FALSE(journal_contient("pas d'affichage")) << journal();
    EXPECT_FALSE(fs::exists(etat() / "pinola.pid"));
}

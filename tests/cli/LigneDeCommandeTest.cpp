// The sub-commands run in-process with their own streams, on a fresh home
// for every test, with a fixed clock and time zone.
#include "cli/LigneDeCommande.h"
#include "core/store/Storage.h"
#include "core/texte/TexteUtf8.h"
#include "support/Environnement.h"
#include "support/HorlogeTest.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>

using namespace zeltra;
namespace fs = std::filesystem;

namespace
{

// What one run leaves behind. The two streams are kept apart because the tests also check which of
// them a message goes to.
struct Resultat {
    int statut;
    std::string sortie;
    std::string erreurs;
};

class LigneDeCommandeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the language is chosen: the configuration file is written into the
        // folders returned here.
        dossiers = test::isoler_dossiers(dossier / "home");
        test::fixer_fuseau("UTC");
        // The texts the command line is specified with.
        choisir_langue("fr");
    }

    // Replaces the whole configuration file. A run picks the language up from it, so the next call
    // to lancer already speaks the new one.
    void choisir_langue(const std::string& code) const
    {
        // The home is new, so the folder may not exist yet, and the stream below does not create
        // it.
        fs::create_directories(dossiers.config);
        std::ofstream(dossiers.config / "config.json") << nlohmann::json{{"langue", code}}.dump();
    }

    // Runs one command as a fresh process would see it: a new LigneDeCommande, empty streams and
    // the program's name as first argument. State passes from one run to the next through the
    // files of the home and the shared clock.
    Resultat lancer(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "zeltra-memo");
        std::vector<const char*> argv;
        // These pointers look into the strings of arguments, which must not be changed again
        // before the command has run.
        for (const auto& a : arguments)
            argv.push_back(a.c_str());
        std::ostringstream sortie, erreurs;
        const int statut =
            LigneDeCommande{sortie, erreurs, horloge.horloge()}.executer(static_cast<int>(argv.size()), argv.data());
        return {statut, sortie.str(), erreurs.str()};
    }

    fs::path donnees() const { return dossiers.donnees; }
    // Just the path: a test that opens it with Storage creates or reads the same file as the
    // commands.
    fs::path base() const { return donnees() / "pinola.sqlite3"; }

    test::RepertoireTemporaire dossier;
    test::HorlogeTest horloge{"2025-01-15T13:00:00Z"};
    test::DossiersProgramme dossiers;
};

} // namespace

TEST_F(LigneDeCommandeTest, NoteUnderstandsTheSentenceAndTheDelayOption)
{
    struct Cas {
        std::vector<std::string> arguments;
        // What follows the identifier. That part is generated, 24 characters starting with "loc_",
        // so it is checked by its form and cut off before the comparison.
        std::string suite_attendue;
    };
    // A note with no time becomes a memo, and a delay of 0 is due at once and so already active.
    // When the sentence and --dans disagree, the option wins: 13:02 and not 13:10, though "dans 10
    // min" is still taken out of the text.
    const Cas cas[] = {
        {{"note", "appeler", "Jean", "dans", "10", "min"},
         "  reminder  scheduled  2025-01-15T13:10:00Z  appeler Jean\n"},
        {{"note", "acheter du pain"}, "  memo  scheduled  sans heure  acheter du pain\n"},
        {{"note", "réunion", "--dans", "0", "--niveau", "urgent"},
         "  reminder  active  2025-01-15T13:00:00Z  réunion\n"},
        {{"note", "appeler Jean dans 10 min", "--dans", "2m"},
         "  reminder  scheduled  2025-01-15T13:02:00Z  appeler Jean\n"},
        // The last second a four-digit year can hold.
        {{"note", "loin", "--dans", "251665354799s"}, "  reminder  scheduled  9999-12-31T23:59:59Z  loin\n"},
    };
    for (const auto& c : cas) {
        const auto r = lancer(c.arguments);
        EXPECT_EQ(r.statut, 0) << r.erreurs;
        // Stops the test here if the output is too short, since substr(24) would throw on it.
        ASSERT_EQ(r.sortie.size() >= 24, true) << r.sortie;
        EXPECT_TRUE(r.sortie.starts_with("loc_")) << r.sortie;
        EXPECT_EQ(r.sortie.substr(24), c.suite_attendue);
    }
    // The output does not show the level, so it is read from the store. Of the five notes, the one
    // with a delay of 0 is the only active one.
    const auto urgent = Storage{base()}.lister({"active"});
    ASSERT_EQ(urgent.size(), 1u);
    EXPECT_EQ(urgent[0].severity, "urgent");
}

TEST_F(LigneDeCommandeTest, ARepeatingNoteFromARuleIsListedInWordsAndDoneGoesOn)
{
    // Wednesday 13:00 UTC: the rule starts at the sentence's own time.
    const auto cree = lancer({"note", "réunion", "demain", "9h", "--repete", "FREQ=WEEKLY;BYDAY=MO"});
    ASSERT_EQ(cree.statut, 0) << cree.erreurs;
    // "demain 9h" means Thursday 16 January at 09:00, and the rule allows Mondays only. The first
    // time is thus the next Monday, the 20th, at the hour from the sentence.
    EXPECT_EQ(cree.sortie.substr(24),
              "  reminder  scheduled  2025-01-20T09:00:00Z  réunion  ↻ tous les lundis à 09:00\n");
    const auto id = cree.sortie.substr(0, 24);
    EXPECT_NE(lancer({"liste"}).sortie.find("2025-01-20T09:00:00Z réunion  ↻ tous les lundis à 09:00\n"),
              std::string::npos);
    // Finishing a repeating reminder does not end it: it goes back to scheduled, one week further
    // on.
    EXPECT_EQ(lancer({"terminer", id}).sortie, id + " → scheduled  2025-01-27T09:00:00Z\n");

    // A rule alone starts now; a bad one is a usage error and creates nothing.
    EXPECT_NE(lancer({"note", "eau", "--repete", "FREQ=HOURLY"})
                  .sortie.find("  active  2025-01-15T13:00:00Z  eau  ↻ toutes les heures\n"),
              std::string::npos);
    // Minutes as a frequency, an interval of zero and plain nonsense are refused alike, and the
    // message names the option at fault.
    for (const char* mauvaise : {"FREQ=MINUTELY", "FREQ=DAILY;INTERVAL=0", "n'importe quoi"}) {
        const auto r = lancer({"note", "x", "--repete", mauvaise});
        EXPECT_EQ(r.statut, 2) << mauvaise;
        EXPECT_TRUE(r.erreurs.starts_with("--repete: ")) << r.erreurs;
    }
    // "réunion" and "eau": the three refused notes left nothing behind.
    EXPECT_EQ(Storage{base()}.lister().size(), 2u);
}

TEST_F(LigneDeCommandeTest, ListeAlignsColumnsInCharacters)
{
    // With no reminder yet, the listing prints nothing at all, not even a heading.
    EXPECT_EQ(lancer({"liste"}).sortie, "");
    {
        // The inner block closes this connection before the command opens the same file.
        Storage store{base()};
        ChampsRappel c;
        c.id = "loc_1";
        // The accented beginning is 16 characters long, more in bytes. The listing cuts the text
        // at 60 characters, which leaves room for 44 of the 70 x: counting bytes would give fewer.
        c.body = "Réunion à l'été " + std::string(70, 'x');
        c.due_at = "2025-01-16T09:00:00Z";
        Rappel r{c};
        store.upsert(r);
        ChampsRappel n;
        // Longer than its 32-character column. It has to be printed whole, pushing the rest of its
        // line to the right, because the user copies it into other commands.
        n.id = "zeltra_core:un-identifiant-bien-plus-long-que-32";
        n.body = "serveur";
        n.kind = "memo";
        n.source = "zeltra_core";
        n.created_at = "2025-01-01T00:00:00Z";
        Rappel s{n};
        store.upsert(s);
    }
    const auto r = lancer({"liste"});
    EXPECT_EQ(r.statut, 0);
    // The short identifier is padded to 32 characters, and a missing due time shows as a dash
    // padded to the width of a date.
    EXPECT_EQ(r.sortie, "zeltra_core:un-identifiant-bien-plus-long-que-32 memo     scheduled zeltra_core -   "
                        "                 serveur\n"
                        "loc_1                            reminder scheduled local     2025-01-16T09:00:00Z Réunion "
                        "à l'été " +
                            std::string(44, 'x') + "\n");
}

TEST_F(LigneDeCommandeTest, ControlCharactersReachTheTerminalOnlyAsEscapes)
{
    // As a server could send it: an escape in every field the listing shows.
    const std::string corps = "rouge \x1b[31mfin\x07\tet\nsuite \xc2\x9b"
                              "2J été 🌞";
    {
        // Written straight to the store, since these values stand for what came from elsewhere and
        // did not pass through the note command.
        Storage store{base()};
        ChampsRappel c;
        c.id = "zeltra_core:\x1b[8m";
        c.body = corps;
        c.source = "zeltra_core\x1b";
        c.status = "active";
        c.kind = "memo";
        c.due_at = "\x1b[1A";
        c.created_at = "2025-01-01T00:00:00Z";
        Rappel r{c};
        store.upsert(r);
    }
    const std::string visible = "rouge \\x1b[31mfin\\x07\\x09et\\x0asuite \\u009b2J été 🌞";
    const auto liste = lancer({"liste"});
    // Padding is counted on the escaped text. The identifier shows as 19 characters and gets 13
    // spaces to fill its 32, plus the separator; counted on the raw 16 characters, the columns
    // would be out of line.
    EXPECT_EQ(liste.sortie, "zeltra_core:\\x1b[8m              memo     active    zeltra_core\\x1b "
                            "\\x1b[1A              " +
                                visible + "\n");

    const auto fichier = dossier / "export.json";
    ASSERT_EQ(lancer({"export", fichier.string()}).statut, 0);
    // The export is data, not terminal output: the text as it was.
    EXPECT_EQ(nlohmann::json::parse(test::lire_fichier(fichier))["rappels"][0]["body"], corps);

    // The identifier is looked up as given, with its raw escape byte, and is escaped just for
    // printing. An unknown one is echoed back, so it needs the same care.
    EXPECT_EQ(lancer({"terminer", "zeltra_core:\x1b[8m"}).sortie, "zeltra_core:\\x1b[8m → done\n");
    EXPECT_EQ(lancer({"supprimer", "zeltra_core:\x1b[8m"}).sortie, "zeltra_core:\\x1b[8m supprimé — " + visible + "\n");
    EXPECT_EQ(lancer({"terminer", "\x1b[8m"}).sortie, "rappel inconnu : \\x1b[8m\n");

    const auto note = lancer({"note", "titre\x1b]0;pris\x07", "--dans", "1h"});
    EXPECT_TRUE(note.sortie.ends_with("  titre\\x1b]0;pris\\x07\n")) << note.sortie;
}

TEST_F(LigneDeCommandeTest, TerminerAndSupprimerReportUnknownIdentifiers)
{
    const auto cree = lancer({"note", "appeler", "Jean"}).sortie.substr(0, 24);
    EXPECT_EQ(lancer({"terminer", cree}).sortie, cree + " → done\n");
    // A reminder that is done is still stored, so it can be deleted afterwards, and its text is
    // repeated to show what went.
    const auto supprime = lancer({"supprimer", cree});
    EXPECT_EQ(supprime.statut, 0);
    EXPECT_EQ(supprime.sortie, cree + " supprimé — appeler Jean\n");
    for (const char* commande : {"terminer", "supprimer"}) {
        const auto r = lancer({commande, "loc_absent"});
        // An unknown identifier is a failure with status 1, not a usage error with status 2, and
        // its message goes to the normal output.
        EXPECT_EQ(r.statut, 1);
        EXPECT_EQ(r.sortie, "rappel inconnu : loc_absent\n");
    }
}

TEST_F(LigneDeCommandeTest, MalformedCommandLinesDoNothing)
{
    // Unknown command, missing or surplus argument, value outside the accepted ones: the same
    // answer for each. Levels are case-sensitive, so "URGENT" is refused. 251665354800s is one
    // second more than the longest delay accepted from this clock.
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"inconnue"},
                                                                       {"note"},
                                                                       {"note", "x", "--niveau", "URGENT"},
                                                                       {"terminer"},
                                                                       {"autostart", "peut-etre"},
                                                                       {"liste", "en", "trop"},
                                                                       {"note", "x", "--dans", "251665354800s"},
                                                                       {"note", "x", "--dans", "99999999999h"},
                                                                       {"note", "x", "--dans", std::string(40, '9')}}) {
        const auto r = lancer(arguments);
        EXPECT_EQ(r.statut, 2) << arguments.back();
        EXPECT_NE(r.erreurs.find("Usage : zeltra-memo"), std::string::npos) << r.erreurs;
        EXPECT_EQ(r.sortie, "");
    }
    // Not even the data folder exists: the arguments are checked before the database is opened.
    EXPECT_FALSE(fs::exists(donnees()));
    const auto loin = lancer({"note", "x", "--dans", "99999999999h"});
    EXPECT_TRUE(loin.erreurs.starts_with("--dans: délai trop long (l'échéance passerait l'an 9999) : 99999999999h\n"))
        << loin.erreurs;
    // Help that was asked for is a success and goes to the normal output, unlike the usage text
    // that follows an error.
    const auto aide = lancer({"-h"});
    EXPECT_EQ(aide.statut, 0);
    EXPECT_NE(aide.sortie.find("Zeltra Memo 0.5.1"), std::string::npos);
    EXPECT_NE(aide.sortie.find("lance le mémo sur le bureau (défaut)"), std::string::npos);
}

TEST_F(LigneDeCommandeTest, UnreadableDatabaseGivesFiveLinesAndStatusFour)
{
    fs::create_directories(donnees());
    // Plain text where SQLite expects its own header, so opening the file fails.
    std::ofstream(base(), std::ios::binary) << "pas une base de données\n";
    const std::string attendu = "Le fichier de données de Zeltra Memo n'est pas lisible :\n  " + base().string() +
                                "\nIl est peut-être abîmé (coupure de courant, disque plein, copie interrompue).\n"
                                "Rien n'a été supprimé. Pour repartir sur une base neuve en gardant l'ancienne,\n"
                                "renommez ce fichier puis relancez Zeltra Memo.\n";
    // The desktop requests are here too: they stop at an unreadable database just like the
    // commands that read or write reminders.
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{"liste"}, {"note", "x"}, {"afficher"}, {"masquer"}, {"sauvegarde"}}) {
        const auto r = lancer(arguments);
        EXPECT_EQ(r.statut, 4);
        EXPECT_EQ(r.erreurs, attendu);
    }
    // The message promises that nothing was deleted; this holds the program to it, byte for byte.
    EXPECT_EQ(test::lire_fichier(base()), "pas une base de données\n");
    EXPECT_EQ(lancer({"version"}).sortie, "Zeltra Memo 0.5.1\n");
    // Like version, this has to work with a damaged database, as it tells the user where the file
    // is.
    const auto chemins = lancer({"chemins"});
    EXPECT_EQ(chemins.statut, 0);
    EXPECT_EQ(chemins.sortie, "config   : " + (dossiers.config / "config.json").string() +
                                  "\ndonnées  : " + base().string() +
                                  "\njournal  : " + (dossiers.journal / "zeltra-memo.log").string() + "\n");
}

TEST_F(LigneDeCommandeTest, ExportImportAndBackup)
{
    lancer({"note", "acheter du pain"});
    lancer({"note", "appeler Jean demain à 15h"});
    const auto fichier = dossier / "export.json";
    EXPECT_EQ(lancer({"export", fichier.string()}).sortie, "exporté : " + fichier.string() + "\n");
    // Reading back its own export reports 2 reminders, but the store still holds 2 and not 4: they
    // replace the ones already there.
    EXPECT_EQ(lancer({"import", fichier.string()}).sortie, "importés : 2\n");
    EXPECT_EQ(Storage{base()}.lister().size(), 2u);

    // The folders the program makes are its owner's alone, whatever the umask.
    const auto umask_avant = ::umask(022);
    // Under a umask of 022 a folder made with default rights would be open to others for reading.
    // The old umask is put back straight after, as it belongs to the whole test process.
    const auto sauvegarde = lancer({"sauvegarde"});
    ::umask(umask_avant);
    // The name comes from the fixed clock, to the second. As the clock does not move, the second
    // backup below gets the same name.
    const auto copie = donnees() / "backups" / "pinola-20250115-130000.sqlite3";
    EXPECT_EQ(sauvegarde.sortie, "sauvegarde : " + copie.string() + "\n");
    if (!test::SOUS_WINDOWS) { // no POSIX modes there
        EXPECT_EQ(fs::status(copie.parent_path()).permissions(), fs::perms::owner_all);
    }
    EXPECT_EQ(lancer({"sauvegarde"}).statut, 0); // same second: the copy is replaced
    EXPECT_EQ(std::distance(fs::directory_iterator(copie.parent_path()), fs::directory_iterator{}), 1);
    // Opened as a database in its own right, to prove that the copy is complete and usable.
    EXPECT_EQ(Storage{copie}.lister().size(), 2u);
}

TEST_F(LigneDeCommandeTest, PathsStartingWithASlashAreFilesNotOptions)
{
    // Option parsers on Windows take "/x" for an option. The file is in the
    // current folder's tree, so that "/x" names it on Windows (x at the root
    // of the current drive), under wine (a Unix path) and on POSIX alike.
    lancer({"note", "acheter du pain"});
    // The name includes that of the temporary folder, to keep it apart from files other runs may
    // put in the current folder.
    const auto fichier = fs::current_path() / ("barre-" + dossier.chemin().filename().string() + ".json");
    // Drops the root, a drive on Windows or "/" elsewhere, and puts a plain slash in front, so the
    // argument begins with "/" on every system.
    const std::string avec_barre = "/" + fichier.relative_path().generic_string();
    const auto exporte = lancer({"export", avec_barre});
    const auto importe = lancer({"import", avec_barre});
    // Removes the file from the current folder before the checks, and tells by its result whether
    // the export wrote to that very place. It has to come after the import, which reads the file.
    const bool ecrit = fs::remove(fichier);
    EXPECT_EQ(exporte.statut, 0) << exporte.erreurs;
    EXPECT_TRUE(ecrit);
    EXPECT_EQ(importe.sortie, "importés : 1\n") << importe.erreurs;
}

TEST_F(LigneDeCommandeTest, BadImportFilesAreReportedAndKeepWhatCameBefore)
{
    lancer({"note", "déjà là"});
    const auto ecrire = [this](const char* nom, const std::string& contenu) {
        const auto chemin = dossier / nom;
        // Binary mode, so that the bytes reach the file as written, the invalid one included.
        std::ofstream(chemin, std::ios::binary) << contenu;
        return chemin.string();
    };
    struct Cas {
        std::string chemin;
        std::string message;
    };
    // In Latin-1 the byte E9 is "é", but alone it is not valid UTF-8. The last file fails at its
    // third reminder, whose text is blank.
    const Cas cas[] = {
        {ecrire("latin1.json", "{\"format\": 1, \"rappels\": [{\"body\": \"caf\xE9\"}]}"),
         "pas un fichier JSON en UTF-8"},
        {ecrire("texte.json", "bonjour"), "pas un fichier JSON en UTF-8"},
        {ecrire("format2.json", "{\"format\": 2, \"rappels\": [{\"body\": \"x\"}]}"), "Format d'export inconnu"},
        {dossier.chemin().string(), "c'est un dossier"},
        {(dossier / "absent.json").string(), "fichier illisible"},
        {ecrire("troisieme.json", R"({"format": 1, "rappels": [{"body": "un"}, {"body": "deux"}, {"body": " "}]})"),
         "Un rappel doit avoir un texte"},
    };
    for (const auto& c : cas) {
        const auto r = lancer({"import", c.chemin});
        EXPECT_EQ(r.statut, 1) << c.chemin;
        EXPECT_NE(r.erreurs.find(c.message), std::string::npos) << r.erreurs;
    }
    // "déjà là" plus "un" and "deux", read before the blank one stopped the import. What came
    // first is not rolled back, and the file in the unknown format added nothing.
    EXPECT_EQ(Storage{base()}.lister().size(), 3u);

    const auto vers_dossier = lancer({"export", dossier.chemin().string()});
    EXPECT_EQ(vers_dossier.statut, 1);
    EXPECT_NE(vers_dossier.erreurs.find("est un dossier"), std::string::npos);
    // The export does not create missing folders; it reports the failure.
    const auto sans_dossier = lancer({"export", (dossier / "absent/x.json").string()});
    EXPECT_EQ(sans_dossier.statut, 1);
    EXPECT_NE(sans_dossier.erreurs.find("export impossible"), std::string::npos);
}

TEST_F(LigneDeCommandeTest, DesktopRequestsGoToTheCommandFile)
{
    EXPECT_EQ(lancer({"afficher"}).sortie, "demande envoyée\n");
    EXPECT_EQ(lancer({"masquer"}).sortie, "demande envoyée\n");
    // Requests are added one to a line, in the order given: the second must not overwrite the
    // first.
    EXPECT_EQ(test::lire_fichier(dossiers.etat / "commandes"), "afficher\nmasquer\n");

    // No argument means run, the default. Here it ends with status 1 and has to say why on the
    // error stream.
    const auto run = lancer({});
    EXPECT_EQ(run.statut, 1);
    EXPECT_FALSE(run.erreurs.empty());
}

TEST_F(LigneDeCommandeTest, AutostartSwitchesAndReports)
{
    // Start at login is off until asked for. Turning it on twice must give the same answer as
    // once.
    EXPECT_EQ(lancer({"autostart", "etat"}).sortie, "démarrage automatique : désactivé\n");
    EXPECT_EQ(lancer({"autostart", "on"}).sortie, "démarrage automatique : activé\n");
    EXPECT_EQ(lancer({"autostart", "on"}).sortie, "démarrage automatique : activé\n");
    if (!test::SOUS_WINDOWS) { // the registry's Run key there
        EXPECT_TRUE(fs::exists(dossier / "home/.config/autostart/zeltra-memo.desktop"));
    }
    EXPECT_EQ(lancer({"autostart", "etat"}).sortie, "démarrage automatique : activé\n");
    EXPECT_EQ(lancer({"autostart", "off"}).sortie, "démarrage automatique : désactivé\n");
}

TEST_F(LigneDeCommandeTest, LiensFollowTheConfiguredOrSystemLanguage)
{
    // Takes away the file written by SetUp, as a configured language would hide the system's.
    fs::remove(dossiers.config / "config.json");
    // Windows takes the system language from its own settings, not from these.
    if (!test::SOUS_WINDOWS) {
        test::definir_variable("LANGUAGE", "es_ES.UTF-8");
        test::definir_variable("LANG", "es_ES.UTF-8");
        EXPECT_EQ(
            lancer({"liens"}).sortie,
            "ZELTRA-TECH: https://www.zeltra-tech.com/\nZeltra Memo (es): https://www.zeltra-tech.com/memo/es/\n");
    }
    fs::create_directories(dossiers.config);
    std::ofstream(dossiers.config / "config.json") << R"({"langue": "fr"})";
    // The variables still say Spanish, so this shows that the configured language comes first.
    // French pages sit directly under memo/, without a language folder.
    EXPECT_EQ(lancer({"liens"}).sortie,
              "ZELTRA-TECH: https://www.zeltra-tech.com/\nZeltra Memo (fr): https://www.zeltra-tech.com/memo/\n");
    // Environment variables belong to the whole process and would change the language of later
    // tests.
    test::retirer_variable("LANGUAGE");
    test::retirer_variable("LANG");
}

TEST_F(LigneDeCommandeTest, HelpAndMessagesFollowTheUsersLanguage)
{
    // One row per language, holding the text or the fragment expected from the commands run in the
    // loop below.
    struct Cas {
        std::string langue;
        std::vector<std::string> aide;
        std::string usage;
        std::string inconnu;
        std::string autostart;
        std::string demande;
        std::string sans_heure;
        std::string illisible;
        std::string format; // the store's own failure
    };
    const Cas cas[] = {
        {"fr",
         {"Sous-commandes :", "  run                         lance le mémo sur le bureau (défaut)",
          "  version                     affiche le nom et la version du programme"},
         "Usage : zeltra-memo",
         "rappel inconnu : loc_absent\n",
         "démarrage automatique : désactivé\n",
         "demande envoyée\n",
         "  sans heure  ",
         "Le fichier de données de Zeltra Memo n'est pas lisible :\n",
         "Format d'export inconnu\n"},
        {"en",
         {"Subcommands:", "  run                         starts the note on the desktop (default)",
          "  version                     prints the program's name and version"},
         "Usage: zeltra-memo",
         "unknown reminder: loc_absent\n",
         "start at login: off\n",
         "request sent\n",
         "  no time  ",
         "The data file of Zeltra Memo cannot be read:\n",
         "Unknown export format\n"},
        {"es",
         {"Subcomandos:", "  run                         abre la nota en el escritorio (predeterminado)",
          "  version                     muestra el nombre y la versión del programa"},
         "Uso: zeltra-memo",
         "recordatorio desconocido: loc_absent\n",
         "inicio automático: desactivado\n",
         "solicitud enviada\n",
         "  sin hora  ",
         "No se puede leer el archivo de datos de Zeltra Memo:\n",
         "Formato de exportación desconocido\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.langue);
        // The home is shared by the three turns of the loop; the configuration file is what
        // changes between them.
        choisir_langue(c.langue);
        const auto aide = lancer({"--help"});
        for (const auto& ligne : c.aide)
            EXPECT_NE(aide.sortie.find(ligne + "\n"), std::string::npos) << aide.sortie;
        EXPECT_NE(lancer({"inconnue"}).erreurs.find(c.usage), std::string::npos);
        EXPECT_EQ(lancer({"terminer", "loc_absent"}).sortie, c.inconnu);
        EXPECT_EQ(lancer({"autostart", "etat"}).sortie, c.autostart);
        EXPECT_EQ(lancer({"afficher"}).sortie, c.demande);
        // The sentence gives no time, so the words that stand in for the date appear in the chosen
        // language.
        EXPECT_NE(lancer({"note", "sans date"}).sortie.find(c.sans_heure), std::string::npos);
        std::ofstream(dossier / "format-2.json") << R"({"format": 2, "reminders": []})";
        EXPECT_EQ(lancer({"import", (dossier / "format-2.json").string()}).erreurs, c.format);

        // The paths start in one column whatever the labels.
        std::istringstream chemins(lancer({"chemins"}).sortie);
        // Holds the width of the label before each path. Characters are counted because "données"
        // is longer in bytes than on screen. One distinct value left in the set means that the
        // paths line up.
        std::set<std::size_t> colonnes;
        for (std::string ligne; std::getline(chemins, ligne);)
            colonnes.insert(utf8::nombre_caracteres(ligne.substr(0, ligne.find(dossier.chemin().string()))));
        EXPECT_EQ(colonnes.size(), 1u);
    }
    // Damages the database last, since the loop above needs a working one to store its notes.
    std::ofstream(base(), std::ios::binary | std::ios::trunc) << "pas une base de données\n";
    for (const auto& c : cas) {
        choisir_langue(c.langue);
        EXPECT_TRUE(lancer({"liste"}).erreurs.starts_with(c.illisible)) << c.langue;
    }
}

TEST_F(LigneDeCommandeTest, UsageErrorsAreSaidInTheUsersLanguage)
{
    struct Cas {
        std::vector<std::string> arguments;
        // The expected text stops at the first line break, because the usage follows it.
        std::string fr, en, es; // the first line of the error
    };
    // The sentences are translated, but the names the user types or reads in the usage, such as
    // --niveau, id and etat, stay the same in the three languages.
    const Cas cas[] = {
        {{"inconnue"},
         "argument inattendu : inconnue",
         "unexpected argument: inconnue",
         "argumento inesperado: inconnue"},
        {{"liste", "--tout"},
         "argument inattendu : --tout",
         "unexpected argument: --tout",
         "argumento inesperado: --tout"},
        {{"terminer"}, "id est obligatoire", "id is required", "id es obligatorio"},
        {{"note", "x", "--niveau"},
         "--niveau attend une valeur",
         "--niveau needs a value",
         "--niveau necesita un valor"},
        {{"autostart", "peut-etre"},
         "valeur refusée pour etat : peut-etre",
         "value not accepted for etat: peut-etre",
         "valor no aceptado para etat: peut-etre"},
        {{"note", "x", "--dans", "99999999999h"},
         "--dans: délai trop long (l'échéance passerait l'an 9999) : 99999999999h",
         "--dans: delay too long (the due time would pass the year 9999): 99999999999h",
         "--dans: plazo demasiado largo (el vencimiento pasaría del año 9999): 99999999999h"},
    };
    for (const auto& c : cas) {
        // The first pair spells out its type so that the two bare braces after it can take the
        // same one. Six cases in three languages make 18 runs.
        for (const auto& [langue, attendu] : {std::pair{"fr", c.fr}, {"en", c.en}, {"es", c.es}}) {
            SCOPED_TRACE(std::string{langue} + " " + c.arguments.front());
            // Has to be written before the run, which reads the language even when it then refuses
            // the arguments.
            choisir_langue(langue);
            const auto r = lancer(c.arguments);
            EXPECT_EQ(r.statut, 2);
            EXPECT_EQ(r.erreurs.substr(0, r.erreurs.find('\n')), attendu);
        }
    }
}

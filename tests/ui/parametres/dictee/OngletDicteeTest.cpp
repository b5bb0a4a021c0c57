// The Dictation tab offscreen: a real configuration file, the platform of the
// test's HOME, ALSA devices of the test's own and the user's command as a script.
#include "ui/parametres/dictee/OngletDictee.h"
#include "config/Config.h"
#include "i18n/Traduction.h"
#include "platform/Plateforme.h"
#include "support/Environnement.h"
#include "support/RepertoireTemporaire.h"
#include "ui/support/ApplicationQt.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using zeltra::t;

// Creates missing parent folders and replaces any earlier content. The stream is a temporary,
// closed at the end of its statement, so the file is complete when the function returns.
void ecrire(const fs::path& chemin, const std::string& texte)
{
    fs::create_directories(chemin.parent_path());
    std::ofstream(chemin, std::ios::binary) << texte;
}

fs::path home()
{
    // HOME must be set: a path cannot be built from the null pointer that getenv returns
    // otherwise.
    return std::getenv("HOME");
}

// ALSA's default capture device reads zeros; only the test's own devices are seen.
void micro_de_test()
{
    ecrire(home() / ".asoundrc", "pcm.!default {\n  type file\n  slave.pcm { type null }\n"
                                 "  file \"/dev/null\"\n  infile \"/dev/zero\"\n  format \"raw\"\n}\n");
    // ALSA then starts from this file instead of the system's configuration, so the machine's own
    // cards stay out of the list.
    zeltra::test::definir_variable("ALSA_CONFIG_PATH", (home() / ".asoundrc").string());
}

// Each test builds its tab with construire or ouvrir from a JSON value, acts on the named
// controls, then reads the file back. PATH and the microphone are set through the environment,
// which the whole process shares.
class OngletDicteeTest : public ::testing::Test
{
protected:
    OngletDicteeTest()
    {
        zeltra::test::application_qt();
        zeltra::definir_langue("fr");
        // Saved because some tests replace PATH; the destructor puts it back for the tests that
        // follow.
        chemins_ = std::getenv("PATH");
        micro_de_test();
    }
    ~OngletDicteeTest() override
    {
        // The tab goes first, while the configuration, the platform and the counter it was given
        // still exist, and before PATH changes again.
        onglet_.reset();
        zeltra::test::definir_variable("PATH", chemins_);
    }

    fs::path chemin_config() const { return dossier_ / "config.json"; }

    // Builds the tab on a file holding `contenu`; its workers have not answered yet.
    zeltra::OngletDictee& construire(const json& contenu)
    {
        // The previous tab was given *config_, which the emplace below destroys, so it has to go
        // before that.
        onglet_.reset();
        ecrire(chemin_config(), contenu.dump());
        config_.emplace(zeltra::Config::charger(chemin_config()));
        // The callback counts the saves. The counter is not reset here, so a test that opens
        // several tabs adds them up unless it sets it to zero.
        onglet_ = std::make_unique<zeltra::OngletDictee>(
            nullptr, zeltra::ContexteParametres{*config_, *plateforme_, "zeltra-memo", [this] { ++sauvegardes_; }, {}});
        onglet_->show();
        return *onglet_;
    }
    // The same, once its device list and its first check have come.
    zeltra::OngletDictee& ouvrir(const json& contenu)
    {
        construire(contenu);
        // Both waits rely on labels that are empty in a new tab; once they return, the list and
        // the state line can be read.
        attendre_liste();
        attendre_etat();
        return *onglet_;
    }

    template <class W> W* controle(const char* nom) const
    {
        auto* w = onglet_->findChild<W*>(QLatin1String(nom));
        // A wrong name is reported here without stopping the test, and null is returned, so
        // callers must ask for a control that exists.
        EXPECT_NE(w, nullptr) << nom;
        return w;
    }
    QLabel* etat() const { return controle<QLabel>("etat_dictee"); }
    // The text field inside the spin box, which lets a test type what is not a number and read
    // exactly what is shown.
    QLineEdit* duree() const { return controle<QAbstractSpinBox>("duree_dictee")->findChild<QLineEdit*>(); }
    QComboBox* micro() const { return controle<QComboBox>("micro_dictee"); }
    void cliquer(const char* nom) const { QTest::mouseClick(controle<QPushButton>(nom), Qt::LeftButton); }

    void attendre_liste() const
    {
        // The count label is empty until the devices come, then holds a text even when there are
        // none, so a non-empty text marks the end. The limit is 20 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !controle<QLabel>("compte_micros")->text().isEmpty(); }, 20000));
    }
    // QColor::name() writes its hexadecimal digits in lower case; the expected colours are in
    // upper case.
    static QString couleur(const QWidget* w) { return w->palette().color(QPalette::WindowText).name().toUpper(); }

    // The state line once a check has written it.
    std::string attendre_etat() const
    {
        // Only waits for a non-empty text: the label must have been cleared beforehand, or the
        // line of an earlier check is returned at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !etat()->text().isEmpty(); }, 20000));
        return etat()->text().toStdString();
    }
    // Runs a new check and answers its line.
    std::string verifier() const
    {
        // Cleared before the click, so that the text waited for can only come from the new check.
        etat()->clear();
        cliquer("verifier_dictee");
        return attendre_etat();
    }

    // Reads the file, not config_, so a change that stayed in memory does not pass for a saved
    // one.
    json section_du_fichier() const { return zeltra::Config::charger(chemin_config()).get({"dictee"}); }

    // Builds the expected state line in the current language. The tick needs both parts:
    // ligne(true, false, "commande") gives the cross, a ready engine and absent audio.
    static std::string ligne(bool moteur, bool audio, const std::string& nom)
    {
        return std::string(moteur && audio ? "✅ " : "❌ ") +
               t("dictee.etat", {{"moteur", nom},
                                 {"etat", t(moteur ? "dictee.pret" : "dictee.absent")},
                                 {"audio", t(audio ? "dictee.pret" : "dictee.audio_absent")}});
    }

    zeltra::test::RepertoireTemporaire dossier_;
    std::unique_ptr<zeltra::Plateforme> plateforme_ = zeltra::plateforme();
    // Optional because each construire loads a new configuration from the file it has just
    // written.
    std::optional<zeltra::Config> config_;
    std::unique_ptr<zeltra::OngletDictee> onglet_;
    int sauvegardes_ = 0;
    std::string chemins_;
};

TEST_F(OngletDicteeTest, TheDurationFieldSavesByTheRuleAndATextThatIsNoNumberSavesNothing)
{
    struct Cas {
        const char* tape;
        // No value means that the text is refused: the file keeps its 20 and nothing is saved.
        std::optional<int> enregistre;
    };
    // Zero gives the default of 15, and other values under 5 become 5. There is no upper cut: 90
    // is saved although the arrows stop at 60. The last text has only digits but is too large for
    // a 32-bit int, so it is refused like letters.
    for (const Cas& cas : std::vector<Cas>{{"0", 15},
                                           {"3", 5},
                                           {"-7", 5},
                                           {"5", 5},
                                           {"60", 60},
                                           {"90", 90},
                                           {" 42 ", 42},
                                           {"", std::nullopt},
                                           {"abc", std::nullopt},
                                           {"12.5", std::nullopt},
                                           {"99999999999", std::nullopt}}) {
        SCOPED_TRACE(cas.tape);
        ouvrir({{"dictee", {{"duree_max", 20}}}});
        // The counter runs on from case to case, so it is reset to count this save alone.
        sauvegardes_ = 0;
        duree()->clear();
        QTest::keyClicks(duree(), cas.tape);
        // Leaving the field for the button keeps what was typed.
        cliquer("enregistrer_dictee");
        // The null passed to value() is what a missing member would give, which matches neither
        // expected result.
        EXPECT_EQ(section_du_fichier().value("duree_max", json{}), cas.enregistre ? json(*cas.enregistre) : json(20));
        EXPECT_EQ(sauvegardes_, cas.enregistre ? 1 : 0);
        if (cas.enregistre) {
            // The field must show the corrected value: after "3" is typed and saved, it reads 5.
            EXPECT_EQ(duree()->text().toStdString(), std::to_string(*cas.enregistre));
        }
    }
}

TEST_F(OngletDicteeTest, TheArrowsStayBetweenFiveAndSixty)
{
    ouvrir({{"dictee", {{"duree_max", 59}}}});
    auto* champ = controle<QAbstractSpinBox>("duree_dictee");
    // From 59 the first step gives 60 and the second must stay there. Below, 6 goes to 5 and stays
    // in the same way.
    champ->stepUp();
    champ->stepUp();
    EXPECT_EQ(duree()->text(), "60");
    duree()->setText("6");
    champ->stepDown();
    champ->stepDown();
    EXPECT_EQ(duree()->text(), "5");
}

TEST_F(OngletDicteeTest, SaveWritesEngineCommandAndDeviceAndKeepsWhatTheTabDoesNotShow)
{
    ouvrir({{"ai", {{"provider", "openai"}}},
            {"dictee",
             {{"modele_vosk", "/mes/modeles/vosk"}, {"moteur", "whisper"}, {"modele", "small"}, {"inconnu", {1, 2}}}}});
    EXPECT_TRUE(controle<QRadioButton>("moteur_whisper")->isChecked());
    // The file has no duration, so the default is shown; saving then writes it as 15.
    EXPECT_EQ(duree()->text(), "15");
    controle<QRadioButton>("moteur_commande")->click();
    QTest::keyClicks(controle<QLineEdit>("commande_dictee"), "whisper-cli -f {wav}");
    // Read just before the save, so that the expected section starts from all that the file holds,
    // including members the tab has no control for.
    const json avant = section_du_fichier();
    // Cleared so that the wait at the end sees the check started by the save, not the one made at
    // opening.
    etat()->clear();
    cliquer("enregistrer_dictee");

    json attendu = avant;
    attendu["moteur"] = "commande";
    attendu["commande"] = "whisper-cli -f {wav}";
    attendu["duree_max"] = 15;
    // The first entry, the default microphone, is selected, and it is saved as null rather than as
    // a number.
    attendu["peripherique"] = nullptr;
    EXPECT_EQ(section_du_fichier(), attendu);
    EXPECT_EQ(attendu["modele_vosk"], "/mes/modeles/vosk");
    EXPECT_EQ(attendu["inconnu"], json({1, 2}));
    EXPECT_EQ(zeltra::Config::charger(chemin_config()).get({"ai", "provider"}), "openai");
    EXPECT_EQ(sauvegardes_, 1);
    // Saving checks again, with what was saved.
    EXPECT_EQ(attendre_etat(), ligne(true, true, "commande"));
}

TEST_F(OngletDicteeTest, BadValuesInTheFileShowSaneOnesAndSaveCleanly)
{
    // Four kinds of damage: wrong types, an unknown engine name, a section that is not an object,
    // and numbers out of range. Each must open as Vosk, with no command and the default device.
    for (const json& dictee :
         {json{{"moteur", 42}, {"commande", {"x"}}, {"duree_max", -3}, {"peripherique", "abc"}, {"garde", true}},
          json{{"moteur", "dactylo"},
               {"commande", nullptr},
               {"duree_max", "abc"},
               {"peripherique", 1.5},
               {"garde", true}},
          json("pas une section"), json{{"duree_max", 0}, {"peripherique", -4}}}) {
        SCOPED_TRACE(dictee.dump());
        ouvrir({{"dictee", dictee}});
        EXPECT_TRUE(controle<QRadioButton>("moteur_vosk")->isChecked());
        EXPECT_EQ(controle<QLineEdit>("commande_dictee")->text(), "");
        // Only -3 is a usable number under the minimum and becomes 5; "abc", 0 and a missing
        // section give 15. The is_object() test comes first because indexing a JSON string by key
        // throws.
        EXPECT_EQ(duree()->text(), dictee.is_object() && dictee["duree_max"] == -3 ? "5" : "15");
        EXPECT_EQ(micro()->currentIndex(), 0);
        cliquer("enregistrer_dictee");
        // Saving replaces even a section that was a plain string, so the members can be read by
        // name here.
        const json ecrit = section_du_fichier();
        EXPECT_EQ(ecrit["moteur"], "vosk");
        EXPECT_EQ(ecrit["commande"], "");
        EXPECT_EQ(ecrit["duree_max"], dictee.is_object() && dictee["duree_max"] == -3 ? 5 : 15);
        EXPECT_EQ(ecrit["peripherique"], nullptr);
        if (dictee.is_object() && dictee.contains("garde")) {
            EXPECT_EQ(ecrit["garde"], true);
        }
    }
}

TEST_F(OngletDicteeTest, TheListedDevicesFollowTheDefaultEntryAndTheSavedOneIsShown)
{
    ouvrir({});
    // One default entry and at least one device; the rest of the test takes the last entry as a
    // real device.
    ASSERT_GE(micro()->count(), 2) << "PortAudio ne voit pas le micro de test";
    EXPECT_EQ(micro()->itemText(0), QString::fromStdString(t("dictee.micro_defaut")));
    EXPECT_EQ(micro()->currentIndex(), 0);
    // The default entry is not a device, so the count shown is one less than the number of
    // entries.
    EXPECT_EQ(controle<QLabel>("compte_micros")->text().toStdString(),
              t("dictee.micros", {{"n", std::to_string(micro()->count() - 1)}}));
    // "index name": the index is what gets saved.
    const QString entree = micro()->itemText(micro()->count() - 1);
    // An entry such as "3 Mic A" splits at its first space into index 3 and name "Mic A".
    const int index = entree.section(' ', 0, 0).toInt();
    // toInt() gives 0 for a text that is no number. Rebuilding the entry from both parts proves
    // that it really began with an index.
    ASSERT_EQ(QString::number(index) + " " + entree.section(' ', 1), entree);

    ouvrir({{"dictee", {{"peripherique", index}}}});
    EXPECT_EQ(micro()->currentText(), entree);
    cliquer("enregistrer_dictee");
    EXPECT_EQ(section_du_fichier()["peripherique"], index);

    // A device no longer listed: the default entry, saved as null.
    ouvrir({{"dictee", {{"peripherique", 999}}}});
    EXPECT_EQ(micro()->currentIndex(), 0);
    cliquer("enregistrer_dictee");
    EXPECT_EQ(section_du_fichier()["peripherique"], nullptr);
}

TEST_F(OngletDicteeTest, TheDevicesComeAfterTheTabAndSavingBeforeThemKeepsTheSavedOne)
{
    // This first opening only serves to learn the index of a device that exists here.
    ouvrir({});
    ASSERT_GE(micro()->count(), 2) << "PortAudio ne voit pas le micro de test";
    const QString entree = micro()->itemText(micro()->count() - 1);
    const int index = entree.section(' ', 0, 0).toInt();

    // No event has run since the tab was built: the worker's list cannot have come.
    construire({{"dictee", {{"peripherique", index}, {"moteur", "commande"}}}});
    EXPECT_EQ(micro()->count(), 1);
    EXPECT_EQ(micro()->currentText(), QString::fromStdString(t("dictee.micro_defaut")));
    EXPECT_EQ(controle<QLabel>("compte_micros")->text(), "");
    // click() runs the save directly, without waiting for events, so the device list still cannot
    // have come. A simulated mouse click would not promise that.
    controle<QPushButton>("enregistrer_dictee")->click();
    // The box shows the default entry at this moment, yet the index from the file must be written
    // back, not null.
    EXPECT_EQ(section_du_fichier()["peripherique"], index);
    EXPECT_EQ(section_du_fichier()["moteur"], "commande");

    attendre_liste();
    // When the list comes, the saved device gets selected, and the next save takes it from there.
    EXPECT_EQ(micro()->currentText(), entree);
    cliquer("enregistrer_dictee");
    EXPECT_EQ(section_du_fichier()["peripherique"], index);
}

// Qt's complaints about a widget's size, caught while one of these lives.
class Avertissements
{
public:
    // The handler belongs to the whole process; the previous one is kept so that the destructor
    // can put it back. Copying is deleted because a copy would restore it a second time.
    Avertissements() { precedent_ = qInstallMessageHandler(&Avertissements::noter); }
    ~Avertissements() { qInstallMessageHandler(precedent_); }
    Avertissements(const Avertissements&) = delete;
    Avertissements& operator=(const Avertissements&) = delete;

    // Static because Qt takes a plain function as its handler, with no object to store messages
    // in. The list outlives each instance, so a test clears it before use.
    static std::vector<std::string>& recus()
    {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    static void noter(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Debug and information messages do not count, nor do warnings on other subjects. Nothing
        // is passed on to the previous handler while this one is installed.
        if (type != QtDebugMsg && type != QtInfoMsg && message.contains(QLatin1String("Negative sizes")))
            recus().push_back(message.toStdString());
    }
    QtMessageHandler precedent_ = nullptr;
};

TEST_F(OngletDicteeTest, NoLineAsksForANegativeSizeWhileEmpty)
{
    // Installed before the tab is built, so that messages from its construction and first layout
    // are caught too.
    const Avertissements avertissements;
    Avertissements::recus().clear();
    ouvrir({{"dictee", {{"moteur", "commande"}, {"commande", "cat {wav}"}}}});
    // A second check empties the state line once more while the tab is visible, the situation in
    // which the size would be asked for.
    verifier();
    zeltra::test::attendre(50);
    EXPECT_EQ(Avertissements::recus(), std::vector<std::string>{});
}

TEST_F(OngletDicteeTest, NoDeviceListedSaysSoInRed)
{
    // A default device that cannot be opened: PortAudio runs and lists nothing.
    ecrire(home() / ".asoundrc", "pcm.!default {\n    type hw\n    card 7\n}\n");
    // The constructor has already written a working microphone; this file replaced it at the same
    // path, so ALSA_CONFIG_PATH still points to the right place.
    ouvrir({{"dictee", {{"moteur", "commande"}, {"commande", "cat {wav}"}}}});
    EXPECT_EQ(micro()->count(), 1);
    auto* compte = controle<QLabel>("compte_micros");
    // An empty list has a sentence of its own, not the usual count with zero.
    EXPECT_EQ(compte->text().toStdString(), t("dictee.aucun_micro"));
    EXPECT_EQ(couleur(compte), "#B3261E");
    // arecord is there, but with nothing to record from the state line says
    // the same as the count, at first and at every check.
    EXPECT_EQ(etat()->text().toStdString(), ligne(true, false, "commande"));
    // The first line came from opening the tab and this one from the button; both must take the
    // missing device into account.
    EXPECT_EQ(verifier(), ligne(true, false, "commande"));
    EXPECT_EQ(couleur(etat()), "#B3261E");
}

TEST_F(OngletDicteeTest, TheCheckUsesTheEngineAndCommandOnScreen)
{
    const fs::path script = dossier_ / "transcrire.sh";
    ecrire(script, "#!/bin/sh\necho bonjour\n");
    // The script was written as ordinary text and needs the right to execute before it can be a
    // command.
    fs::permissions(script, fs::perms::owner_all);
    ouvrir({{"dictee", {{"moteur", "commande"}, {"commande", ""}}}});
    // An empty command makes the engine absent while recording still works: the cross appears for
    // one missing part.
    EXPECT_EQ(etat()->text().toStdString(), ligne(false, true, "commande"));
    EXPECT_EQ(couleur(etat()), "#B3261E");

    // Not saved: the check reads the field.
    controle<QLineEdit>("commande_dictee")->setText(QString::fromStdString(script.string() + " {wav}"));
    EXPECT_EQ(verifier(), ligne(true, true, "commande"));
    EXPECT_EQ(couleur(etat()), "#2E7D32");
    // No temporary file beside the configuration and an empty command in the file: the check used
    // the field without saving it.
    EXPECT_FALSE(fs::exists(chemin_config().parent_path() / "config.tmp"));
    EXPECT_EQ(section_du_fichier()["commande"], "");

    // Without arecord on this system's path nothing can record by default.
    const fs::path vide = dossier_ / "sans-arecord";
    fs::create_directories(vide);
    // PATH now holds an empty folder only, so arecord cannot be found. The script is named by its
    // full path, which is why the engine stays ready.
    zeltra::test::definir_variable("PATH", vide);
    EXPECT_EQ(verifier(), ligne(true, false, "commande"));
    EXPECT_EQ(couleur(etat()), "#B3261E");
}

TEST_F(OngletDicteeTest, DecliningTheVoiceModelOnlyChecksAgain)
{
    ouvrir({{"dictee", {{"moteur", "commande"}, {"commande", "cat {wav}"}}}});
    // Cleared before the question opens, so that the line read at the end comes from the check
    // made after the refusal.
    etat()->clear();
    cliquer("telecharger_modele");
    QMessageBox* question = nullptr;
    // The question may appear some time after the click, so it is looked for again at each turn
    // until it exists and is visible.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        question = onglet_->findChild<QMessageBox*>("question_modele");
        return question != nullptr && question->isVisible();
    }));
    QTest::mouseClick(question->findChild<QPushButton*>("non_modele"), Qt::LeftButton);
    EXPECT_EQ(attendre_etat(), ligne(true, true, "commande"));
    // Refusing must not count as a save.
    EXPECT_EQ(sauvegardes_, 0);
}

TEST_F(OngletDicteeTest, Captures)
{
    for (const char* langue : {"fr", "en", "es"}) {
        // Set before the tab is built, in place of the constructor's French, so that its texts are
        // created in this language.
        zeltra::definir_langue(langue);
        ouvrir({{"dictee", {{"moteur", "commande"}, {"commande", "whisper-cli -f {wav}"}}}});
        // Gives the tab the size its content asks for, so the image shows all of it.
        onglet_->adjustSize();
        zeltra::test::attendre(50);
        fs::create_directories(ZM_ARTEFACTS);
        const fs::path image = fs::path(ZM_ARTEFACTS) / (std::string("parametres-dictee-") + langue + ".png");
        EXPECT_TRUE(onglet_->grab().save(QString::fromStdString(image.string())));
    }
}

// Run on its own with a PortAudio that cannot be loaded (see CMakeLists.txt).
class SansPortAudio : public OngletDicteeTest
{
protected:
    // Runs after the base constructor, so dossier_ and the saved PATH are ready. The skip leaves
    // this function at once and the test body does not run.
    void SetUp() override
    {
        if (std::getenv("ZM_SANS_PORTAUDIO") == nullptr)
            GTEST_SKIP() << "seulement sans PortAudio";
        // `arecord -l` of a machine with two cards.
        const fs::path outils = dossier_ / "outils";
        ecrire(outils / "arecord", "#!/bin/sh\n"
                                   "echo '**** List of CAPTURE Hardware Devices ****'\n"
                                   "echo 'card 0: PCH [HDA Intel PCH], device 0: ALC293 Analog [ALC293 Analog]'\n"
                                   "echo '  Subdevices: 1/1'\n"
                                   "echo 'card 1: Micro [USB Micro], device 0: USB Audio [USB Audio]'\n");
        fs::permissions(outils / "arecord", fs::perms::owner_all);
        // The script's folder comes first, so its arecord is found before a real one; the other
        // tools stay reachable. The base destructor restores PATH.
        zeltra::test::definir_variable("PATH", outils.string() + ":" + chemins_);
    }
};

TEST_F(SansPortAudio, DevicesWithoutIndexShowTheirNameAndSaveAsNull)
{
    ouvrir({{"dictee", {{"peripherique", 0}}}});
    // The default entry and the two "card" lines; the header and the "Subdevices" line must not
    // become entries.
    ASSERT_EQ(micro()->count(), 3);
    EXPECT_EQ(micro()->itemText(1), "card 0: PCH [HDA Intel PCH], device 0: ALC293 Analog [ALC293 Analog]");
    EXPECT_EQ(micro()->itemText(2), "card 1: Micro [USB Micro], device 0: USB Audio [USB Audio]");
    // Index 0 is no listed device's index.
    EXPECT_EQ(micro()->currentIndex(), 0);
    EXPECT_EQ(controle<QLabel>("compte_micros")->text().toStdString(), t("dictee.micros", {{"n", "2"}}));
    // Chooses the second card. Its entry begins with "card 1" and not with an index, so the 1 must
    // not be saved and the file gets null.
    micro()->setCurrentIndex(2);
    cliquer("enregistrer_dictee");
    EXPECT_EQ(section_du_fichier()["peripherique"], nullptr);
}

} // namespace

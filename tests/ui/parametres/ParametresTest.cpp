// The settings window drawn offscreen on a configuration file of its own and
// the real Linux platform on the test's HOME: what each of the General,
// Language and About tabs saves or shows, the one window, and its rebuild
// in a new language where it stood.
#include "branding/Marque.h"
#include "config/Config.h"
#include "i18n/Traduction.h"
#include "platform/Plateforme.h"
#include "support/Environnement.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"
#include "ui/parametres/FenetreParametres.h"
#include "ui/parametres/Lien.h"
#include "ui/parametres/OngletApropos.h"
#include "ui/parametres/OngletGeneral.h"
#include "ui/parametres/OuvrirParametres.h"
#include "ui/support/ApplicationQt.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using namespace zeltra;
using namespace std::chrono_literals;

namespace
{

using zeltra::test::attendre_que;

// The path holds a space, so the command carries its own quotes. The autostart test looks for it
// unchanged after Exec=, quotes included.
const std::string COMMANDE = "\"/opt/Zeltra Memo/zeltra-memo\" run";

// Finds a descendant by object name and type, and gives nullptr when there is none. One test
// relies on that null to prove that a button is absent; elsewhere a wrong name ends in a null
// dereference unless it is asserted first.
template <class T> T* enfant(QWidget* parent, const char* nom)
{
    return parent->findChild<T*>(QLatin1String(nom));
}

class Parametres : public ::testing::Test
{
protected:
    Parametres() : config(Config::charger(dossier / "config.json")) { test::application_qt(); }

    // The language is global to the process, so each test starts from French whatever ran before
    // it.
    void SetUp() override { definir_langue("fr"); }

    void TearDown() override
    {
        // The window's save callback captures this fixture, so the window must go first. Deleting
        // a null pointer does nothing, which covers the tests that opened no window or already
        // deleted it.
        delete parametres_ouverts();
        test::attendre(0);
        definir_langue("en");
    }

    // The save callback only counts its calls, so a test can tell one save from none or two. An
    // empty quitter means the program offers no way to quit, and the General tab then has no quit
    // button.
    ContexteParametres contexte(std::function<void()> quitter = {})
    {
        return ContexteParametres{config, *plateforme, COMMANDE, [this] { ++sauvegardes; }, std::move(quitter)};
    }

    // Loads the file again instead of asking config, so a value that changed in memory but was not
    // written makes the test fail.
    nlohmann::ordered_json relu(std::initializer_list<std::string_view> cles) const
    {
        return Config::charger(dossier / "config.json").get(cles);
    }

    // Declared before config because members are built in this order and destroyed in reverse: the
    // folder exists when config is loaded from it and outlives it.
    test::RepertoireTemporaire dossier;
    Config config;
    const std::unique_ptr<Plateforme> plateforme = zeltra::plateforme();
    int sauvegardes = 0;
};

// The field's text typed by hand, then Save.
void saisir_et_enregistrer(OngletGeneral& onglet, const QString& saisie)
{
    auto* champ = enfant<QAbstractSpinBox>(&onglet, "reapparition");
    auto* edition = champ->findChild<QLineEdit*>();
    // Selecting all and pressing Delete empties the field first. An empty saisie then sends no key
    // and leaves the field blank, which is itself one of the cases.
    edition->selectAll();
    QTest::keyClick(edition, Qt::Key_Delete);
    QTest::keyClicks(edition, saisie);
    enfant<QPushButton>(&onglet, "enregistrer_general")->click();
}

TEST_F(Parametres, EnregistrerLesMinutesSuitLesReglesDuChamp)
{
    struct Cas {
        const char* saisie;
        std::optional<int> enregistre;
    };
    // Zero becomes 10, a negative number becomes 1, and spaces around a number are dropped. 250 is
    // kept although the arrows stop at 180, so the upper limit binds the arrows and not typing.
    // Text, a decimal and an empty field save nothing.
    for (const Cas& cas : {Cas{"0", 10}, Cas{"250", 250}, Cas{"-5", 1}, Cas{" 42 ", 42}, Cas{"7", 7},
                           Cas{"abc", std::nullopt}, Cas{"12.5", std::nullopt}, Cas{"", std::nullopt}}) {
        SCOPED_TRACE(cas.saisie);
        // Each case starts without a file and with a config loaded from that absence. Otherwise
        // the file of an earlier case, such as the 10 saved for "0", would break the check below
        // that a refused entry creates none.
        fs::remove(dossier / "config.json");
        config = Config::charger(dossier / "config.json");
        sauvegardes = 0;
        OngletGeneral onglet(nullptr, contexte());
        saisir_et_enregistrer(onglet, QString::fromUtf8(cas.saisie));
        if (cas.enregistre) {
            EXPECT_EQ(relu({"ui", "reapparition_minutes"}), *cas.enregistre);
            EXPECT_EQ(sauvegardes, 1);
        } else {
            EXPECT_FALSE(fs::exists(dossier / "config.json"));
            EXPECT_EQ(sauvegardes, 0);
        }
    }
}

TEST_F(Parametres, LeChampMontreLaValeurEnregistreeEtSesFlechesRestentDans1a180)
{
    // Set in memory and not saved: the tab must read the Config it was handed, not the file.
    config.donnees()["ui"]["reapparition_minutes"] = 179;
    OngletGeneral onglet(nullptr, contexte());
    auto* champ = enfant<QAbstractSpinBox>(&onglet, "reapparition");
    EXPECT_EQ(champ->text(), "179");
    champ->stepBy(1);
    // From 179 the first step reaches 180 and this second one must change nothing. The step down
    // from 1 below checks the other end in the same way.
    champ->stepBy(1);
    EXPECT_EQ(champ->text(), "180");
    champ->findChild<QLineEdit*>()->setText("1");
    champ->stepBy(-1);
    EXPECT_EQ(champ->text(), "1");
}

TEST_F(Parametres, LeBoutonQuitterNExisteQuAvecUnMoyenDeQuitter)
{
    OngletGeneral sans(nullptr, contexte());
    EXPECT_EQ(enfant<QPushButton>(&sans, "quitter_app"), nullptr);

    // Declared before the tab because the callback holds it by reference, so the counter outlives
    // the button that can increase it.
    int quittes = 0;
    OngletGeneral avec(nullptr, contexte([&] { ++quittes; }));
    auto* quitter = enfant<QPushButton>(&avec, "quitter_app");
    ASSERT_NE(quitter, nullptr);
    EXPECT_EQ(quitter->text().toStdString(), t("param.quitter_app"));
    quitter->click();
    EXPECT_EQ(quittes, 1);
}

TEST_F(Parametres, LaCaseDemarrageEcritEtRetireLEntreeDeConnexionAussitot)
{
    // The login entry belongs to the test's HOME and not to this fixture's folder, so one may be
    // left from another test. It is removed before the tab reads its state.
    plateforme->activer_demarrage_auto(false, COMMANDE);
    OngletGeneral onglet(nullptr, contexte());
    auto* autostart = enfant<QCheckBox>(&onglet, "autostart");
    EXPECT_FALSE(autostart->isChecked());

    autostart->click();
    EXPECT_TRUE(plateforme->demarrage_auto_actif());
    if (!test::SOUS_WINDOWS) { // the registry's Run key there
        const fs::path entree = fs::path(std::getenv("XDG_CONFIG_HOME")) / "autostart" / "zeltra-memo.desktop";
        // The newlines on both sides make the match cover the whole line, so extra arguments or
        // altered quoting would fail.
        EXPECT_NE(test::lire_fichier(entree).find("\nExec=" + COMMANDE + "\n"), std::string::npos);
    }
    // The entry is kept by the platform and not in the configuration, so ticking the box must not
    // call the save callback.
    EXPECT_EQ(sauvegardes, 0);
    // A tab built now sees the entry.
    OngletGeneral relu_onglet(nullptr, contexte());
    EXPECT_TRUE(enfant<QCheckBox>(&relu_onglet, "autostart")->isChecked());

    autostart->click();
    EXPECT_FALSE(plateforme->demarrage_auto_actif());
}

TEST_F(Parametres, UneSeuleFenetreLeDeuxiemeAppelLaRendEtSonOngletChange)
{
    FenetreParametres* premiere = ouvrir_parametres(nullptr, contexte());
    ASSERT_NE(premiere, nullptr);
    EXPECT_TRUE(premiere->isVisible());
    EXPECT_EQ(premiere->onglet_courant(), FenetreParametres::ONGLET_GENERAL);
    EXPECT_EQ(premiere->windowTitle().toStdString(), t("param.titre", {{"app", PRODUCT_NAME}}));

    auto* onglets = enfant<QTabWidget>(premiere, "onglets_parametres");
    // The tab indexes and the titles below depend on this count and order. A tab added or moved
    // needs both changed here.
    ASSERT_EQ(onglets->count(), 5);
    const char* titres[] = {"param.general", "param.langue", "param.ia", "param.dictee", "param.apropos"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(onglets->tabText(i).toStdString(), t(titres[i])) << i;

    // Opened again on the About page while it shows General.
    FenetreParametres* seconde = ouvrir_parametres(nullptr, contexte());
    EXPECT_EQ(seconde, premiere);
    seconde->selectionner_onglet(FenetreParametres::ONGLET_APROPOS);
    EXPECT_EQ(premiere->onglet_courant(), FenetreParametres::ONGLET_APROPOS);
    // Counts the top-level widgets by object name, which would also reveal a second window that
    // was created but never returned or shown.
    int fenetres = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        fenetres += w->objectName() == "fenetre_parametres" ? 1 : 0;
    EXPECT_EQ(fenetres, 1);

    // Closed by the user, it is built anew on the next request.
    QPointer<FenetreParametres> fermee = premiere;
    premiere->close();
    // close() does not delete the window at once: the deletion comes through the event loop, and
    // the QPointer turns null when it is done. From here on premiere dangles and only fermee may
    // be read.
    EXPECT_TRUE(attendre_que([&] { return fermee.isNull(); }));
    EXPECT_EQ(parametres_ouverts(), nullptr);
    FenetreParametres* nouvelle = ouvrir_parametres(nullptr, contexte());
    EXPECT_EQ(nouvelle->onglet_courant(), FenetreParametres::ONGLET_GENERAL);
}

TEST_F(Parametres, AProposMontreVersionDossiersEtLiens)
{
    OngletApropos onglet(nullptr, contexte());
    // The version is written out here, so this line has to change together with the version that
    // the tab shows.
    EXPECT_EQ(enfant<QLabel>(&onglet, "titre_apropos")->text().toStdString(), std::string(PRODUCT_NAME) + " 0.5.1");
    const std::string chemins = enfant<QLabel>(&onglet, "chemins_apropos")->text().toStdString();
    // Both paths share one label, so each is searched for as its whole translated line, with the
    // path already put in.
    EXPECT_NE(chemins.find(t("apropos.donnees", {{"chemin", plateforme->data_dir().string()}})), std::string::npos);
    EXPECT_NE(chemins.find(t("apropos.config", {{"chemin", (dossier / "config.json").string()}})), std::string::npos);
    const std::string slogan = enfant<QLabel>(&onglet, "slogan_apropos")->text().toStdString();
    EXPECT_EQ(slogan, t("app.slogan") + "\n" + t("apropos.edite", {{"editeur", PUBLISHER_NAME}}));

    auto* site = enfant<Lien>(&onglet, "lien_site");
    auto* page = enfant<Lien>(&onglet, "lien_page");
    ASSERT_NE(site, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(site->url(), PUBLISHER_URL);
    EXPECT_EQ(site->text().toStdString(), std::string(PUBLISHER_NAME) + " — " + t("apropos.site"));
    // The product page depends on the language, and "fr" is the one SetUp put in force.
    EXPECT_EQ(page->url(), url_produit("fr"));
    EXPECT_TRUE(page->font().underline());
    EXPECT_EQ(page->font().pointSize(), Lien::TAILLE_PT);
    EXPECT_EQ(page->cursor().shape(), Qt::PointingHandCursor);
}

// A language chosen in the window: saved, in force, the window built again
// in it at the same place (even partly off the left edge), on General.
TEST_F(Parametres, ChoisirUneLangueReconstruitLaFenetreAuMemeEndroit)
{
    struct Cas {
        const char* depart;
        const char* choisie;
        QPoint position;
    };
    // The second case picks the language already in force, which must still save once and rebuild.
    // The first and third place the window partly beyond the left and the top edge, where a
    // position corrected to fit the screen would show.
    for (const Cas& cas : {Cas{"fr", "es", {-40, 120}}, Cas{"en", "en", {300, 90}}, Cas{"es", "fr", {15, -7}}}) {
        SCOPED_TRACE(cas.choisie);
        definir_langue(cas.depart);
        sauvegardes = 0;
        FenetreParametres* ancienne = ouvrir_parametres(nullptr, contexte());
        ancienne->move(cas.position);
        ancienne->selectionner_onglet(FenetreParametres::ONGLET_LANGUE);
        QPointer<FenetreParametres> suivie = ancienne;
        const std::string nom = std::string("langue_") + cas.choisie;
        auto* bouton = enfant<QRadioButton>(ancienne, nom.c_str());
        ASSERT_NE(bouton, nullptr);
        EXPECT_EQ(bouton->isChecked(), std::string(cas.depart) == cas.choisie);
        // Every language under its own name, in the catalogue's order.
        int hauteur = -1;
        for (const Langue& langue : LANGUES) {
            auto* radio = enfant<QRadioButton>(ancienne, (std::string("langue_") + langue.code).c_str());
            EXPECT_EQ(radio->text(), QString::fromUtf8(langue.nom));
            // Starting from -1 lets the first button stand at 0. Each one must then be strictly
            // lower than the one before, so the order on screen is that of LANGUES.
            EXPECT_GT(radio->y(), hauteur);
            hauteur = radio->y();
        }
        // In the "en" to "en" case the button is already checked, and Qt then emits clicked but
        // not toggled. The rebuild therefore has to hang on the click.
        bouton->click();

        // The old window's end marks the rebuild as done. An assertion, because everything after
        // it would otherwise look at the old window.
        ASSERT_TRUE(attendre_que([&] { return suivie.isNull(); }));
        FenetreParametres* nouvelle = parametres_ouverts();
        ASSERT_NE(nouvelle, nullptr);
        // The rebuilt window must count as the open one, so a new request returns it and does not
        // create another.
        EXPECT_EQ(ouvrir_parametres(nullptr, contexte()), nouvelle);
        EXPECT_EQ(langue_courante(), cas.choisie);
        EXPECT_EQ(relu({"langue"}), cas.choisie);
        EXPECT_EQ(sauvegardes, 1);
        EXPECT_EQ(nouvelle->pos(), cas.position);
        // The choice was made on the Language tab, yet the new window starts on General: the
        // position is carried over and the tab is not.
        EXPECT_EQ(nouvelle->onglet_courant(), FenetreParametres::ONGLET_GENERAL);
        EXPECT_EQ(nouvelle->windowTitle().toStdString(), t("param.titre", {{"app", PRODUCT_NAME}}));
        EXPECT_EQ(enfant<QTabWidget>(nouvelle, "onglets_parametres")->tabText(1).toStdString(), t("param.langue"));
        EXPECT_TRUE(enfant<QRadioButton>(nouvelle, nom.c_str())->isChecked());
        // Without this the next case would be handed this window, still in the language just
        // chosen, instead of one built in its own starting language.
        delete nouvelle;
    }
}

// What each of these tabs looks like in every language, for a person to check.
TEST_F(Parametres, CapturesDesOngletsDansChaqueLangue)
{
    const fs::path artefacts = ZM_ARTEFACTS;
    fs::create_directories(artefacts);
    const std::pair<int, const char*> onglets[] = {
        {FenetreParametres::ONGLET_GENERAL, "general"},
        {FenetreParametres::ONGLET_LANGUE, "langue"},
        {FenetreParametres::ONGLET_APROPOS, "apropos"},
    };
    for (const Langue& langue : LANGUES) {
        definir_langue(langue.code);
        // A window still open would be returned as it is, with the texts of the previous language,
        // so it is deleted before the next one is requested.
        delete parametres_ouverts();
        // The callback does nothing, but its presence makes the quit button appear in the General
        // capture.
        FenetreParametres* fenetre = ouvrir_parametres(nullptr, contexte([] {}));
        for (const auto& [index, nom] : onglets) {
            fenetre->selectionner_onglet(index);
            test::attendre(20);
            const auto fichier = artefacts / ("parametres_" + std::string(nom) + "_" + langue.code + ".png");
            // Only the writing of the picture is checked, since save() answers false on failure.
            // The French Language tab, for example, goes to parametres_langue_fr.png.
            EXPECT_TRUE(fenetre->grab().save(QString::fromStdString(fichier.string()))) << fichier;
        }
    }
}

} // namespace

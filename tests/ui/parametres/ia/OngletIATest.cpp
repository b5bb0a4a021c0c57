// The AI tab offscreen: a real configuration file, the platform of the test's
// HOME (whose secret store is the file fallback: the test has no keyring), a
// fake chat-completions server on the loopback and a fake download site for
// the local AI.
#include "ui/parametres/ia/OngletIA.h"
#include "ai/locale/IALocale.h"
#include "config/Config.h"
#include "i18n/Traduction.h"
#include "platform/Plateforme.h"
#include "support/Environnement.h"
#include "support/IALocaleDeTest.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"
#include "support/ServeurHttpFactice.h"
#include "ui/parametres/Couleurs.h"
#include "ui/parametres/FenetreParametres.h"
#include "ui/support/ApplicationQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace
{

using zeltra::test::attendre_que;
using zeltra::test::lire_fichier;

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using Serveur = zeltra::test::ServeurHttpFactice;
using zeltra::t;

// The application's platform object lives as long as the process; so does
// this one (a connection test may still read a key after its tab is gone).
const zeltra::Plateforme& plateforme()
{
    static const auto objet = [] {
        // No keyring reachable: the secret store is the file fallback.
        zeltra::test::retirer_variable("DBUS_SESSION_BUS_ADDRESS");
        return zeltra::plateforme();
    }();
    return *objet;
}

template <class T> T* chercher(const char* nom)
{
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
        if (!fenetre->isVisible())
            continue;
        if (fenetre->objectName() == QLatin1String(nom))
            return dynamic_cast<T*>(fenetre);
        if (auto* w = fenetre->findChild<T*>(QLatin1String(nom)))
            return w;
    }
    return nullptr;
}

class OngletIATest : public ::testing::Test
{
protected:
    zeltra::test::RepertoireTemporaire dossier;
    std::unique_ptr<zeltra::Config> config;
    int sauvegardes = 0;
    std::unique_ptr<zeltra::OngletIA> onglet;

    OngletIATest()
    {
        zeltra::test::definir_variable("no_proxy", "127.0.0.1");
        zeltra::test::application_qt();
        zeltra::definir_langue("en");
        for (const char* nom : {"openai_api_key", "anthropic_api_key", "local_api_key", "custom_api_key"})
            plateforme().stocker_secret(nom, std::nullopt);
    }
    ~OngletIATest() override
    {
        onglet.reset();
        for (QWidget* fenetre : QApplication::topLevelWidgets())
            fenetre->deleteLater();
        zeltra::test::attendre(0);
    }

    fs::path fichier() const { return dossier / "config.json"; }

    void ouvrir(const json& ai, const json& autres = json::object())
    {
        json contenu = autres;
        contenu["ai"] = ai;
        std::ofstream(fichier(), std::ios::binary) << contenu.dump();
        onglet.reset();
        config = std::make_unique<zeltra::Config>(zeltra::Config::charger(fichier()));
        zeltra::ContexteParametres contexte{*config, plateforme(), "zeltra-memo run", [this] { ++sauvegardes; }, {}};
        onglet = std::make_unique<zeltra::OngletIA>(nullptr, contexte);
        onglet->show();
    }

    template <class T> T* w(const char* nom) const
    {
        auto* trouve = onglet->findChild<T*>(QLatin1String(nom));
        EXPECT_NE(trouve, nullptr) << nom;
        return trouve;
    }
    std::string texte(const char* nom) const { return w<QLabel>(nom)->text().toStdString(); }
    std::string url() const { return w<QLineEdit>("url_ia")->text().toStdString(); }
    std::string modele() const { return w<QComboBox>("modele_ia")->currentText().toStdString(); }
    void choisir(const std::string& genre) const { w<QRadioButton>(("fournisseur_" + genre).c_str())->click(); }
    void cliquer(const char* nom) const { w<QPushButton>(nom)->click(); }
    json ai_sur_disque() const { return json::parse(lire_fichier(fichier()))["ai"]; }
    std::string couleur(const char* nom) const { return w<QLabel>(nom)->styleSheet().toStdString(); }
};

TEST_F(OngletIATest, AModelTypedForOneKindComesBackAfterLookingAtAnother)
{
    ouvrir({{"provider", "openai"}});
    EXPECT_EQ(modele(), "gpt-4o-mini") << "the first suggestion";
    w<QComboBox>("modele_ia")->setEditText("gpt-4.1");
    choisir("anthropic");
    EXPECT_EQ(modele(), "claude-opus-5");
    w<QComboBox>("modele_ia")->setEditText("claude-haiku-4-5");
    choisir("openai");
    EXPECT_EQ(modele(), "gpt-4.1");
    choisir("anthropic");
    EXPECT_EQ(modele(), "claude-haiku-4-5");
    EXPECT_EQ(sauvegardes, 0);
    EXPECT_FALSE(fs::exists(fichier()) && ai_sur_disque().contains("anthropic")) << "nothing saved";
}

TEST_F(OngletIATest, EachKindShowsItsAddressSuggestionsAndEnabledFields)
{
    ouvrir({{"provider", "none"}});
    const struct {
        const char* genre;
        std::string url;
        bool url_active;
        std::string modele;
        bool actif;
        int suggestions;
        std::string etat_cle;
    } cas[] = {
        {"local", "http://127.0.0.1:11434/v1", true, "qwen2.5-1.5b-instruct-q4_k_m.gguf", true, 3,
         t("ia.cle_facultative")},
        {"custom", "https://…/v1", true, "", true, 0, t("ia.cle_absente")},
        {"openai", "", false, "gpt-4o-mini", true, 4, t("ia.cle_absente")},
        {"anthropic", "", false, "claude-opus-5", true, 3, t("ia.cle_absente")},
        {"none", "", false, "", false, 0, ""},
    };
    for (const auto& c : cas) {
        choisir(c.genre);
        EXPECT_EQ(url(), c.url) << c.genre;
        EXPECT_EQ(w<QLineEdit>("url_ia")->isEnabled(), c.url_active) << c.genre;
        EXPECT_EQ(modele(), c.modele) << c.genre;
        EXPECT_EQ(w<QComboBox>("modele_ia")->isEnabled(), c.actif) << c.genre;
        EXPECT_EQ(w<QLineEdit>("cle_ia")->isEnabled(), c.actif) << c.genre;
        EXPECT_EQ(w<QComboBox>("modele_ia")->count(), c.suggestions) << c.genre;
        EXPECT_EQ(texte("etat_cle_ia"), c.etat_cle) << c.genre;
    }
}

TEST_F(OngletIATest, NoneDisablesTheBackupsAndSaveWritesAnEmptyFallback)
{
    ouvrir({{"provider", "openai"}, {"fallback", {"anthropic"}}});
    EXPECT_TRUE(w<QCheckBox>("secours_anthropic")->isChecked());
    EXPECT_FALSE(w<QCheckBox>("secours_openai")->isEnabled());
    choisir("none");
    for (const char* nom : {"secours_openai", "secours_anthropic", "secours_local", "secours_custom"}) {
        EXPECT_FALSE(w<QCheckBox>(nom)->isEnabled()) << nom;
        EXPECT_FALSE(w<QCheckBox>(nom)->isChecked()) << nom;
    }
    EXPECT_EQ(texte("ordre_ia"), "");
    cliquer("enregistrer_ia");
    EXPECT_EQ(sauvegardes, 1);
    const auto ai = ai_sur_disque();
    EXPECT_EQ(ai["provider"], "none");
    EXPECT_EQ(ai["fallback"], json::array());
    EXPECT_EQ(texte("resultat_ia"), t("ia.enregistre"));
    EXPECT_NE(couleur("resultat_ia").find(zeltra::couleurs::VERT), std::string::npos);
}

TEST_F(OngletIATest, TheOrderLineFollowsTheSavedBackupsThenTheNewlyTickedOnes)
{
    ouvrir({{"provider", "local"}, {"fallback", {"anthropic"}}});
    EXPECT_EQ(texte("ordre_ia"), "Order: Local AI → Anthropic");
    w<QCheckBox>("secours_openai")->click();
    EXPECT_EQ(texte("ordre_ia"), "Order: Local AI → Anthropic → OpenAI");
    cliquer("enregistrer_ia");
    EXPECT_EQ(ai_sur_disque()["fallback"], json({"anthropic", "openai"}));
    w<QCheckBox>("secours_anthropic")->click();
    w<QCheckBox>("secours_openai")->click();
    EXPECT_EQ(texte("ordre_ia"), "");
}

TEST_F(OngletIATest, AKeyGoesToTheStoreUnderItsSecretNameNeverToTheFile)
{
    ouvrir({{"provider", "anthropic"}});
    const std::string cle = "sk-ant-0123456789-secret";
    w<QLineEdit>("cle_ia")->setText(QString::fromStdString("  " + cle + "\n"));
    EXPECT_EQ(w<QLineEdit>("cle_ia")->echoMode(), QLineEdit::Password);
    cliquer("enregistrer_ia");
    EXPECT_EQ(plateforme().lire_secret("anthropic_api_key"), cle);
    EXPECT_EQ(lire_fichier(fichier()).find("0123456789"), std::string::npos);
    EXPECT_TRUE(w<QLineEdit>("cle_ia")->text().isEmpty());
    EXPECT_EQ(texte("etat_cle_ia"), "Saved key: sk-…et (24 characters)");
    EXPECT_EQ(texte("etat_cle_ia").find("0123456789"), std::string::npos);
    EXPECT_EQ(ai_sur_disque()["provider"], "anthropic");
}

TEST_F(OngletIATest, TheFileStoreIsNamedWithItsWarningInOrange)
{
    ouvrir({{"provider", "none"}});
    ASSERT_FALSE(plateforme().secret_store().sur());
    EXPECT_EQ(texte("coffre_ia"),
              "Keys are kept in: protected files (fallback, less safe than a system keyring)\n" + t("ia.coffre_repli"));
    EXPECT_NE(couleur("coffre_ia").find(zeltra::couleurs::ORANGE), std::string::npos);
}

TEST_F(OngletIATest, AStoreThatCannotWriteStopsTheSaveAndTheFormKeepsItsValues)
{
    const auto secrets = plateforme().config_dir() / "secrets";
    fs::remove_all(secrets);
    fs::create_directories(secrets.parent_path());
    std::ofstream(secrets) << "not a folder";
    ouvrir({{"provider", "openai"}});
    w<QComboBox>("modele_ia")->setEditText("gpt-4.1");
    w<QLineEdit>("cle_ia")->setText("sk-typed-key");
    const auto avant = lire_fichier(fichier());
    cliquer("enregistrer_ia");
    fs::remove(secrets);
    EXPECT_EQ(lire_fichier(fichier()), avant) << "the configuration is not written";
    EXPECT_EQ(sauvegardes, 0);
    EXPECT_EQ(w<QLineEdit>("cle_ia")->text(), "sk-typed-key");
    EXPECT_EQ(modele(), "gpt-4.1");
    EXPECT_TRUE(texte("resultat_ia").starts_with("❌ "));
    EXPECT_NE(couleur("resultat_ia").find(zeltra::couleurs::ROUGE), std::string::npos);
}

TEST_F(OngletIATest, TheTestUsesTheFormAndTheTypedKeyAndShowsEachOutcome)
{
    Serveur serveur;
    serveur.repondre([](const Serveur::RequeteRecue& r) -> Serveur::Reponse {
        if (r.chemin != "/v1/models")
            return {404, {}, "{}"};
        for (const auto& [nom, valeur] : r.entetes)
            if (nom == "Authorization" && valeur != "Bearer typed-key")
                return {401, {}, "{}"};
        return {200, {{"Content-Type", "application/json"}}, R"({"data":[{"id":"model-a"},{"id":"model-b"}]})"};
    });
    ouvrir({{"provider", "none"}});
    choisir("custom");
    w<QLineEdit>("url_ia")->setText(QString::fromStdString(serveur.adresse() + "/v1"));
    w<QComboBox>("modele_ia")->setEditText("model-b");
    w<QLineEdit>("cle_ia")->setText("typed-key");
    cliquer("tester_ia");
    EXPECT_EQ(texte("resultat_ia"), t("ia.test_en_cours"));
    ASSERT_TRUE(attendre_que([&] { return texte("resultat_ia").starts_with("✅"); })) << texte("resultat_ia");
    EXPECT_EQ(texte("resultat_ia"), "✅ " + t("ia.test.ok", {{"n", 2}, {"modele", "model-b"}}));
    EXPECT_NE(couleur("resultat_ia").find(zeltra::couleurs::VERT), std::string::npos);
    EXPECT_FALSE(fs::exists(fichier()) && ai_sur_disque()["provider"] == "custom") << "a test saves nothing";

    w<QLineEdit>("cle_ia")->setText("wrong-key");
    cliquer("tester_ia");
    ASSERT_TRUE(attendre_que([&] { return texte("resultat_ia").starts_with("❌"); })) << texte("resultat_ia");
    EXPECT_EQ(texte("resultat_ia"), "❌ " + t("ia.test.cle_refusee"));
    EXPECT_NE(couleur("resultat_ia").find(zeltra::couleurs::ROUGE), std::string::npos);
}

TEST_F(OngletIATest, AnUnreachableOrSlowServerNeverFreezesTheTab)
{
    ouvrir({{"provider", "local"}, {"local", {{"base_url", Serveur::adresse_sans_ecoute() + "/v1"}}}});
    cliquer("tester_ia");
    ASSERT_TRUE(attendre_que([&] { return texte("resultat_ia").starts_with("❌"); })) << texte("resultat_ia");
    EXPECT_TRUE(texte("resultat_ia")
                    .starts_with("❌ " + t("ia.test.inaccessible",
                                          {{"url", Serveur::adresse_sans_ecoute() + "/v1"}, {"raison", ""}})))
        << texte("resultat_ia");

    Serveur lent;
    lent.repondre([](const Serveur::RequeteRecue&) -> Serveur::Reponse {
        Serveur::Reponse r;
        r.attente = 3s;
        r.corps = R"({"data":[]})";
        return r;
    });
    w<QLineEdit>("url_ia")->setText(QString::fromStdString(lent.adresse() + "/v1"));
    cliquer("tester_ia");
    // The GUI thread goes on: timers fire and the form answers while the
    // request waits.
    int tics = 0;
    QTimer minuterie;
    QObject::connect(&minuterie, &QTimer::timeout, [&] { ++tics; });
    minuterie.start(10);
    ASSERT_TRUE(attendre_que([&] { return lent.nombre() == 1; }));
    choisir("custom");
    EXPECT_EQ(url(), "https://…/v1");
    choisir("local");
    EXPECT_EQ(url(), lent.adresse() + "/v1");
    EXPECT_TRUE(attendre_que([&] { return tics >= 20; }, 2s));
    EXPECT_EQ(lent.recues().size(), 1u);
    EXPECT_EQ(texte("resultat_ia"), "") << "the form update cleared the line";
    // Closed before the answer: the late result is dropped.
    cliquer("tester_ia");
    ASSERT_TRUE(attendre_que([&] { return lent.nombre() == 2; }));
    onglet.reset();
    zeltra::test::attendre(3500);
}

TEST_F(OngletIATest, InTheSettingsWindowTheFieldsGetTheirFullHeight)
{
    // The window takes its size from its tabs: a wrapped text counted on
    // fewer lines than it shows left the fields squeezed.
    ouvrir({{"provider", "none"}});
    zeltra::ContexteParametres contexte{*config, plateforme(), "zeltra-memo run", [] {}, {}};
    const auto fenetre = std::make_unique<zeltra::FenetreParametres>(nullptr, contexte, nullptr);
    fenetre->show();
    fenetre->selectionner_onglet(2);
    zeltra::test::attendre(50);
    for (const char* nom : {"url_ia", "modele_ia", "cle_ia"}) {
        const auto* champ = fenetre->findChild<QWidget*>(QLatin1String(nom));
        ASSERT_NE(champ, nullptr) << nom;
        EXPECT_EQ(champ->height(), champ->sizeHint().height()) << nom;
    }
}

TEST_F(OngletIATest, ADamagedSectionOpensSaneAndSavesCleanly)
{
    const std::string enorme(10u << 20, 'x');
    const json cas[] = {
        json{{"provider", "gemini"}, {"fallback", "openai"}},
        json{{"provider", 42}, {"model", {1, 2}}, {"openai", "text"}},
        json{{"provider", "openai"}, {"model", enorme}, {"fallback", {nullptr, "none", "anthropic"}}},
        json("not an object"),
    };
    for (const auto& ai : cas) {
        ouvrir(ai);
        EXPECT_LE(modele().size(), 64u);
        EXPECT_LE(url().size(), 64u);
        cliquer("enregistrer_ia");
        const auto ecrit = ai_sur_disque();
        EXPECT_TRUE(ecrit["provider"].is_string());
        EXPECT_TRUE(ecrit["fallback"].is_array());
        EXPECT_TRUE(ecrit["model"].is_string());
        EXPECT_LT(ecrit.dump().size(), 1024u) << ecrit.dump();
    }
    EXPECT_EQ(ai_sur_disque()["provider"], "none");
}

TEST_F(OngletIATest, InstallingTheLocalAIMakesItThePrincipalAndRemovingItOffersItAgain)
{
    zeltra::test::ecrire_archive_moteur_linux(dossier / "moteur.tar.gz");
    zeltra::test::ecrire_modele(dossier / "modele.gguf");
    Serveur site;
    site.repondre([this](const Serveur::RequeteRecue& r) -> Serveur::Reponse {
        Serveur::Reponse reponse;
        if (r.chemin == zeltra::test::CHEMIN_MOTEUR)
            reponse.fichier = dossier / "moteur.tar.gz";
        else if (r.chemin == zeltra::test::CHEMIN_MODELE)
            reponse.fichier = dossier / "modele.gguf";
        else
            reponse.statut = 404;
        return reponse;
    });
    const json sources{{"origine_moteur", site.adresse()},
                       {"origine_modele", site.adresse()},
                       {"empreinte_moteur", zeltra::test::sha256_de(dossier / "moteur.tar.gz")},
                       {"empreinte_modele", zeltra::test::sha256_de(dossier / "modele.gguf")}};
    ouvrir({{"provider", "openai"}, {"fallback", {"local", "anthropic"}}}, {{"ia_locale", sources}});
    EXPECT_EQ(texte("ia_locale_ligne"), "Local AI: not installed");
    cliquer("ia_locale_installer");
    auto* installer = chercher<QPushButton>("installer_ia_locale");
    ASSERT_NE(installer, nullptr);
    EXPECT_EQ(installer->window()->parentWidget(), onglet.get()) << "the settings window is the parent";
    installer->click();
    ASSERT_TRUE(attendre_que([] { return chercher<QPushButton>("ok_installee_ia_locale") != nullptr; }));
    chercher<QPushButton>("ok_installee_ia_locale")->click();
    ASSERT_TRUE(attendre_que([&] { return sauvegardes == 1; }));

    const auto ai = ai_sur_disque();
    EXPECT_EQ(ai["provider"], "local");
    EXPECT_EQ(ai["model"], "qwen2.5-1.5b-instruct-q4_k_m.gguf");
    EXPECT_EQ(ai["base_url"], zeltra::IALocale::URL);
    EXPECT_EQ(ai["fallback"], json({"anthropic"}));
    EXPECT_TRUE(w<QRadioButton>("fournisseur_local")->isChecked());
    EXPECT_EQ(texte("ia_locale_ligne"), "✅ " + t("ialoc.titre") + " — " + std::string{zeltra::IALocale::MODELE_NOM});
    EXPECT_TRUE(w<QPushButton>("ia_locale_supprimer")->isVisible());
    EXPECT_FALSE(w<QPushButton>("ia_locale_installer")->isVisible());

    cliquer("ia_locale_supprimer");
    EXPECT_FALSE(fs::exists(plateforme().data_dir() / "ia-locale"));
    EXPECT_EQ(texte("ia_locale_ligne"), "Local AI: not installed");
    EXPECT_TRUE(w<QPushButton>("ia_locale_installer")->isVisible());
}

TEST_F(OngletIATest, ScreenshotsInEveryLanguage)
{
    // Each language's own punctuation: a space before the colon is French only.
    const std::map<std::string, std::string> non_installee{
        {"fr", "IA locale : non installée"}, {"en", "Local AI: not installed"}, {"es", "IA local: no instalada"}};
    for (const char* langue : {"fr", "en", "es"}) {
        zeltra::definir_langue(langue);
        ouvrir({{"provider", "local"}, {"fallback", {"anthropic", "openai"}}});
        EXPECT_EQ(texte("ia_locale_ligne"), non_installee.at(langue));
        onglet->adjustSize();
        zeltra::test::attendre(50);
        EXPECT_LE(onglet->width(), 1280) << langue;
        EXPECT_LE(onglet->height(), 760) << langue;
        fs::create_directories(ZM_ARTEFACTS);
        const auto image = fs::path(ZM_ARTEFACTS) / (std::string("parametres-ia-") + langue + ".png");
        EXPECT_TRUE(onglet->grab().save(QString::fromStdString(image.string()))) << image;
    }
    zeltra::definir_langue("en");
}

} // namespace

// The first-run assistant drawn offscreen on a configuration file of its own
// and the real start-at-login folder of the test's HOME: what closing writes
// on any screen, the language switch, moving back and forth, what each AI
// choice does to the "ai" section, and the order of the downloads.
#include "ui/onboarding/Onboarding.h"

#include "branding/Marque.h"
#include "config/Config.h"
#include "i18n/Traduction.h"
#include "platform/Plateforme.h"
#include "speech/modele/Modele.h"
#include "support/RepertoireTemporaire.h"
#include "ui/onboarding/EcranOnboarding.h"
#include "ui/support/ApplicationQt.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QSize>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Qt's values as text in a failure, in the namespace of its types.
void PrintTo(const QSize& s, std::ostream* os)
{
    *os << s.width() << "x" << s.height();
}
void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
}
void PrintTo(const QString& texte, std::ostream* os)
{
    *os << '"' << texte.toStdString() << '"';
}

using namespace zeltra;
namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace
{

// The inner quotes are part of the command, around the program's path. The fixture registers this
// command and ouvrir passes it by default, so both speak of the same start-at-login entry.
const std::string COMMANDE = "\"/opt/zm/zeltra-memo\" run";

// Reads the table of the language given, not the current one, so an expected text does not depend
// on what the assistant did to the language. An unknown key gives a null QString, which equals
// only an empty text.
QString q(std::string_view cle, const std::string& langue)
{
    // Held in a local for the whole lookup, because trouve is an iterator into it.
    const auto table = charger(langue);
    const auto trouve = table->find(cle);
    return trouve == table->end() ? QString() : QString::fromStdString(trouve->second);
}

class OnboardingTest : public ::testing::Test
{
protected:
    // The members are built before this body runs, so the platform and the configuration can be
    // used at once.
    OnboardingTest()
    {
        // Qt needs its application object before the first widget is built.
        test::application_qt();
        definir_langue("en");
        // A user who had start at login from an earlier install, and an AI section of their own.
        plateforme->activer_demarrage_auto(true, COMMANDE);
        // Model and base_url are there to be kept: a test that changes only the provider must find
        // these two as they were.
        config.donnees()["ai"] = json{{"provider", "none"}, {"model", "m-1"}, {"base_url", "http://x"}};
        // Written before any window opens, so that relu() has a file with this section to compare
        // with.
        config.sauver();
    }
    ~OnboardingTest() override
    {
        // The window goes before the members, since it was given config, the platform and
        // callbacks that capture this fixture. When the test has deleted it already, the pointer
        // is null and delete does nothing.
        delete fenetre.data();
        definir_langue("en");
    }

    // Replaces fenetre without deleting the window it held, so a test that opens several deletes
    // each one first. The constructor shows the window; no show() is needed here.
    void ouvrir(std::string commande = COMMANDE)
    {
        RappelsOnboarding rappels;
        // The event's name tells whether the window was still on screen at the call. A download
        // started too early gives a different string and fails the comparison.
        rappels.telecharger_voix = [this](std::function<void(bool)> suite) {
            evenements.push_back(fenetre->isVisible() ? "voix (assistant ouvert)" : "voix");
            // Kept instead of called: the test decides when the voice download ends, and with what
            // result.
            suite_voix = std::move(suite);
        };
        // Answers success at once, unlike the voice download, so nothing stays pending after this
        // event.
        rappels.installer_ia_locale = [this](std::function<void(bool)> suite) {
            evenements.push_back("ia_locale");
            suite(true);
        };
        rappels.fin = [this](const ChoixOnboarding& c) {
            evenements.push_back("fin");
            fins.push_back(c);
        };
        // Without a parent, the window belongs to the fixture, which must delete it.
        fenetre = new Onboarding(nullptr, *plateforme, config, std::move(commande), std::move(rappels));
    }

    // The named control of the screen shown (the old one may await its deletion).
    template <class T = QAbstractButton> T* controle(const char* nom) const
    {
        // Several children can bear the same name after a redraw, so the first one not hidden
        // inside the window is taken. isVisibleTo leaves the window's own state out, so a hidden
        // window does not hide its controls here.
        for (T* c : fenetre->findChildren<T*>(QLatin1String(nom)))
            if (c->isVisibleTo(fenetre))
                return c;
        // Marks the test as failed without stopping it, then returns null. Callers that use the
        // result directly must therefore name a control of the current screen.
        ADD_FAILURE() << "pas de contrôle visible " << nom;
        return nullptr;
    }
    void cliquer(const char* nom) const { controle(nom)->click(); }
    // Moves with the real buttons, one screen per click: from 0, aller_a(2) clicks Next twice. The
    // index must be that of an existing screen, because Next on the last one finishes the
    // assistant.
    void aller_a(int index)
    {
        while (fenetre->index() < index)
            cliquer("onb_suivant");
        while (fenetre->index() > index)
            cliquer("onb_precedent");
    }
    // What the window manager's close button does.
    void fermer_par_le_gestionnaire() const { fenetre->windowHandle()->close(); }

    // Loads the file again, so it shows what was really written; config.get() shows only the copy
    // in memory.
    json relu() const { return Config::charger(config.chemin()).donnees(); }

    test::RepertoireTemporaire dossier;
    std::unique_ptr<Plateforme> plateforme = zeltra::plateforme();
    // Declared after dossier, whose path it needs: members are initialized in the order of their
    // declaration and destroyed in reverse.
    Config config = Config::charger(dossier / "config.json");
    // Turns null by itself when the window is deleted, which lets a test delete it before the
    // destructor does.
    QPointer<Onboarding> fenetre;
    std::vector<std::string> evenements;
    std::vector<ChoixOnboarding> fins;
    // What to call when the voice download is over; empty as long as none was asked for.
    std::function<void(bool)> suite_voix;
};

// The fixture starts with start at login on. Closing at once applies the assistant's untouched
// choices, where it is off, so the entry must be gone afterwards while the AI section stays.
TEST_F(OnboardingTest, FermerSurLePremierEcranTermineSansRienDemander)
{
    const json ai_avant = config.get({"ai"});
    ouvrir();
    ASSERT_TRUE(fenetre->isVisible());
    EXPECT_FALSE(fenetre->isModal());
    fermer_par_le_gestionnaire();

    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_TRUE(fenetre->termine());
    const json ecrit = relu();
    EXPECT_EQ(ecrit["onboarding_fait"], true);
    EXPECT_EQ(ecrit["langue"], "en");
    EXPECT_EQ(ecrit["ai"], ai_avant);
    EXPECT_FALSE(plateforme->demarrage_auto_actif());
    // Neither download is asked for, since no voice and no AI are the choices in place at the
    // start.
    EXPECT_EQ(evenements, (std::vector<std::string>{"fin"}));
    ASSERT_EQ(fins.size(), 1u);
    EXPECT_EQ(fins[0].langue, "en");
    EXPECT_FALSE(fins[0].voix);
    EXPECT_EQ(fins[0].ia, "none");
    EXPECT_FALSE(fins[0].autostart);

    // Finished once: another close asks nothing again.
    fenetre->show();
    // The window is shown again first, so that this is a real second close; the number of endings
    // must stay at one.
    fenetre->close();
    EXPECT_EQ(fins.size(), 1u);
}

// Each control is looked up again after a language click, because the screen is redrawn and a
// pointer taken earlier could be that of the old control.
TEST_F(OnboardingTest, LeFrancaisRedessineEcranBoutonsEtTitreAussitot)
{
    ouvrir();
    cliquer("onb_langue_fr");

    EXPECT_EQ(langue_courante(), "fr");
    // Read before the window is closed: the language is saved on the click itself.
    EXPECT_EQ(relu()["langue"], "fr");
    EXPECT_EQ(controle<QLabel>("onb_titre")->text(), q("onb.bienvenue", "fr"));
    EXPECT_EQ(controle<QLabel>("onb_langue_texte")->text(), q("onb.langue", "fr"));
    EXPECT_EQ(controle("onb_suivant")->text(), q("onb.suivant", "fr"));
    EXPECT_EQ(controle("onb_precedent")->text(), q("onb.precedent", "fr"));
    EXPECT_EQ(fenetre->windowTitle(), q("onb.titre", "fr"));
    EXPECT_TRUE(controle("onb_langue_fr")->isChecked());
    EXPECT_FALSE(controle("onb_langue_en")->isChecked());

    // And back to English from the French screen.
    cliquer("onb_langue_en");
    EXPECT_EQ(controle("onb_suivant")->text(), q("onb.suivant", "en"));

    cliquer("onb_langue_es");
    // Three languages were clicked, fr, en and es; the last one must be both in the file and in
    // the choices handed to fin.
    fermer_par_le_gestionnaire();
    EXPECT_EQ(relu()["langue"], "es");
    EXPECT_EQ(fins.at(0).langue, "es");
}

TEST_F(OnboardingTest, LesBoutonsSuiventLEcranEtLesChoixRestentDUnSensALAutre)
{
    ouvrir();
    // In the order of the screens' indexes. The loop below reads ecrans[i] up to NOMBRE_ECRANS, so
    // a new screen needs its name here.
    const std::vector<const char*> ecrans{"onb_ecran_langue", "onb_ecran_voix", "onb_ecran_ia", "onb_ecran_demarrage",
                                          "onb_ecran_fin"};
    for (int i = 0; i < Onboarding::NOMBRE_ECRANS; ++i) {
        SCOPED_TRACE(i);
        aller_a(i);
        EXPECT_NE(controle<QWidget>(ecrans[i]), nullptr);
        EXPECT_EQ(controle("onb_precedent")->isEnabled(), i > 0);
        // Index 4 is the last of the five screens, where the same button finishes instead of
        // moving on.
        EXPECT_EQ(controle("onb_suivant")->text(), q(i == 4 ? "onb.terminer" : "onb.suivant", "en"));
    }
    // Previous never goes below the first screen, even when asked.
    aller_a(0);
    // click() does nothing on a disabled button, and Previous is disabled on screen 0.
    controle("onb_precedent")->click();
    EXPECT_EQ(fenetre->index(), 0);

    aller_a(1);
    cliquer("onb_voix_oui");
    aller_a(2);
    cliquer("onb_ia_anthropic");
    aller_a(3);
    cliquer("onb_autostart");
    // Going back to the first screen takes every changed screen out of view; the choices must
    // still be there on the way forward.
    aller_a(0);
    aller_a(1);
    EXPECT_TRUE(controle("onb_voix_oui")->isChecked());
    // The other button of the pair is checked too, so that two choices shown at once would fail.
    EXPECT_FALSE(controle("onb_voix_plus_tard")->isChecked());
    aller_a(2);
    EXPECT_TRUE(controle("onb_ia_anthropic")->isChecked());
    EXPECT_FALSE(controle("onb_ia_none")->isChecked());
    aller_a(3);
    EXPECT_TRUE(controle<QCheckBox>("onb_autostart")->isChecked());
    // Moving between screens must not finish anything; only the close or the last button does.
    EXPECT_FALSE(fenetre->termine());

    aller_a(4);
    cliquer("onb_suivant");
    EXPECT_FALSE(fenetre->isVisible());
    // The fixture had turned this on, so the line shows that closing with the box checked leaves
    // it on.
    EXPECT_TRUE(plateforme->demarrage_auto_actif());
    ASSERT_EQ(fins.size(), 1u);
    EXPECT_TRUE(fins[0].voix);
    EXPECT_EQ(fins[0].ia, "anthropic");
    EXPECT_TRUE(fins[0].autostart);
}

// The expected section is computed before the assistant opens, then compared with the one in
// memory and the one read back from the file.
TEST_F(OnboardingTest, SeulsLesFournisseursDistantsDeviennentLeFournisseur)
{
    struct Cas {
        const char* bouton;
        const char* provider; // nullptr: the section as it was
        bool sans_section;
    };
    for (const Cas& cas : std::vector<Cas>{{"onb_ia_none", nullptr, false},
                                           {"onb_ia_ialocale", nullptr, false},
                                           {"onb_ia_openai", "openai", false},
                                           {"onb_ia_anthropic", "anthropic", false},
                                           {"onb_ia_custom", "custom", false},
                                           {"onb_ia_custom", "custom", true}}) {
        SCOPED_TRACE(std::string(cas.bouton) + (cas.sans_section ? " sans section" : ""));
        // A null value stands for a configuration without an AI section.
        if (cas.sans_section)
            config.donnees()["ai"] = nullptr;
        json attendu = config.get({"ai"});
        if (cas.provider != nullptr) {
            // A null section cannot be extended, so the expected result starts as an empty object
            // and ends with the provider alone.
            if (!attendu.is_object())
                attendu = json::object();
            attendu["provider"] = cas.provider;
        }
        ouvrir();
        aller_a(2);
        cliquer(cas.bouton);
        fermer_par_le_gestionnaire();
        EXPECT_EQ(config.get({"ai"}), attendu);
        // Read back, a file without the section gets the other members' defaults.
        EXPECT_EQ(cas.sans_section ? relu()["ai"]["provider"] : relu()["ai"],
                  cas.sans_section ? attendu["provider"] : attendu);
        delete fenetre.data();
        // Puts back the fixture's section for the next case, which would otherwise start from this
        // one's provider.
        config.donnees()["ai"] = json{{"provider", "none"}, {"model", "m-1"}, {"base_url", "http://x"}};
    }
}

TEST_F(OnboardingTest, LesTelechargementsSeSuiventApresLaFermeture)
{
    struct Cas {
        bool voix;
        const char* ia;
        // The events right after the last click. "voix" rather than "voix (assistant ouvert)" also
        // requires the window to be hidden before the download starts.
        std::vector<std::string> a_la_fermeture;
        // Once the voice dialog is over (when it was opened), whatever its outcome.
        std::vector<std::string> apres_la_voix;
    };
    // With both downloads, the local AI waits for the end of the voice: "voix", "fin", then
    // "ia_locale". Without the voice it starts during the closing, even before "fin".
    const std::vector<Cas> cas_{
        {true, "onb_ia_ialocale", {"voix", "fin"}, {"voix", "fin", "ia_locale"}},
        {false, "onb_ia_ialocale", {"ia_locale", "fin"}, {}},
        {true, "onb_ia_none", {"voix", "fin"}, {"voix", "fin"}},
        {true, "onb_ia_openai", {"voix", "fin"}, {"voix", "fin"}},
        {false, "onb_ia_none", {"fin"}, {}},
    };
    for (const Cas& cas : cas_) {
        // Both outcomes share the same expected events: a failed voice download must not cancel
        // the local AI.
        for (const bool issue : {true, false}) {
            SCOPED_TRACE(std::string(cas.ia) + (cas.voix ? " avec la voix" : "") + (issue ? " réussie" : " manquée"));
            evenements.clear();
            // Emptied so that the ASSERT below proves this run stored a continuation, not an
            // earlier one.
            suite_voix = nullptr;
            ouvrir();
            aller_a(1);
            cliquer(cas.voix ? "onb_voix_oui" : "onb_voix_plus_tard");
            aller_a(2);
            cliquer(cas.ia);
            aller_a(4);
            cliquer("onb_suivant");
            EXPECT_EQ(evenements, cas.a_la_fermeture);
            // The voice dialog may end after the assistant is gone.
            delete fenetre.data();
            if (cas.voix) {
                ASSERT_TRUE(suite_voix);
                // The window that received the callbacks no longer exists here, yet the
                // continuation must still reach installer_ia_locale and must not touch the window.
                suite_voix(issue);
                EXPECT_EQ(evenements, cas.apres_la_voix);
            }
        }
    }
}

TEST_F(OnboardingTest, SansRappelsEtSansDemarrageAutoPossibleLAssistantTermineQuandMeme)
{
    // A launch command the start-at-login entry refuses.
    fenetre = new Onboarding(nullptr, *plateforme, config, "a\nb", RappelsOnboarding{});
    // Voice, local AI and start at login are all asked for, so that closing meets each missing
    // callback and the refused entry. Calling an empty std::function throws, so the assistant has
    // to check before it calls.
    aller_a(1);
    cliquer("onb_voix_oui");
    aller_a(2);
    cliquer("onb_ia_ialocale");
    aller_a(3);
    cliquer("onb_autostart");
    fermer_par_le_gestionnaire();
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_EQ(relu()["onboarding_fait"], true);
}

TEST_F(OnboardingTest, LaFenetreGardeUneTailleEtSesBoutonsUnePlaceDUnEcranALAutre)
{
    const std::vector<const char*> choix_ia{"onb_ia_none", "onb_ia_ialocale", "onb_ia_openai", "onb_ia_anthropic",
                                            "onb_ia_custom"};
    for (const char* langue : {"fr", "en", "es"}) {
        SCOPED_TRACE(langue);
        definir_langue(langue);
        ouvrir();
        test::attendre(0);
        // The first screen gives the reference, measured anew in each language because the texts
        // differ in length.
        const QSize taille = fenetre->size();
        const QRect suivant = controle("onb_suivant")->geometry();
        const QRect precedent = controle("onb_precedent")->geometry();
        // Finds the buttons again at each call, so it also holds if a screen change replaces them.
        // The text passed only names the step in a failure.
        const auto en_place = [&](const std::string& ou) {
            test::attendre(0);
            EXPECT_EQ(fenetre->size(), taille) << ou;
            EXPECT_EQ(controle("onb_suivant")->geometry(), suivant) << ou;
            EXPECT_EQ(controle("onb_precedent")->geometry(), precedent) << ou;
        };
        // Forth, then back: every screen in the same frame.
        for (int i = 1; i < Onboarding::NOMBRE_ECRANS; ++i) {
            aller_a(i);
            en_place("écran " + std::to_string(i));
        }
        aller_a(2);
        // Each AI choice has its own help, and the help's place keeps the tallest one.
        const QRect info = controle<QLabel>("onb_ia_info")->geometry();
        for (const char* bouton : choix_ia) {
            cliquer(bouton);
            en_place(bouton);
            EXPECT_EQ(controle<QLabel>("onb_ia_info")->geometry(), info) << bouton;
        }
        // Returns from the AI screen, two steps back, to where the reference was measured.
        aller_a(0);
        en_place("retour");
        delete fenetre.data();
    }
}

TEST_F(OnboardingTest, ChaqueChoixDIADitSonAideEtChaqueTexteNeSeDitQuUneFois)
{
    struct Aide {
        const char* bouton;
        const char* cle;
    };
    const std::vector<Aide> aides{{"onb_ia_none", "ia.aucune_aide"},
                                  {"onb_ia_ialocale", "ia.locale_aide"},
                                  {"onb_ia_openai", "ia.openai_aide"},
                                  {"onb_ia_anthropic", "ia.anthropic_aide"},
                                  {"onb_ia_custom", "ia.custom_aide"}};
    for (const char* langue : {"fr", "en", "es"}) {
        SCOPED_TRACE(langue);
        definir_langue(langue);
        ouvrir();
        aller_a(2);
        // The choice already made shows its help from the start.
        EXPECT_EQ(controle<QLabel>("onb_ia_aide")->text(), q("ia.aucune_aide", langue).replace("{app}", PRODUCT_NAME));
        // The first entry is the choice already in place; clicking it again must leave its help as
        // it is.
        for (const Aide& aide : aides) {
            cliquer(aide.bouton);
            EXPECT_EQ(controle<QLabel>("onb_ia_aide")->text(), q(aide.cle, langue).replace("{app}", PRODUCT_NAME))
                << aide.bouton;
        }

        // The voice screen announces the size the download's own question gives.
        aller_a(1);
        // Plain digits without a thousands separator; both texts must contain the number in this
        // form.
        const QString taille = QString::number(MODELE_TAILLE_MO);
        EXPECT_TRUE(controle<QLabel>("onb_voix_info")->text().contains(taille))
            << controle<QLabel>("onb_voix_info")->text().toStdString();
        EXPECT_TRUE(QString::fromStdString(t("modele.question", {{"taille", MODELE_TAILLE_MO}})).contains(taille));

        // The start screen's title does not repeat its box.
        aller_a(3);
        // Compares two texts on the same screen: the title must say something other than the
        // checkbox below it.
        EXPECT_NE(controle<QLabel>("onb_titre")->text(), controle<QCheckBox>("onb_autostart")->text());
        EXPECT_EQ(controle<QCheckBox>("onb_autostart")->text(), q("onb.demarrage", langue));
        delete fenetre.data();
    }
}

TEST_F(OnboardingTest, CapturesDesCinqEcransDansChaqueLangue)
{
    // The folder comes from the build as a macro; it is created if needed, and the images stay
    // there after the test.
    const fs::path artefacts = ZM_ARTEFACTS;
    fs::create_directories(artefacts);
    for (const char* langue : {"fr", "en", "es"}) {
        definir_langue(langue);
        ouvrir();
        for (int i = 0; i < Onboarding::NOMBRE_ECRANS; ++i) {
            SCOPED_TRACE(std::string(langue) + " " + std::to_string(i));
            aller_a(i);
            test::attendre(0);
            // Not resizable: the window is as large as its screen, no more, no less.
            EXPECT_EQ(fenetre->minimumSize(), fenetre->maximumSize());
            for (QLabel* texte : fenetre->findChildren<QLabel*>()) {
                // Labels of hidden or replaced screens are still children of the window and would
                // be measured for nothing.
                if (!texte->isVisibleTo(fenetre))
                    continue;
                EXPECT_LE(texte->width(), EcranOnboarding::LARGEUR_TEXTE_PX);
                EXPECT_FALSE(texte->text().isEmpty()) << texte->objectName().toStdString();
                // The height a wrapped text needs depends on its width; a label lower than that
                // would cut its last lines.
                EXPECT_GE(texte->height(), texte->heightForWidth(texte->width())) << texte->objectName().toStdString();
            }
            for (QAbstractButton* bouton : fenetre->findChildren<QAbstractButton*>()) {
                if (!bouton->isVisibleTo(fenetre))
                    continue;
                // A button narrower than its size hint would cut its caption, which can happen in
                // one language and not in another.
                EXPECT_GE(bouton->width(), bouton->sizeHint().width()) << bouton->objectName().toStdString();
            }
            // For example onboarding_fr_0.png for the first screen in French; three languages and
            // five screens give fifteen images.
            const auto nom = "onboarding_" + std::string(langue) + "_" + std::to_string(i) + ".png";
            EXPECT_TRUE(fenetre->grab().save(QString::fromStdString((artefacts / nom).string())));
        }
        delete fenetre.data();
    }
}

} // namespace

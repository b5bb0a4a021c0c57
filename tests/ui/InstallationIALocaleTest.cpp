// The local AI install dialog drawn offscreen, installing from a fake
// release site and model hub on a loopback port: what it shows, what it
// reports to its caller, and that giving up or failing leaves nothing behind.
#include "ui/dialogues/InstallationIALocale.h"
#include "ai/locale/IALocale.h"
#include "i18n/Traduction.h"
#include "support/Environnement.h"
#include "support/IALocaleDeTest.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"
#include "support/ServeurHttpFactice.h"
#include "ui/dialogues/FenetreIALocale.h"
#include "ui/support/ApplicationQt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Serveur = zeltra::test::ServeurHttpFactice;

namespace
{

using zeltra::test::attendre_que;

using zeltra::test::CHEMIN_MODELE;
using zeltra::test::CHEMIN_MOTEUR;
constexpr std::size_t MIO = 1048576;

// Looks through the visible top-level windows, trying each window's own name before those of its
// descendants. The first widget with the name settles the search: if it is not a T, the cast gives
// null and no other window is tried. Only the window has to be visible, so a hidden child inside
// it is still found.
template <class T> T* trouver(const char* nom)
{
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
        // A window that was closed but not yet destroyed is still in Qt's list. Skipping hidden
        // ones lets `parti` count it as gone and keeps a lookup from landing on a leftover.
        if (!fenetre->isVisible())
            continue;
        // The dialog's window class has no meta-object of its own.
        if (fenetre->objectName() == QLatin1String(nom))
            return dynamic_cast<T*>(fenetre);
        if (auto* w = fenetre->findChild<QWidget*>(QLatin1String(nom)))
            return dynamic_cast<T*>(w);
    }
    return nullptr;
}

// The state line and the bar, every time either changes.
class Releve
{
public:
    // Samples the widgets from a timer instead of listening to them, so it needs nothing from the
    // dialog but its object names. It records only while the event loop runs, and two changes
    // between two ticks are seen as one. The lambda holds `this`, which is sound because the
    // connection ends with its sender, a member of this same object.
    Releve()
    {
        minuterie_.setInterval(2);
        QObject::connect(&minuterie_, &QTimer::timeout, [this] {
            const auto* etat = trouver<QLabel>("etat_ia_locale");
            const auto* barre = trouver<QProgressBar>("barre_ia_locale");
            // The state line is empty until a download starts, so the first entry kept is the
            // first progress text and not the idle window.
            if (etat == nullptr || barre == nullptr || etat->text().isEmpty())
                return;
            std::pair<std::string, int> vu{etat->text().toStdString(), barre->value()};
            // Only a repeat of the last entry is dropped; the list stays in time order, which the
            // tests need to check that the bar never goes back.
            if (vus.empty() || vus.back() != vu)
                vus.push_back(std::move(vu));
        });
        minuterie_.start();
    }

    std::vector<std::pair<std::string, int>> vus;

private:
    QTimer minuterie_;
};

// `dossier` holds both the files that `site` serves and the data folder the dialog installs into,
// so each test starts from nothing installed. The members are destroyed after the destructor's
// body, so the windows are dealt with while the site and `issues` still exist.
class InstallationIALocale : public ::testing::Test
{
protected:
    zeltra::test::RepertoireTemporaire dossier;
    Serveur site;
    // One entry for each call of the dialog's callback. Comparing the whole vector with a single
    // value therefore checks both the outcome and that it was reported exactly once.
    std::vector<bool> issues;

    // The application must exist before any widget is made, and the language is set to English
    // because the expected texts are written in it. The model's size is deliberately not a whole
    // number of MiB: 2 * 1048576 + 12345 = 2109497 bytes, shown as "2 MB".
    InstallationIALocale()
    {
        zeltra::test::definir_variable("no_proxy", "127.0.0.1");
        zeltra::test::application_qt();
        zeltra::definir_langue("en");
        zeltra::test::ecrire_archive_moteur_linux(dossier / "moteur.tar.gz");
        zeltra::test::ecrire_modele(dossier / "modele.gguf", 2 * MIO + 12345);
    }
    // `deleteLater` only schedules a deletion, which happens once events are processed; hence the
    // wait after the loop.
    ~InstallationIALocale() override
    {
        // Whatever a failed test left open goes before the next one.
        for (QWidget* fenetre : QApplication::topLevelWidgets())
            fenetre->deleteLater();
        zeltra::test::attendre(0);
    }

    fs::path donnees() const { return dossier / "donnees"; }
    // The fixture does not create this folder, so what a test finds in it was put there by the
    // install or by the test itself.
    fs::path ia_locale() const { return donnees() / "ia-locale"; }

    // The digests are computed from the very files the site serves, so an install succeeds unless
    // a test changes them.
    zeltra::SourcesIALocale sources() const
    {
        zeltra::SourcesIALocale s;
        s.origine_moteur = s.origine_modele = site.adresse();
        s.empreinte_moteur = zeltra::test::sha256_de(dossier / "moteur.tar.gz");
        s.empreinte_modele = zeltra::test::sha256_de(dossier / "modele.gguf");
        return s;
    }

    // Both files, the model in slow pieces so each shows on its own.
    void servir(bool avec_longueur = true)
    {
        // The handler runs later, when a request comes in, so it takes `avec_longueur` by value
        // and the fixture by pointer.
        site.repondre([this, avec_longueur](const Serveur::RequeteRecue& r) -> Serveur::Reponse {
            Serveur::Reponse reponse;
            if (r.chemin == CHEMIN_MOTEUR) {
                reponse.fichier = dossier / "moteur.tar.gz";
            } else if (r.chemin == CHEMIN_MODELE) {
                reponse.fichier = dossier / "modele.gguf";
                // 2109497 bytes in pieces of 262144 make nine pieces, the last one short. At 20 ms
                // each the download lasts some 160 ms or more, long enough for a `Releve` sampling
                // every 2 ms to see the steps between.
                reponse.morceau = 256u << 10;
                reponse.pause = 20ms;
                // Apart from the engine's last update, which it would otherwise hide.
                reponse.attente = 100ms;
            } else {
                return {404, {}, "not here"};
            }
            // Without a length the dialog cannot know the total, which it then shows as 0.
            reponse.sans_longueur = !avec_longueur;
            return reponse;
        });
    }

    // Returns with the window open and the install not started, since the dialog does not block
    // its caller. ASSERT_NE leaves only the function it is in and needs a void return type, here
    // and in `cliquer`.
    void proposer(zeltra::SourcesIALocale s)
    {
        zeltra::proposer_ia_locale(
            nullptr, donnees(), [this](bool installee) { issues.push_back(installee); }, std::move(s));
        ASSERT_NE(trouver<QWidget>("fenetre_ia_locale"), nullptr);
    }

    // `click` runs the directly connected slots before it returns, so a test can check their
    // effect on the next line. On a disabled button it does nothing.
    void cliquer(const char* nom)
    {
        auto* bouton = trouver<QPushButton>(nom);
        ASSERT_NE(bouton, nullptr) << nom;
        bouton->click();
    }

    // The name may be a window's or that of a widget inside one: waiting for a box's OK button
    // also waits for the box.
    bool montre(const char* nom)
    {
        return attendre_que([&] { return trouver<QWidget>(nom) != nullptr; });
    }
    bool parti(const char* nom)
    {
        return attendre_que([&] { return trouver<QWidget>(nom) == nullptr; });
    }

    // Names of the install's temporary entries still on disk. With the error code, a folder that
    // does not exist gives an empty list instead of an exception, so this can be called before
    // anything was installed.
    std::vector<std::string> provisoires() const
    {
        std::vector<std::string> noms;
        std::error_code erreur;
        for (const auto& entree : fs::directory_iterator(ia_locale(), erreur))
            if (entree.path().filename().string().starts_with("memo-ia-"))
                noms.push_back(entree.path().filename().string());
        return noms;
    }

    // In the order received and with repeats kept, so comparing the list also proves that nothing
    // else was asked for.
    std::vector<std::string> chemins_demandes() const
    {
        std::vector<std::string> chemins;
        for (const auto& r : site.recues())
            chemins.push_back(r.chemin);
        return chemins;
    }
};

} // namespace

TEST_F(InstallationIALocale, TheConsentWindowShowsWhatWouldBeInstalledOnFixedLinesAndButtons)
{
    proposer(sources());
    auto* fenetre = trouver<zeltra::FenetreIALocale>("fenetre_ia_locale");
    ASSERT_NE(fenetre, nullptr);
    zeltra::test::attendre(50);
    EXPECT_EQ(fenetre->windowTitle(), "Local AI");
    // Equal minimum and maximum sizes are what makes the window fixed; the text after it is only
    // printed on failure.
    EXPECT_EQ(fenetre->minimumSize(), fenetre->maximumSize()) << "resizable";
    EXPECT_TRUE(fenetre->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(fenetre->isModal());
    for (const auto& [nom, texte] : std::vector<std::pair<const char*, QString>>{
             {"titre_ia_locale", "Local AI"},
             {"modele_ia_locale", "Model: Qwen2.5 1.5B Instruct (Q4_K_M)"},
             {"telechargement_ia_locale", "Download: 1.1 GB"},
             {"ram_ia_locale", "Recommended memory: 4 GB"},
             {"disque_ia_locale", "Disk space: 1.2 GB"},
             {"licence_ia_locale", "Licences: model Apache-2.0, engine llama.cpp (MIT)"},
             {"source_ia_locale", QString("Sources: ") + zeltra::IALocale::SOURCE},
             {"etat_ia_locale", ""},
         }) {
        const auto* ligne = trouver<QLabel>(nom);
        ASSERT_NE(ligne, nullptr) << nom;
        EXPECT_EQ(ligne->text(), texte) << nom;
        EXPECT_LE(ligne->width(), zeltra::FenetreIALocale::LARGEUR_TEXTE_PX) << nom;
        EXPECT_TRUE(ligne->wordWrap()) << nom;
    }
    EXPECT_TRUE(trouver<QLabel>("titre_ia_locale")->font().bold());
    EXPECT_EQ(trouver<QProgressBar>("barre_ia_locale")->width(), zeltra::FenetreIALocale::LONGUEUR_BARRE_PX);
    EXPECT_EQ(trouver<QProgressBar>("barre_ia_locale")->value(), 0);
    const auto* plus_tard = trouver<QPushButton>("plus_tard_ia_locale");
    const auto* installer = trouver<QPushButton>("installer_ia_locale");
    ASSERT_TRUE(plus_tard && installer);
    EXPECT_EQ(plus_tard->text(), "Later");
    EXPECT_EQ(installer->text(), "Install");
    EXPECT_LT(plus_tard->geometry().right(), installer->geometry().left());
    // `QRect::right()` is the last pixel inside the rectangle, left + width - 1, hence the extra
    // 1. In a window 400 wide with a margin of 10, the button's right edge would be 389.
    EXPECT_EQ(installer->geometry().right(), fenetre->width() - 1 - zeltra::FenetreIALocale::MARGE_PX);
    EXPECT_GT(installer->geometry().top(), trouver<QProgressBar>("barre_ia_locale")->geometry().bottom());
}

TEST_F(InstallationIALocale, LaterOrClosingBeforeInstallAsksNothingAndReportsFalseOnce)
{
    servir();
    for (const bool par_le_bouton : {true, false}) {
        SCOPED_TRACE(par_le_bouton ? "Later" : "closed");
        issues.clear();
        proposer(sources());
        if (par_le_bouton)
            cliquer("plus_tard_ia_locale");
        else
            trouver<QWidget>("fenetre_ia_locale")->close();
        EXPECT_TRUE(parti("fenetre_ia_locale"));
        // Leaves time for a second report or a late request, which the checks below would then
        // catch.
        zeltra::test::attendre(200);
        EXPECT_EQ(issues, std::vector<bool>{false});
    }
    EXPECT_EQ(site.nombre(), 0u);
    EXPECT_FALSE(fs::exists(ia_locale() / "moteur"));
}

TEST_F(InstallationIALocale, InstallShowsEachStepThenTheInstalledBoxAndReportsTrueOnItsOk)
{
    servir();
    proposer(sources());
    // Made before the click so that the engine's first progress text is not missed.
    const Releve releve;
    cliquer("installer_ia_locale");
    EXPECT_FALSE(trouver<QPushButton>("installer_ia_locale")->isEnabled());
    ASSERT_TRUE(montre("installee_ia_locale"));
    EXPECT_EQ(trouver<QWidget>("fenetre_ia_locale"), nullptr);
    auto* boite = trouver<QMessageBox>("installee_ia_locale");
    EXPECT_EQ(boite->text(), "The local AI is installed and ready.");
    EXPECT_EQ(boite->windowTitle(), "Local AI");
    EXPECT_EQ(boite->icon(), QMessageBox::Information);
    // Reported once the user has read it.
    EXPECT_TRUE(issues.empty());
    cliquer("ok_installee_ia_locale");
    ASSERT_TRUE(attendre_que([&] { return !issues.empty(); }));
    EXPECT_EQ(issues, std::vector<bool>{true});
    EXPECT_TRUE(zeltra::IALocale(donnees()).installee());
    EXPECT_EQ(chemins_demandes(), (std::vector<std::string>{CHEMIN_MOTEUR, CHEMIN_MODELE}));

    // The engine step, then the model's, whose bar climbs with whole MiB shown.
    ASSERT_FALSE(releve.vus.empty());
    EXPECT_TRUE(releve.vus.front().first.starts_with("Downloading moteur: ")) << releve.vus.front().first;
    int avant = 0;
    bool moteur = true;
    bool un_mio = false;
    for (const auto& [texte, valeur] : releve.vus) {
        if (moteur && texte.starts_with("Downloading modèle: ")) {
            // The bar starts again from 0 for the second file, so the rule that it never goes back
            // holds within each file, not across the two.
            moteur = false;
            avant = 0;
        }
        EXPECT_GE(valeur, avant) << texte;
        avant = valeur;
        // At 1 MiB read the bar is at 1048576 * 100 / 2109497 = 49, and after seven pieces
        // (1835008 bytes) at 86, both still shown as "1 / 2 MB". The range leaves room for reads
        // that end elsewhere.
        un_mio = un_mio || (texte == "Downloading modèle: 1 / 2 MB" && valeur >= 40 && valeur < 100);
    }
    EXPECT_FALSE(moteur);
    EXPECT_TRUE(un_mio);
}

TEST_F(InstallationIALocale, WithTheEngineInPlaceOnlyTheModelComesAndWithoutALengthTheBarStaysAtZero)
{
    // Installs everything, then takes the model away: what remains is an engine that the dialog
    // must recognise and not download again.
    zeltra::test::installer_faux_runtime(donnees());
    fs::remove(ia_locale() / "qwen2.5-1.5b-instruct-q4_k_m.gguf");
    servir(false);
    proposer(sources());
    const Releve releve;
    cliquer("installer_ia_locale");
    ASSERT_TRUE(montre("ok_installee_ia_locale"));
    cliquer("ok_installee_ia_locale");
    ASSERT_TRUE(attendre_que([&] { return !issues.empty(); }));
    EXPECT_EQ(issues, std::vector<bool>{true});
    EXPECT_EQ(chemins_demandes(), std::vector<std::string>{CHEMIN_MODELE});
    ASSERT_FALSE(releve.vus.empty());
    for (const auto& [texte, valeur] : releve.vus) {
        EXPECT_TRUE(texte.starts_with("Downloading modèle: ") && texte.ends_with(" / 0 MB")) << texte;
        EXPECT_EQ(valeur, 0) << texte;
    }
    // The amount read must still advance when the total is unknown; a frozen line would pass the
    // loop above.
    EXPECT_NE(
        std::find(releve.vus.begin(), releve.vus.end(), std::pair<std::string, int>{"Downloading modèle: 1 / 0 MB", 0}),
        releve.vus.end());
}

TEST_F(InstallationIALocale, EveryFailureShowsItsOwnTextInOneErrorBoxThenReportsFalseOnItsOk)
{
    struct Cas {
        const char* nom;
        bool moteur_en_place;
        bool mauvaise_empreinte;
        const char* raison; // empty: the HTTP client's own text
    };
    // The first two cases both spoil the two digests. What tells them apart is `moteur_en_place`:
    // without the engine its archive comes first and fails, with it only the model is downloaded
    // and checked.
    for (const Cas& cas : {
             Cas{"engine digest", false, true, "unexpected checksum (engine)"},
             Cas{"model digest", true, true, "unexpected checksum (model)"},
             Cas{"not found", false, false, ""},
         }) {
        SCOPED_TRACE(cas.nom);
        issues.clear();
        // The cases share one fixture, so what the last one installed must go first.
        fs::remove_all(donnees());
        if (cas.moteur_en_place) {
            zeltra::test::installer_faux_runtime(donnees());
            fs::remove(ia_locale() / "qwen2.5-1.5b-instruct-q4_k_m.gguf");
        }
        servir();
        auto s = sources();
        if (cas.mauvaise_empreinte)
            s.empreinte_moteur = s.empreinte_modele = std::string(64, '0');
        else
            site.repondre([](const Serveur::RequeteRecue&) { return Serveur::Reponse{404, {}, "not here"}; });
        proposer(s);
        cliquer("installer_ia_locale");
        ASSERT_TRUE(montre("echec_ia_locale"));
        EXPECT_EQ(trouver<QWidget>("fenetre_ia_locale"), nullptr);
        auto* boite = trouver<QMessageBox>("echec_ia_locale");
        EXPECT_EQ(boite->windowTitle(), "Local AI");
        EXPECT_EQ(boite->icon(), QMessageBox::Critical);
        const std::string texte = boite->text().toStdString();
        const std::string debut = "The local AI could not be installed: ";
        if (*cas.raison != '\0')
            EXPECT_EQ(texte, debut + cas.raison);
        else
            EXPECT_TRUE(texte.starts_with(debut) && texte.size() > debut.size() + 3) << texte;
        EXPECT_TRUE(issues.empty());
        cliquer("ok_echec_ia_locale");
        ASSERT_TRUE(parti("echec_ia_locale"));
        EXPECT_EQ(issues, std::vector<bool>{false});
        EXPECT_EQ(provisoires(), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(ia_locale() / "qwen2.5-1.5b-instruct-q4_k_m.gguf"));
    }
}

TEST_F(InstallationIALocale, LaterDuringTheDownloadStopsItReportsFalseOnceAndShowsNothing)
{
    zeltra::test::installer_faux_runtime(donnees());
    fs::remove(ia_locale() / "qwen2.5-1.5b-instruct-q4_k_m.gguf");
    // 40 MB at a pace nobody would wait for.
    site.repondre([](const Serveur::RequeteRecue&) {
        Serveur::Reponse reponse;
        // 40 MiB in pieces of 64 KiB is 640 pieces, at 50 ms each about 32 s. A body cut short is
        // thus proof that the download was stopped and did not simply finish.
        reponse.octets_generes = 40u << 20;
        reponse.morceau = 64u << 10;
        reponse.pause = 50ms;
        return reponse;
    });
    proposer(sources());
    cliquer("installer_ia_locale");
    // Waits for the model's progress text, so that the click below interrupts a running download
    // and not one about to start.
    ASSERT_TRUE(attendre_que([&] {
        const auto* etat = trouver<QLabel>("etat_ia_locale");
        return etat && etat->text().startsWith("Downloading modèle: ");
    }));
    cliquer("plus_tard_ia_locale");
    // Checked with no wait in between: the outcome is reported by the click itself, without
    // waiting for the worker to end.
    EXPECT_EQ(issues, std::vector<bool>{false});
    EXPECT_TRUE(parti("fenetre_ia_locale"));
    // The worker stops at its next block and removes what it had.
    EXPECT_TRUE(attendre_que([&] { return provisoires().empty(); }));
    // Time for a late error box, a second report or a file written after the clean-up to show.
    zeltra::test::attendre(300);
    EXPECT_EQ(provisoires(), std::vector<std::string>{});
    EXPECT_LT(site.octets_de_corps_envoyes(), 40u << 20);
    EXPECT_EQ(trouver<QWidget>("echec_ia_locale"), nullptr);
    EXPECT_EQ(trouver<QWidget>("installee_ia_locale"), nullptr);
    EXPECT_EQ(issues, std::vector<bool>{false});
    EXPECT_FALSE(fs::exists(ia_locale() / "qwen2.5-1.5b-instruct-q4_k_m.gguf"));
}

TEST(PourcentageIALocale, WholePercentOfTheTotalWithTheRemainderDroppedAndZeroWithoutATotal)
{
    struct Cas {
        std::uint64_t lus, total;
        int attendu;
    };
    // A zero total must not be divided by. One byte short of the end stays at 99, so 100 means
    // complete. The large size times 100 is 111732073600, more than 32 bits hold, so the
    // calculation has to be done in a wider type.
    for (const Cas& c : {Cas{0, 0, 0}, Cas{5 * MIO, 0, 0}, Cas{1, 3, 33}, Cas{2, 3, 66}, Cas{3, 3, 100},
                         Cas{1117320735, 1117320736, 99}, Cas{1117320736, 1117320736, 100}})
        EXPECT_EQ(zeltra::FenetreIALocale::pourcentage(c.lus, c.total), c.attendu) << c.lus << "/" << c.total;
}

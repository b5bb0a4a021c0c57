/*
 * Runs the first-run assistant over one set of choices, choix_, which the voice and AI screens
 * edit by reference. suivant() and precedent() move index_, then afficher() brings the stack,
 * buttons and title in line with it. A language change is saved at once and rebuilds the screens.
 * The last button and the window manager's close both arrive in closeEvent(), which runs
 * terminer() a single time.
 */
#include "ui/onboarding/Onboarding.h"

#include "config/Config.h"
#include "i18n/Traduction.h"
#include "platform/Plateforme.h"
#include "ui/FermerSurEchap.h"
#include "ui/GardeInterface.h"
#include "ui/JournalUi.h"
#include "ui/onboarding/EcranDemarrage.h"
#include "ui/onboarding/EcranFin.h"
#include "ui/onboarding/EcranIA.h"
#include "ui/onboarding/EcranLangue.h"
#include "ui/onboarding/EcranVoix.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace zeltra
{
namespace
{

constexpr int MARGE_PX = 18;
constexpr int ESPACE_BARRE_PX = 14;
constexpr int DERNIER_ECRAN = Onboarding::NOMBRE_ECRANS - 1;

QString texte(std::string_view cle)
{
    return QString::fromStdString(t(cle));
}

// Separates the choices saved as a provider from "none" and "ialocale", for which terminer()
// leaves the "ai" entry as it stands.
bool fournisseur_distant(const std::string& ia)
{
    return ia == "openai" || ia == "anthropic" || ia == "custom";
}

} // namespace

Onboarding::Onboarding(QWidget* root, const Plateforme& plateforme, Config& config, std::string commande_lancement,
                       RappelsOnboarding rappels)
    : QWidget(root, Qt::Window), plateforme_(plateforme), config_(config),
      commande_lancement_(std::move(commande_lancement)), rappels_(std::move(rappels))
{
    // Fixed size, so no maximise or minimise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName("onboarding");
    fermer_sur_echap(this);
    // The language in force is the starting choice, so finishing without touching screen 0 writes
    // that one.
    choix_.langue = langue_courante();

    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(MARGE_PX, MARGE_PX, MARGE_PX, MARGE_PX);
    pile->setSpacing(ESPACE_BARRE_PX);
    // Ties the window to its layout's size hint, which the stack computes over its pages and not
    // just the current one. A rebuild with longer texts can therefore resize the window.
    pile->setSizeConstraint(QLayout::SetFixedSize);

    ecrans_ = new QStackedWidget(this);
    pile->addWidget(ecrans_);

    precedent_ = new QPushButton(this);
    precedent_->setObjectName("onb_precedent");
    QObject::connect(precedent_, &QPushButton::clicked, this, [this] { garde([this] { precedent(); }); });
    suivant_ = new QPushButton(this);
    suivant_->setObjectName("onb_suivant");
    QObject::connect(suivant_, &QPushButton::clicked, this, [this] { garde([this] { suivant(); }); });

    auto* barre = new QHBoxLayout;
    barre->addWidget(precedent_);
    barre->addStretch(1);
    barre->addWidget(suivant_);
    pile->addLayout(barre);

    construire();
    afficher();
    show();
}

Onboarding::~Onboarding() = default;

void Onboarding::construire()
{
    // A screen may be the one whose button asked for this: each goes once its
    // signal is over.
    while (ecrans_->count() > 0) {
        QWidget* ancien = ecrans_->widget(0);
        ecrans_->removeWidget(ancien);
        ancien->hide();
        // removeWidget() leaves the stack as the page's parent, so without this each language
        // change would keep five more unused pages alive until the window goes.
        ancien->deleteLater();
    }
    // Insertion order gives each screen its index, 0 to 4. Adding or removing one means changing
    // NOMBRE_ECRANS too, or the finish button appears on the wrong screen.
    ecrans_->addWidget(
        new EcranLangue(ecrans_, choix_.langue, [this](const std::string& code) { choisir_langue(code); }));
    ecrans_->addWidget(new EcranVoix(ecrans_, choix_.voix));
    ecrans_->addWidget(new EcranIA(ecrans_, choix_.ia));
    ecrans_->addWidget(new EcranDemarrage(ecrans_, choix_.autostart));
    ecrans_->addWidget(new EcranFin(ecrans_));
}

void Onboarding::afficher()
{
    // index_ holds the position, not the stack, which is emptied by a rebuild; this is what brings
    // the user back to the same screen after a language change.
    ecrans_->setCurrentIndex(index_);
    precedent_->setEnabled(index_ > 0);
    precedent_->setText(texte("onb.precedent"));
    suivant_->setText(texte(index_ == DERNIER_ECRAN ? "onb.terminer" : "onb.suivant"));
    setWindowTitle(texte("onb.titre"));
}

void Onboarding::suivant()
{
    if (index_ == DERNIER_ECRAN) {
        close();
        return;
    }
    ++index_;
    afficher();
}

void Onboarding::precedent()
{
    if (index_ == 0)
        return;
    --index_;
    afficher();
}

void Onboarding::choisir_langue(const std::string& code)
{
    choix_.langue = code;
    config_.donnees()["langue"] = code;
    ecrire_configuration();
    // Must come before construire() and afficher(), which read their texts through t() as they
    // run; the other way round they would show the previous language.
    definir_langue(code);
    construire();
    afficher();
}

void Onboarding::closeEvent(QCloseEvent* evenement)
{
    evenement->accept();
    if (!termine_)
        garde([this] { terminer(); });
}

void Onboarding::terminer()
{
    // Set before the work, so that another close event, even one caused by a callback below, does
    // not run the ending twice.
    termine_ = true;
    auto& donnees = config_.donnees();
    donnees["langue"] = choix_.langue;
    donnees["onboarding_fait"] = true;
    if (fournisseur_distant(choix_.ia)) {
        auto& ai = donnees["ai"];
        // Indexing a missing key yields null, and the file may hold another type here; both become
        // an empty object. An existing object keeps its other keys.
        if (!ai.is_object())
            ai = nlohmann::ordered_json::object();
        ai["provider"] = choix_.ia;
    }
    ecrire_configuration();
    try {
        // Called for false as well as true. A failure is only logged, so the window still closes
        // and the callbacks still run.
        plateforme_.activer_demarrage_auto(choix_.autostart, commande_lancement_);
    } catch (const std::exception& e) {
        qCWarning(journal_pinola, "démarrage à l'ouverture de session non modifié : %s", e.what());
    }
    // Closing by the window manager hides the window only once this event
    // is over; the dialogs that follow open on an assistant already gone.
    hide();
    // A callback that fails does not keep the next one from running.
    garde([this] { installations(); });
    if (rappels_.fin) {
        const ChoixOnboarding choix = choix_;
        garde([&] { rappels_.fin(choix); });
    }
}

// Chains the two downloads through `suite`, which ignores the outcome it is given: a failed voice
// download does not cancel the local AI. With voix true and ia "ialocale", the voice dialog comes
// first and its continuation starts the install; with voix false, suite(true) starts it at once;
// with ia "none", `suite` does nothing.
void Onboarding::installations() const
{
    // Copies: the voice dialog may end after this window is deleted.
    auto suite = [installer = rappels_.installer_ia_locale, ialocale = choix_.ia == "ialocale"](bool) {
        if (ialocale && installer)
            garde([&] { installer([](bool) {}); });
    };
    // An empty telecharger_voix counts as no voice download, so the chain goes on to the AI
    // instead of stopping here.
    if (choix_.voix && rappels_.telecharger_voix)
        rappels_.telecharger_voix(std::move(suite));
    else
        suite(true);
}

void Onboarding::ecrire_configuration() const
{
    // The assistant never blocks: a file that cannot be written leaves the
    // choices in memory for the application, and the next write retries.
    try {
        config_.sauver();
    } catch (const std::exception& e) {
        qCWarning(journal_pinola, "configuration non écrite : %s", e.what());
    }
}

} // namespace zeltra

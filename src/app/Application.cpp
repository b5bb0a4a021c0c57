#include "app/Application.h"

#include "ai/CreerFournisseur.h"
#include "ai/locale/IALocale.h"
#include "app/Affichage.h"
#include "app/Alertes.h"
#include "app/ApresPremierAffichage.h"
#include "app/ArretSurSignal.h"
#include "app/Comprehension.h"
#include "app/ConfigurationPolices.h"
#include "app/Confirmations.h"
#include "app/ConstruireDictee.h"
#include "app/FluxDictee.h"
#include "app/PlateformeGraphique.h"
#include "app/ServeurIALocale.h"
#include "app/VeilleFenetres.h"
#include "branding/Marque.h"
#include "branding/Navigateur.h"
#include "channels/CanalBureau.h"
#include "config/Config.h"
#include "core/engine/MoteurRappels.h"
#include "core/errors/ErreurZeltra.h"
#include "core/errors/RappelInconnu.h"
#include "core/record/HeureLocale.h"
#include "core/store/Storage.h"
#include "core/store/VeilleStockage.h"
#include "core/texte/TexteUtf8.h"
#include "i18n/LangueSysteme.h"
#include "i18n/TexteEchec.h"
#include "i18n/Traduction.h"
#include "log/Journal.h"
#include "log/TraceEchec.h"
#include "platform/Allocateur.h"
#include "platform/ErreurPlateforme.h"
#include "platform/FichierCommandes.h"
#include "platform/Icones.h"
#include "platform/Plateforme.h"
#include "platform/tray/CreerTray.h"
#include "platform/tray/Tray.h"
#include "speech/capture/Enregistreur.h"
#include "speech/moteurs/SessionDictee.h"
#include "sync/SourceIndisponible.h"
#include "ui/GardeInterface.h"
#include "ui/PosteGui.h"
#include "ui/dialogues/InstallationIALocale.h"
#include "ui/dialogues/ModuleVocal.h"
#include "ui/note/PinolaPrincipal.h"
#include "ui/onboarding/Onboarding.h"
#include "ui/parametres/FenetreParametres.h"
#include "ui/parametres/OuvrirParametres.h"
#include "ui/positions/Positions.h"
#include "ui/temps/QuandLisible.h"

#include <QApplication>
#include <QTimer>

#include <thread>

namespace zeltra
{

namespace
{

constexpr int PREMIER_TICK_MS = 200;
// While something rings, after a failure, and where the system gives no
// wake-up: the tick comes every second.
constexpr int PERIODE_TICK_MS = 1000;
// A write by another process, or another program's window coming forward,
// is looked at this long after, so that a burst of them costs one tick.
constexpr int DELAI_APRES_CHANGEMENT_MS = 250;
constexpr int ANCIENNE_LARGEUR = 260;
// The first-run assistant comes once the note is on screen.
constexpr int DELAI_ASSISTANT_MS = 600;
constexpr int ANCIENNE_HAUTEUR = 200;
// A notification's snooze, as the note's most common choice.
constexpr int SNOOZE_NOTIFICATION_S = 600;
// The sync backend's request time-out.
constexpr std::chrono::seconds DELAI_ARRET_SYNCHRO{10};

// Rethrowing is the way to read an exception_ptr. Something thrown that is not a std::exception
// has no text, hence the fixed one.
std::string message_de(std::exception_ptr echec)
{
    try {
        std::rethrow_exception(echec);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "échec inconnu";
    }
}

// Qt's own messages, and the note's, which log through Qt categories named
// after our loggers, go to the diagnostic log.
void vers_le_journal(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
{
    // Building a std::string from a null pointer is undefined, so a missing category becomes empty
    // and goes to the application's logger.
    const std::string categorie = contexte.category != nullptr ? contexte.category : "";
    auto& cible = journal(categorie.starts_with("pinola") ? categorie : std::string{JOURNAL_APPLICATION});
    // Passed below as an argument and not as the format, so braces inside a Qt message are printed
    // as they are.
    const auto texte = message.toStdString();
    switch (type) {
    case QtDebugMsg:
        cible.debug("{}", texte);
        break;
    case QtInfoMsg:
        cible.info("{}", texte);
        break;
    case QtWarningMsg:
        cible.warn("{}", texte);
        break;
    // Takes critical and fatal messages alike; after a fatal one Qt ends the process itself.
    default:
        cible.error("{}", texte);
        break;
    }
}

// A short-lived worker: it never delays the end of the process, and a
// failure that escapes it is logged with the thread's name.
template <class F> void lancer_travail(const char* nom, F&& travail)
{
    // Nobody joins this thread, so a task must own what it uses. The tasks in this class capture
    // `this` only for the closures they post to the main loop.
    std::thread([nom, travail = std::forward<F>(travail)]() mutable { executer_fil(nom, travail); }).detach();
}

} // namespace

Application::Application(std::unique_ptr<Plateforme> plate) : plate_(plate ? std::move(plate) : plateforme())
{
    // The order counts: the folders are prepared first, then the log that lives in one of them,
    // then the configuration, so that reading it can be logged.
    plate_->preparer();
    preparer_journal(plate_->log_dir());
    journal_demarrage({plate_->config_dir(), plate_->data_dir(), plate_->state_dir(), plate_->log_dir()});
    const auto chemin_config = plate_->config_dir() / "config.json";
    config_ = std::make_unique<Config>(Config::charger(chemin_config));
    journal().info("configuration lue : {}", chemin_config.string());
    _appliquer_langue();
    const auto base = plate_->data_dir() / "pinola.sqlite3";
    storage_ = std::make_shared<Storage>(base);
    journal().info("base ouverte : {}", base.string());
    moteur_ = std::make_shared<MoteurRappels>(*storage_);
    veille_ = std::make_unique<VeilleStockage>(*storage_);
    // The AI provider, sync backends and dictation are built by run, once
    // this is the only instance: a second one only asks the first to show
    // itself, and must not probe the keyring or load an engine for that.
    verrou_ = std::make_unique<VerrouInstance>(plate_->state_dir());
    ia_locale_ = std::make_unique<ServeurIALocale>(plate_->data_dir());
}

Application::~Application()
{
    // _arreter already does this on a normal end. This covers a run that threw during start-up, so
    // that a worker still alive does not post to a destroyed application.
    if (poste_)
        poste_->fermer();
}

void Application::_appliquer_langue()
{
    const auto langue = config_->get({"langue"}, "");
    std::string code = langue.is_string() ? langue.get<std::string>() : std::string{};
    // With no language configured, or a value that is not a string, the installer's choice comes
    // next, then the system's language.
    if (code.empty())
        code = plate_->langue_installateur().value_or(detecter_langue_systeme());
    definir_langue(code);
}

int Application::run(int argc, char** argv)
{
    if (verrou_->instance_active()) {
        envoyer_commande(plate_->state_dir(), "afficher");
        journal().info("instance déjà active : demande d'affichage envoyée");
        return 0;
    }
    verrou_->prendre();
    graphique_ = std::make_unique<PlateformeGraphique>(argc, argv);
    graphique_->journaliser();
    if (const auto raison = affichage_injoignable(graphique_->argc(), graphique_->argv())) {
        journal().error("pas d'affichage : {}", raison->journal());
        // The lock goes with the application, as the exception leaves it.
        throw AffichageInjoignable(*raison);
    }
    ia_ = _creer_ia();
    synchros_ = construire_synchros(config_->get({"sync"}));
    dictee_ = construire_dictee(config_->get({"dictee"}), plate_->data_dir());
    const auto langue = config_->get({"langue"}, "");
    const bool tray_actif = config_->get({"tray", "enabled"}, true) == true;
    journal().info("session : langue={}, ia={}, dictée={}, synchros={}, tray={}",
                   langue.is_string() && !langue.get<std::string>().empty() ? langue.get<std::string>() : "auto",
                   ia_->nom(), dictee_->moteur()->nom(), noms_des_synchros(synchros_), tray_actif ? "True" : "False");

    // The font configuration takes a good share of the note's construction;
    // it loads beside the toolkit's own start-up, which does not need it.
    std::jthread polices(charger_configuration_polices);
    qInstallMessageHandler(vers_le_journal);
    qt_ = std::make_unique<QApplication>(graphique_->argc(), graphique_->argv());
    QApplication::setQuitOnLastWindowClosed(false);
    journal().info("Qt {}", qVersion());
    contexte_ = std::make_unique<QObject>();
    poste_ = std::make_unique<PosteGui>(contexte_.get());
    prochain_tick_ = std::make_unique<QTimer>();
    prochain_tick_->setSingleShot(true);
    QObject::connect(prochain_tick_.get(), &QTimer::timeout, contexte_.get(), [this] { garde([this] { _tick(); }); });
    reveil_ = _creer_reveil();

    const auto options = _taille_fenetre();
    positions_ = std::make_unique<Positions>(plate_->state_dir() / "positions.json");
    polices.join();
    fenetre_ = std::make_unique<PinolaPrincipal>(nullptr, *positions_, _callbacks(), options);
    journal().info("fenêtre : mode={}", fenetre_->mode_fenetre());
    canaux_.push_back(std::make_unique<CanalBureau>(*fenetre_, etat_, moteur_.get(), veille_.get()));
    canaux_.push_back(_alertes());
    flux_dictee_ = std::make_unique<FluxDictee>(
        dictee_, FluxDictee::Liens{*fenetre_, fenetre_.get(), plate_->data_dir(), *poste_, [this] { recharger(); },
                                   [this](std::function<void(bool)> apres) {
                                       proposer_module_vocal(fenetre_.get(), plate_->data_dir(), std::move(apres),
                                                             telechargement_modele(*config_));
                                   }});
    fenetre_->startup();
    // In the background: the note is already there while the model loads.
    ia_locale_->demarrer_si_configure(*config_);

    if (config_->get({"onboarding_fait"}, false) != true)
        QTimer::singleShot(DELAI_ASSISTANT_MS, contexte_.get(), [this] { garde([this] { _onboarding(); }); });
    const auto annoncer = [](int numero) { journal().info("signal {} reçu : fermeture propre", numero); };
    // exit(), not quit(): quit() first asks every window to close, and the note refuses.
    const ArretSurSignal signaux{[annoncer](int numero) {
                                     annoncer(numero);
                                     QApplication::exit(0);
                                 },
                                 [this, annoncer](int numero) {
                                     annoncer(numero);
                                     _arreter();
                                     QApplication::exit(0);
                                 }};
    _synchroniser_reseau();
    prochaine_synchro_ =
        std::chrono::steady_clock::now() +
        std::chrono::seconds{std::max(1, entier(config_->get({"sync", "zeltra_core", "interval_seconds"}), 5))};
    prochain_tick_->start(PREMIER_TICK_MS);

    // The tray asks the desktop over its buses, which can take a while.
    apres_premier_affichage(*fenetre_, [this, tray_actif] {
        if (tray_actif) {
            tray_ = creer_tray(chemin_icone().value_or(std::filesystem::path{}), _puits_commandes());
            tray_->demarrer();
            journal().info("zone de notification : {}", tray_->nom());
        }
        // Another program's window over the note is seen when it comes, not
        // by looking every second.
        veille_fenetres_ = std::make_unique<VeilleFenetres>([this] { _reveiller(DELAI_APRES_CHANGEMENT_MS); });
        rendre_memoire_libre();
        journal().info("prêt");
    });
    try {
        QApplication::exec();
    } catch (...) {
        _arreter();
        throw;
    }
    _arreter();
    return 0;
}

void Application::_arreter()
{
    // Once only: the end of a Windows session stops in its handler, then the loop returns.
    if (arrete_)
        return;
    arrete_ = true;
    journal().info("arrêt en cours");
    _attendre_fin_synchro();
    // Null when the tray is disabled or the loop ended before the note was first displayed.
    if (tray_)
        tray_->arreter();
    if (dictee_)
        dictee_->enregistreur()->fermer();
    ia_locale_->arreter();
    // From here on, whatever a worker posts is dropped.
    poste_->fermer();
    // Released after the local server was stopped, so that a new instance does not start while the
    // old server still holds the port.
    verrou_->liberer();
    journal().info("fermeture propre");
    // Flushed by hand, since the process may be ended right after this.
    journal_processus().vider();
}

OptionsNote Application::_taille_fenetre()
{
    const auto ui = config_->get({"ui"}, nlohmann::ordered_json::object());
    OptionsNote options;
    options.taille_police = entier(config_->get({"ui", "taille_police"}), 14);
    // Zero stands for "not given" and is replaced near the end of this method, after the former
    // size has been dealt with.
    options.largeur = entier(config_->get({"ui", "largeur"}), 0);
    options.hauteur = entier(config_->get({"ui", "hauteur"}), 0);
    const auto mode = config_->get({"ui", "mode_fenetre"}, "auto");
    options.mode_fenetre = mode.is_string() ? mode.get<std::string>() : "auto";
    // Both numbers must match: 260x200 becomes 330x470, while 260x300 is left alone.
    if (options.largeur == ANCIENNE_LARGEUR && options.hauteur == ANCIENNE_HAUTEUR) {
        options.largeur = 330;
        options.hauteur = 470;
        auto& donnees = config_->donnees();
        if (!donnees["ui"].is_object())
            donnees["ui"] = nlohmann::ordered_json::object();
        donnees["ui"]["largeur"] = options.largeur;
        donnees["ui"]["hauteur"] = options.hauteur;
        // Written at once, so the next start finds 330x470 and skips this block.
        config_->sauver();
        journal().info("taille de fenêtre portée à {}x{} pour la nouvelle mise en page", options.largeur,
                       options.hauteur);
    }
    // Width and height are completed separately: 400 with no height gives 400x470.
    if (options.largeur == 0)
        options.largeur = 330;
    if (options.hauteur == 0)
        options.hauteur = 470;
    return options;
}

TableCallbacks Application::_callbacks()
{
    // The note keeps these closures, which hold `this`, so it must not call them after the
    // application is gone.
    TableCallbacks cb;
    cb.on_saisie = [this](const std::string& texte) { _saisie(texte); };
    cb.on_modifier = [this](const std::string& id, const std::string& texte) { _modifier(id, texte); };
    cb.on_compris = [this](const std::string& id) { _compris(id); };
    cb.on_supprimer = [this](const std::string& id) { _supprimer(id); };
    cb.on_reporter = [this](const std::string& id, int secondes) { _reporter(id, secondes); };
    cb.on_reporter_a = [this](const std::string& id, Instant moment) { _reporter_a(id, moment); };
    cb.on_masquer = [this] { _masquer(); };
    cb.on_parametres = [this] { _parametres(0); };
    cb.on_micro = [this] { _micro(); };
    return cb;
}

// Common end of the command file and the tray's queue. A word that matches nothing is ignored
// without a message.
void Application::_executer(const std::string& mot)
{
    if (mot == "afficher")
        _montrer();
    else if (mot == "masquer")
        _masquer();
    else if (mot == "nouveau") {
        // Refreshed before the focus moves, so the input field is reached with the note's state up
        // to date. Unlike _montrer, this does not call afficher_tout.
        etat_.montrer();
        _rafraichir();
        fenetre_->focus_saisie();
    } else if (mot == "parametres")
        _parametres(0);
    else if (mot == "apropos")
        _parametres(4);
    else if (mot == "site")
        ouvrir(PUBLISHER_URL);
    else if (mot == "sync")
        _synchroniser_reseau();
    else if (mot == "ia-locale")
        _installer_ia_locale({});
    else if (mot == "quitter")
        _quitter();
}

void Application::_rafraichir(std::optional<std::vector<Rappel>> visibles)
{
    // _tick hands over the list the engine has just returned, which spares a second query; other
    // callers pass nothing and the engine is asked.
    const auto liste = visibles ? std::move(*visibles) : moteur_->visibles();
    for (const auto& canal : canaux_)
        canal->notifier(liste);
}

void Application::_tick()
{
    // Before the tick reads the store: a due time passing while it runs is
    // then still ahead of this moment, and wakes the next tick at once.
    const auto debut = maintenant_utc();
    try {
        for (const auto& mot : FichierCommandes{plate_->state_dir()}.lire())
            _executer(mot);
        _rafraichir(moteur_->tick());
        ++tick_n_;
        tick_erreurs_ = 0;
        // Read at each tick, so that a new value applies at once.
        const int intervalle = std::max(1, entier(config_->get({"sync", "zeltra_core", "interval_seconds"}), 5));
        const auto horloge = std::chrono::steady_clock::now();
        if (!synchros_.empty() && horloge >= prochaine_synchro_) {
            _synchroniser_reseau();
            prochaine_synchro_ = horloge + std::chrono::seconds{intervalle};
        }
        // While something rings an urgent one sounds again and the note is
        // held above the others: looked at every second, as a failing tick.
        if (reveil_ && etat_.ids().empty()) {
            reveil_->armer(_prochain_reveil(debut));
            // Long asleep: what the tick's connections freed goes back to the system.
            rendre_memoire_libre();
            return;
        }
    } catch (...) {
        _signaler_panne_tick(std::current_exception());
    }
    prochain_tick_->start(PERIODE_TICK_MS);
}

Instant Application::_prochain_reveil(Instant maintenant) const
{
    // Local midnight turns "tomorrow" into "today" on the note.
    auto minuit = en_heure_locale(maintenant);
    ++minuit.jour;
    minuit.heure = minuit.minute = minuit.seconde = 0;
    Instant moment = depuis_heure_locale(minuit);
    if (const auto echeance = storage_->prochaine_echeance(maintenant))
        moment = std::min(moment, *echeance);
    if (!synchros_.empty())
        moment = std::min(moment, maintenant + std::chrono::duration_cast<std::chrono::microseconds>(
                                                   prochaine_synchro_ - std::chrono::steady_clock::now()));
    return moment;
}

void Application::_reveiller(int delai_ms)
{
    // Sooner only: a tick already coming earlier stands.
    if (!prochain_tick_->isActive() || prochain_tick_->remainingTime() > delai_ms)
        prochain_tick_->start(delai_ms);
}

std::unique_ptr<Reveil> Application::_creer_reveil()
{
    // Other processes reach the note through the command file and the store:
    // a write to either wakes it, and the store's due times wait on the clock.
    const auto base = storage_->chemin();
    std::vector<std::filesystem::path> fichiers{FichierCommandes{plate_->state_dir()}.chemin(), base};
    for (const char* suffixe : {"-wal", "-journal"})
        fichiers.push_back(base.parent_path() / (base.filename().string() + suffixe));
    try {
        return std::make_unique<Reveil>(fichiers, [this, poste = *poste_](CauseReveil cause) {
            poste.poster([this, cause] { _reveiller(cause == CauseReveil::Heure ? 0 : DELAI_APRES_CHANGEMENT_MS); });
        });
    } catch (const ErreurPlateforme& e) {
        journal().warn("pas de réveil du système ({}) : un tick par seconde", e.what());
        return nullptr;
    }
}

PuitsCommandes Application::_puits_commandes()
{
    // The tray's thread queues the word, then wakes the GUI thread for it.
    return [ajouter = file_cmd_.puits(), poste = *poste_, this](std::string mot) {
        ajouter(std::move(mot));
        poste.poster([this] { _pomper_commandes(); });
    };
}

void Application::_signaler_panne_tick(std::exception_ptr echec)
{
    const int n = ++tick_erreurs_;
    if (n == 1) {
        journal().error("tick\n{}", trace_echec(echec));
        try {
            fenetre_->signaler(t("erreur.tick", {{"raison", utf8::premiers_caracteres(message_de(echec), 60)}}), 8000);
        } catch (...) {
        }
    } else if (n == 10 || n == 60 || n % 300 == 0) {
        journal().error("tick en échec depuis {} cycles : {}", n, message_de(echec));
    }
}

void Application::_pomper_commandes()
{
    try {
        while (const auto mot = file_cmd_.prendre())
            _executer(*mot);
    } catch (...) {
        journal().error("commande\n{}", trace_echec(std::current_exception()));
    }
}

void Application::_masquer()
{
    etat_.masquer();
    // Saved while the window is still on screen.
    fenetre_->save_position();
    fenetre_->hide();
    // At least one minute, so that a zero or negative setting cannot bring the note back at once.
    const int minutes = std::max(1, entier(config_->get({"ui", "reapparition_minutes"}), 10));
    // Replacing the pointer destroys the earlier timer: hiding twice restarts the delay and leaves
    // no second timer running.
    reapparition_ = std::make_unique<QTimer>();
    reapparition_->setSingleShot(true);
    QObject::connect(reapparition_.get(), &QTimer::timeout, contexte_.get(),
                     [this] { garde([this] { _reapparaitre(); }); });
    reapparition_->start(minutes * 60000);
    journal().info("masqué (l'application continue, retour automatique dans {} min)", minutes);
}

void Application::_reapparaitre()
{
    // This runs inside the timer's own signal, where deleting the sender directly is not allowed;
    // deleteLater waits until control is back in the event loop.
    reapparition_.release()->deleteLater();
    // The user may have brought the note back meanwhile, since _montrer does not stop the timer.
    if (etat_.visible())
        return;
    journal().info("retour automatique du mémo");
    _montrer();
}

void Application::_montrer()
{
    // The state, the engine and the channels are updated before the window is shown, so it appears
    // with the current list.
    etat_.montrer();
    moteur_->afficher_tout();
    _rafraichir();
    fenetre_->show();
}

void Application::_quitter()
{
    journal().info("quitter (demandé par l'utilisateur)");
    // A position that cannot be saved must not keep the user from quitting.
    try {
        fenetre_->save_position();
    } catch (...) {
    }
    // exit(), not quit(): quit() first asks every window to close, and the note refuses.
    QApplication::exit(0);
}

ContexteParametres Application::_contexte_parametres()
{
    return {*config_, *plate_, commande_lancement(), [this] { recharger(); }, [this] { _quitter(); }};
}

std::unique_ptr<CanalNotification> Application::_alertes()
{
    // A notification's choices go where the note's own buttons go.
    NotificationsBureau::Reponses reponses;
    reponses.ouvrir = [this](const std::string&) { garde([this] { _montrer(); }); };
    reponses.terminer = [this](const std::string& id) { garde([&] { _compris(id); }); };
    reponses.reporter = [this](const std::string& id) { garde([&] { _reporter(id, SNOOZE_NOTIFICATION_S); }); };
    auto alertes =
        std::make_unique<Alertes>(std::move(reponses), [this](const std::string& titre, const std::string& texte) {
            if (tray_)
                tray_->bulle(titre, texte);
        });
    alertes->appliquer(*config_);
    alertes_ = alertes.get();
    return alertes;
}

void Application::_parametres(int onglet)
{
    journal().info("paramètres demandés (onglet {})", onglet);
    ouvrir_parametres(fenetre_.get(), _contexte_parametres())->selectionner_onglet(onglet);
}

void Application::_onboarding()
{
    RappelsOnboarding rappels;
    rappels.telecharger_voix = [this](std::function<void(bool)> suite) { _telecharger_voix(std::move(suite)); };
    rappels.installer_ia_locale = [this](std::function<void(bool)> suite) { _installer_ia_locale(std::move(suite)); };
    rappels.fin = [this](const ChoixOnboarding& choix) {
        recharger();
        // The assistant asks for no address and no key: a provider that
        // lacks them opens where they are typed.
        if (choix.ia == "custom" || ((choix.ia == "openai" || choix.ia == "anthropic") && !ia_->disponible()))
            _parametres(FenetreParametres::ONGLET_IA);
    };
    // Owned by Qt: it closes itself when finished.
    new Onboarding(fenetre_.get(), *plate_, *config_, commande_lancement(), std::move(rappels));
}

void Application::_telecharger_voix(std::function<void(bool)> suite)
{
    // The assistant's own screen already asked, with the size.
    telecharger_module_vocal(
        fenetre_.get(), plate_->data_dir(),
        [this, suite = std::move(suite)](bool installe) {
            recharger();
            if (suite)
                suite(installe);
        },
        telechargement_modele(*config_));
}

void Application::recharger()
{
    // In place: the settings window and the assistant hold this object.
    *config_ = Config::charger(plate_->config_dir() / "config.json");
    _appliquer_langue();
    // Workers already asking the former provider keep their own copy of it.
    ia_ = _creer_ia();
    if (dictee_)
        reconstruire_dictee(*dictee_, config_->get({"dictee"}), plate_->data_dir());
    synchros_ = construire_synchros(config_->get({"sync"}));
    if (alertes_)
        alertes_->appliquer(*config_);
    journal().info("configuration rechargée (ia={}, dictée={})", ia_->nom(),
                   dictee_ ? dictee_->moteur()->nom() : std::string{"aucune"});
    ia_locale_->demarrer_si_configure(*config_);
    // New backends or a new interval: the next tick plans with them.
    if (prochain_tick_)
        _reveiller(0);
}

void Application::_installer_ia_locale(std::function<void(bool)> suite)
{
    // Two installations at once would extract into the same folder.
    if (installation_ia_ouverte_)
        return;
    installation_ia_ouverte_ = true;
    proposer_ia_locale(
        fenetre_.get(), plate_->data_dir(),
        [this, suite = std::move(suite)](bool installee) {
            // Cleared first, so that a failure further down cannot block later installations.
            installation_ia_ouverte_ = false;
            if (installee) {
                try {
                    // Comes before the reload, which overwrites the configuration in memory with
                    // the file's content. A failure is logged and the reload still takes place.
                    ServeurIALocale::choisir(*config_);
                } catch (const std::exception&) {
                    journaliser_echec(journal(), spdlog::level::err, "ia locale");
                }
            }
            // Whatever the outcome: a reload starts the server when it is chosen.
            recharger();
            if (suite)
                suite(installee);
        },
        SourcesIALocale::depuis(*config_));
}

void Application::_micro()
{
    // The note is built before the dictation flow, so the pointer is tested.
    if (flux_dictee_)
        flux_dictee_->micro();
}

std::shared_ptr<const FournisseurIA> Application::_creer_ia() const
{
    // The keys come from the secret store, never from the configuration.
    return creer_fournisseur(config_->get({"ai"}, nlohmann::ordered_json::object()),
                             [plate = plate_.get()](const std::string& nom) { return plate->lire_secret(nom); });
}

void Application::_synchroniser_reseau()
{
    // One exchange at a time: a request while one runs is dropped, not queued.
    if (synchros_.empty() || *sync_en_cours_)
        return;
    *sync_en_cours_ = true;
    // The worker gets copies of the backend list and of the shared pointers, so a reload during
    // the exchange does not disturb it.
    lancer_travail("synchro",
                   [synchros = synchros_, storage = storage_, en_cours = sync_en_cours_, poste = *poste_, this] {
                       // Cleared and the note refreshed however the exchange ends; once
                       // the main loop is gone the refresh is dropped.
                       struct Fin {
                           // Shared ownership keeps the flag alive for a worker that outlasts the
                           // application's wait.
                           std::shared_ptr<std::atomic<bool>> en_cours;
                           PosteGui poste;
                           Application* application;
                           ~Fin()
                           {
                               *en_cours = false;
                               // Posted and not called, because this destructor runs on the worker
                               // while the channels belong to the main loop.
                               poste.poster([a = application] { a->_rafraichir(); });
                           }
                       } fin{en_cours, poste, this};
                       // An unavailable backend is logged and the next one is tried. Any other
                       // exception ends the exchange, but fin still clears the flag on the way
                       // out.
                       for (const auto& backend : synchros) {
                           try {
                               // The user's decisions go out before the server's state comes in.
                               backend->push(*storage);
                               backend->pull(*storage);
                           } catch (const SourceIndisponible& e) {
                               journal().warn("{} : {}", backend->nom(), e.what());
                           }
                       }
                   });
}

void Application::_attendre_fin_synchro()
{
    // A hung server holds an exchange at most one request's time-out: the
    // store is never left half-written, since each write is its own
    // transaction, and the process may end with the worker still waiting.
    const auto limite = std::chrono::steady_clock::now() + DELAI_ARRET_SYNCHRO;
    // Checked every 20 ms. The steady clock keeps the limit right if the system time is changed
    // meanwhile.
    while (*sync_en_cours_ && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds{20});
}

void Application::_confirmer(const std::string& message, int duree_ms)
{
    fenetre_->confirmer(message, duree_ms);
}

void Application::_confirmer_ou_signaler(const std::string& message, const std::string& panne_ia)
{
    // The reminder shows in the list either way; the line tells why the AI
    // did not read it, which nothing else would.
    if (panne_ia.empty())
        _confirmer(message, 6000);
    else
        fenetre_->signaler(panne_ia, 6000);
}

void Application::_saisie(const std::string& texte)
{
    lancer_travail("saisie", [texte, ia = ia_, moteur = moteur_, poste = *poste_, this] {
        const auto compris = comprendre(texte, *ia);
        const auto rappel = moteur->creer(compris.body, {}, compris.due_at, compris.severity, compris.recurrence);
        journal().info("créé {} ({}, {})", rappel.id, rappel.kind, compris.par_ia ? "ia" : "sans ia");
        const auto message = message_creation(rappel);
        poste.poster([this, message, panne = compris.panne_ia] {
            _confirmer_ou_signaler(message, panne);
            _rafraichir();
        });
    });
}

void Application::_modifier(const std::string& id, const std::string& texte)
{
    lancer_travail("modification", [id, texte, ia = ia_, moteur = moteur_, poste = *poste_, this] {
        const auto compris = comprendre(texte, *ia);
        std::optional<Rappel> rappel;
        try {
            rappel =
                moteur->modifier(id, compris.body, compris.due_at, !compris.due_at.has_value(), compris.recurrence);
        } catch (const ErreurZeltra& e) {
            // Gone meanwhile, or owned by its source: the engine's words go to the note.
            journal().warn("modification refusée ({}) : {}", id, e.what());
            poste.poster([this, message = utf8::premiers_caracteres(texte_pour_utilisateur(e), 60)] {
                fenetre_->signaler(message, 5000);
            });
            return;
        }
        journal().info("modifié {}", id);
        poste.poster([this, message = message_creation(*rappel), panne = compris.panne_ia] {
            _confirmer_ou_signaler(message, panne);
            _rafraichir();
        });
    });
}

void Application::_compris(const std::string& id)
{
    if (id.empty())
        return;
    const auto fini = moteur_->terminer(id);
    journal().info("terminé {}", id);
    // A series goes on: the line says when it rings next.
    _confirmer(fini.repete() && fini.status == "scheduled"
                   ? t("alerte.fait_suivante", {{"quand", quand_lisible(fini.echeance())}})
                   : t("alerte.fait"),
               3500);
    _rafraichir();
    _synchroniser_reseau();
}

void Application::_supprimer(const std::string& id)
{
    if (id.empty())
        return;
    try {
        // An unknown id is logged and ends here, with neither a confirmation nor a refresh. Other
        // exceptions go on to the caller.
        moteur_->supprimer(id);
    } catch (const RappelInconnu&) {
        journal().warn("suppression : rappel {} introuvable", id);
        return;
    }
    journal().info("supprimé {}", id);
    _confirmer(t("liste.supprime"), 3500);
    _rafraichir();
    _synchroniser_reseau();
}

void Application::_reporter(const std::string& id, int secondes)
{
    if (id.empty())
        return;
    // The engine returns the reminder with its new due time, and that is the time the confirmation
    // shows.
    const auto rappel = moteur_->reporter(id, secondes);
    journal().info("reporté {} de {} s", id, secondes);
    _confirmer_report(rappel);
}

void Application::_reporter_a(const std::string& id, Instant moment)
{
    if (id.empty())
        return;
    // Takes an absolute moment where _reporter takes a number of seconds; both end in
    // _confirmer_report.
    const auto rappel = moteur_->reporter_a(id, moment);
    journal().info("reporté {} jusqu'à {}", id, rappel.due_at.value_or(""));
    _confirmer_report(rappel);
}

void Application::_confirmer_report(const Rappel& rappel)
{
    // The due time is turned into readable words, then put into the translated sentence in place
    // of "quand".
    _confirmer(t("report.fait", {{"quand", quand_lisible(rappel.echeance())}}), 5000);
    _rafraichir();
    _synchroniser_reseau();
}

} // namespace zeltra

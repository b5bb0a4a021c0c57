#pragma once

#include "app/ConstruireSynchros.h"

#include "core/record/Rappel.h"
#include "core/visibility/EtatPinola.h"
#include "platform/FileCommandes.h"
#include "platform/Reveil.h"
#include "platform/VerrouInstance.h"
#include "ui/parametres/ContexteParametres.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QApplication;
class QObject;
class QTimer;

namespace zeltra
{

class Alertes;
class CanalNotification;
class Config;
class FluxDictee;
class FournisseurIA;
class MoteurRappels;
class PinolaPrincipal;
class Plateforme;
class PlateformeGraphique;
class Positions;
class PosteGui;
class SessionDictee;
class ServeurIALocale;
class Storage;
class Tray;
class VeilleFenetres;
class VeilleStockage;
struct OptionsNote;
struct TableCallbacks;

// The desktop program: builds everything that needs no window at
// construction, then `run` shows the note and runs the main loop. One GUI
// thread owns the note, the channel, the visibility state and these fields;
// workers only post calls back to it.
class Application
{
public:
    // Throws BaseIllisible when the store cannot be used.
    explicit Application(std::unique_ptr<Plateforme> plate = nullptr);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // 0 when the application ends or another instance is already running.
    // Throws AffichageInjoignable when there is no display to open.
    int run(int argc, char** argv);
    // Applies a changed configuration without restarting.
    void recharger();

private:
    void _appliquer_langue();
    OptionsNote _taille_fenetre();
    TableCallbacks _callbacks();
    void _executer(const std::string& mot);
    void _masquer();
    void _montrer();
    void _quitter();
    void _parametres(int onglet = 0);
    ContexteParametres _contexte_parametres();
    void _onboarding();
    std::unique_ptr<CanalNotification> _alertes();
    void _telecharger_voix(std::function<void(bool)> suite);
    void _rafraichir(std::optional<std::vector<Rappel>> visibles = std::nullopt);
    void _tick();
    // The first moment after `maintenant` that something can change.
    Instant _prochain_reveil(Instant maintenant) const;
    void _reveiller(int delai_ms);
    std::unique_ptr<Reveil> _creer_reveil();
    PuitsCommandes _puits_commandes();
    void _signaler_panne_tick(std::exception_ptr echec);
    void _pomper_commandes();
    void _reapparaitre();
    void _arreter();
    void _micro();
    void _installer_ia_locale(std::function<void(bool)> suite);

    std::shared_ptr<const FournisseurIA> _creer_ia() const;
    void _saisie(const std::string& texte);
    void _modifier(const std::string& id, const std::string& texte);
    void _compris(const std::string& id);
    void _supprimer(const std::string& id);
    void _reporter(const std::string& id, int secondes);
    void _reporter_a(const std::string& id, Instant moment);
    void _confirmer_report(const Rappel& rappel);
    void _synchroniser_reseau();
    void _attendre_fin_synchro();
    void _confirmer(const std::string& message, int duree_ms);
    // A creation's or change's confirmation, or the AI's failure when it had one.
    void _confirmer_ou_signaler(const std::string& message, const std::string& panne_ia);

    std::unique_ptr<Plateforme> plate_;
    std::unique_ptr<Config> config_;
    std::shared_ptr<Storage> storage_;
    std::shared_ptr<MoteurRappels> moteur_;
    std::unique_ptr<VeilleStockage> veille_;
    // Shared so that a worker keeps the provider it started with across a reload.
    std::shared_ptr<const FournisseurIA> ia_;
    // Replaced whole on reload; an exchange keeps the list it started with.
    Synchros synchros_;
    // Set on the GUI thread, cleared by the exchange's worker as its last
    // act; shared so that a worker outliving the application stays sound.
    std::shared_ptr<std::atomic<bool>> sync_en_cours_ = std::make_shared<std::atomic<bool>>(false);
    // Built once the lock is held; a reload replaces its parts, and a
    // transcription still running keeps the engine it started with.
    std::shared_ptr<SessionDictee> dictee_;
    // The local runtime: one object for the run, so the server it starts is
    // the one stopped at quit.
    std::unique_ptr<ServeurIALocale> ia_locale_;
    bool installation_ia_ouverte_ = false;
    bool arrete_ = false;
    EtatPinola etat_;
    std::unique_ptr<VerrouInstance> verrou_;
    int tick_n_ = 0;
    std::chrono::steady_clock::time_point prochaine_synchro_{};
    int tick_erreurs_ = 0;
    FileCommandes file_cmd_;

    // Holds the toolkit's arguments: goes before it.
    std::unique_ptr<PlateformeGraphique> graphique_;
    std::unique_ptr<QApplication> qt_;
    std::unique_ptr<QObject> contexte_;
    std::unique_ptr<PosteGui> poste_;
    std::unique_ptr<Tray> tray_;
    std::unique_ptr<QTimer> reapparition_;
    // Single-shot: the tick that runs soon; later ones wait on the wall
    // clock in reveil_ (absent when the system refused one: a tick a second).
    std::unique_ptr<QTimer> prochain_tick_;
    std::unique_ptr<Reveil> reveil_;
    std::unique_ptr<VeilleFenetres> veille_fenetres_;
    std::unique_ptr<Positions> positions_;
    std::unique_ptr<PinolaPrincipal> fenetre_;
    std::vector<std::unique_ptr<CanalNotification>> canaux_;
    // One of the channels, told of the settings at every reload.
    Alertes* alertes_ = nullptr;
    // Speaks to the note: goes before it.
    std::unique_ptr<FluxDictee> flux_dictee_;
};

} // namespace zeltra

#include "platform/son/SonnerieCanberra.h"

#include "core/Produit.h"
#include "log/Journal.h"
#include "platform/bibliotheques/ModuleCharge.h"
#include "platform/son/CheminSonAlerte.h"
#include "platform/son/SonIndisponible.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>

namespace zeltra
{
namespace
{

// What the program uses of libcanberra's C interface (canberra.h, 0.30),
// declared here: its header is never included, the library never linked.
struct ContexteCa; // ca_context, opaque

// Each variadic function takes property names and values in pairs, ended by
// a null pointer.
using CaContextCreate = int (*)(ContexteCa** contexte);
using CaContextChangeProps = int (*)(ContexteCa* contexte, ...);
using CaContextPlay = int (*)(ContexteCa* contexte, std::uint32_t identifiant, ...);
using CaContextDestroy = int (*)(ContexteCa* contexte);
using CaStrerror = const char* (*)(int code);

constexpr int CA_ERROR_NOTFOUND = -9;
// Not one of libcanberra's codes (which are 0 or below).
constexpr int AUCUN_SON = 1;

// The variadic lists' end: a null pointer of a pointer type, as the C
// functions read it with va_arg(…, const char*).
constexpr const char* FIN = nullptr;

// The properties (CA_PROP_*).
constexpr const char* APPLICATION_NAME = "application.name";
constexpr const char* APPLICATION_ID = "application.id";
constexpr const char* APPLICATION_ICON_NAME = "application.icon_name";
constexpr const char* EVENT_ID = "event.id";
constexpr const char* EVENT_DESCRIPTION = "event.description";
constexpr const char* MEDIA_ROLE = "media.role";
constexpr const char* MEDIA_FILENAME = "media.filename";

// The freedesktop sound theme's name for an alarm going off (Debian's
// sound-theme-freedesktop ships it), played as an event sound: the desktop's
// alert volume and mute apply to it.
constexpr const char* ALARME = "alarm-clock-elapsed";
constexpr const char* ROLE = "event";
constexpr const char* DESCRIPTION = "A reminder is due";

struct Fonctions {
    CaContextCreate creer = nullptr;
    CaContextChangeProps changer = nullptr;
    CaContextPlay jouer = nullptr;
    CaContextDestroy detruire = nullptr;
    CaStrerror texte = nullptr;
};

} // namespace

struct SonnerieCanberra::Etat {
    explicit Etat(OptionsCanberra o) : options(std::move(o)) {}

    const OptionsCanberra options;

    std::mutex mutex;
    std::condition_variable_any reveil; // a ring posted, or the stop asked
    std::condition_variable changement; // at rest, or ended
    bool demande = false;               // a ring posted, not taken yet
    bool en_cours = false;              // a ring being handed to the library
    bool fini = false;                  // the thread's work is over

    // The worker thread's alone.
    bool chargement_tente = false;
    std::optional<ModuleCharge> module;
    std::string manque; // why the library cannot be used, once known
    Fonctions f;
    ContexteCa* contexte = nullptr;
    bool a_joue = false; // the context has played: its driver was open

    void boucle(const std::stop_token& arret);
    void jouer() noexcept;
    // The theme's alarm, else the shipped sound: 0, libcanberra's error, or
    // AUCUN_SON when the theme has no alarm and the shipped sound is missing.
    int jouer_alarme();
    bool preparer();
    void fermer() noexcept;
    std::string texte_erreur(int code) const;
};

SonnerieCanberra::SonnerieCanberra(OptionsCanberra options) : etat_(std::make_shared<Etat>(std::move(options)))
{
    // The thread holds the state too: if it has to be left behind, what it
    // uses stays alive as long as it runs.
    fil_ = std::jthread([etat = etat_](std::stop_token arret) {
        executer_fil("son", [&] { etat->boucle(arret); });
        // Even after a failure escaped the loop (logged by executer_fil).
        {
            std::lock_guard verrou(etat->mutex);
            etat->fini = true;
        }
        etat->changement.notify_all();
    });
}

SonnerieCanberra::~SonnerieCanberra()
{
    fil_.request_stop(); // wakes the thread if it waits for a ring
    bool fini = false;
    {
        std::unique_lock verrou(etat_->mutex);
        fini = etat_->changement.wait_for(verrou, etat_->options.arret_max, [this] { return etat_->fini; });
    }
    if (fini)
        fil_.join();
    else
        fil_.detach();
}

void SonnerieCanberra::sonner()
{
    try {
        {
            std::lock_guard verrou(etat_->mutex);
            etat_->demande = true;
        }
        etat_->reveil.notify_one();
    } catch (...) {
        signaler_son_indisponible("échec inattendu");
    }
}

bool SonnerieCanberra::attendre_repos(std::chrono::milliseconds delai)
{
    std::unique_lock verrou(etat_->mutex);
    return etat_->changement.wait_for(verrou, delai,
                                      [this] { return etat_->fini || (!etat_->demande && !etat_->en_cours); });
}

void SonnerieCanberra::Etat::boucle(const std::stop_token& arret)
{
    for (;;) {
        {
            std::unique_lock verrou(mutex);
            reveil.wait(verrou, arret, [this] { return demande; });
            if (arret.stop_requested())
                break;
            demande = false;
            en_cours = true;
        }
        jouer();
        {
            std::lock_guard verrou(mutex);
            en_cours = false;
        }
        changement.notify_all();
    }
    fermer();
}

void SonnerieCanberra::Etat::jouer() noexcept
{
    try {
        if (!preparer())
            return;
        const bool avait_joue = a_joue;
        int resultat = jouer_alarme();
        if (resultat < 0 && avait_joue) {
            // A context whose server went away (restarted, say) stays
            // disconnected: once more on a new one, which connects again.
            fermer();
            if (!preparer())
                return;
            resultat = jouer_alarme();
        }
        if (resultat == 0) {
            a_joue = true;
        } else if (resultat == AUCUN_SON) {
            signaler_son_indisponible("aucun son « " + std::string(ALARME) + " » dans le thème, et " +
                                      std::string(NOM_SON_ALERTE) + " introuvable");
        } else {
            signaler_son_indisponible(texte_erreur(resultat));
            // The next ring starts afresh.
            fermer();
        }
    } catch (...) {
        signaler_son_indisponible("échec inattendu");
    }
}

int SonnerieCanberra::Etat::jouer_alarme()
{
    const int resultat = f.jouer(contexte, 0, EVENT_ID, ALARME, MEDIA_ROLE, ROLE, EVENT_DESCRIPTION, DESCRIPTION, FIN);
    if (resultat != CA_ERROR_NOTFOUND)
        return resultat;
    // A theme without the alarm, or no theme at all: the shipped sound.
    const auto fichier = chemin_son_alerte();
    if (!fichier)
        return AUCUN_SON;
    const std::string chemin = fichier->string();
    return f.jouer(contexte, 0, EVENT_ID, ALARME, MEDIA_FILENAME, chemin.c_str(), MEDIA_ROLE, ROLE, EVENT_DESCRIPTION,
                   DESCRIPTION, FIN);
}

bool SonnerieCanberra::Etat::preparer()
{
    if (!chargement_tente) {
        chargement_tente = true;
        const std::string nom = "lib" + options.bibliotheque;
        module.emplace(options.bibliotheque, options.version);
        if (!module->ouvert()) {
            manque = nom + " absente";
        } else {
            f.creer = module->fonction<CaContextCreate>("ca_context_create");
            f.changer = module->fonction<CaContextChangeProps>("ca_context_change_props");
            f.jouer = module->fonction<CaContextPlay>("ca_context_play");
            f.detruire = module->fonction<CaContextDestroy>("ca_context_destroy");
            f.texte = module->fonction<CaStrerror>("ca_strerror");
            if (!f.creer || !f.changer || !f.jouer || !f.detruire || !f.texte)
                manque = nom + " incomplète";
        }
    }
    if (!manque.empty()) {
        signaler_son_indisponible(manque);
        return false;
    }
    if (contexte != nullptr)
        return true;
    // The context opens its driver (PulseAudio, else ALSA) at its first play.
    ContexteCa* nouveau = nullptr;
    int resultat = f.creer(&nouveau);
    if (resultat < 0 || nouveau == nullptr) {
        signaler_son_indisponible(texte_erreur(resultat));
        return false;
    }
    resultat = f.changer(nouveau, APPLICATION_NAME, NOM_PRODUIT, APPLICATION_ID, ID_PRODUIT, APPLICATION_ICON_NAME,
                         ID_PRODUIT, FIN);
    if (resultat < 0) {
        signaler_son_indisponible(texte_erreur(resultat));
        f.detruire(nouveau);
        return false;
    }
    contexte = nouveau;
    return true;
}

void SonnerieCanberra::Etat::fermer() noexcept
{
    if (contexte != nullptr)
        f.detruire(contexte);
    contexte = nullptr;
    a_joue = false;
}

std::string SonnerieCanberra::Etat::texte_erreur(int code) const
{
    const char* texte = f.texte != nullptr ? f.texte(code) : nullptr;
    return texte != nullptr ? texte : "erreur " + std::to_string(code);
}

} // namespace zeltra

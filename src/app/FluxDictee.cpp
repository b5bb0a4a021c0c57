#include "app/FluxDictee.h"

#include "channels/FenetreNote.h"
#include "core/texte/TexteUtf8.h"
#include "i18n/Traduction.h"
#include "log/Journal.h"
#include "speech/DicteeIndisponible.h"
#include "speech/modele/Modele.h"
#include "speech/moteurs/SessionDictee.h"
#include "ui/GardeInterface.h"

#include <thread>

namespace zeltra
{
namespace
{

constexpr const char* MICRO = "🎤 ";
constexpr int DUREE_ECHEC_MS = 6000;
constexpr int DUREE_NON_INSTALLEE_MS = 5000;
constexpr int DUREE_RIEN_MS = 4000;
// The recorder bounds its capture by the same maximum; this stop comes just after.
constexpr int MARGE_ARRET_MS = 500;
// Often enough that a device that cannot be opened reads as failing at once.
constexpr int PERIODE_SURVEILLANCE_MS = 100;

} // namespace

FluxDictee::FluxDictee(std::shared_ptr<SessionDictee> session, Liens liens)
    : session_(std::move(session)), liens_(std::move(liens))
{
    arret_auto_.setSingleShot(true);
    QObject::connect(&arret_auto_, &QTimer::timeout, [this] { garde([this] { fin_auto_dictee(); }); });
    surveillance_.setInterval(PERIODE_SURVEILLANCE_MS);
    QObject::connect(&surveillance_, &QTimer::timeout, [this] { garde([this] { surveiller(); }); });
}

void FluxDictee::micro()
{
    if (finition_ || modele_propose_)
        return;
    if (session_->en_cours()) {
        finir_dictee();
        return;
    }
    const auto moteur = session_->moteur();
    // The folder test first: it spares loading the recogniser when no model is there.
    if (moteur->nom() == "vosk" && !modele_present(liens_.donnees) && !moteur->disponible()) {
        modele_propose_ = true;
        liens_.proposer_modele([this](bool installe) {
            modele_propose_ = false;
            if (!installe) {
                liens_.fenetre.signaler(t("micro.non_installee"), DUREE_NON_INSTALLEE_MS);
                return;
            }
            liens_.recharger();
            micro();
        });
        return;
    }
    demarrer();
}

void FluxDictee::demarrer()
{
    try {
        session_->demarrer();
    } catch (const DicteeIndisponible& e) {
        liens_.fenetre.signaler(MICRO + std::string{e.what()}, DUREE_ECHEC_MS);
        journal().info("dictée : {}", e.what());
        return;
    } catch (...) {
        // A recorder failing in an unforeseen way leaves the session idle.
        journaliser_echec(journal(), spdlog::level::err, "dictée");
        liens_.fenetre.signaler(t("micro.echec"), DUREE_ECHEC_MS);
        return;
    }
    liens_.fenetre.ecoute(true);
    arret_auto_.start(session_->duree_max() * 1000 + MARGE_ARRET_MS);
    surveillance_.start();
}

void FluxDictee::surveiller()
{
    if (!session_->en_cours() || finition_) {
        surveillance_.stop();
        return;
    }
    if (session_->capture_en_echec())
        finir_dictee(false);
}

void FluxDictee::fin_auto_dictee()
{
    // A press may already have stopped the recording when the timeout is handled; a second finish
    // would start another worker.
    if (session_->en_cours() && !finition_)
        finir_dictee();
}

void FluxDictee::finir_dictee(bool transcription)
{
    // Tied to this recording only: it must not cut a later one short.
    arret_auto_.stop();
    // The worker stops the recorder: nothing else may touch it meanwhile.
    surveillance_.stop();
    finition_ = true;
    if (transcription)
        liens_.fenetre.ecoute(true, t("micro.transcription"));
    std::thread([session = session_, poste = liens_.poste, this] {
        executer_fil("dictee", [&] {
            std::string texte;
            try {
                texte = session->terminer();
            } catch (const DicteeIndisponible& e) {
                // Whole here: the note may have room for its sentence only.
                journal().info("dictée : {}", e.what());
                poste.poster([this, message = MICRO + std::string{e.what()}] {
                    fin_de_finition();
                    liens_.fenetre.signaler(message, DUREE_ECHEC_MS);
                });
                return;
            } catch (...) {
                journaliser_echec(journal(), spdlog::level::err, "dictée");
                poste.poster([this] {
                    fin_de_finition();
                    liens_.fenetre.signaler(t("micro.echec"), DUREE_ECHEC_MS);
                });
                return;
            }
            journal().info("dictée : {} caractère(s)", utf8::nombre_caracteres(texte));
            poste.poster([this, texte = std::move(texte)] {
                fin_de_finition();
                if (texte.empty())
                    liens_.fenetre.signaler(t("micro.rien"), DUREE_RIEN_MS);
                else
                    liens_.fenetre.inserer_texte(texte);
            });
        });
    }).detach();
}

void FluxDictee::fin_de_finition()
{
    finition_ = false;
    liens_.fenetre.ecoute(false);
}

} // namespace zeltra

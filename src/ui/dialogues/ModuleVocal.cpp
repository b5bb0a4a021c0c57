/*
 * Takes the user from the question, or straight from an earlier yes, through the voice model's
 * download to a single answer for the caller. A detached thread does the download, and the windows
 * and the callback stay on the GUI thread. Both sides hold the same shared state: the GUI sets its
 * cancel flag, the worker reads it, and the worker sends progress and the outcome back through a
 * PosteGui. Success, cancellation and refusal end directly in terminer(), while a failure reaches
 * it once its error box is closed.
 */
#include "ui/dialogues/ModuleVocal.h"

#include "branding/Marque.h"
#include "i18n/Traduction.h"
#include "log/Journal.h"
#include "log/TraceEchec.h"
#include "speech/modele/TelechargementAnnule.h"
#include "ui/GardeInterface.h"
#include "ui/PosteGui.h"
#include "ui/dialogues/FenetreModele.h"
#include "ui/dialogues/RaisonEchec.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <atomic>
#include <memory>
#include <thread>

namespace zeltra
{
namespace
{

// What the download shares with the GUI thread. Only `annule` is touched by
// both; the window and the callback belong to the GUI thread.
struct Telechargement {
    std::atomic<bool> annule{false};
    // Becomes null by itself when the window is deleted, which happens if the user closes it while
    // the download goes on.
    QPointer<FenetreModele> fenetre;
    std::function<void(bool)> apres;

    // Closes the window before telling the caller. The callback is taken out before it runs, so a
    // second call does nothing more, and what it captured is released on return.
    void terminer(bool installe)
    {
        if (fenetre)
            fenetre->close();
        if (auto appel = std::exchange(apres, nullptr))
            appel(installe);
    }
};

// Creates the box with no buttons and does not show it: the caller adds and names the buttons,
// connects finished, then calls open(). The box deletes itself when closed.
QMessageBox* boite(QMessageBox::Icon icone, QWidget* parent, const std::string& texte, const char* nom)
{
    auto* b = new QMessageBox(icone, QString::fromStdString(t("modele.titre", {{"app", PRODUCT_NAME}})),
                              QString::fromStdString(texte), QMessageBox::NoButton, parent);
    b->setObjectName(nom);
    b->setAttribute(Qt::WA_DeleteOnClose);
    // Over the note, which may itself be kept above others.
    b->setWindowFlag(Qt::WindowStaysOnTopHint);
    return b;
}

// The caller hears false only after the user has dismissed the box, so whatever it does next does
// not appear behind the error.
void montrer_echec(QWidget* parent, const std::string& raison, std::shared_ptr<Telechargement> etat)
{
    auto* erreur = boite(QMessageBox::Critical, parent, t("modele.echec", {{"raison", raison}}), "echec_modele");
    erreur->addButton(QMessageBox::Ok)->setObjectName("ok_modele");
    QObject::connect(erreur, &QMessageBox::finished, erreur, [etat] { garde([&] { etat->terminer(false); }); });
    erreur->open();
}

// Must be called on the GUI thread, since it creates the window and the PosteGui before starting
// the worker. It replaces any progress and cancel functions already set in the options.
void telecharger(QWidget* parent, const std::filesystem::path& donnees, std::shared_ptr<Telechargement> etat,
                 OptionsModele options)
{
    auto* fenetre = new FenetreModele(parent, [etat] { etat->annule = true; });
    etat->fenetre = fenetre;
    fenetre->show();

    // Outlives the progress window, which the user may close: the outcome
    // still comes back while the parent (or the program) lives.
    const PosteGui poste{parent != nullptr ? static_cast<QObject*>(parent) : QCoreApplication::instance()};
    // The failure box is created long after this call returns, so the parent is held by a guarded
    // pointer.
    const QPointer<QWidget> boite_parent = parent;
    // Called on the worker, so it only posts the numbers. The window is checked when the posted
    // call runs, as it may have been closed in between.
    options.progression = [poste, etat](std::uint64_t recus, std::uint64_t total) {
        poste.poster([etat, recus, total] {
            if (etat->fenetre)
                etat->fenetre->progression(recus, total);
        });
    };
    options.annule = [etat] { return etat->annule.load(); };
    // The thread is detached and outlives this function, so it captures copies and shared
    // ownership, with no reference to anything on this stack.
    std::thread([donnees, options = std::move(options), poste, etat, boite_parent] {
        executer_fil("module vocal", [&] {
            auto& log = journal(JOURNAL_DICTEE);
            log.info("module vocal : téléchargement demandé");
            try {
                telecharger_modele(donnees, options);
                log.info("module vocal : installé");
                poste.poster([etat] { etat->terminer(true); });
            } catch (const TelechargementAnnule&) {
                // Cancelling is the user's own choice: it is logged as information and ends
                // without an error box, unlike the failures handled below.
                log.info("module vocal : annulé");
                poste.poster([etat] { etat->terminer(false); });
            } catch (const std::exception& e) {
                journaliser_echec(log, spdlog::level::err, "module vocal : échec");
                // The reason is worked out here, on the worker, because the exception is gone by
                // the time the posted call runs.
                poste.poster([etat, boite_parent, raison = raison_echec(e)] {
                    // The window is closed directly rather than through terminer(), which would
                    // also answer the caller before the error box had been read.
                    if (etat->fenetre)
                        etat->fenetre->close();
                    montrer_echec(boite_parent, raison, etat);
                });
            }
        });
    }).detach();
}

} // namespace

void proposer_module_vocal(QWidget* parent, const std::filesystem::path& donnees, std::function<void(bool)> apres,
                           OptionsModele telechargement)
{
    auto etat = std::make_shared<Telechargement>();
    etat->apres = std::move(apres);
    auto* question =
        boite(QMessageBox::Question, parent, t("modele.question", {{"taille", MODELE_TAILLE_MO}}), "question_modele");
    auto* oui = question->addButton(QMessageBox::Yes);
    oui->setObjectName("oui_modele");
    question->addButton(QMessageBox::No)->setObjectName("non_modele");
    // Enter, Escape and closing the box all count as No, so a download starts only from a
    // deliberate Yes.
    question->setDefaultButton(QMessageBox::No);
    question->setEscapeButton(QMessageBox::No);
    // The handler is mutable so that the options can be moved on to the download. The parent is
    // guarded because the answer may come much later, and any button other than Yes reports false.
    QObject::connect(question, &QMessageBox::finished, question,
                     [question, oui, parent = QPointer<QWidget>(parent), donnees, etat,
                      options = std::move(telechargement)]() mutable {
                         garde([&] {
                             if (question->clickedButton() == static_cast<QAbstractButton*>(oui))
                                 telecharger(parent, donnees, etat, std::move(options));
                             else
                                 etat->terminer(false);
                         });
                     });
    question->open();
}

// Joins the same path as a Yes to the question, so progress, cancellation and the final answer
// behave alike.
void telecharger_module_vocal(QWidget* parent, const std::filesystem::path& donnees, std::function<void(bool)> apres,
                              OptionsModele telechargement)
{
    auto etat = std::make_shared<Telechargement>();
    etat->apres = std::move(apres);
    telecharger(parent, donnees, etat, std::move(telechargement));
}

} // namespace zeltra

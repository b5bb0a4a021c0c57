#include "ui/dialogues/InstallationIALocale.h"

#include "ai/locale/InstallationAnnulee.h"
#include "i18n/Traduction.h"
#include "log/Journal.h"
#include "ui/GardeInterface.h"
#include "ui/PosteGui.h"
#include "ui/dialogues/FenetreIALocale.h"
#include "ui/dialogues/RaisonEchec.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

namespace zeltra
{
namespace
{

// What the worker shares with the GUI thread. Only `annule` is touched by
// both; the rest belongs to the GUI thread, but for the runtime, which only
// the worker uses once Install was pressed.
struct Installation {
    Installation(const std::filesystem::path& data_dir, SourcesIALocale sources, std::function<void(bool)> rappel)
        : ia(data_dir, std::move(sources)), apres(std::move(rappel))
    {
    }

    IALocale ia;
    std::atomic<bool> annule{false};
    QPointer<FenetreIALocale> fenetre;
    std::function<void(bool)> apres;
    // Later already told the caller; a failure after it does not say false twice.
    bool refus_signale = false;

    void fermer_fenetre()
    {
        if (fenetre)
            fenetre->fermer();
    }
    void signaler(bool installee)
    {
        if (!installee && std::exchange(refus_signale, true))
            return;
        if (apres)
            apres(installee);
    }
};

void boite(QWidget* root, QMessageBox::Icon icone, const std::string& texte, const char* nom, const char* nom_ok,
           std::shared_ptr<Installation> etat, bool installee)
{
    auto* b = new QMessageBox(icone, QString::fromStdString(t("ialoc.titre")), QString::fromStdString(texte),
                              QMessageBox::NoButton, root);
    b->setObjectName(nom);
    b->setAttribute(Qt::WA_DeleteOnClose);
    // Over the note, which may itself be kept above others.
    b->setWindowFlag(Qt::WindowStaysOnTopHint);
    b->addButton(QMessageBox::Ok)->setObjectName(nom_ok);
    QObject::connect(b, &QMessageBox::finished, b, [etat, installee] { garde([&] { etat->signaler(installee); }); });
    b->open();
}

void installer(QWidget* root, const std::shared_ptr<Installation>& etat)
{
    // Outlives the window, which Later closes: a success still comes back
    // while the root (or the program) lives.
    const PosteGui poste{root != nullptr ? static_cast<QObject*>(root) : QCoreApplication::instance()};
    const QPointer<QWidget> boite_parent = root;
    // The worker hands its share of the state to its last post, so what the
    // caller's callback holds is let go on the GUI thread.
    std::thread([poste, etat = etat, boite_parent]() mutable {
        executer_fil("ia locale", [&] {
            auto& log = journal(JOURNAL_IA_LOCALE);
            log.info("ia locale : installation demandée");
            const auto progression = [&poste, &etat](const std::string& etape, std::uint64_t lus, std::uint64_t total) {
                poste.poster([etat, etape, lus, total] {
                    if (etat->fenetre)
                        etat->fenetre->progression(etape, lus, total);
                });
            };
            const auto annuler = [&etat] { return etat->annule.load(); };
            // What the GUI thread does once the worker is done.
            std::function<void()> fin;
            try {
                etat->ia.installer(progression, annuler);
                log.info("ia locale : installée");
                fin = [etat, boite_parent] {
                    etat->fermer_fenetre();
                    boite(boite_parent, QMessageBox::Information, t("ialoc.installee"), "installee_ia_locale",
                          "ok_installee_ia_locale", etat, true);
                };
            } catch (const InstallationAnnulee&) {
                log.info("ia locale : annulée");
                fin = [etat] { etat->fermer_fenetre(); };
            } catch (const std::exception& e) {
                journaliser_echec(log, spdlog::level::err, "ia locale : échec");
                fin = [etat, boite_parent, raison = raison_echec(e)] {
                    etat->fermer_fenetre();
                    boite(boite_parent, QMessageBox::Critical, t("ialoc.echec", {{"raison", raison}}),
                          "echec_ia_locale", "ok_echec_ia_locale", etat, false);
                };
            }
            etat.reset();
            poste.poster(std::move(fin));
        });
    }).detach();
}

} // namespace

void proposer_ia_locale(QWidget* root, const std::filesystem::path& data_dir, std::function<void(bool)> apres,
                        SourcesIALocale sources)
{
    auto etat = std::make_shared<Installation>(data_dir, std::move(sources), std::move(apres));
    const QPointer<QWidget> parent = root;
    auto* fenetre = new FenetreIALocale(
        root, [parent, etat] { installer(parent, etat); },
        [etat] {
            etat->annule = true;
            etat->signaler(false);
        });
    etat->fenetre = fenetre;
    fenetre->show();
}

} // namespace zeltra

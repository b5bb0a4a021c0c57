#pragma once

#include "channels/FenetreNote.h"
#include "channels/TableCallbacks.h"
#include "core/record/Rappel.h"
#include "ui/note/PolicesNote.h"
#include "ui/note/SignatureListes.h"
#include "ui/note/SuppressionArmee.h"
#include "ui/positions/Positions.h"

#include <QDate>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QWheelEvent;

namespace zeltra
{

class BandeNote;
class BarreBas;
class ListeNote;
class PlanControles;
class SectionSaisie;

// The four values the application reads from the configuration's ui section.
struct OptionsNote {
    int taille_police = 14;
    int largeur = 330;
    int hauteur = 470;
    std::string mode_fenetre = "auto";
};

// The one permanent window: a yellow, undecorated sticky note showing, top to
// bottom, the entry, what rings now, what is scheduled and the notes. It
// reports every gesture through the callback table and never touches the
// store or the engine; it learns outcomes from the next afficher.
class PinolaPrincipal : public QWidget, public FenetreNote
{
public:
    static constexpr const char* CLE_POSITION = "principal";
    static constexpr int OMBRE_PX = 4;
    static constexpr int DUREE_AU_DESSUS_MS = 1500;
    static constexpr int DELAI_REPEINDRE_MS = 150;

    // `master` owns the note and may be null; `positions` must outlive it.
    PinolaPrincipal(QWidget* master, Positions& positions, TableCallbacks callbacks, OptionsNote options = {});
    ~PinolaPrincipal() override;

    // The window contract. show() and hide() here hide QWidget's own: through
    // this class they mean the contract's behaviour.
    void show() override;
    void hide() override;
    void raise_for_alert() override;
    void restore_position() override;
    void save_position() override;
    void startup() override;

    // Display operations.
    void afficher(const std::vector<Rappel>& sonnent, const PageListe& a_venir, const PageListe& notes) override;
    void lire_pages(LecteurPages lecteur) override { lecteur_ = std::move(lecteur); }
    // Whole sections held in memory by the caller: a reminder new to them,
    // alone, is the one brought into view.
    void afficher_listes(const std::vector<Rappel>& sonnent, const std::vector<Rappel>& a_venir,
                         const std::vector<Rappel>& notes);
    void confirmer(const std::string& message, int duree_ms = DUREE_CONFIRMATION_MS) override;
    void signaler(const std::string& message, int duree_ms = DUREE_CONFIRMATION_MS) override;
    void ecoute(bool active, const std::optional<std::string>& message = std::nullopt) override;
    void inserer_texte(const std::string& texte) override;
    void focus_saisie() override;
    std::string mode_fenetre() const override { return mode_; }

    // Edit mode: the reminder's sentence back in the entry, saved through on_modifier.
    void demarrer_modification(const Rappel& rappel);
    void annuler_modification();
    // Relabels everything in the current language; called on a language change.
    void retraduire();

    static std::string quand_lisible(const std::optional<Instant>& moment,
                                     const std::optional<Instant>& maintenant = std::nullopt);
    static QFont police_papier(int taille) { return PolicesNote::police_papier(taille); }

    const PolicesNote& polices() const { return polices_; }
    const std::optional<std::string>& suppression_armee() const { return suppression_.armee(); }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    // Tab and Shift+Tab go through the controls top to bottom as the note
    // reads, round from the last to the first.
    bool focusNextPrevChild(bool suivant) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;

private:
    // A control of the list that had the keyboard: what it was, for whom,
    // and its rank among the list's controls.
    struct PlaceFocus {
        QString nom;
        QString rappel;
        std::size_t rang = 0;
    };

    void peindre();
    // The controls Tab reaches, in their order; only those of the list with `liste_seule`.
    std::vector<QWidget*> chaine_clavier(bool liste_seule = false) const;
    std::optional<PlaceFocus> place_focus() const;
    // After a repaint: the same control of the same reminder, else the one
    // now at its rank, else the entry.
    void rendre_focus(const PlaceFocus& place);
    // `montrer`: scroll the list to it.
    void donner_clavier(QWidget* controle, Qt::FocusReason raison, bool montrer = true);
    void ajuster_papier();
    void au_dessus(bool actif);
    void ouvrir_menu_report(const std::string& id);
    void ouvrir_fenetre_heure(const std::string& id);
    bool souris(QObject* objet, QEvent* evenement);
    void molette(const QWheelEvent& roue);

    Positions& positions_;
    TableCallbacks cb_;
    OptionsNote defaut_;
    std::string mode_;
    PolicesNote polices_;

    QWidget* papier_ = nullptr;
    BandeNote* bande_ = nullptr;
    BarreBas* bas_ = nullptr;
    SectionSaisie* saisie_ = nullptr;
    ListeNote* liste_ = nullptr;

    // Another stretch of a section, read through the channel.
    void changer_page(SectionListe section, std::size_t debut);

    std::vector<Rappel> sonnent_;
    PageListe a_venir_;
    PageListe notes_;
    LecteurPages lecteur_;
    // The reminders of the whole sections last handed over; none before the first.
    std::optional<std::set<std::string>> ids_entiers_;
    SignatureListes signature_;
    QDate jour_peint_;
    SuppressionArmee suppression_;

    struct Redimensionnement {
        QPoint depart;
        int largeur;
        int hauteur;
    };
    std::optional<QPoint> drag_;
    std::optional<Redimensionnement> resize_;
    QTimer repeindre_apres_;
    // An alert keeps the note above other windows at least this long, then
    // for as long as a reminder rings: when that state ends, the window
    // manager puts the note under the focused window.
    QTimer fin_au_dessus_;
    bool au_dessus_ = false;
    // Sends the stacking requests to the display once the event at hand is
    // over: never from inside a widget's own event (a sync there let a click
    // delete the menu under it), never left waiting in the toolkit's buffer.
    QTimer envoi_affichage_;
    int molette_cumul_ = 0;
    std::unique_ptr<QObject> filtre_molette_;
    std::unique_ptr<PlanControles> plan_;

    // Lets the language listener, which outlives the note, find it or know it is gone.
    std::shared_ptr<PinolaPrincipal*> jeton_;
};

} // namespace zeltra

#include "ui/note/PinolaPrincipal.h"

#include "branding/Marque.h"
#include "i18n/Traduction.h"
#include "ui/GardeInterface.h"
#include "ui/PlanControles.h"
#include "ui/focus/Focus.h"
#include "ui/note/BandeNote.h"
#include "ui/note/BarreBas.h"
#include "ui/note/FenetreHeure.h"
#include "ui/note/ListeNote.h"
#include "ui/note/MenuReport.h"
#include "ui/note/Palette.h"
#include "ui/note/Placement.h"
#include "ui/note/RappelDuControle.h"
#include "ui/note/SectionSaisie.h"
#include "ui/temps/QuandLisible.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace zeltra
{
namespace
{

// Sees every wheel event of the application and hands over those above the
// note, wherever they land in it.
class FiltreMolette : public QObject
{
public:
    FiltreMolette(QWidget* note, std::function<void(const QWheelEvent&)> molette)
        : note_(note), molette_(std::move(molette))
    {
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() != QEvent::Wheel)
            return false;
        auto* cible = qobject_cast<QWidget*>(objet);
        // Objects that are not widgets, such as the native window, let the event pass on to the
        // widget under the pointer. Comparing window() leaves out dialogs and menus, which are
        // windows of their own.
        if (cible == nullptr || cible->window() != note_)
            return false;
        garde([&] { molette_(*static_cast<QWheelEvent*>(evenement)); });
        // The event is consumed, so the list's own wheel handling does not scroll it a second
        // time.
        return true;
    }

private:
    QWidget* note_;
    std::function<void(const QWheelEvent&)> molette_;
};

} // namespace

PinolaPrincipal::PinolaPrincipal(QWidget* master, Positions& positions, TableCallbacks callbacks, OptionsNote options)
    : QWidget(master, Qt::Window), positions_(positions), cb_(std::move(callbacks)), defaut_(std::move(options)),
      polices_(defaut_.taille_police)
{
    setObjectName("pinola");
    setWindowTitle(QString::fromUtf8(PRODUCT_NAME));
    // Showing or raising the note never takes the keyboard from the application in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Its glyph buttons tell what they do even while another program has the keyboard.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    mode_ = appliquer_sans_decoration(this, defaut_.mode_fenetre);
    couleurs::colorer(this, couleurs::OMBRE, couleurs::ENCRE);
    setMinimumSize(MIN_W, MIN_H);
    resize(std::max(MIN_W, defaut_.largeur), std::max(MIN_H, defaut_.hauteur));

    papier_ = new QWidget(this);
    papier_->setObjectName("papier");
    couleurs::colorer(papier_, couleurs::PAPIER, couleurs::ENCRE);
    auto* pile = new QVBoxLayout(papier_);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);
    bande_ = new BandeNote(papier_);
    auto* contenu = new QWidget(papier_);
    contenu->setObjectName("contenu");
    auto* pile_contenu = new QVBoxLayout(contenu);
    pile_contenu->setContentsMargins(0, 0, 0, 0);
    pile_contenu->setSpacing(0);

    bas_ = new BarreBas(papier_, polices_,
                        {[this] {
                             if (cb_.on_micro)
                                 cb_.on_micro();
                         },
                         [this] {
                             if (cb_.on_parametres)
                                 cb_.on_parametres();
                         },
                         [this] {
                             if (cb_.on_masquer)
                                 cb_.on_masquer();
                         }});
    saisie_ = new SectionSaisie(contenu, polices_,
                                {[this](const std::string& texte) {
                                     if (cb_.on_saisie)
                                         cb_.on_saisie(texte);
                                 },
                                 [this](const std::string& id, const std::string& texte) {
                                     if (cb_.on_modifier)
                                         cb_.on_modifier(id, texte);
                                 },
                                 [this](const QString& message, int duree) { signaler(message.toStdString(), duree); },
                                 [this] { show(); }});
    liste_ =
        new ListeNote(contenu, polices_,
                      {[this](const Rappel& r) { demarrer_modification(r); },
                       [this](const std::string& id, BoutonPlat* poubelle) {
                           if (suppression_.clic(id, poubelle) && cb_.on_supprimer)
                               cb_.on_supprimer(id);
                       },
                       [this](const std::string& id) {
                           if (cb_.on_compris)
                               cb_.on_compris(id);
                       },
                       [this](const std::string& id) { ouvrir_menu_report(id); },
                       [this](const std::string& id, BoutonPlat* poubelle) { suppression_.reprendre(id, poubelle); },
                       [this](SectionListe section, std::size_t debut) { changer_page(section, debut); }});
    pile_contenu->addWidget(saisie_);
    pile_contenu->addWidget(liste_, 1);

    pile->addWidget(bande_);
    pile->addWidget(contenu, 1);
    auto* marges_bas = new QHBoxLayout;
    marges_bas->setContentsMargins(8, 0, 8, 5);
    marges_bas->addWidget(bas_);
    pile->addLayout(marges_bas);
    ajuster_papier();

    for (QWidget* surface : {static_cast<QWidget*>(bande_), papier_, static_cast<QWidget*>(bas_)})
        surface->installEventFilter(this);
    bas_->poignee().installEventFilter(this);
    // The wheel scrolls the list from anywhere over the note.
    filtre_molette_ = std::make_unique<FiltreMolette>(this, [this](const QWheelEvent& roue) { molette(roue); });
    qApp->installEventFilter(filtre_molette_.get());

    repeindre_apres_.setSingleShot(true);
    repeindre_apres_.setInterval(DELAI_REPEINDRE_MS);
    QObject::connect(&repeindre_apres_, &QTimer::timeout, this, [this] { garde([this] { peindre(); }); });
    fin_au_dessus_.setSingleShot(true);
    fin_au_dessus_.setInterval(DUREE_AU_DESSUS_MS);
    QObject::connect(&fin_au_dessus_, &QTimer::timeout, this, [this] {
        garde([this] {
            if (sonnent_.empty())
                au_dessus(false);
        });
    });
    envoi_affichage_.setSingleShot(true);
    envoi_affichage_.setInterval(0);
    QObject::connect(&envoi_affichage_, &QTimer::timeout, this, [] { QGuiApplication::sync(); });

    peindre();

    // End-to-end tests drive the real program by the controls' places.
    if (const QString plan = qEnvironmentVariable(PlanControles::VARIABLE); !plan.isEmpty())
        plan_ = std::make_unique<PlanControles>(plan.toStdString());

    jeton_ = std::make_shared<PinolaPrincipal*>(this);
    sur_changement([faible = std::weak_ptr<PinolaPrincipal*>(jeton_)](const std::string&) {
        auto* application = QCoreApplication::instance();
        if (application == nullptr)
            return;
        // The language may change on another thread; the note relabels on its own.
        QMetaObject::invokeMethod(application, [faible] {
            if (const auto jeton = faible.lock())
                garde([&] { (*jeton)->retraduire(); });
        });
    });
}

PinolaPrincipal::~PinolaPrincipal()
{
    // The token goes first, so a relabelling still queued finds it expired. The wheel filter's
    // callback captures this, so it goes while the members it uses still exist.
    jeton_.reset();
    plan_.reset();
    filtre_molette_.reset();
}

void PinolaPrincipal::show()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    QWidget::show();
    // Held above the others while a reminder rings, the note is already over
    // other programs; raised again there it would cover its own windows (the
    // time window, the settings), which stand in the same layer.
    if (!au_dessus_)
        raise();
    envoi_affichage_.start();
}

void PinolaPrincipal::hide()
{
    QWidget::hide();
}

void PinolaPrincipal::au_dessus(bool actif)
{
    // Told to the window system directly: changing a visible widget's flags
    // through QWidget would unmap and map it again.
    const Qt::WindowFlags drapeaux =
        actif ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint;
    overrideWindowFlags(drapeaux);
    if (QWindow* fenetre = windowHandle())
        fenetre->setFlags(drapeaux);
    au_dessus_ = actif;
    if (actif)
        raise();
    envoi_affichage_.start();
}

void PinolaPrincipal::raise_for_alert()
{
    // The new ring is the first thing seen, wherever the list was left.
    liste_->vers_le_haut();
    show();
    // A system that refuses the attribute only loses that effect.
    garde([this] { au_dessus(true); });
    fin_au_dessus_.start();
    bande_->clignoter(3);
}

void PinolaPrincipal::restore_position()
{
    const QScreen* ecran = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    // Without any screen, a size of 1920 by 1080 still gives the placement some bounds.
    const QRect zone = ecran != nullptr ? ecran->geometry() : QRect(0, 0, 1920, 1080);
    const auto e = placement_initial(positions_.get(CLE_POSITION), positions_.marque(CLE_POSITION),
                                     {defaut_.largeur, defaut_.hauteur}, {zone.width(), zone.height()});
    resize(e.largeur, e.hauteur);
    move(e.x, e.y);
}

void PinolaPrincipal::save_position()
{
    positions_.set(CLE_POSITION, x(), y(), width(), height());
}

// The position is set before the window appears, so it does not show in one place and then jump to
// another.
void PinolaPrincipal::startup()
{
    restore_position();
    show();
}

void PinolaPrincipal::afficher(const std::vector<Rappel>& sonnent, const PageListe& a_venir, const PageListe& notes)
{
    // Compared before anything is copied: this runs every second. The times
    // read "today" or "tomorrow": they change with the date.
    const QDate aujourd_hui = QDate::currentDate();
    if (signature_.changer(sonnent, a_venir, notes) || aujourd_hui != jour_peint_) {
        jour_peint_ = aujourd_hui;
        sonnent_ = sonnent;
        a_venir_ = a_venir;
        notes_ = notes;
        peindre();
        a_venir_.a_montrer.clear();
        notes_.a_montrer.clear();
    }
    // Nothing rings any more: the note goes back among the other windows.
    if (au_dessus_ && sonnent_.empty() && !fin_au_dessus_.isActive())
        garde([this] { au_dessus(false); });
}

void PinolaPrincipal::afficher_listes(const std::vector<Rappel>& sonnent, const std::vector<Rappel>& a_venir,
                                      const std::vector<Rappel>& notes)
{
    auto page_a_venir = PageListe::entiere(a_venir);
    auto page_notes = PageListe::entiere(notes);
    std::set<std::string> ids;
    std::vector<std::pair<PageListe*, std::string>> nouveaux;
    for (const auto& r : sonnent)
        ids.insert(r.id);
    for (auto* page : {&page_a_venir, &page_notes}) {
        for (const auto& r : page->rappels) {
            if (ids_entiers_ && !ids_entiers_->contains(r.id))
                nouveaux.emplace_back(page, r.id);
            ids.insert(r.id);
        }
    }
    if (nouveaux.size() == 1)
        nouveaux.front().first->a_montrer = nouveaux.front().second;
    ids_entiers_ = std::move(ids);
    afficher(sonnent, page_a_venir, page_notes);
}

void PinolaPrincipal::changer_page(SectionListe section, std::size_t debut)
{
    if (!lecteur_)
        return;
    (section == SectionListe::a_venir ? a_venir_ : notes_) = lecteur_(section, debut);
    signature_.changer(sonnent_, a_venir_, notes_);
    peindre();
}

void PinolaPrincipal::peindre()
{
    const bool urgent =
        std::any_of(sonnent_.begin(), sonnent_.end(), [](const Rappel& r) { return r.severity == "urgent"; });
    bande_->urgence(urgent);
    // The rows are rebuilt: a keyboard user stays where they were in the list.
    const auto place = place_focus();
    if (!liste_->peindre(sonnent_, a_venir_, notes_, width()) && place)
        rendre_focus(*place);
}

std::vector<QWidget*> PinolaPrincipal::chaine_clavier(bool liste_seule) const
{
    // Qt's own chain follows the order of creation, which put the bottom bar
    // first and rows built later anywhere; this one follows the note from
    // the entry down. Within each part, children come in the order made,
    // which is their order on screen.
    std::vector<QWidget*> chaine;
    std::vector<QWidget*> parties{liste_->widget()};
    if (!liste_seule)
        parties = {saisie_, liste_->widget(), bas_};
    for (QWidget* partie : parties) {
        if (partie == nullptr)
            continue;
        for (QWidget* w : partie->findChildren<QWidget*>()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this))
                chaine.push_back(w);
        }
    }
    return chaine;
}

bool PinolaPrincipal::focusNextPrevChild(bool suivant)
{
    const auto chaine = chaine_clavier();
    if (chaine.empty())
        return QWidget::focusNextPrevChild(suivant);
    const auto ou = std::find(chaine.begin(), chaine.end(), focusWidget());
    std::size_t rang = suivant ? 0 : chaine.size() - 1;
    if (ou != chaine.end())
        rang = (static_cast<std::size_t>(ou - chaine.begin()) + (suivant ? 1 : chaine.size() - 1)) % chaine.size();
    donner_clavier(chaine[rang], suivant ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void PinolaPrincipal::donner_clavier(QWidget* controle, Qt::FocusReason raison, bool montrer)
{
    controle->setFocus(raison);
    if (montrer && liste_->widget() != nullptr && liste_->widget()->isAncestorOf(controle))
        liste_->ensureWidgetVisible(controle, 0, 8);
}

std::optional<PinolaPrincipal::PlaceFocus> PinolaPrincipal::place_focus() const
{
    QWidget* actuel = focusWidget();
    if (actuel == nullptr || liste_->widget() == nullptr || !liste_->widget()->isAncestorOf(actuel))
        return std::nullopt;
    const auto chaine = chaine_clavier(true);
    const auto ou = std::find(chaine.begin(), chaine.end(), actuel);
    if (ou == chaine.end())
        return std::nullopt;
    return PlaceFocus{actuel->objectName(), rappel_du_controle(*actuel), static_cast<std::size_t>(ou - chaine.begin())};
}

void PinolaPrincipal::rendre_focus(const PlaceFocus& place)
{
    const auto chaine = chaine_clavier(true);
    const auto meme = std::find_if(chaine.begin(), chaine.end(), [&](const QWidget* w) {
        return w->objectName() == place.nom && rappel_du_controle(*w) == place.rappel;
    });
    // The view follows only a user at the keyboard here: while another
    // program has it, the list stays where the wheel or an alert left it.
    const bool montrer = isActiveWindow();
    if (meme != chaine.end())
        donner_clavier(*meme, Qt::OtherFocusReason, montrer);
    else if (!chaine.empty())
        donner_clavier(chaine[std::min(place.rang, chaine.size() - 1)], Qt::OtherFocusReason, montrer);
    else
        saisie_->champ().setFocus(Qt::OtherFocusReason);
}

void PinolaPrincipal::confirmer(const std::string& message, int duree_ms)
{
    bas_->statut().confirmer(QString::fromStdString(message), duree_ms);
}

void PinolaPrincipal::signaler(const std::string& message, int duree_ms)
{
    bas_->statut().signaler(QString::fromStdString(message), duree_ms);
}

// Keeps the strip, the microphone's colour and the status line in step. Stopping clears the status
// line whatever it shows, so a confirmation must come after ecoute(false), or it is wiped at once.
void PinolaPrincipal::ecoute(bool active, const std::optional<std::string>& message)
{
    bande_->ecoute(active);
    bas_->micro().definir_couleur(active ? couleurs::ROUGE : couleurs::ENCRE_DOUCE);
    if (active)
        bas_->statut().ecoute(QString::fromStdString(message.value_or(t("micro.ecoute"))));
    else
        bas_->statut().effacer();
}

void PinolaPrincipal::inserer_texte(const std::string& texte)
{
    saisie_->inserer_texte(texte);
}

void PinolaPrincipal::focus_saisie()
{
    // A hidden or minimised window cannot take the keyboard, so it is shown first.
    show();
    saisie_->focus_saisie();
}

void PinolaPrincipal::demarrer_modification(const Rappel& rappel)
{
    // A deletion begun on a row is dropped before editing starts, so that a later click does not
    // complete it.
    suppression_.annuler();
    saisie_->demarrer_modification(rappel);
}

void PinolaPrincipal::annuler_modification()
{
    saisie_->annuler_modification();
}

void PinolaPrincipal::retraduire()
{
    saisie_->retraduire();
    // Called directly because the reminders are the same; what changes is the translated text
    // inside the rows, which are rebuilt.
    peindre();
}

std::string PinolaPrincipal::quand_lisible(const std::optional<Instant>& moment,
                                           const std::optional<Instant>& maintenant)
{
    // The qualified name reaches the free function; without it the method would call itself.
    return zeltra::quand_lisible(moment, maintenant);
}

void PinolaPrincipal::ouvrir_menu_report(const std::string& id)
{
    auto* menu = new MenuReport(
        this, polices_.titre,
        [this, id](int secondes) {
            if (cb_.on_reporter)
                cb_.on_reporter(id, secondes);
        },
        [this, id] { ouvrir_fenetre_heure(id); });
    // Opened from the keyboard: under its button, first choice ready for the arrows and Return.
    if (const auto* bouton = dynamic_cast<const BoutonPlat*>(focusWidget());
        bouton != nullptr && bouton->par_clavier()) {
        if (!menu->actions().isEmpty())
            menu->setActiveAction(menu->actions().first());
        menu->popup(bouton->mapToGlobal(QPoint(0, bouton->height())));
        return;
    }
    menu->ouvrir_au_pointeur();
}

void PinolaPrincipal::ouvrir_fenetre_heure(const std::string& id)
{
    auto* fenetre = new FenetreHeure(this, id, polices_, [this](const std::string& rid, Instant moment) {
        if (cb_.on_reporter_a)
            cb_.on_reporter_a(rid, moment);
    });
    fenetre->setFixedSize(fenetre->sizeHint());
    fenetre->show();
    fenetre->raise();
    // The note avoids taking the keyboard, but this dialog needs it for typing the time.
    fenetre->activateWindow();
}

void PinolaPrincipal::ajuster_papier()
{
    // The paper leaves the window's background showing on the right and at the
    // bottom: the shadow band.
    papier_->setGeometry(0, 0, std::max(0, width() - OMBRE_PX), std::max(0, height() - OMBRE_PX));
}

// Just refits the paper. Rewrapping the rows means rebuilding them, which is left to the timer
// that souris() starts.
void PinolaPrincipal::resizeEvent(QResizeEvent* evenement)
{
    ajuster_papier();
    QWidget::resizeEvent(evenement);
}

void PinolaPrincipal::closeEvent(QCloseEvent* evenement)
{
    // The note is only ever withdrawn, never closed: hiding goes through on_masquer.
    evenement->ignore();
}

bool PinolaPrincipal::eventFilter(QObject* objet, QEvent* evenement)
{
    bool traite = false;
    garde([&] { traite = souris(objet, evenement); });
    // Returning true keeps a handled event from the surface itself; the rest goes on as usual.
    return traite || QWidget::eventFilter(objet, evenement);
}

void PinolaPrincipal::molette(const QWheelEvent& roue)
{
    // One notch is 120: on X11 the wheel's buttons scroll two steps a notch, elsewhere one.
    constexpr int CRAN = 120;
    const int pas_par_cran = est_x11() ? 2 : 1;
    // Fine-grained devices send fractions of a notch, so they are summed: three deltas of 50 make
    // 150, which scrolls one notch and keeps 30.
    molette_cumul_ += roue.angleDelta().y();
    while (std::abs(molette_cumul_) >= CRAN) {
        const int sens = molette_cumul_ > 0 ? 1 : -1;
        // A positive delta means up, while defiler() takes negative steps for up, hence the change
        // of sign.
        liste_->defiler(-sens * pas_par_cran);
        molette_cumul_ -= sens * CRAN;
    }
}

bool PinolaPrincipal::souris(QObject* objet, QEvent* evenement)
{
    const auto type = evenement->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const bool poignee = objet == &bas_->poignee();
    const bool surface = objet == bande_ || objet == papier_ || objet == bas_;
    if (!poignee && !surface)
        return false;
    const auto* souris = static_cast<QMouseEvent*>(evenement);
    // Screen coordinates, because the window moves under the pointer and local ones would shift
    // with it.
    const QPoint ici = souris->globalPosition().toPoint();

    if (type == QEvent::MouseButtonPress) {
        if (souris->button() != Qt::LeftButton)
            return false;
        if (poignee) {
            // The starting point and size are kept, and each movement is measured from them, so
            // rounding and clamping do not build up.
            resize_ = Redimensionnement{ici, width(), height()};
            return true;
        }
        // Only the bare surface moves the note, not an element standing on it.
        if (static_cast<QWidget*>(objet)->childAt(souris->position().toPoint()) != nullptr)
            return false;
        // The offset from the note's corner to the pointer. Pressed at (500, 300) on a note at
        // (420, 280) it is (80, 20), so moving to (510, 305) puts the note at (430, 285).
        drag_ = ici - pos();
        raise();
        return true;
    }
    if (type == QEvent::MouseMove) {
        if (drag_) {
            move(ici - *drag_);
            return true;
        }
        if (resize_) {
            const QPoint d = ici - resize_->depart;
            // A note 400 wide dragged 30 pixels to the right becomes 430; dragged far to the left
            // it stops at MIN_W.
            resize(std::max(MIN_W, resize_->largeur + d.x()), std::max(MIN_H, resize_->hauteur + d.y()));
            // Wrapping follows the new width once the motion pauses.
            repeindre_apres_.start();
            return true;
        }
        return false;
    }
    // Release.
    if (!drag_ && !resize_)
        return false;
    // Releasing any button ends the gesture. The position is saved here, once per gesture, and not
    // at each movement.
    drag_.reset();
    resize_.reset();
    save_position();
    return true;
}

} // namespace zeltra

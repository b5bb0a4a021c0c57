#include "ui/note/ListeNote.h"

#include "branding/Marque.h"
#include "i18n/RegleEnMots.h"
#include "i18n/Traduction.h"
#include "ui/GardeInterface.h"
#include "ui/note/CarteSonnerie.h"
#include "ui/note/Etiquette.h"
#include "ui/note/LigneRappel.h"
#include "ui/note/Palette.h"
#include "ui/note/RappelDuControle.h"
#include "ui/temps/QuandLisible.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>

namespace zeltra
{
namespace
{

QString tr_(const char* cle)
{
    return QString::fromStdString(t(cle));
}

} // namespace

ListeNote::ListeNote(QWidget* parent, const PolicesNote& polices, ActionsListe actions)
    : QScrollArea(parent), polices_(polices), actions_(std::move(actions))
{
    setObjectName("defilement");
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    couleurs::colorer(this, couleurs::PAPIER, couleurs::ENCRE);
    couleurs::colorer(viewport(), couleurs::PAPIER, couleurs::ENCRE);
    auto* barre = verticalScrollBar();
    connect(barre, &QScrollBar::valueChanged, this, [this] { suite(); });
    connect(barre, &QScrollBar::rangeChanged, this, [this] { suite(); });
    // Sees the presses on the rows' buttons before they do; a keyboard press is not one.
    qApp->installEventFilter(this);
    // The thumb in the palette's own colours, which keep it apart from the paper.
    barre->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: 8px; background: %1; margin: 0; border: none; }"
                       "QScrollBar::handle:vertical { background: %2; min-height: 20px; }"
                       "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed { background: %3; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(QColor::fromRgb(couleurs::PAPIER).name(), QColor::fromRgb(couleurs::POUCE).name(),
                 QColor::fromRgb(couleurs::POUCE_SURVOL).name()));
}

bool ListeNote::peindre(const std::vector<Rappel>& sonnent, const PageListe& a_venir, const PageListe& notes,
                        int largeur_fenetre)
{
    elements_.clear();
    construits_ = 0;
    largeur_ = largeur_fenetre;
    if (!sonnent.empty()) {
        elements_.push_back({.genre = Genre::titre, .cle = "liste.maintenant", .couleur = couleurs::ROUGE});
        for (const auto& r : sonnent)
            elements_.push_back({.genre = Genre::carte, .rappel = r});
    }
    ajouter_section(a_venir, SectionListe::a_venir, Genre::a_venir, "liste.a_venir");
    ajouter_section(notes, SectionListe::notes, Genre::note, "liste.notes");

    // The one reminder just added, brought into view; a ringing one is by the alert.
    std::optional<std::size_t> a_montrer;
    for (const auto* page : {&a_venir, &notes}) {
        for (std::size_t i = 0; !a_montrer && !page->a_montrer.empty() && i < elements_.size(); ++i) {
            const auto& e = elements_[i];
            if (e.rappel && e.genre != Genre::carte && e.rappel->id == page->a_montrer)
                a_montrer = i;
        }
    }
    const auto ancre = std::exchange(ancre_, std::nullopt);
    const auto ancree = ancre ? indice(ancre->section, ancre->rang) : std::nullopt;
    // Two flat values rather than an optional index: GCC 12 at -O2 sees the
    // optional's value read uninitialised through the loops below.
    const bool un_nouveau = a_montrer.has_value() || ancree.has_value();
    const std::size_t nouveau = a_montrer.value_or(ancree.value_or(0));

    // Only a change under the pointer can put another control under it.
    if (widget() != nullptr && viewport()->isVisible() &&
        viewport()->rect().contains(viewport()->mapFromGlobal(QCursor::pos()))) {
        avant_change_ = bouton_sous_pointeur();
        lieu_change_ = QCursor::pos();
        pression_avant_change_ = derniere_pression_;
        change_.start();
    } else {
        change_.invalidate();
    }

    // Built apart and swapped in whole: the old rows are deleted later, since
    // the click that led here may still be running in one of their buttons.
    liste_ = new QWidget;
    liste_->setObjectName("liste");
    couleurs::colorer(liste_, couleurs::PAPIER, couleurs::ENCRE);
    pile_ = new QVBoxLayout(liste_);
    pile_->setContentsMargins(0, 0, 0, 0);
    pile_->setSpacing(0);
    if (elements_.empty()) {
        const auto texte = QString::fromStdString(t("liste.vide", {{"app", PRODUCT_NAME}}));
        auto* vide = etiquette(liste_, texte, polices_.petite, couleurs::ENCRE_DOUCE, {14, 10, 14, 10},
                               std::max(140, largeur_fenetre - 40));
        vide->setObjectName("liste_vide");
        pile_->addWidget(vide);
    }
    reserve_ = new QWidget(liste_);
    reserve_->setObjectName("reserve");
    pile_->addWidget(reserve_);
    pile_->addStretch(1);
    hauteur_en_attente_ = 0;
    estime_construit_ = 0;
    reel_construit_ = 0;
    for (auto& e : elements_) {
        e.hauteur = hauteur_estimee(e);
        hauteur_en_attente_ += e.hauteur;
    }

    // Enough rows to show the view where it was, and at least one batch.
    const int position = verticalScrollBar()->value();
    construire(LOT);
    while (en_attente() > 0 &&
           (liste_->sizeHint().height() - hauteur_en_attente_ < position + 2 * viewport()->height() ||
            (un_nouveau && construits_ <= nouveau)))
        construire(LOT);

    QWidget* ancienne = takeWidget();
    setWidget(liste_);
    if (ancienne != nullptr) {
        ancienne->hide();
        ancienne->deleteLater();
    }
    pile_->activate();
    verticalScrollBar()->setValue(position);
    bool clavier = false;
    if (QWidget* cible = un_nouveau ? rangee(nouveau) : nullptr; cible != nullptr && a_montrer) {
        ensureWidgetVisible(cible, 0, 8);
    } else if (cible != nullptr) {
        // The rows that stay stand where they stood: the one after the old
        // stretch's end where the row for the later ones was.
        verticalScrollBar()->setValue(cible->y() - ancre->y);
        if (const auto rang = ancre->clavier) {
            const auto i = indice(ancre->section, *rang);
            if (QWidget* ligne = i ? rangee(*i) : nullptr) {
                for (auto* controle : ligne->findChildren<QWidget*>()) {
                    if (controle->focusPolicy() & Qt::TabFocus) {
                        controle->setFocus(Qt::TabFocusReason);
                        ensureWidgetVisible(controle, 0, 8);
                        clavier = true;
                        break;
                    }
                }
            }
        }
    }
    suite();
    return clavier;
}

void ListeNote::ajouter_section(const PageListe& page, SectionListe section, Genre genre, const char* cle)
{
    if (page.total == 0)
        return;
    elements_.push_back({.genre = Genre::titre, .cle = cle, .couleur = couleurs::ENCRE_DOUCE});
    if (page.debut > 0)
        elements_.push_back({.genre = Genre::precedents, .section = section, .rang = 0, .nombre = page.debut});
    for (std::size_t i = 0; i < page.rappels.size(); ++i)
        elements_.push_back({.genre = genre, .rappel = page.rappels[i], .section = section, .rang = page.debut + i});
    if (const auto fin = page.debut + page.rappels.size(); fin < page.total)
        elements_.push_back({.genre = Genre::suivants, .section = section, .rang = fin, .nombre = page.total - fin});
}

std::optional<std::size_t> ListeNote::indice(SectionListe section, std::size_t rang) const
{
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const auto& e = elements_[i];
        if (e.rappel && e.genre != Genre::carte && e.section == section && e.rang == rang)
            return i;
    }
    return std::nullopt;
}

QWidget* ListeNote::rangee(std::size_t indice) const
{
    if (indice >= construits_ || !elements_[indice].rappel)
        return nullptr;
    const QString id = QString::fromStdString(elements_[indice].rappel->id);
    for (QWidget* ligne : liste_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (ligne->property(PROPRIETE_RAPPEL).toString() == id)
            return ligne;
    }
    return nullptr;
}

void ListeNote::demander(const Element& e, const BoutonPlat& bouton)
{
    if (!actions_.page)
        return;
    const int haut = bouton.mapTo(viewport(), QPoint(0, 0)).y();
    const std::optional<std::size_t> clavier =
        bouton.par_clavier() ? std::optional<std::size_t>{e.genre == Genre::suivants ? e.rang : e.nombre - 1}
                             : std::nullopt;
    if (e.genre == Genre::suivants) {
        // The first later row takes the place of the row that asked for it.
        ancre_ = Ancre{e.section, e.rang, haut, clavier};
        actions_.page(e.section, e.rang + PageListe::PAS - std::min(e.rang, PageListe::TAILLE));
    } else {
        // The old stretch's first row stays where it stands, under the new earlier ones.
        const auto i = indice(e.section, e.nombre);
        const QWidget* premiere = i ? rangee(*i) : nullptr;
        const int y = premiere != nullptr ? premiere->mapTo(viewport(), QPoint(0, 0)).y() : haut + bouton.height();
        ancre_ = Ancre{e.section, e.nombre, y, clavier};
        actions_.page(e.section, e.nombre - std::min(e.nombre, PageListe::PAS));
    }
}

bool ListeNote::eventFilter(QObject* objet, QEvent* evenement)
{
    const auto type = evenement->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        const auto* bouton = dynamic_cast<const BoutonPlat*>(objet);
        if (bouton != nullptr && widget() != nullptr && widget()->isAncestorOf(bouton)) {
            const auto* souris = static_cast<QMouseEvent*>(evenement);
            if (!accepte(*bouton, souris->globalPosition().toPoint(), souris->timestamp())) {
                evenement->accept();
                return true;
            }
            derniere_pression_ = souris->timestamp();
        }
    }
    return QScrollArea::eventFilter(objet, evenement);
}

bool ListeNote::accepte(const BoutonPlat& bouton, QPoint ici, quint64 moment) const
{
    const auto* reglages = QGuiApplication::styleHints();
    const auto duree_ms = static_cast<quint64>(reglages->mouseDoubleClickInterval()) * 3 / 2;
    const int distance = std::max(reglages->mouseDoubleClickDistance(), reglages->startDragDistance());
    if (!change_.isValid() || (ici - lieu_change_).manhattanLength() > distance)
        return true;
    // Soon after the change, or soon after the press before it on the input
    // events' own clock: a press that waited while the program was busy
    // rebuilding is still the quick second one.
    const bool tot =
        static_cast<quint64>(change_.elapsed()) <= duree_ms ||
        (pression_avant_change_ && moment >= *pression_avant_change_ && moment - *pression_avant_change_ <= duree_ms);
    // The same button of the same reminder, still under the pointer: the press was meant for it.
    return !tot || avant_change_ == bouton_de(bouton);
}

std::optional<ListeNote::Bouton> ListeNote::bouton_de(const BoutonPlat& bouton)
{
    const QString rappel = rappel_du_controle(bouton);
    if (rappel.isEmpty())
        return std::nullopt;
    return Bouton{rappel.toStdString(), bouton.objectName()};
}

std::optional<ListeNote::Bouton> ListeNote::bouton_sous_pointeur() const
{
    const QPoint ici = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(ici))
        return std::nullopt;
    const auto* bouton = dynamic_cast<const BoutonPlat*>(viewport()->childAt(ici));
    return bouton != nullptr ? bouton_de(*bouton) : std::nullopt;
}

void ListeNote::construire(std::size_t nombre)
{
    const auto fin = std::min(elements_.size(), construits_ + nombre);
    for (; construits_ < fin; ++construits_) {
        const auto& e = elements_[construits_];
        hauteur_en_attente_ -= e.hauteur;
        // Before the reserve and the closing stretch.
        const int rang = pile_->count() - 2;
        switch (e.genre) {
        case Genre::titre: {
            auto* titre = etiquette(liste_, tr_(e.cle), polices_.section, e.couleur, {12, 8, 12, 2});
            titre->setObjectName("titre_section");
            pile_->insertWidget(rang, titre);
            break;
        }
        case Genre::carte: {
            auto* marges = new QHBoxLayout;
            marges->setContentsMargins(10, 3, 10, 3);
            marges->addWidget(new CarteSonnerie(liste_, *e.rappel, largeur_, polices_, actions_));
            pile_->insertLayout(rang, marges);
            break;
        }
        case Genre::precedents:
        case Genre::suivants: {
            // The gesture on one short line, how many it stands for under it:
            // both fit the narrowest note in every language.
            const bool suivants = e.genre == Genre::suivants;
            const auto n = std::to_string(std::min(e.nombre, PageListe::PAS));
            const auto reste = std::to_string(e.nombre);
            auto* bouton = new BoutonPlat(
                liste_, QString::fromStdString(t(suivants ? "liste.suivants" : "liste.precedents", {{"n", n}})),
                couleurs::ENCRE_DOUCE, {}, polices_.petite);
            bouton->setObjectName(suivants ? "suivants" : "precedents");
            bouton->definir_commande([this, e, bouton] { garde([&] { demander(e, *bouton); }); });
            auto* compte = etiquette(
                liste_,
                QString::fromStdString(t(suivants ? "liste.reste_apres" : "liste.reste_avant", {{"reste", reste}})),
                polices_.petite, couleurs::ENCRE_DOUCE, {4, 0, 4, 0}, std::max(120, largeur_ - 60));
            compte->setObjectName("reste");
            auto* pile = new QVBoxLayout;
            pile->setContentsMargins(12, 4, 12, 4);
            pile->setSpacing(0);
            pile->addWidget(bouton, 0, Qt::AlignLeft);
            pile->addWidget(compte);
            pile_->insertLayout(rang, pile);
            break;
        }
        case Genre::a_venir:
        case Genre::note: {
            // Read when the row is built, so a row built later shows a time still true.
            auto quand = e.genre == Genre::a_venir ? quand_lisible(e.rappel->echeance()) : std::string{};
            if (e.genre == Genre::a_venir && e.rappel->recurrence)
                quand += "  ↻ " + regle_en_mots(*e.rappel->recurrence);
            pile_->insertWidget(
                rang, new LigneRappel(liste_, *e.rappel, QString::fromStdString(quand), largeur_, polices_, actions_));
            break;
        }
        }
        // Rows added to a list already shown stay hidden until the event
        // loop shows them: only those measured now calibrate the estimate.
        QLayoutItem* construit = pile_->itemAt(rang);
        if (!construit->isEmpty()) {
            const int largeur = std::max(1, viewport()->width());
            reel_construit_ +=
                construit->hasHeightForWidth() ? construit->heightForWidth(largeur) : construit->sizeHint().height();
            estime_construit_ += e.hauteur;
        }
    }
    ajuster_reserve();
}

void ListeNote::ajuster_reserve()
{
    // The estimates, scaled by what the rows built so far really take.
    const double echelle = estime_construit_ > 0 ? static_cast<double>(reel_construit_) / estime_construit_ : 1.0;
    // If rows estimated at 480 pixels measured 600, the scale is 1.25 and 1000 pending pixels
    // reserve 1250. Before any row has been measured the scale is 1.
    reserve_->setFixedHeight(en_attente() > 0 ? static_cast<int>(hauteur_en_attente_ * echelle) : 0);
}

int ListeNote::hauteur_estimee(const Element& e) const
{
    const auto lignes = [](const QFont& police, const QString& texte, int largeur) {
        const QFontMetrics mesure(police);
        const int avance = mesure.horizontalAdvance(texte);
        return std::max(1, (avance + largeur - 1) / std::max(1, largeur)) * mesure.lineSpacing();
    };
    // The margins and widths below are those the rows are built with.
    const int retour = std::max(120, largeur_ - 110);
    switch (e.genre) {
    case Genre::titre:
        return QFontMetrics(polices_.section).height() + 10;
    case Genre::carte:
        return lignes(polices_.police, QString::fromStdString(e.rappel->body), std::max(140, largeur_ - 60)) +
               QFontMetrics(polices_.petite).height() + QFontMetrics(polices_.titre).height() + 21;
    case Genre::a_venir:
        return QFontMetrics(polices_.petite).height() +
               lignes(polices_.titre, QString::fromStdString(e.rappel->body), retour) + 3;
    case Genre::note:
        return lignes(polices_.titre, QString::fromStdString(e.rappel->body), retour) + 3;
    case Genre::precedents:
    case Genre::suivants:
        return 2 * QFontMetrics(polices_.petite).height() + 8;
    }
    return 0;
}

void ListeNote::suite()
{
    // Not while a new list is being swapped in: its reserve has no place yet.
    if (en_attente() == 0 || reserve_ == nullptr || widget() != liste_)
        return;
    // The reserve's top is where the built rows end; build while the view comes within a page of it.
    auto* barre = verticalScrollBar();
    const int page = viewport()->height();
    // With the bar at 1000 and a page of 400, rows are built until the reserve starts below 1800,
    // one page past the bottom of the view.
    while (en_attente() > 0 && barre->value() + 2 * page >= reserve_->y()) {
        construire(LOT);
        // Moves the reserve below the new rows; without it the loop would keep reading the old y()
        // and build far more than needed.
        pile_->activate();
    }
}

void ListeNote::vers_le_haut()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void ListeNote::defiler(int pas)
{
    auto* barre = verticalScrollBar();
    if (barre->maximum() <= barre->minimum())
        return;
    // In a view 400 high a step is 40 pixels, so `pas` = -2 goes up by 80. The minimum of 1 keeps
    // a very low view scrollable.
    const int unite = std::max(1, viewport()->height() / 10);
    barre->setValue(barre->value() + pas * unite);
}

} // namespace zeltra

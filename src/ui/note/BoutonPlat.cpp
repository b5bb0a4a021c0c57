#include "ui/note/BoutonPlat.h"

#include "i18n/Traduction.h"
#include "ui/ApresEvenement.h"
#include "ui/note/Pictogrammes.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include <algorithm>

namespace zeltra
{

BoutonPlat::BoutonPlat(QWidget* parent, const QString& texte, QRgb couleur, std::function<void()> commande,
                       const QFont& police, QRgb fond)
    : EtiquetteLigne(texte, parent), commande_(std::move(commande)), couleur_(couleur), fond_(fond)
{
    setTextFormat(Qt::PlainText);
    setFont(police);
    setCursor(Qt::PointingHandCursor);
    setContentsMargins(4, 0, 4, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Painted by hand (below) rather than through a palette per button: a
    // list of rows holds hundreds of them.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Reached by Tab, not taken by a click: a click on a button leaves the
    // keyboard in the entry.
    setFocusPolicy(Qt::TabFocus);
    couleur_affichee_ = fond_;
}

void BoutonPlat::definir_aide(const char* cle)
{
    aide_ = cle;
}

int BoutonPlat::cote_pictogramme() const
{
    // Room above and below for the focus ring, which must not touch the glyph.
    return std::max(10, fontMetrics().height() * 7 / 10);
}

QSize BoutonPlat::sizeHint() const
{
    QSize taille = EtiquetteLigne::sizeHint();
    // A drawn glyph may be wider than the font's.
    if (pictogramme_de(text()))
        taille.setWidth(
            std::max(taille.width(), cote_pictogramme() + contentsMargins().left() + contentsMargins().right()));
    return taille;
}

void BoutonPlat::definir_couleur(QRgb couleur)
{
    couleur_ = couleur;
    update();
}

void BoutonPlat::poser_fond(QRgb fond)
{
    couleur_affichee_ = fond;
    update();
}

void BoutonPlat::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.fillRect(rect(), QColor::fromRgb(couleur_affichee_));
    const QColor encre = QColor::fromRgb(couleur_);
    if (const auto pictogramme = pictogramme_de(text())) {
        const QRect zone = contentsRect();
        const int cote = std::min({cote_pictogramme(), zone.width(), zone.height()});
        // Where the glyph would stand: the bin keeps to the right of its wider place.
        const int x = alignment() & Qt::AlignRight     ? zone.right() + 1 - cote
                      : alignment() & Qt::AlignHCenter ? zone.x() + (zone.width() - cote) / 2
                                                       : zone.x();
        dessiner(peintre, *pictogramme, QRect(x, zone.y(), cote, zone.height()), cote, encre);
    } else {
        peintre.setPen(encre);
        peintre.setFont(font());
        peintre.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, text());
    }
    if (hasFocus()) {
        const int e = couleurs::ANNEAU_FOCUS_PX;
        const QColor anneau = QColor::fromRgb(couleurs::ANNEAU_FOCUS);
        peintre.fillRect(0, 0, width(), e, anneau);
        peintre.fillRect(0, height() - e, width(), e, anneau);
        peintre.fillRect(0, 0, e, height(), anneau);
        peintre.fillRect(width() - e, 0, e, height(), anneau);
    }
}

bool BoutonPlat::event(QEvent* evenement)
{
    if (evenement->type() == QEvent::ToolTip && aide_ != nullptr) {
        const auto* aide = static_cast<QHelpEvent*>(evenement);
        QToolTip::showText(aide->globalPos(), QString::fromStdString(t(aide_)), this);
        return true;
    }
    return EtiquetteLigne::event(evenement);
}

void BoutonPlat::lancer(bool par_clavier)
{
    // Run once the event is over: the command may rebuild the row holding this button.
    apres_evenement(this, [bouton = QPointer<BoutonPlat>(this), par_clavier] {
        if (!bouton || !bouton->commande_)
            return;
        const auto commande = bouton->commande_;
        // Back to false however the command ends, if the button still exists.
        struct Remise {
            QPointer<BoutonPlat> bouton;
            ~Remise()
            {
                if (bouton)
                    bouton->par_clavier_ = false;
            }
        } remise{bouton};
        bouton->par_clavier_ = par_clavier;
        commande();
    });
}

void BoutonPlat::mousePressEvent(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(evenement);
        return;
    }
    evenement->accept();
    lancer(false);
}

void BoutonPlat::keyPressEvent(QKeyEvent* evenement)
{
    const int touche = evenement->key();
    const bool presse = touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Space;
    if (!presse || (evenement->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QLabel::keyPressEvent(evenement);
        return;
    }
    evenement->accept();
    // A key held down presses once: Done on the card that comes next is a decision of its own.
    if (!evenement->isAutoRepeat())
        lancer(true);
}

void BoutonPlat::focusInEvent(QFocusEvent* evenement)
{
    update();
    QLabel::focusInEvent(evenement);
}

void BoutonPlat::focusOutEvent(QFocusEvent* evenement)
{
    update();
    QLabel::focusOutEvent(evenement);
}

void BoutonPlat::enterEvent(QEnterEvent* evenement)
{
    poser_fond(couleurs::PAPIER_HAUT);
    QLabel::enterEvent(evenement);
}

void BoutonPlat::leaveEvent(QEvent* evenement)
{
    poser_fond(fond_);
    QLabel::leaveEvent(evenement);
}

} // namespace zeltra

#include "ui/note/BoutonPlat.h"

#include "ui/ApresEvenement.h"

#include <QMouseEvent>
#include <QPainter>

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
    couleur_affichee_ = fond_;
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
    peintre.setPen(QColor::fromRgb(couleur_));
    peintre.setFont(font());
    peintre.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, text());
}

void BoutonPlat::mousePressEvent(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(evenement);
        return;
    }
    evenement->accept();
    // Run once the press is over: the command may rebuild the row holding this button.
    apres_evenement(this, commande_);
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

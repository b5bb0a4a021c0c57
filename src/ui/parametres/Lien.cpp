/*
 * Draws a label as an underlined link and opens its stored URL on a left press, without waiting
 * for the release.
 */
#include "ui/parametres/Lien.h"

#include "branding/Navigateur.h"
#include "ui/GardeInterface.h"
#include "ui/parametres/Couleurs.h"
#include "ui/parametres/MiseEnForme.h"

#include <QMouseEvent>

#include <utility>

namespace zeltra
{

Lien::Lien(QWidget* parent, const std::string& texte, std::string url)
    : QLabel(QString::fromStdString(texte), parent), url_(std::move(url))
{
    QFont police = font();
    police.setPointSize(TAILLE_PT);
    police.setUnderline(true);
    setFont(police);
    mise_en_forme::colorer(this, couleurs::LIEN);
    setCursor(Qt::PointingHandCursor);
}

void Lien::mousePressEvent(QMouseEvent* evenement)
{
    // Other buttons keep the label's ordinary handling.
    if (evenement->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(evenement);
        return;
    }
    // Accepting the press stops it from travelling on to the parent widget.
    evenement->accept();
    // ouvrir never fails; a browser that cannot start simply shows nothing.
    garde([this] { ouvrir(url_); });
}

} // namespace zeltra

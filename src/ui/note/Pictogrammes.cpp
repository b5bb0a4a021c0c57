#include "ui/note/Pictogrammes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace zeltra
{
namespace
{

// Two pixels: the thinnest stroke that keeps its full ink on any screen.
constexpr int TRAIT_PX = 2;

void crayon(QPainter& peintre, const QRect& carre, QColor encre)
{
    // Drawn lying flat, then turned to point down to the left.
    const double cote = carre.width();
    const double longueur = cote * 1.3;
    const double epaisseur = std::max(4.0, cote * 0.34);
    const double pointe = epaisseur;
    const double ecart = 1.0; // between the point and the body, where the wood shows
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.translate(QRectF(carre).center());
    peintre.rotate(-45);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(encre);
    const double gauche = -longueur / 2;
    peintre.drawRect(QRectF(gauche + pointe + ecart, -epaisseur / 2, longueur - pointe - ecart, epaisseur));
    peintre.drawPolygon(QPolygonF{QPointF(gauche, 0), QPointF(gauche + pointe, -epaisseur / 2),
                                  QPointF(gauche + pointe, epaisseur / 2)});
    peintre.restore();
}

void poubelle(QPainter& peintre, const QRect& carre, QColor encre)
{
    const int cote = carre.width();
    const int x0 = carre.x();
    const int y0 = carre.y();
    const int milieu = x0 + cote / 2;
    // The handle, the lid, then the body's walls, bottom and middle rib.
    const int anse = std::max(2, cote / 6);
    peintre.fillRect(milieu - anse, y0, 2 * anse, TRAIT_PX, encre);
    peintre.fillRect(x0, y0 + TRAIT_PX, cote, TRAIT_PX, encre);
    const int largeur = std::max(8, cote * 5 / 8);
    const int gauche = x0 + (cote - largeur) / 2;
    const int haut = y0 + 2 * TRAIT_PX + 1;
    const int hauteur = y0 + cote - haut;
    peintre.fillRect(gauche, haut, TRAIT_PX, hauteur, encre);
    peintre.fillRect(gauche + largeur - TRAIT_PX, haut, TRAIT_PX, hauteur, encre);
    peintre.fillRect(gauche, y0 + cote - TRAIT_PX, largeur, TRAIT_PX, encre);
    // The rib stands free of the lid and the bottom, or the body reads as a letter.
    const int bas_cote = y0 + cote - TRAIT_PX - 2;
    peintre.fillRect(gauche + (largeur - TRAIT_PX) / 2, haut + 2, TRAIT_PX, std::max(1, bas_cote - haut - 2), encre);
}

void trait(QPainter& peintre, const QRect& carre, QColor encre)
{
    const int longueur = std::max(6, carre.width() * 3 / 5);
    peintre.fillRect(carre.x() + (carre.width() - longueur) / 2, carre.y() + (carre.height() - TRAIT_PX) / 2, longueur,
                     TRAIT_PX, encre);
}

} // namespace

std::optional<Pictogramme> pictogramme_de(const QString& glyphe)
{
    if (glyphe == QString::fromUtf8("✎"))
        return Pictogramme::crayon;
    if (glyphe == QString::fromUtf8("🗑"))
        return Pictogramme::poubelle;
    if (glyphe == QString::fromUtf8("—"))
        return Pictogramme::trait;
    return std::nullopt;
}

void dessiner(QPainter& peintre, Pictogramme quoi, const QRect& zone, int cote, QColor encre)
{
    cote = std::max(1, std::min({cote, zone.width(), zone.height()}));
    const QRect carre(zone.x() + (zone.width() - cote) / 2, zone.y() + (zone.height() - cote) / 2, cote, cote);
    switch (quoi) {
    case Pictogramme::crayon:
        crayon(peintre, carre, encre);
        break;
    case Pictogramme::poubelle:
        poubelle(peintre, carre, encre);
        break;
    case Pictogramme::trait:
        trait(peintre, carre, encre);
        break;
    }
}

} // namespace zeltra

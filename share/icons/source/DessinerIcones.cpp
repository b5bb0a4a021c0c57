// Draws the application icon, a yellow sticky note with a few lines of
// writing and a folded corner, in every shipped size, and packs the Windows
// .ico. Run by scripts/dessiner-icones.sh; its output is committed.
#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// The note's own colours.
const QColor PAPIER(0xFF, 0xE9, 0x7A);
const QColor PAPIER_BAS(0xFF, 0xE0, 0x5C);
const QColor BANDE(0xF7, 0xDC, 0x5C);
const QColor PLI(0xE6, 0xC5, 0x3F);
const QColor ENCRE(0x6B, 0x5A, 0x1E);
const QColor OMBRE(0x3A, 0x30, 0x10);

// Side of the square in which all shapes are laid out; the painter scales it to the requested
// size. At 16 pixels, one pixel covers 512 / 16 = 32 units.
constexpr double CANEVAS = 512.0;

// Paints from back to front: shadow, sheet, strip, writing, folded corner. Each layer covers part
// of the one before, so the order matters.
QImage dessiner(int taille)
{
    QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without this fill, the area around the sheet would
    // be noise.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(taille / CANEVAS, taille / CANEVAS);
    // Strokes and margins grow at small sizes so that they stay visible.
    const double pixel = CANEVAS / taille;
    // At 16 pixels, 36 units are 36 / 32, just over one pixel of margin.
    const double marge = std::max(36.0, 1.0 * pixel);
    const double gauche = marge;
    const double haut = marge + 8;
    const double droite = CANEVAS - marge;
    const double bas = CANEVAS - marge;
    const double pli = (droite - gauche) * 0.24;

    QPainterPath feuille;
    feuille.moveTo(gauche, haut);
    feuille.lineTo(droite, haut);
    feuille.lineTo(droite, bas - pli);
    // The lower right corner is cut along a diagonal, which the folded corner fits later.
    feuille.lineTo(droite - pli, bas);
    feuille.lineTo(gauche, bas);
    feuille.closeSubpath();

    // Four faint copies, each shifted further, add up to a soft edge that is darkest near the
    // sheet. The furthest ends 16 units below it, at 476 + 16 = 492, still on the canvas. Smaller
    // icons go without a shadow.
    if (taille >= 48) {
        for (int i = 1; i <= 4; ++i) {
            QColor ombre = OMBRE;
            ombre.setAlphaF(0.07);
            p.fillPath(feuille.translated(3.0 * i, 4.0 * i), ombre);
        }
    }
    QLinearGradient degrade(0, haut, 0, bas);
    degrade.setColorAt(0, PAPIER);
    degrade.setColorAt(1, PAPIER_BAS);
    p.fillPath(feuille, degrade);

    // The strip at the top, as on the note.
    const double bande = (bas - haut) * 0.17;
    p.fillRect(QRectF(gauche, haut, droite - gauche, bande), BANDE);

    // Lines of writing.
    const double trait = std::max(24.0, 1.6 * pixel);
    // At 16 pixels the stroke is 1.6 × 32 = 51.2 units; from 48 pixels up, the floor of 24
    // applies.
    QPen stylo(ENCRE, trait, Qt::SolidLine, Qt::RoundCap);
    p.setPen(stylo);
    const double x0 = gauche + (droite - gauche) * 0.16;
    const double x1 = droite - (droite - gauche) * 0.16;
    const int lignes = taille <= 24 ? 2 : 3;
    // The first line and the step both take 22% of the height under the strip, so three lines sit
    // at 22, 44 and 66% of it, above the fold.
    const double premiere = haut + bande + (bas - haut - bande) * 0.22;
    const double pas = (bas - haut - bande) * 0.22;
    for (int i = 0; i < lignes; ++i) {
        const double y = premiere + i * pas;
        // The last line stops at 55% of the width, like the end of a paragraph.
        const double fin = i == lignes - 1 ? x0 + (x1 - x0) * 0.55 : x1;
        p.drawLine(QPointF(x0, y), QPointF(fin, y));
    }

    // The folded corner, lifted off the page.
    QPainterPath coin;
    // The long side of this triangle is the sheet's cut, so the two meet without a gap.
    coin.moveTo(droite, bas - pli);
    coin.lineTo(droite - pli, bas - pli);
    coin.lineTo(droite - pli, bas);
    coin.closeSubpath();
    p.setPen(Qt::NoPen);
    p.fillPath(coin, PLI);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Encodes in memory, so the same function serves the separate files and the images packed in the
// .ico.
QByteArray png(const QImage& image)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return octets;
}

// Appends exactly two bytes, low byte first whatever the host's byte order, as the .ico format
// requires.
void ecrire_u16(QByteArray& sortie, quint16 valeur)
{
    const quint16 le = qToLittleEndian(valeur);
    sortie.append(reinterpret_cast<const char*>(&le), 2);
}

void ecrire_u32(QByteArray& sortie, quint32 valeur)
{
    const quint32 le = qToLittleEndian(valeur);
    sortie.append(reinterpret_cast<const char*>(&le), 4);
}

// An .ico whose images are stored as PNG, as Windows reads them since Vista.
QByteArray ico(const std::vector<QImage>& images)
{
    QByteArray sortie;
    ecrire_u16(sortie, 0);
    ecrire_u16(sortie, 1);
    ecrire_u16(sortie, static_cast<quint16>(images.size()));
    std::vector<QByteArray> donnees;
    // All images are encoded before the directory is written, since each entry states its image's
    // length and position.
    for (const auto& image : images)
        donnees.push_back(png(image));
    // The first image follows the 6-byte header and one 16-byte entry per image: with seven
    // images, at 6 + 112 = 118.
    quint32 position = 6 + 16 * static_cast<quint32>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int cote = images[i].width();
        // The side must fit in one byte, so 256 is written as 0. Width serves for the height too,
        // as the icons are square.
        sortie.append(static_cast<char>(cote >= 256 ? 0 : cote));
        sortie.append(static_cast<char>(cote >= 256 ? 0 : cote));
        sortie.append('\0'); // no palette
        sortie.append('\0');
        ecrire_u16(sortie, 1);  // planes
        ecrire_u16(sortie, 32); // bits per pixel
        ecrire_u32(sortie, static_cast<quint32>(donnees[i].size()));
        ecrire_u32(sortie, position);
        position += static_cast<quint32>(donnees[i].size());
    }
    // Same order as the entries; the positions written above depend on it.
    for (const auto& d : donnees)
        sortie.append(d);
    return sortie;
}

// True only when the file opens and the write accepts every byte; an existing file is replaced.
bool ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size();
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <share/icons>\n", argv[0]);
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    std::vector<QImage> pour_ico;
    // The first failed write ends the run with 1, leaving the files already written in place.
    for (const int taille : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const QImage image = dessiner(taille);
        if (!ecrire(dossier + QStringLiteral("/zeltra-memo-%1.png").arg(taille), png(image)))
            return 1;
        // The .ico takes the seven sizes up to 256, the largest side its entries can express.
        if (taille <= 256)
            pour_ico.push_back(image);
    }
    if (!ecrire(dossier + QStringLiteral("/zeltra-memo.png"), png(dessiner(512))))
        return 1;
    return ecrire(dossier + QStringLiteral("/zeltra-memo.ico"), ico(pour_ico)) ? 0 : 1;
}

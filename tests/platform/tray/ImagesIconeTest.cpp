/*
 * Decodes the application's icon files with Qt and checks that each has the right size and looks
 * like the yellow note. Both tests hand their images to one function, which measures the share of
 * yellow pixels and looks at the corners. The PNG files are checked one per size, the ICO file
 * image by image.
 */
#include "ApplicationTray.h"
#include "platform/Icones.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <set>

namespace
{

// The note's paper yellow, give or take the drawing's shading.
bool jaune_papier(QRgb pixel)
{
    // A solid (250, 220, 100) passes; white fails, its green and blue being too high. A
    // half-transparent edge pixel fails on alpha whatever its colour.
    return qAlpha(pixel) == 255 && qRed(pixel) >= 0xF0 && qGreen(pixel) >= 0xD0 && qGreen(pixel) <= 0xF0 &&
           qBlue(pixel) >= 0x40 && qBlue(pixel) <= 0xA0;
}

// Share of the image's pixels in the paper yellow, and whether its corners
// are see-through (a note, not a square tile).
struct Lecture {
    double jaune = 0;
    bool coins_transparents = false;
};

Lecture lire(const QImage& image)
{
    // An image without an alpha channel comes out opaque, so its corners then count as not
    // see-through.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int jaunes = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x)
            jaunes += jaune_papier(argb.pixel(x, y)) ? 1 : 0;
    }
    // The last column, and the last row too as the icons are square: 15 for a side of 16.
    const int n = argb.width() - 1;
    // The cast avoids an integer division, which would give 0 for a partial share: 100 yellow
    // pixels of 256 give 0.39.
    return {static_cast<double>(jaunes) / (argb.width() * argb.height()),
            qAlpha(argb.pixel(0, 0)) == 0 && qAlpha(argb.pixel(n, 0)) == 0 && qAlpha(argb.pixel(0, n)) == 0};
}

TEST(ImagesIcone, ChaqueTailleExisteAUneBonneTailleEtMontreLePapierJaune)
{
    zeltra::test::application_tray();
    std::vector<std::pair<std::string, int>> fichiers;
    for (const int taille : zeltra::TAILLES_ICONE)
        fichiers.emplace_back(zeltra::nom_icone(taille), taille);
    fichiers.emplace_back("zeltra-memo.png", 512);
    for (const auto& [nom, taille] : fichiers) {
        SCOPED_TRACE(nom);
        const auto chemin = zeltra::chemin_icone(nom);
        ASSERT_TRUE(chemin);
        const QImage image(QString::fromStdString(chemin->string()));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), taille);
        EXPECT_EQ(image.height(), taille);
        const Lecture lecture = lire(image);
        // For the image of side 512, this asks for at least 78644 yellow pixels of 262144.
        EXPECT_GT(lecture.jaune, 0.30);
        EXPECT_TRUE(lecture.coins_transparents);
    }
}

TEST(ImagesIcone, LeFichierIcoPorteLesTaillesJusquA256)
{
    zeltra::test::application_tray();
    const auto chemin = zeltra::chemin_icone("zeltra-memo.ico");
    ASSERT_TRUE(chemin);
    QImageReader lecteur(QString::fromStdString(chemin->string()), "ico");
    ASSERT_TRUE(lecteur.canRead()) << lecteur.errorString().toStdString();
    // A set, so the order of the images in the file does not matter, while a missing or an extra
    // size fails the comparison.
    std::set<int> tailles;
    for (int i = 0; i < lecteur.imageCount(); ++i) {
        ASSERT_TRUE(lecteur.jumpToImage(i));
        const QImage image = lecteur.read();
        ASSERT_FALSE(image.isNull()) << i;
        EXPECT_EQ(image.width(), image.height());
        EXPECT_GT(lire(image).jaune, 0.30) << image.width();
        tailles.insert(image.width());
    }
    EXPECT_EQ(tailles, (std::set<int>{16, 24, 32, 48, 64, 128, 256}));
}

} // namespace

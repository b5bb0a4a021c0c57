#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <optional>

class QPainter;

namespace zeltra
{

// The glyphs of the note's rare actions, drawn as shapes instead of taken
// from a font: at the rows' small size the fonts' pencil, bin and dash are
// hairlines that hardly stand out from the paper, and some systems draw the
// bin as a coloured emoji that ignores the ink.
enum class Pictogramme { crayon, poubelle, trait };

// The shape standing for that glyph, when the note draws it itself.
std::optional<Pictogramme> pictogramme_de(const QString& glyphe);

// Draws it in `encre`, `cote` pixels square, centred in `zone`; strokes are
// whole pixels wide and on the pixel grid, so their ink is not thinned by
// smoothing.
void dessiner(QPainter& peintre, Pictogramme quoi, const QRect& zone, int cote, QColor encre);

} // namespace zeltra

#pragma once

#include <QLabel>
#include <QMargins>
#include <QRgb>

namespace zeltra
{

// A one-line label whose size comes from a cache shared by all of them: the
// same glyphs and times come back in every row and at every repaint, and
// measuring text means shaping it.
class EtiquetteLigne : public QLabel
{
public:
    using QLabel::QLabel;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    mutable QString texte_mesure_;
    mutable QSize taille_mesuree_;
    mutable bool mesuree_ = false;
};

// A word-wrapped label that lays its text out only for the widths it is
// really given, and remembers the height for the last one: a list of rows
// asks the same questions many times while it is built.
class EtiquetteEnveloppee : public QLabel
{
public:
    using QLabel::QLabel;
    int heightForWidth(int largeur) const override;
    // One line at the widest allowed: the real height comes from heightForWidth.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* evenement) override;

private:
    mutable int largeur_connue_ = -1;
    mutable int hauteur_connue_ = 0;
    mutable QString texte_connu_;
};

// A plain-text label (a reminder's body is never read as markup) in the given
// font and ink over its parent's background. With `retour` > 0 the text wraps
// at that many pixels.
QLabel* etiquette(QWidget* parent, const QString& texte, const QFont& police, QRgb encre, QMargins marges = {},
                  int retour = 0);

} // namespace zeltra

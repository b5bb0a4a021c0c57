/*
 * Creates text labels that avoid repeating costly text measurement. One-line labels share a table
 * of sizes keyed by font and text, while each wrapped label remembers only its last height. Both
 * compare the current text with the one they measured, so a new text is noticed at the next size
 * request, and a font change discards the remembered value.
 */
#include "ui/note/Etiquette.h"

#include "ui/note/Palette.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHash>

namespace zeltra
{

namespace
{

// The table is static and has no lock, so call this on the GUI thread only.
QSize taille_ligne(const QFont& police, const QString& texte)
{
    static QHash<QString, QSize> cache;
    const QString cle = police.key() + QLatin1Char('\n') + texte;
    const auto trouve = cache.constFind(cle);
    if (trouve != cache.constEnd())
        return *trouve;
    // Bounds the memory used by texts that never come back: past 4096 entries everything is
    // dropped and measured again on demand.
    if (cache.size() > 4096)
        cache.clear();
    const QSize taille = QFontMetrics(police).size(Qt::TextSingleLine, texte);
    cache.insert(cle, taille);
    return taille;
}

} // namespace

QSize EtiquetteLigne::sizeHint() const
{
    if (!mesuree_ || text() != texte_mesure_) {
        texte_mesure_ = text();
        taille_mesuree_ = taille_ligne(font(), texte_mesure_);
        mesuree_ = true;
    }
    // Margins are added outside the cache, so labels that differ only in margins share an entry:
    // 30x15 with 4 pixels left and right gives 38x15.
    return taille_mesuree_.grownBy(contentsMargins());
}

void EtiquetteLigne::changeEvent(QEvent* evenement)
{
    if (evenement->type() == QEvent::FontChange)
        mesuree_ = false;
    QLabel::changeEvent(evenement);
}

int EtiquetteEnveloppee::heightForWidth(int largeur) const
{
    if (largeur != largeur_connue_ || text() != texte_connu_) {
        hauteur_connue_ = QLabel::heightForWidth(largeur);
        largeur_connue_ = largeur;
        texte_connu_ = text();
    }
    return hauteur_connue_;
}

QSize EtiquetteEnveloppee::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int ligne = fontMetrics().lineSpacing() + m.top() + m.bottom();
    // A maximum still at QWIDGETSIZE_MAX means no wrapping width was set, hence the fallback of
    // 200 pixels plus the side margins.
    return {maximumWidth() < QWIDGETSIZE_MAX ? maximumWidth() : 200 + m.left() + m.right(), ligne};
}

QSize EtiquetteEnveloppee::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    // Room for about four characters, so a layout can narrow the label freely without the text
    // being laid out to find its minimum.
    return {m.left() + m.right() + fontMetrics().averageCharWidth() * 4,
            fontMetrics().lineSpacing() + m.top() + m.bottom()};
}

void EtiquetteEnveloppee::changeEvent(QEvent* evenement)
{
    // No real width equals -1, so the next heightForWidth measures again.
    if (evenement->type() == QEvent::FontChange || evenement->type() == QEvent::StyleChange)
        largeur_connue_ = -1;
    QLabel::changeEvent(evenement);
}

QLabel* etiquette(QWidget* parent, const QString& texte, const QFont& police, QRgb encre, QMargins marges, int retour)
{
    QLabel* label = retour > 0 ? static_cast<QLabel*>(new EtiquetteEnveloppee(parent)) : new EtiquetteLigne(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(texte);
    label->setFont(police);
    label->setContentsMargins(marges);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The main ink is inherited from the list, the card or the window.
    if (encre != couleurs::ENCRE)
        couleurs::colorer_texte(label, encre);
    if (retour > 0) {
        label->setWordWrap(true);
        // A widget's maximum width includes its margins: wrapping at 340 with 10 on each side
        // needs 360.
        label->setMaximumWidth(retour + marges.left() + marges.right());
    }
    return label;
}

} // namespace zeltra

#include "ui/note/LigneStatut.h"

#include "ui/GardeInterface.h"
#include "ui/note/Palette.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>

namespace zeltra
{

LigneStatut::LigneStatut(QWidget* parent, const QFont& police) : QLabel(parent), couleur_(couleurs::ENCRE_DOUCE)
{
    setObjectName("meta");
    setTextFormat(Qt::PlainText);
    setFont(police);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A long message takes a second line instead of widening the note; the height is fixed
    // so that a message never moves the list or the buttons.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumWidth(0);
    setFixedHeight(LIGNES * QFontMetrics(police).lineSpacing());
    couleurs::colorer_texte(this, couleur_);
    effacement_.setSingleShot(true);
    QObject::connect(&effacement_, &QTimer::timeout, this, [this] { garde([this] { effacer(); }); });
}

void LigneStatut::poser(const QString& texte, QRgb couleur)
{
    message_ = texte;
    ajuster();
    if (couleur != couleur_) {
        couleur_ = couleur;
        couleurs::colorer_texte(this, couleur);
    }
}

void LigneStatut::resizeEvent(QResizeEvent* evenement)
{
    QLabel::resizeEvent(evenement);
    ajuster();
}

void LigneStatut::ajuster()
{
    const int largeur = contentsRect().width();
    if (message_.isEmpty() || largeur <= 0) {
        setText(message_);
        return;
    }
    // Lines are broken here rather than by the label, so that the last one
    // can end with an ellipsis.
    QTextLayout mise_en_page(message_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise_en_page.setTextOption(option);
    mise_en_page.beginLayout();
    QStringList lignes;
    for (QTextLine ligne = mise_en_page.createLine(); ligne.isValid(); ligne = mise_en_page.createLine()) {
        ligne.setLineWidth(largeur);
        if (lignes.size() == LIGNES - 1) {
            lignes << fontMetrics().elidedText(message_.mid(ligne.textStart()).simplified(), Qt::ElideRight, largeur);
            break;
        }
        lignes << message_.mid(ligne.textStart(), ligne.textLength()).trimmed();
    }
    mise_en_page.endLayout();
    setText(lignes.join(QLatin1Char('\n')));
}

void LigneStatut::confirmer(const QString& message, int duree_ms)
{
    poser(message, couleurs::VERT);
    effacement_.start(std::max(0, duree_ms));
}

void LigneStatut::ecoute(const QString& message)
{
    effacement_.stop();
    poser(message, couleurs::ECOUTE);
}

void LigneStatut::effacer()
{
    effacement_.stop();
    poser(QString(), couleurs::ENCRE_DOUCE);
}

} // namespace zeltra

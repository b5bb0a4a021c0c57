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

void LigneStatut::poser(const QString& texte, QRgb couleur, bool echec)
{
    message_ = texte;
    echec_ = echec;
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

LigneStatut::Disposition LigneStatut::disposer(const QString& texte, int largeur) const
{
    // Lines are broken here rather than by the label, so that the last one
    // can end with an ellipsis.
    QTextLayout mise_en_page(texte, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise_en_page.setTextOption(option);
    mise_en_page.beginLayout();
    QStringList lignes;
    bool coupee = false;
    for (QTextLine ligne = mise_en_page.createLine(); ligne.isValid(); ligne = mise_en_page.createLine()) {
        ligne.setLineWidth(largeur);
        if (lignes.size() == LIGNES - 1) {
            const QString reste = texte.mid(ligne.textStart()).simplified();
            const QString vu = fontMetrics().elidedText(reste, Qt::ElideRight, largeur);
            lignes << vu;
            coupee = vu != reste;
            break;
        }
        lignes << texte.mid(ligne.textStart(), ligne.textLength()).trimmed();
    }
    mise_en_page.endLayout();
    return {lignes.join(QLatin1Char('\n')), coupee};
}

void LigneStatut::ajuster()
{
    const int largeur = contentsRect().width();
    if (message_.isEmpty() || largeur <= 0) {
        setText(message_);
        return;
    }
    QString texte = message_;
    Disposition disposition = disposer(texte, largeur);
    // A failure's detail is the system's own words, which the log keeps
    // whole: it gives way before the sentence saying what failed. First
    // what is in brackets, then what follows a colon, the last first (an
    // outside library's reason, as in "Cannot reach host:port: <reason>").
    const qsizetype ouvrante = texte.lastIndexOf(QLatin1String(" ("));
    const qsizetype fermante = texte.lastIndexOf(QLatin1Char(')'));
    if (disposition.coupee && echec_ && ouvrante > 0 && fermante > ouvrante) {
        texte = texte.left(ouvrante) + texte.mid(fermante + 1);
        disposition = disposer(texte, largeur);
    }
    for (qsizetype deux_points = texte.lastIndexOf(QLatin1String(": "));
         disposition.coupee && echec_ && deux_points > 0;
         deux_points = texte.lastIndexOf(QLatin1String(": "), deux_points - 1))
        disposition = disposer(texte.left(deux_points).trimmed(), largeur);
    setText(disposition.lignes);
}

void LigneStatut::confirmer(const QString& message, int duree_ms)
{
    poser(message, couleurs::VERT);
    effacement_.start(std::max(0, duree_ms));
}

void LigneStatut::signaler(const QString& message, int duree_ms)
{
    poser(message, couleurs::ROUGE, true);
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

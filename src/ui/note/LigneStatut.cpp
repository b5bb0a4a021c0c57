#include "ui/note/LigneStatut.h"

#include "ui/GardeInterface.h"
#include "ui/note/Palette.h"

#include <algorithm>

namespace zeltra
{

LigneStatut::LigneStatut(QWidget* parent, const QFont& police) : QLabel(parent), couleur_(couleurs::ENCRE_DOUCE)
{
    setObjectName("meta");
    setTextFormat(Qt::PlainText);
    setFont(police);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A long message is cut at the edge instead of widening the note.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(0);
    couleurs::colorer_texte(this, couleur_);
    effacement_.setSingleShot(true);
    QObject::connect(&effacement_, &QTimer::timeout, this, [this] { garde([this] { effacer(); }); });
}

void LigneStatut::poser(const QString& texte, QRgb couleur)
{
    setText(texte);
    if (couleur != couleur_) {
        couleur_ = couleur;
        couleurs::colorer_texte(this, couleur);
    }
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

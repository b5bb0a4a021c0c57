#include "ui/parametres/MiseEnForme.h"

#include "i18n/Traduction.h"
#include "ui/parametres/Couleurs.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

#include <algorithm>

namespace zeltra::mise_en_forme
{
namespace
{

// A layout asks a wrapped label its height for the column's whole width,
// where it would count fewer lines than it shows at its own fixed width: the
// window, sized on that, would cut its text or squeeze the fields below.
class Paragraphe : public QLabel
{
public:
    using QLabel::QLabel;
    int heightForWidth(int largeur) const override { return QLabel::heightForWidth(std::min(largeur, maximumWidth())); }
};

} // namespace

QString texte(std::string_view cle, std::initializer_list<ParametreMessage> parametres)
{
    return QString::fromStdString(parametres.size() == 0 ? t(cle) : t(cle, parametres));
}

void colorer(QWidget* contenu, const char* couleur)
{
    QPalette palette = contenu->palette();
    palette.setColor(QPalette::WindowText, QColor(QLatin1String(couleur)));
    palette.setColor(QPalette::ButtonText, QColor(QLatin1String(couleur)));
    contenu->setPalette(palette);
}

QLabel* paragraphe(QWidget* parent, const QString& contenu, const char* nom)
{
    auto* label = new Paragraphe(contenu, parent);
    label->setObjectName(QLatin1String(nom));
    label->setWordWrap(true);
    // A fixed width: Qt's own choice would wrap short texts well before it.
    label->setFixedWidth(LARGEUR_TEXTE_PX);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* explication(QWidget* parent, const QString& contenu, const char* nom)
{
    auto* label = paragraphe(parent, contenu, nom);
    colorer(label, couleurs::GRIS);
    return label;
}

void grossir(QWidget* contenu, int taille_pt)
{
    QFont police = contenu->font();
    police.setBold(true);
    police.setPointSize(taille_pt);
    contenu->setFont(police);
}

} // namespace zeltra::mise_en_forme

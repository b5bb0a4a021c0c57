/*
 * Builds the common frame of an assistant screen: a bold title, then an inner column that a
 * derived screen fills through texte(), option() or contenu(), in the order of its calls. The
 * labels made here all come from ligne(), so they share one width and wrap alike. A choice travels
 * back through the callback given to option(), which runs under garde().
 */
#include "ui/onboarding/EcranOnboarding.h"

#include "i18n/Traduction.h"
#include "ui/GardeInterface.h"
#include "ui/parametres/Couleurs.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace zeltra
{
namespace
{

constexpr int ESPACE_CONTENU_PX = 6;

QLabel* ligne(QWidget* parent, const std::string& texte, const char* nom)
{
    auto* label = new QLabel(QString::fromStdString(texte), parent);
    label->setObjectName(nom);
    label->setWordWrap(true);
    label->setFixedWidth(EcranOnboarding::LARGEUR_TEXTE_PX);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

EcranOnboarding::EcranOnboarding(QWidget* parent, const char* nom, std::string_view cle_titre) : QWidget(parent)
{
    setObjectName(nom);
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(ESPACE_TITRE_PX);

    auto* titre = ligne(this, t(cle_titre), "onb_titre");
    QFont police = titre->font();
    police.setBold(true);
    police.setPointSize(TAILLE_TITRE_PT);
    titre->setFont(police);
    pile->addWidget(titre);

    contenu_ = new QVBoxLayout;
    contenu_->setSpacing(ESPACE_CONTENU_PX);
    pile->addLayout(contenu_);
    // Takes the height left over when the screen is shorter than its space, so title and content
    // stay packed at the top.
    pile->addStretch(1);
}

QLabel* EcranOnboarding::texte(std::string_view cle, const char* nom, bool gris)
{
    auto* label = gris ? explication(t(cle), nom, this) : ligne(this, t(cle), nom);
    contenu_->addWidget(label);
    return label;
}

QLabel* EcranOnboarding::explication(const std::string& texte, const char* nom, QWidget* parent)
{
    auto* label = ligne(parent, texte, nom);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(couleurs::GRIS));
    label->setPalette(palette);
    return label;
}

QRadioButton* EcranOnboarding::option(const QString& libelle, const char* nom, bool coche, std::function<void()> choisi)
{
    // Qt makes radio buttons with the same parent exclusive by default, so parenting them to the
    // screen makes its options one group.
    auto* bouton = new QRadioButton(libelle, this);
    bouton->setObjectName(nom);
    // Only as wide as its circle and label: the part that answers a click.
    bouton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    bouton->setChecked(coche);
    // Connected after the first state, so showing a choice does not make it again.
    QObject::connect(bouton, &QRadioButton::toggled, this, [choisi = std::move(choisi)](bool actif) {
        // toggled also fires on the button that loses the selection; without this test its
        // callback would run too and could overwrite the new choice.
        if (actif)
            garde(choisi);
    });
    contenu_->addWidget(bouton);
    return bouton;
}

} // namespace zeltra

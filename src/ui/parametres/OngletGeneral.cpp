/*
 * Builds the general settings as one column of widgets and writes them back to the configuration.
 * Two ways of applying a change live side by side: the login box acts on the platform as soon as
 * it is clicked, while the delay and the two alert boxes wait for the save button, which runs
 * enregistrer(). That method reads the widgets, puts their values in the configuration's JSON
 * tree, saves it, then reports on etat_ and calls the optional apres_sauvegarde hook.
 */
#include "ui/parametres/OngletGeneral.h"

#include "branding/Marque.h"
#include "config/Config.h"
#include "platform/Plateforme.h"
#include "ui/GardeInterface.h"
#include "ui/parametres/ChampEntier.h"
#include "ui/parametres/Couleurs.h"
#include "ui/parametres/MiseEnForme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace zeltra
{
namespace
{

using mise_en_forme::texte;

constexpr int LARGEUR_CHAMP_CARACTERES = 4;
constexpr int ESPACE_QUITTER_PX = 18;

} // namespace

OngletGeneral::OngletGeneral(QWidget* parent, ContexteParametres contexte)
    : QWidget(parent), contexte_(std::move(contexte))
{
    setObjectName("onglet_general");
    auto* pile = new QVBoxLayout(this);
    const int marge = mise_en_forme::MARGE_ONGLET_PX;
    pile->setContentsMargins(marge, marge, marge, marge);

    auto* autostart = new QCheckBox(texte("param.autostart", {{"app", PRODUCT_NAME}}), this);
    autostart->setObjectName("autostart");
    // Only as wide as its box and label: the part that answers a click.
    autostart->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The state is asked of the platform, not of the configuration. setChecked() never emits
    // clicked, so filling the box in cannot trigger activer_demarrage_auto.
    autostart->setChecked(contexte_.plateforme.demarrage_auto_actif());
    // A failure reaches the error hook; the box keeps what the user clicked.
    QObject::connect(autostart, &QCheckBox::clicked, this, [this](bool coche) {
        garde([&] { contexte_.plateforme.activer_demarrage_auto(coche, contexte_.commande_lancement); });
    });
    pile->addWidget(autostart);

    pile->addWidget(mise_en_forme::explication(this, texte("param.masquer_info"), "info_masquer"));

    auto* rangee = new QHBoxLayout;
    auto* avant = new QLabel(texte("param.reapparition"), this);
    avant->setObjectName("libelle_reapparition");
    rangee->addWidget(avant);
    minutes_ = new ChampEntier(this, MINUTES_MIN, MINUTES_MAX, LARGEUR_CHAMP_CARACTERES);
    minutes_->definir(entier(contexte_.config.get({"ui", "reapparition_minutes"}), MINUTES_DEFAUT));
    minutes_->setObjectName("reapparition");
    rangee->addWidget(minutes_);
    auto* apres = new QLabel(texte("param.minutes"), this);
    apres->setObjectName("libelle_minutes");
    rangee->addWidget(apres);
    rangee->addStretch(1);
    pile->addLayout(rangee);

    auto boite = [&](const char* cle, const char* nom, const char* reglage) {
        auto* coche = new QCheckBox(texte(cle), this);
        coche->setObjectName(nom);
        coche->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // Only a JSON false unticks the box: a value of another type, such as 0 or a string,
        // compares unequal to false and leaves it ticked.
        coche->setChecked(contexte_.config.get({"alertes", reglage}, true) != false);
        pile->addWidget(coche);
        return coche;
    };
    son_ = boite("param.son", "alerte_son", "son");
    notification_ = boite("param.notification", "alerte_notification", "notification");

    auto* bas = new QHBoxLayout;
    etat_ = new QLabel(this);
    etat_->setObjectName("etat_general");
    mise_en_forme::colorer(etat_, couleurs::VERT);
    // The stretch factor gives the label the spare width, which keeps the button at the right edge
    // even while the label is empty.
    bas->addWidget(etat_, 1);
    auto* enregistrer = new QPushButton(texte("param.enregistrer"), this);
    enregistrer->setObjectName("enregistrer_general");
    // The local button hides the method of the same name, hence the explicit this->enregistrer().
    QObject::connect(enregistrer, &QPushButton::clicked, this, [this] { garde([this] { this->enregistrer(); }); });
    bas->addWidget(enregistrer);
    pile->addLayout(bas);
    // Once a saved field changes again, "Saved." would no longer be true.
    for (auto* coche : {son_, notification_})
        QObject::connect(coche, &QCheckBox::toggled, etat_, &QLabel::clear);
    if (auto* ligne = minutes_->findChild<QLineEdit*>())
        QObject::connect(ligne, &QLineEdit::textChanged, etat_, &QLabel::clear);

    // An empty std::function throws when called, so without a quit callback there is no button at
    // all.
    if (contexte_.quitter) {
        pile->addSpacing(ESPACE_QUITTER_PX);
        auto* quitter = new QPushButton(texte("param.quitter_app"), this);
        quitter->setObjectName("quitter_app");
        QObject::connect(quitter, &QPushButton::clicked, this, [this] { garde(contexte_.quitter); });
        pile->addWidget(quitter, 0, Qt::AlignLeft);
    }
    pile->addStretch(1);
}

void OngletGeneral::enregistrer()
{
    auto minutes = minutes_->valeur();
    // Without a number in the field nothing is saved, the two alert boxes included.
    if (!minutes)
        return;
    // 0 is taken for "the default"; the ceiling only binds the arrows.
    if (*minutes == 0)
        minutes = MINUTES_DEFAUT;
    else if (*minutes < MINUTES_MIN)
        minutes = MINUTES_MIN;
    auto& donnees = contexte_.config.donnees();
    donnees["ui"]["reapparition_minutes"] = *minutes;
    // Must be taken after the write to "ui": ordered_json keeps its members in a vector, so adding
    // one to donnees may move the others and leave an earlier reference dangling.
    auto& alertes = donnees["alertes"];
    if (!alertes.is_object())
        alertes = nlohmann::ordered_json::object();
    alertes["son"] = son_->isChecked();
    alertes["notification"] = notification_->isChecked();
    contexte_.config.sauver();
    etat_->setText(texte("param.enregistre"));
    if (contexte_.apres_sauvegarde)
        contexte_.apres_sauvegarde();
}

} // namespace zeltra

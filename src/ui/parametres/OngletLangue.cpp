/*
 * Makes one radio button for each entry of LANGUES and sends its click to choisir(). That method
 * stores the code, saves the configuration, switches the translation and then runs two optional
 * callbacks, which therefore find the new language both saved and in force.
 */
#include "ui/parametres/OngletLangue.h"

#include "config/Config.h"
#include "i18n/Traduction.h"
#include "ui/GardeInterface.h"
#include "ui/parametres/MiseEnForme.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>
#include <utility>

namespace zeltra
{

OngletLangue::OngletLangue(QWidget* parent, ContexteParametres contexte, std::function<void()> langue_changee)
    : QWidget(parent), contexte_(std::move(contexte)), langue_changee_(std::move(langue_changee))
{
    setObjectName("onglet_langue");
    auto* pile = new QVBoxLayout(this);
    const int marge = mise_en_forme::MARGE_ONGLET_PX;
    pile->setContentsMargins(marge, marge, marge, marge);

    auto* groupe = new QButtonGroup(this);
    const std::string courante = langue_courante();
    for (const Langue& langue : LANGUES) {
        auto* bouton = new QRadioButton(QString::fromUtf8(langue.nom), this);
        bouton->setObjectName(QStringLiteral("langue_") + QLatin1String(langue.code));
        // Only as wide as its circle and label: the part that answers a click.
        bouton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // Checking a button from code emits toggled but not clicked, so showing the current
        // language saves nothing.
        bouton->setChecked(courante == langue.code);
        groupe->addButton(bouton);
        // clicked, not toggled: choosing the language in force counts too.
        QObject::connect(bouton, &QRadioButton::clicked, this,
                         [this, code = langue.code] { garde([&] { choisir(code); }); });
        pile->addWidget(bouton);
    }
    pile->addWidget(mise_en_forme::explication(this, mise_en_forme::texte("param.langue_info"), "info_langue"));
    pile->addStretch(1);
}

void OngletLangue::choisir(const char* code)
{
    contexte_.config.donnees()["langue"] = code;
    contexte_.config.sauver();
    // Comes after sauver(): if saving throws, the interface stays in its present language.
    definir_langue(code);
    if (contexte_.apres_sauvegarde)
        contexte_.apres_sauvegarde();
    // Last, because whatever it rebuilds must read its texts in the new language.
    if (langue_changee_)
        langue_changee_();
}

} // namespace zeltra

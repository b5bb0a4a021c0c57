/*
 * Fills the About tab in one pass: product and version, slogan and publisher, two links, then the
 * data and configuration paths. Both links report to a single status label, empty until a page
 * fails to open. Texts and paths are read while the tab is built, so a new language or path shows
 * only in a tab built again.
 */
#include "ui/parametres/OngletApropos.h"

#include "branding/Marque.h"
#include "config/Config.h"
#include "i18n/Traduction.h"
#include "platform/Plateforme.h"
#include "ui/parametres/Lien.h"
#include "ui/parametres/MiseEnForme.h"

#include <QLabel>
#include <QVBoxLayout>

#include <string>

namespace zeltra
{

OngletApropos::OngletApropos(QWidget* parent, const ContexteParametres& contexte) : QWidget(parent)
{
    using mise_en_forme::texte;
    setObjectName("onglet_apropos");
    auto* pile = new QVBoxLayout(this);
    const int marge = mise_en_forme::MARGE_ONGLET_PX;
    pile->setContentsMargins(marge, marge, marge, marge);

    auto* titre = mise_en_forme::paragraphe(
        this, QString::fromUtf8(PRODUCT_NAME) + QLatin1Char(' ') + QString::fromUtf8(VERSION), "titre_apropos");
    mise_en_forme::grossir(titre, TAILLE_TITRE_PT);
    pile->addWidget(titre);

    pile->addWidget(mise_en_forme::explication(
        this, texte("app.slogan") + QLatin1Char('\n') + texte("apropos.edite", {{"editeur", PUBLISHER_NAME}}),
        "slogan_apropos"));
    pile->addSpacing(mise_en_forme::MARGE_ONGLET_PX / 2);

    auto* rubrique = mise_en_forme::paragraphe(this, texte("apropos.liens"), "liens_apropos");
    mise_en_forme::grossir(rubrique, TAILLE_RUBRIQUE_PT);
    pile->addWidget(rubrique);
    // Under the links: a page no browser took is said there, its address
    // selectable for a copy.
    auto* etat = mise_en_forme::paragraphe(this, QString(), "etat_liens");
    // The label is created before the links, whose constructor takes it, but joins the column
    // after them.
    etat->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* site = lien(this, std::string(PUBLISHER_NAME) + " — " + t("apropos.site"), PUBLISHER_URL, etat);
    site->setObjectName("lien_site");
    // Aligned left, the link keeps the width of its text; otherwise it would fill the column and
    // answer clicks well beside the words.
    pile->addWidget(site, 0, Qt::AlignLeft);
    // The address is worked out here for the current language and then stays fixed in the link.
    auto* page = lien(this, t("apropos.page"), url_produit(langue_courante()), etat);
    page->setObjectName("lien_page");
    pile->addWidget(page, 0, Qt::AlignLeft);
    pile->addWidget(etat);
    pile->addSpacing(mise_en_forme::MARGE_ONGLET_PX / 2);

    pile->addWidget(mise_en_forme::explication(
        this,
        texte("apropos.donnees", {{"chemin", contexte.plateforme.data_dir().string()}}) + QLatin1Char('\n') +
            texte("apropos.config", {{"chemin", contexte.config.chemin().string()}}),
        "chemins_apropos"));
    pile->addStretch(1);
}

} // namespace zeltra

/*
 * Shows whether the local AI is installed and offers the one action that fits. Both buttons end in
 * rafraichir(), which asks ia_ again and picks the text and the visible button from the answer.
 * Installation goes through a dialog that reports back later, while removal is done within the
 * click. ia_ serves the state and the removal; the dialog gets the data directory and the sources
 * instead.
 */
#include "ui/parametres/ia/LigneIALocale.h"

#include "ai/locale/IALocale.h"
#include "config/Config.h"
#include "i18n/Traduction.h"
#include "ui/GardeInterface.h"
#include "ui/dialogues/InstallationIALocale.h"
#include "ui/parametres/Couleurs.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zeltra
{

// `config_` stays a reference and is read again at each install, so the Config must outlive this
// widget.
LigneIALocale::LigneIALocale(QWidget* parent, const Config& config, const std::filesystem::path& data_dir,
                             std::function<void()> activer)
    : QWidget(parent), config_(config), data_dir_(data_dir),
      ia_(std::make_unique<IALocale>(data_dir, SourcesIALocale::depuis(config))), activer_(std::move(activer)),
      ligne_(new QLabel(this)), installer_(new QPushButton(this)), supprimer_(new QPushButton(this))
{
    ligne_->setObjectName("ia_locale_ligne");
    ligne_->setStyleSheet(QStringLiteral("color: %1").arg(couleurs::GRIS));
    installer_->setObjectName("ia_locale_installer");
    installer_->setText(QString::fromStdString(t("ialoc.installer_btn", {{"taille", t("ialoc.taille_totale")}})));
    supprimer_->setObjectName("ia_locale_supprimer");
    supprimer_->setText(QString::fromStdString(t("ialoc.supprimer")));

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(ligne_);
    colonne->addWidget(installer_, 0, Qt::AlignLeft);
    colonne->addWidget(supprimer_, 0, Qt::AlignLeft);

    connect(installer_, &QPushButton::clicked, this, [this] { garde([this] { installer(); }); });
    connect(supprimer_, &QPushButton::clicked, this, [this] { garde([this] { supprimer(); }); });
    rafraichir();
}

// Defined here, where IALocale is complete: the header only declares it, and the unique_ptr needs
// the full type to delete it.
LigneIALocale::~LigneIALocale() = default;

void LigneIALocale::rafraichir()
{
    const bool installee = ia_->installee();
    const std::string texte = installee
                                  ? "✅ " + t("ialoc.titre") + " — " + IALocale::MODELE_NOM
                                  : t("ialoc.etat", {{"titre", t("ialoc.titre")}, {"etat", t("ialoc.non_installee")}});
    ligne_->setText(QString::fromStdString(texte));
    installer_->setVisible(!installee);
    supprimer_->setVisible(installee);
}

void LigneIALocale::installer()
{
    // The dialog may report after this tab is gone (its window closed).
    const QPointer<LigneIALocale> moi = this;
    proposer_ia_locale(
        window(), data_dir_,
        [moi](bool installee) {
            garde([&] {
                if (!moi)
                    return;
                // A report of false skips activer_ but still refreshes the line.
                if (installee && moi->activer_)
                    moi->activer_();
                moi->rafraichir();
            });
        },
        SourcesIALocale::depuis(config_));
}

void LigneIALocale::supprimer()
{
    ia_->supprimer();
    rafraichir();
}

} // namespace zeltra

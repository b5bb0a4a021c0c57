/*
 * Builds the consent window for the local AI and shows the progress of its installation. The
 * window does no installing: Install hands over to the callback given at construction, and the
 * owner then feeds progression() on the GUI thread. Later, Escape and the window's close button
 * all end in closeEvent(), which runs the Later callback at most once. fermer() takes the same
 * path after dropping that callback, so the owner can close the window silently.
 */
#include "ui/dialogues/FenetreIALocale.h"

#include "ai/locale/IALocale.h"
#include "i18n/Traduction.h"
#include "ui/FermerSurEchap.h"
#include "ui/GardeInterface.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace zeltra
{
namespace
{

// Bytes in one mebibyte (1024 × 1024). Integer division by it rounds down, so 1572864 bytes are
// shown as 1.
constexpr std::uint64_t MIO = 1048576;
constexpr int TAILLE_TITRE_PT = 12;
constexpr int ESPACE_PX = 6;
const QColor GRIS{0x66, 0x66, 0x66};

QString texte(std::string_view cle, std::initializer_list<ParametreMessage> parametres = {})
{
    return QString::fromStdString(parametres.size() == 0 ? t(cle) : t(cle, parametres));
}

// Word wrap makes a label's height depend on its width. Fixing the width settles the height, which
// the fixed-size layout needs to compute the window's size.
QLabel* ligne(QWidget* parent, const QString& contenu, const char* nom)
{
    auto* label = new QLabel(contenu, parent);
    label->setObjectName(nom);
    label->setWordWrap(true);
    label->setFixedWidth(FenetreIALocale::LARGEUR_TEXTE_PX);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void griser(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, GRIS);
    label->setPalette(palette);
}

} // namespace

FenetreIALocale::FenetreIALocale(QWidget* parent, std::function<void()> installer, std::function<void()> plus_tard)
    : QWidget(parent, Qt::Dialog), plus_tard_(std::move(plus_tard))
{
    // Above the note, which may itself be kept above others; fixed size, so
    // no maximise or minimise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setObjectName("fenetre_ia_locale");
    fermer_sur_echap(this);
    // The object is deleted once closed, so whoever keeps a pointer to it beyond that needs a
    // guarded one such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(texte("ialoc.titre"));

    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(MARGE_PX, MARGE_PX, MARGE_PX, MARGE_PX);
    pile->setSpacing(ESPACE_PX);
    // The window follows the layout's size hint and cannot be resized by hand.
    pile->setSizeConstraint(QLayout::SetFixedSize);

    auto* titre = ligne(this, texte("ialoc.titre"), "titre_ia_locale");
    QFont police = titre->font();
    police.setBold(true);
    police.setPointSize(TAILLE_TITRE_PT);
    titre->setFont(police);
    pile->addWidget(titre);

    auto* intro = ligne(this, texte("ialoc.intro"), "intro_ia_locale");
    griser(intro);
    pile->addWidget(intro);
    pile->addSpacing(ESPACE_PX);

    // Each pair gives a line's translated text and its object name; the order here is the order on
    // screen.
    for (const auto& [contenu, nom] : std::initializer_list<std::pair<QString, const char*>>{
             {texte("ialoc.modele", {{"modele", IALocale::MODELE_NOM}}), "modele_ia_locale"},
             {texte("ialoc.telechargement", {{"taille", t("ialoc.taille_totale")}}), "telechargement_ia_locale"},
             {texte("ialoc.ram", {{"ram", t("ialoc.taille_ram")}}), "ram_ia_locale"},
             {texte("ialoc.disque", {{"disque", t("ialoc.taille_disque")}}), "disque_ia_locale"},
             {texte("ialoc.licence", {{"licence", IALocale::MODELE_LICENCE}, {"moteur", IALocale::MOTEUR_LICENCE}}),
              "licence_ia_locale"},
             {texte("ialoc.source", {{"source", IALocale::SOURCE}}), "source_ia_locale"},
         })
        pile->addWidget(ligne(this, contenu, nom));
    pile->addSpacing(ESPACE_PX);

    etat_ = ligne(this, QString(), "etat_ia_locale");
    griser(etat_);
    // Keeps its height while still empty, so the window does not grow at the first step.
    etat_->setMinimumHeight(etat_->fontMetrics().height());
    pile->addWidget(etat_);

    barre_ = new QProgressBar(this);
    barre_->setObjectName("barre_ia_locale");
    barre_->setRange(0, 100);
    barre_->setValue(0);
    barre_->setFixedWidth(LONGUEUR_BARRE_PX);
    pile->addWidget(barre_);
    pile->addSpacing(ESPACE_PX);

    // Later only closes the window. The callback is left to closeEvent(), so calling it here as
    // well would be a second route to the same answer.
    auto* plus_tard_bouton = new QPushButton(texte("ialoc.plus_tard"), this);
    plus_tard_bouton->setObjectName("plus_tard_ia_locale");
    QObject::connect(plus_tard_bouton, &QPushButton::clicked, this, [this] { garde([this] { close(); }); });

    installer_ = new QPushButton(texte("ialoc.installer"), this);
    installer_->setObjectName("installer_ia_locale");
    // The button is disabled before the callback runs and is not enabled again, even if the
    // callback fails, so a second click cannot start another installation.
    QObject::connect(installer_, &QPushButton::clicked, this, [this, installer = std::move(installer)] {
        garde([&] {
            if (!installer_->isEnabled())
                return;
            installer_->setEnabled(false);
            installer();
        });
    });

    auto* rangee = new QHBoxLayout;
    rangee->addStretch(1);
    rangee->addWidget(plus_tard_bouton);
    rangee->addWidget(installer_);
    pile->addLayout(rangee);
}

// Rounds down and caps at 100: 1 of 3 gives 33, and 120 of 100 gives 100. The zero test comes
// first because it protects the division.
int FenetreIALocale::pourcentage(std::uint64_t lus, std::uint64_t total)
{
    return total == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(lus * 100 / total, 100));
}

// Must be called on the GUI thread, as it writes to widgets. With no announced total the bar stays
// at 0 while the text still shows the amount read.
void FenetreIALocale::progression(const std::string& etape, std::uint64_t lus, std::uint64_t total)
{
    barre_->setValue(pourcentage(lus, total));
    etat_->setText(texte("ialoc.etape", {{"etape", etape}, {"lu", lus / MIO}, {"total", total / MIO}}));
}

// The callback has to be dropped before close(), because close() delivers the close event at once
// and closeEvent() would otherwise report a Later the user did not ask for.
void FenetreIALocale::fermer()
{
    plus_tard_ = nullptr;
    close();
}

void FenetreIALocale::closeEvent(QCloseEvent* evenement)
{
    evenement->accept();
    // Taking the callback out before running it leaves the member empty, so a further close event,
    // even one caused by the callback itself, finds nothing to run.
    if (auto plus_tard = std::exchange(plus_tard_, nullptr))
        garde(plus_tard);
}

} // namespace zeltra

/*
 * Edits the AI settings through formulaire_, which keeps the values of the providers while the
 * widgets show just the selected one. memoriser() moves the fields into the form and afficher()
 * overwrites them from it, so the order of the two decides whether typed text survives. sauver()
 * writes a typed key to the secret store and the rest to the configuration. tester() works on a
 * detached thread with copies, and its answer comes back to the GUI thread through poste_.
 */
#include "ui/parametres/ia/OngletIA.h"

#include "ai/CreerFournisseur.h"
#include "ai/locale/IALocale.h"
#include "branding/Marque.h"
#include "config/Config.h"
#include "i18n/Traduction.h"
#include "log/Journal.h"
#include "log/SystemeJournal.h"
#include "platform/Plateforme.h"
#include "ui/GardeInterface.h"
#include "ui/parametres/Couleurs.h"
#include "ui/parametres/MiseEnForme.h"
#include "ui/parametres/ia/FournisseursIA.h"
#include "ui/parametres/ia/LigneIALocale.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <thread>
#include <typeinfo>

namespace zeltra
{
namespace
{

QString q(const std::string& texte)
{
    return QString::fromStdString(texte);
}

std::string s(const QString& texte)
{
    return texte.toStdString();
}

// The store's own description is French; the kinds the program knows are
// told in the language in force.
std::string description(const SecretStore& store)
{
    if (store.nom() == "fichier")
        return t("ia.coffre_fichiers");
    if (store.nom() == "keyring")
        return t("ia.coffre_systeme", {{"fournisseur", store.fournisseur()}});
    if (store.nom() == "credentials")
        return t("ia.coffre_windows");
    return store.description();
}

void colorer(QLabel* etiquette, const char* couleur)
{
    etiquette->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(couleur)));
}

QLabel* titre(QWidget* parent, const char* cle, const char* nom)
{
    auto* etiquette = new QLabel(q(t(cle)), parent);
    etiquette->setObjectName(nom);
    QFont police = etiquette->font();
    police.setPointSize(9);
    police.setBold(true);
    etiquette->setFont(police);
    return etiquette;
}

QLabel* explication(QWidget* parent, const char* nom)
{
    auto* etiquette = mise_en_forme::paragraphe(parent, {}, nom);
    colorer(etiquette, couleurs::GRIS);
    return etiquette;
}

// A field `caracteres` digits wide, as the toolkit's character widths go.
int largeur(const QWidget* champ, int caracteres)
{
    // With digits 8 pixels wide, 44 characters give 44 * 8 + 12 = 364 pixels.
    return champ->fontMetrics().horizontalAdvance(QLatin1Char('0')) * caracteres + 12;
}

// Must be called from inside a catch block: the bare throw raises the current exception again to
// learn its type, and with none active the program would terminate.
std::string nom_echec_courant()
{
    try {
        throw;
    } catch (const std::exception& e) {
        // typeid on the reference gives the dynamic type, so a std::runtime_error is named as
        // itself and not as std::exception.
        return systeme_journal::nom_type(typeid(e));
    } catch (...) {
        return systeme_journal::type_echec_courant();
    }
}

} // namespace

// formulaire_ reads contexte_ and not the parameter, which has been moved from by then; this holds
// as long as contexte_ is declared before formulaire_.
OngletIA::OngletIA(QWidget* parent, ContexteParametres contexte)
    : QWidget(parent), contexte_(std::move(contexte)), formulaire_(contexte_.config.get({"ai"})), poste_(this)
{
    setObjectName(QStringLiteral("onglet_ia"));
    construire();
    // The fields are still empty: nothing to store back yet.
    afficher();
}

void OngletIA::construire()
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(14, 14, 14, 14);
    colonne->setSpacing(6);

    colonne->addWidget(titre(this, "ia.principal", "titre_principal_ia"));
    auto* groupe = new QButtonGroup(this);
    // radios_ has five slots and shares its index with FOURNISSEURS, as secours_ has four for
    // GENRES_REELS, so each array must grow with its table. genre_coche() and maj_repli() rely on
    // the slots being filled.
    for (std::size_t i = 0; i < FOURNISSEURS.size(); ++i) {
        const auto& f = FOURNISSEURS[i];
        auto* radio = new QRadioButton(q(t(f.libelle)), this);
        radio->setObjectName(q("fournisseur_" + std::string{f.genre}));
        // Only as wide as its circle and label: the part that answers a click.
        radio->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // Set before the connection below: toggled would otherwise run maj_formulaire() while url_
        // and modele_ are still null.
        radio->setChecked(f.genre == formulaire_.principal());
        groupe->addButton(radio);
        colonne->addWidget(radio);
        radios_[i] = radio;
        connect(radio, &QRadioButton::toggled, this, [this](bool coche) {
            // A switch fires toggled for the button left as well as for the one chosen; the chosen
            // one alone refreshes the form.
            if (coche)
                garde([this] { maj_formulaire(); });
        });
    }
    aide_ = explication(this, "aide_ia");
    colonne->addWidget(aide_);

    auto* grille = new QGridLayout;
    grille->setHorizontalSpacing(8);
    url_ = new QLineEdit(this);
    url_->setObjectName("url_ia");
    url_->setMaxLength(FormulaireIA::LONGUEUR_MAX);
    url_->setFixedWidth(largeur(url_, 44));
    modele_ = new QComboBox(this);
    modele_->setObjectName("modele_ia");
    modele_->setEditable(true);
    modele_->setInsertPolicy(QComboBox::NoInsert);
    modele_->lineEdit()->setMaxLength(FormulaireIA::LONGUEUR_MAX);
    // At 8 pixels a digit this is 41 * 8 + 12 + 24 = 364, the same width as the 44-character
    // fields.
    modele_->setFixedWidth(largeur(modele_, 41) + 24);
    cle_ = new QLineEdit(this);
    cle_->setObjectName("cle_ia");
    cle_->setEchoMode(QLineEdit::Password);
    cle_->setMaxLength(FormulaireIA::LONGUEUR_MAX);
    cle_->setFixedWidth(largeur(cle_, 44));
    etat_cle_ = new QLabel(this);
    etat_cle_->setObjectName("etat_cle_ia");
    colorer(etat_cle_, couleurs::GRIS);
    grille->addWidget(new QLabel(q(t("ia.url")), this), 0, 0);
    grille->addWidget(url_, 0, 1, Qt::AlignLeft);
    grille->addWidget(new QLabel(q(t("ia.modele")), this), 1, 0);
    grille->addWidget(modele_, 1, 1, Qt::AlignLeft);
    grille->addWidget(new QLabel(q(t("ia.cle")), this), 2, 0);
    grille->addWidget(cle_, 2, 1, Qt::AlignLeft);
    grille->addWidget(etat_cle_, 3, 1);
    grille->setColumnStretch(2, 1);
    colonne->addLayout(grille);

    coffre_ = explication(this, "coffre_ia");
    colonne->addWidget(coffre_);

    colonne->addSpacing(4);
    colonne->addWidget(titre(this, "ia.secours", "titre_secours_ia"));
    auto* aide_secours = explication(this, "aide_secours_ia");
    aide_secours->setText(q(t("ia.secours_aide")));
    colonne->addWidget(aide_secours);
    auto* cases = new QHBoxLayout;
    for (std::size_t i = 0; i < GENRES_REELS.size(); ++i) {
        const std::string genre{GENRES_REELS[i]};
        auto* boite = new QCheckBox(q(libelle_genre(genre)), this);
        boite->setObjectName(q("secours_" + genre));
        cases->addWidget(boite);
        secours_[i] = boite;
        connect(boite, &QCheckBox::toggled, this, [this, genre](bool coche) {
            garde([&] {
                formulaire_.cocher(genre, coche);
                ordre_->setText(q(formulaire_.ligne_ordre()));
            });
        });
    }
    cases->addStretch(1);
    colonne->addLayout(cases);
    ordre_ = explication(this, "ordre_ia");
    colonne->addWidget(ordre_);

    colonne->addSpacing(4);
    ia_locale_ =
        new LigneIALocale(this, contexte_.config, contexte_.plateforme.data_dir(), [this] { activer_ia_locale(); });
    colonne->addWidget(ia_locale_);

    auto* boutons = new QHBoxLayout;
    auto* tester_bouton = new QPushButton(q(t("ia.tester")), this);
    tester_bouton->setObjectName("tester_ia");
    auto* enregistrer = new QPushButton(q(t("param.enregistrer")), this);
    enregistrer->setObjectName("enregistrer_ia");
    boutons->addWidget(tester_bouton);
    boutons->addStretch(1);
    boutons->addWidget(enregistrer);
    colonne->addLayout(boutons);
    connect(tester_bouton, &QPushButton::clicked, this, [this] { garde([this] { tester(); }); });
    connect(enregistrer, &QPushButton::clicked, this, [this] { garde([this] { sauver(); }); });

    resultat_ = explication(this, "resultat_ia");
    resultat_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    colonne->addWidget(resultat_);
    colonne->addStretch(1);

    // What the store is does not change while the window lives.
    if (const auto* store = coffre()) {
        std::string texte = t("ia.coffre", {{"coffre", description(*store)}});
        // A store whose sur() is false gets the fallback notice as a second line and turns orange;
        // with no store the notice stands alone.
        if (!store->sur())
            texte += "\n" + t("ia.coffre_repli");
        coffre_->setText(q(texte));
        colorer(coffre_, store->sur() ? couleurs::GRIS : couleurs::ORANGE);
    } else {
        coffre_->setText(q(t("ia.coffre_repli")));
        colorer(coffre_, couleurs::ORANGE);
    }
}

const SecretStore* OngletIA::coffre() const
{
    try {
        return &contexte_.plateforme.secret_store();
    } catch (const std::exception&) {
        journaliser_echec(journal(), spdlog::level::warn, "paramètres : aucun coffre de secrets");
        return nullptr;
    }
}

std::string OngletIA::genre_coche() const
{
    for (std::size_t i = 0; i < FOURNISSEURS.size(); ++i)
        if (radios_[i]->isChecked())
            return std::string{FOURNISSEURS[i].genre};
    return "none";
}

// Has to run while the fields still show the form's current provider: after selectionner() the
// same text would be filed under another one.
void OngletIA::memoriser()
{
    formulaire_.memoriser(s(modele_->currentText()), s(url_->text()));
}

void OngletIA::maj_formulaire()
{
    memoriser();
    formulaire_.selectionner(genre_coche());
    afficher();
}

void OngletIA::afficher()
{
    const std::string genre = formulaire_.principal();
    const bool reel = genre_reel(genre);

    std::string url = formulaire_.base_url();
    // An empty address is shown as the provider's default, and the next memoriser() hands it to
    // the form just like typed text.
    if (avec_url(genre) && url.empty())
        url = url_defaut(genre);
    url_->setText(q(url));

    std::string modele = formulaire_.modele();
    const auto& suggestions = modeles_suggeres(genre);
    if (reel && modele.empty() && !suggestions.empty())
        modele = suggestions.front();
    modele_->clear();
    for (const auto& suggestion : suggestions)
        modele_->addItem(q(suggestion));
    // Last of the combo's steps, because clear() empties the edit field and the first item added
    // to an empty list becomes the current text.
    modele_->setEditText(q(modele));

    url_->setEnabled(avec_url(genre));
    modele_->setEnabled(reel);
    cle_->setEnabled(reel);

    for (const auto& f : FOURNISSEURS)
        if (f.genre == genre)
            aide_->setText(q(t(f.aide, {{"app", PRODUCT_NAME}})));
    maj_repli();
    maj_etat_cle();
    // Wipes the previous message, so a caller with something to say must call montrer_resultat()
    // after this method, as sauver() does.
    resultat_->clear();
}

void OngletIA::maj_repli()
{
    for (std::size_t i = 0; i < GENRES_REELS.size(); ++i) {
        auto* boite = secours_[i];
        // Setting the box by program would otherwise fire toggled and write back through cocher()
        // while the boxes are still being updated; the order line is set once after the loop.
        const QSignalBlocker silence(boite);
        boite->setEnabled(formulaire_.secours_permis(GENRES_REELS[i]));
        boite->setChecked(formulaire_.coche(GENRES_REELS[i]));
    }
    ordre_->setText(q(formulaire_.ligne_ordre()));
}

void OngletIA::maj_etat_cle()
{
    const std::string genre = formulaire_.principal();
    if (!genre_reel(genre)) {
        etat_cle_->clear();
        return;
    }
    const auto* store = coffre();
    // No store and no stored key end in the same branch below: for "local" the key is told as
    // optional, for the others as missing.
    const auto cle = store != nullptr ? store->lire(nom_secret(genre)) : std::nullopt;
    if (cle && !cle->empty()) {
        const auto masque = SecretStore::masquer(cle, [](std::size_t n) { return t("ia.cle_longueur", {{"n", n}}); });
        etat_cle_->setText(q(t("ia.cle_enregistree", {{"masque", masque}})));
    } else {
        etat_cle_->setText(q(t(genre == "local" ? "ia.cle_facultative" : "ia.cle_absente")));
    }
}

void OngletIA::montrer_resultat(const std::string& texte, const char* couleur)
{
    resultat_->setText(q(texte));
    colorer(resultat_, couleur);
}

// Tests what the fields hold, saved or not. The section and the key are copied before the thread
// starts, since widgets may be used on the GUI thread only.
void OngletIA::tester()
{
    memoriser();
    auto section = formulaire_.section();
    montrer_resultat(t("ia.test_en_cours"), couleurs::GRIS);
    // Clicking twice makes tests_ 2: the first run still finishes, but its number 1 no longer
    // matches and its text is dropped.
    const auto numero = ++tests_;
    const std::string principal = formulaire_.principal();
    const std::string cle = s(cle_->text().trimmed());
    // The platform object belongs to the application and outlives its windows.
    const Plateforme* plateforme = &contexte_.plateforme;
    const QPointer<OngletIA> moi = this;
    std::thread([section = std::move(section), principal, cle, plateforme, poste = poste_, moi, numero] {
        executer_fil("test ia", [&] {
            std::string texte;
            const char* couleur = couleurs::ROUGE;
            try {
                const LectureSecret lire = [&](const std::string& nom) -> std::optional<std::string> {
                    // A key just typed stands in for the stored one, for the principal alone; the
                    // other names, or an empty field, go to the store.
                    if (nom == nom_secret(principal) && !cle.empty())
                        return cle;
                    return plateforme->lire_secret(nom);
                };
                const auto resultat = creer_fournisseur(section, lire)->tester_connexion();
                texte = resultat.affichage();
                couleur = resultat.ok ? couleurs::VERT : couleurs::ROUGE;
            } catch (...) {
                journaliser_echec(journal(), spdlog::level::err, "paramètres : échec du test de l'IA");
                texte = t("ia.erreur_inattendue", {{"type", nom_echec_courant()}});
            }
            // moi is tested inside the posted function, on the GUI thread where the tab is
            // destroyed, so the tab can't vanish between the test and the call.
            poste.poster([moi, numero, texte, couleur] {
                if (moi && moi->tests_ == numero)
                    moi->montrer_resultat(texte, couleur);
            });
        });
    }).detach();
}

void OngletIA::sauver()
{
    memoriser();
    auto section = formulaire_.section();
    const std::string principal = formulaire_.principal();
    const std::string cle = s(cle_->text().trimmed());
    try {
        // An empty key field means no change: the stored key stays. The secret goes first, so if
        // storing it throws, the configuration has not been touched.
        if (principal != "none" && !cle.empty())
            contexte_.plateforme.stocker_secret(nom_secret(principal), cle);
        contexte_.config.donnees()["ai"] = std::move(section);
        contexte_.config.sauver();
    } catch (const std::exception& e) {
        // The form keeps what the user typed, the key included.
        journaliser_echec(journal(), spdlog::level::err, "paramètres : échec de l'enregistrement de l'IA");
        montrer_resultat("❌ " + std::string{e.what()}, couleurs::ROUGE);
        return;
    }
    cle_->clear();
    if (contexte_.apres_sauvegarde)
        contexte_.apres_sauvegarde();
    maj_formulaire();
    montrer_resultat(t("ia.enregistre"), couleurs::VERT);
}

void OngletIA::activer_ia_locale()
{
    memoriser();
    formulaire_.definir("local", std::string{IALocale::MODELE_ID}, ia_locale_->ia_locale().url());
    formulaire_.selectionner("local");
    for (std::size_t i = 0; i < FOURNISSEURS.size(); ++i) {
        // With signals on, checking "local" would run maj_formulaire(), whose memoriser() would
        // file the old provider's fields under "local", over the values just defined.
        const QSignalBlocker silence(radios_[i]);
        // The buttons must agree with the form, since sauver() ends in maj_formulaire(), which
        // selects whatever genre_coche() finds.
        radios_[i]->setChecked(FOURNISSEURS[i].genre == "local");
    }
    // Comes before sauver(), which reads the fields back: they must already show the local model
    // and address.
    afficher();
    sauver();
}

} // namespace zeltra

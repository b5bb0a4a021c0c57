/*
 * Lets the user pick the dictation engine, its command, the microphone and the longest recording,
 * and tells whether that choice can work. The constructor fills the widgets from the saved
 * section, then starts two workers: one lists the microphones, the other tries the engine and the
 * recorder. Each posts its result back through poste_, so widgets are touched on the GUI thread
 * only, and the two may finish in either order. The state line therefore waits until micros_ and
 * verifie_ are both filled. A save or a closed download dialog starts a new check.
 */
#include "ui/parametres/dictee/OngletDictee.h"

#include "config/Config.h"
#include "i18n/Traduction.h"
#include "log/Journal.h"
#include "platform/Plateforme.h"
#include "speech/capture/Enregistreur.h"
#include "speech/modele/TelechargementModele.h"
#include "speech/moteurs/CreerDictee.h"
#include "ui/GardeInterface.h"
#include "ui/dialogues/ModuleVocal.h"
#include "ui/parametres/ChampEntier.h"
#include "ui/parametres/Couleurs.h"
#include "ui/parametres/MiseEnForme.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <thread>
#include <utility>

namespace zeltra
{
namespace
{

using mise_en_forme::colorer;
using mise_en_forme::texte;

constexpr int DUREE_MIN = 5;
constexpr int DUREE_MAX = 60;
constexpr int DUREE_DEFAUT = 15;

// Ties the engine name stored in the configuration (genre) to the translation key of its label and
// to the object name of its radio button.
struct Moteur {
    const char* genre;
    const char* cle;
    const char* nom_objet;
};
// The order here is the order of the radio buttons on screen.
constexpr std::array<Moteur, 3> MOTEURS{{{"vosk", "dictee.vosk", "moteur_vosk"},
                                         {"whisper", "dictee.whisper", "moteur_whisper"},
                                         {"commande", "dictee.commande", "moteur_commande"}}};

QLabel* etiquette(QWidget* parent, const QString& contenu, const char* nom)
{
    auto* resultat = new QLabel(contenu, parent);
    resultat->setObjectName(QLatin1String(nom));
    return resultat;
}

// A wrapped text's layout does not ask for its height at its width: the
// window would cut its last lines. An empty label answers -1, which Qt
// refuses as a minimum.
void tenir_lignes(QLabel* etiquette)
{
    // The height is computed from the current text, so this has to be called again after each
    // change of text.
    etiquette->setMinimumHeight(std::max(0, etiquette->heightForWidth(mise_en_forme::LARGEUR_TEXTE_PX)));
}

// Measures in digits: 40 means the width of forty zeros in the field's own font, so wider letters
// fit in smaller number.
int largeur_caracteres(const QWidget* champ, int caracteres)
{
    return champ->fontMetrics().horizontalAdvance(QString(caracteres, QLatin1Char('0')));
}

// The rule of the Save button applied to a whole number: 0 is the default,
// anything under the minimum is the minimum, and nothing caps it.
int duree_valide(int secondes)
{
    // So 0 gives 15, 3 gives 5 and 90 stays 90, although the field's arrows are built with a
    // maximum of 60.
    return secondes == 0 ? DUREE_DEFAUT : std::max(secondes, DUREE_MIN);
}

// A missing member and one that is not a string both read as empty, so a damaged setting does not
// throw.
std::string texte_de(const nlohmann::ordered_json& section, const char* cle)
{
    const auto valeur = section.find(cle);
    return valeur != section.end() && valeur->is_string() ? valeur->get<std::string>() : std::string{};
}

std::optional<int> peripherique_lu(const nlohmann::ordered_json& section)
{
    // Null, text and fractional numbers such as 2.0 all read as no device, which stands for the
    // default entry.
    const auto valeur = section.find("peripherique");
    if (valeur == section.end() || !valeur->is_number_integer())
        return std::nullopt;
    return valeur->get<int>();
}

} // namespace

OngletDictee::OngletDictee(QWidget* parent, ContexteParametres contexte)
    : QWidget(parent), contexte_(std::move(contexte)), poste_(this)
{
    setObjectName("onglet_dictee");
    section_lue_ = contexte_.config.get({"dictee"});
    // The value() call below and the member writes in sauver() throw on a string or an array, so
    // anything but an object is replaced by an empty one here.
    if (!section_lue_.is_object())
        section_lue_ = nlohmann::ordered_json::object();

    auto* colonne = new QVBoxLayout(this);
    const int marge = mise_en_forme::MARGE_ONGLET_PX;
    colonne->setContentsMargins(marge, marge, marge, marge);

    auto* info = mise_en_forme::explication(this, texte("dictee.info"), "info_dictee");
    tenir_lignes(info);
    colonne->addWidget(info);

    // The engine the file names; anything else (or nothing) is Vosk, as for the session.
    std::string moteur = texte_de(section_lue_, "moteur");
    if (std::none_of(MOTEURS.begin(), MOTEURS.end(), [&](const Moteur& m) { return moteur == m.genre; }))
        moteur = "vosk";
    // A button group is exclusive by default: ticking one engine unticks the others, which lets
    // moteur_choisi() stop at the first ticked button.
    auto* groupe = new QButtonGroup(this);
    for (const Moteur& m : MOTEURS) {
        auto* radio = new QRadioButton(texte(m.cle), this);
        radio->setObjectName(QLatin1String(m.nom_objet));
        // Only as wide as its circle and label: the part that answers a click.
        radio->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        radio->setChecked(moteur == m.genre);
        groupe->addButton(radio);
        moteurs_.emplace(m.genre, radio);
        colonne->addWidget(radio);
    }

    auto* ligne_commande = new QHBoxLayout;
    ligne_commande->addWidget(etiquette(this, texte("dictee.commande_label"), "libelle_commande_dictee"));
    commande_ = new QLineEdit(QString::fromStdString(texte_de(section_lue_, "commande")), this);
    commande_->setObjectName("commande_dictee");
    commande_->setFixedWidth(largeur_caracteres(commande_, 40));
    ligne_commande->addWidget(commande_);
    ligne_commande->addStretch();
    colonne->addLayout(ligne_commande);

    // The default entry at once; the devices follow from a worker.
    auto* ligne_micro = new QHBoxLayout;
    ligne_micro->addWidget(etiquette(this, texte("dictee.micro"), "libelle_micro_dictee"));
    micro_ = new QComboBox(this);
    micro_->setObjectName("micro_dictee");
    micro_->setEditable(false);
    micro_->setFixedWidth(largeur_caracteres(micro_, 42));
    // This entry stays at row 0, so device i of micros_ sits at row i + 1. montrer_micros() and
    // peripherique_choisi() both count on that shift.
    micro_->addItem(texte("dictee.micro_defaut"));
    ligne_micro->addWidget(micro_);
    ligne_micro->addStretch();
    colonne->addLayout(ligne_micro);

    compte_ = etiquette(this, {}, "compte_micros");
    // The line keeps its height while empty, so nothing below moves when the count comes.
    compte_->setMinimumHeight(compte_->fontMetrics().height());
    colorer(compte_, couleurs::GRIS);
    colonne->addWidget(compte_);

    auto* ligne_duree = new QHBoxLayout;
    ligne_duree->addWidget(etiquette(this, texte("dictee.duree"), "libelle_duree_dictee"));
    duree_ = new ChampEntier(this, DUREE_MIN, DUREE_MAX, 4);
    duree_->setObjectName("duree_dictee");
    // The stored value goes through the same rule as a typed one, so the field opens on a duration
    // that Save would keep as it is.
    duree_->definir(duree_valide(entier(section_lue_.value("duree_max", nlohmann::ordered_json{}), DUREE_DEFAUT)));
    ligne_duree->addWidget(duree_);
    ligne_duree->addWidget(etiquette(this, texte("dictee.secondes"), "secondes_dictee"));
    ligne_duree->addStretch();
    colonne->addLayout(ligne_duree);

    // Empty until the first check answers; its lines are held then.
    etat_ = mise_en_forme::explication(this, {}, "etat_dictee");
    colonne->addWidget(etat_);

    auto* boutons = new QHBoxLayout;
    auto* bouton_verifier = new QPushButton(texte("dictee.verifier"), this);
    bouton_verifier->setObjectName("verifier_dictee");
    auto* bouton_telecharger = new QPushButton(texte("dictee.telecharger"), this);
    bouton_telecharger->setObjectName("telecharger_modele");
    auto* bouton_enregistrer = new QPushButton(texte("param.enregistrer"), this);
    bouton_enregistrer->setObjectName("enregistrer_dictee");
    boutons->addWidget(bouton_verifier);
    boutons->addWidget(bouton_telecharger);
    boutons->addStretch();
    boutons->addWidget(bouton_enregistrer);
    colonne->addLayout(boutons);
    colonne->addStretch();

    connect(bouton_verifier, &QPushButton::clicked, this, [this] { garde([&] { verifier(); }); });
    connect(bouton_telecharger, &QPushButton::clicked, this, [this] { garde([&] { telecharger(); }); });
    connect(bouton_enregistrer, &QPushButton::clicked, this, [this] { garde([&] { sauver(); }); });

    // Both calls come last because verifier() reads the radio buttons and the command field, and
    // the answers fill compte_, micro_ and etat_.
    lister();
    verifier();
}

void OngletDictee::lister()
{
    // The thread holds its own copy of the post box and uses `this` only inside the posted call,
    // never directly from the worker.
    fils_.emplace_back([poste = poste_, this] {
        executer_fil("liste micros", [&] {
            std::vector<EntreeMicro> micros = lister_micros();
            // `this` is reached only while the tab lives: the post box drops the call otherwise.
            poste.poster([this, micros = std::move(micros)]() mutable { montrer_micros(std::move(micros)); });
        });
    });
}

void OngletDictee::montrer_micros(std::vector<EntreeMicro> micros)
{
    // Appends to the combo box without emptying it, which works because lister() runs once, from
    // the constructor.
    micros_ = std::move(micros);
    const std::optional<int> enregistre = peripherique_lu(section_lue_);
    for (std::size_t i = 0; i < micros_->size(); ++i) {
        const EntreeMicro& entree = (*micros_)[i];
        const QString nom = QString::fromStdString(entree.nom);
        micro_->addItem(entree.index ? QStringLiteral("%1 %2").arg(*entree.index).arg(nom) : nom);
        // Testing enregistre first matters: two empty optionals compare equal, so a device without
        // an index would otherwise be picked when none was saved. The test on row 0 makes the
        // first match win. With 3 saved and indexes 0 and 3 listed, i = 1 matches and row 2 is
        // selected.
        if (enregistre && entree.index == enregistre && micro_->currentIndex() == 0)
            micro_->setCurrentIndex(static_cast<int>(i) + 1);
    }
    if (micros_->empty()) {
        compte_->setText(texte("dictee.aucun_micro"));
        colorer(compte_, couleurs::ROUGE);
    } else {
        compte_->setText(texte("dictee.micros", {{"n", std::to_string(micros_->size())}}));
        colorer(compte_, couleurs::GRIS);
    }
    // If the check answered first, its result has been waiting in verifie_ and is shown now.
    montrer_verification();
}

void OngletDictee::verifier()
{
    // Numbers the check so that a slow one cannot overwrite a newer one: if check 1 answers after
    // check 2 has started, 1 differs from verification_ and its result is dropped.
    const int numero = ++verification_;
    // The engine and command on screen only: the other members take their defaults.
    const nlohmann::ordered_json section{{"moteur", moteur_choisi()}, {"commande", commande_->text().toStdString()}};
    // Loading an engine's library and probing the sound system may take a
    // while: never on the GUI thread.
    fils_.emplace_back([section, donnees = contexte_.plateforme.data_dir(), poste = poste_, this, numero] {
        executer_fil("vérification dictée", [&] {
            // The configured name stands in if the engine cannot be created, so the state line
            // still has something to call it.
            std::string nom = section.at("moteur").get<std::string>();
            bool moteur_pret = false;
            bool audio_pret = false;
            try {
                const auto moteur = creer_dictee(section, donnees);
                nom = moteur->nom();
                moteur_pret = moteur->disponible();
            } catch (const std::exception&) {
                journaliser_echec(journal(JOURNAL_DICTEE), spdlog::level::warn, "vérification : moteur inutilisable");
            }
            // Tried apart from the engine, so an exception there does not keep the recorder from
            // being tested.
            try {
                audio_pret = Enregistreur{}.disponible();
            } catch (const std::exception&) {
                journaliser_echec(journal(JOURNAL_DICTEE), spdlog::level::warn,
                                  "vérification : enregistreur inutilisable");
            }
            // `this` is reached only while the tab lives: the post box drops the call otherwise.
            poste.poster([this, numero, verifie = Verification{nom, moteur_pret, audio_pret}] {
                if (numero != verification_)
                    return;
                verifie_ = verifie;
                montrer_verification();
            });
        });
    });
}

void OngletDictee::sauver()
{
    // With no number in the field, nothing at all is saved and no check is started.
    const std::optional<int> typee = duree_->valeur();
    if (!typee)
        return;
    const int duree = duree_valide(*typee);
    // Starts from a copy of the section as read, then replaces the four members the tab edits.
    nlohmann::ordered_json section = section_lue_;
    section["moteur"] = moteur_choisi();
    section["commande"] = commande_->text().toStdString();
    section["duree_max"] = duree;
    section["peripherique"] = peripherique_a_ecrire();
    contexte_.config.donnees()["dictee"] = std::move(section);
    contexte_.config.sauver();
    // Shows what was really written: a typed 0 turns into 15 on screen.
    duree_->definir(duree);
    if (contexte_.apres_sauvegarde)
        contexte_.apres_sauvegarde();
    verifier();
}

void OngletDictee::telecharger()
{
    // The callback may run after the tab is gone; the QPointer is then null and the answer is
    // ignored.
    const QPointer<OngletDictee> onglet = this;
    proposer_module_vocal(
        window(), contexte_.plateforme.data_dir(),
        [onglet](bool installe) {
            if (!onglet)
                return;
            if (installe && onglet->contexte_.apres_sauvegarde)
                onglet->contexte_.apres_sauvegarde();
            // Checked again whether or not the model was installed.
            onglet->verifier();
        },
        telechargement_modele(contexte_.config));
}

std::string OngletDictee::moteur_choisi() const
{
    for (const auto& [genre, radio] : moteurs_) {
        if (radio->isChecked())
            return genre;
    }
    return "vosk";
}

std::optional<int> OngletDictee::peripherique_choisi() const
{
    const int choix = micro_->currentIndex();
    // Row 0 is the default entry and -1 means no selection; both give nothing. Row 2 reads
    // micros_[1].
    if (!micros_ || choix <= 0 || static_cast<std::size_t>(choix) > micros_->size())
        return std::nullopt;
    return (*micros_)[static_cast<std::size_t>(choix) - 1].index;
}

nlohmann::ordered_json OngletDictee::peripherique_a_ecrire() const
{
    // Until the list arrives the combo box holds the default entry alone, so reading it then would
    // replace the saved device with null. Once the list is there, the combo box decides, and an
    // entry without an index is written as null.
    const std::optional<int> peripherique = micros_ ? peripherique_choisi() : peripherique_lu(section_lue_);
    return peripherique ? nlohmann::ordered_json(*peripherique) : nlohmann::ordered_json(nullptr);
}

void OngletDictee::montrer_verification()
{
    if (!verifie_ || !micros_)
        return;
    // A working recorder counts as ready only if at least one microphone was listed.
    const bool audio_pret = verifie_->enregistreur_pret && !micros_->empty();
    // Vosk and Whisper are names; the command engine's is a word of the language.
    const std::string moteur = verifie_->moteur == "commande" ? t("dictee.moteur_commande") : verifie_->moteur;
    const std::string ligne = t("dictee.etat", {{"moteur", moteur},
                                                {"etat", t(verifie_->moteur_pret ? "dictee.pret" : "dictee.absent")},
                                                {"audio", t(audio_pret ? "dictee.pret" : "dictee.audio_absent")}});
    // Green needs both halves; the text names each state separately, so a red line still tells
    // which one is lacking.
    const bool pret = verifie_->moteur_pret && audio_pret;
    montrer_etat((pret ? "✅ " : "❌ ") + ligne, pret ? couleurs::VERT : couleurs::ROUGE);
}

void OngletDictee::montrer_etat(const std::string& ligne, const char* couleur)
{
    // The text must be set before tenir_lignes(), which measures it; a shorter answer thus lowers
    // the reserved height again.
    etat_->setText(QString::fromStdString(ligne));
    colorer(etat_, couleur);
    tenir_lignes(etat_);
}

} // namespace zeltra

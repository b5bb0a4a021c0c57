#pragma once

#include "ui/PosteGui.h"
#include "ui/parametres/ContexteParametres.h"
#include "ui/parametres/ia/FormulaireIA.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zeltra
{

class LigneIALocale;
class SecretStore;

// The AI tab of the settings window: the principal provider, its model,
// address and key, the backups in order, the connection test of what the
// form shows, and the local AI. Keys go to the secret store, never to the
// configuration; nothing is written before Save.
class OngletIA : public QWidget
{
public:
    OngletIA(QWidget* parent, ContexteParametres contexte);

    const FormulaireIA& formulaire() const { return formulaire_; }

    // What the buttons do, callable by the window and the tests.
    void tester();
    void sauver();
    // After a successful install: the local runtime becomes the principal, saved.
    void activer_ia_locale();

private:
    void construire();
    // The fields go to the kind they showed, then the selected kind is shown.
    void maj_formulaire();
    void afficher();
    void maj_repli();
    void maj_etat_cle();
    void memoriser();
    void montrer_resultat(const std::string& texte, const char* couleur);
    std::string genre_coche() const;
    // Null when the platform has no store to offer.
    const SecretStore* coffre() const;

    ContexteParametres contexte_;
    FormulaireIA formulaire_;
    PosteGui poste_;
    // Only the last test started may write its result.
    std::uint64_t tests_ = 0;

    std::array<QRadioButton*, 5> radios_{};
    std::array<QCheckBox*, 4> secours_{};
    QLabel* aide_ = nullptr;
    QLineEdit* url_ = nullptr;
    QComboBox* modele_ = nullptr;
    QLineEdit* cle_ = nullptr;
    QLabel* etat_cle_ = nullptr;
    QLabel* coffre_ = nullptr;
    QLabel* ordre_ = nullptr;
    LigneIALocale* ia_locale_ = nullptr;
    QLabel* resultat_ = nullptr;
};

} // namespace zeltra

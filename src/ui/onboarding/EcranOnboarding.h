#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

class QLabel;
class QRadioButton;
class QVBoxLayout;

namespace zeltra
{

// What every screen of the first-run assistant shares: its title in bold
// above its content, texts wrapping at one width, radio buttons that store a
// choice.
class EcranOnboarding : public QWidget
{
public:
    static constexpr int LARGEUR_TEXTE_PX = 440;
    static constexpr int TAILLE_TITRE_PT = 13;
    static constexpr int ESPACE_TITRE_PX = 10;

    EcranOnboarding(QWidget* parent, const char* nom, std::string_view cle_titre);

protected:
    // A text of the catalogue, grey for an explanation.
    QLabel* texte(std::string_view cle, const char* nom, bool gris = false);
    // A grey explanation wrapping like the others, left for the caller to place.
    static QLabel* explication(const std::string& texte, const char* nom, QWidget* parent);
    // `choisi` runs each time the user selects the button, not for its first state.
    QRadioButton* option(const QString& libelle, const char* nom, bool coche, std::function<void()> choisi);

    QVBoxLayout* contenu() const { return contenu_; }

private:
    QVBoxLayout* contenu_;
};

} // namespace zeltra

#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QCloseEvent;
class QPushButton;
class QStackedWidget;

namespace zeltra
{

class Config;
class Plateforme;

// What the user chose in the first-run assistant, kept while moving back and
// forth between its screens.
struct ChoixOnboarding {
    std::string langue;
    bool voix = false;
    // "none", "ialocale", "openai", "anthropic" or "custom".
    std::string ia = "none";
    bool autostart = false;
};

// What the application does once the assistant is over; each may be empty.
struct RappelsOnboarding {
    // Opens the voice model dialog; the continuation gets its outcome once it is over.
    std::function<void(std::function<void(bool)>)> telecharger_voix;
    // Opens the local AI install dialog; the continuation gets its outcome once it is over.
    std::function<void(std::function<void(bool)>)> installer_ia_locale;
    // Gets the choices after the configuration is written and the downloads are started.
    std::function<void(const ChoixOnboarding&)> fin;
};

// The first-run assistant: language, offline voice, AI, start at login, end.
// A separate, non-modal window of one fixed size, its largest screen's, so
// that its buttons stay in place from one screen to the next. Closing it by the window manager
// finishes it with the choices made so far, like the last button: the
// configuration is written, start at login set, the window closed, then the
// downloads asked for start one after the other and `fin` runs. The window is
// closed, not deleted: its parent owns it, or the caller deletes it later
// (deleteLater, never from inside `fin`).
class Onboarding : public QWidget
{
public:
    static constexpr int NOMBRE_ECRANS = 5;

    // Shows itself at once, on screen 0. `root` (may be null) owns the window.
    Onboarding(QWidget* root, const Plateforme& plateforme, Config& config, std::string commande_lancement,
               RappelsOnboarding rappels);
    ~Onboarding() override;

    int index() const { return index_; }
    const ChoixOnboarding& choix() const { return choix_; }
    bool termine() const { return termine_; }

protected:
    void closeEvent(QCloseEvent* evenement) override;

private:
    void construire();
    void afficher();
    void suivant();
    void precedent();
    void terminer();
    void installations() const;
    void choisir_langue(const std::string& code);
    void ecrire_configuration() const;

    const Plateforme& plateforme_;
    Config& config_;
    std::string commande_lancement_;
    RappelsOnboarding rappels_;
    ChoixOnboarding choix_;
    int index_ = 0;
    bool termine_ = false;

    // Every screen at once, the current one shown; rebuilt whole in another language.
    QStackedWidget* ecrans_ = nullptr;
    QPushButton* precedent_ = nullptr;
    QPushButton* suivant_ = nullptr;
};

} // namespace zeltra

#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zeltra
{

// The local AI's consent and progress window: what would be installed, a
// state line, a bar from 0 to 100, Later and Install. Not modal, not
// resizable; closing it through the window manager counts as Later.
class FenetreIALocale : public QWidget
{
public:
    static constexpr int MARGE_PX = 16;
    static constexpr int LARGEUR_TEXTE_PX = 460;
    static constexpr int LONGUEUR_BARRE_PX = 460;

    // `installer` runs once, after the Install button disabled itself;
    // `plus_tard` runs when the user gives up (Later or closing the window).
    FenetreIALocale(QWidget* parent, std::function<void()> installer, std::function<void()> plus_tard);

    // Step name as the runtime gives it, bytes read, total (0: none announced).
    void progression(const std::string& etape, std::uint64_t lus, std::uint64_t total);
    // Closes the window without it counting as the user's Later.
    void fermer();

    // Bytes read as a whole percentage of the total; 0 without a total.
    static int pourcentage(std::uint64_t lus, std::uint64_t total);

protected:
    void closeEvent(QCloseEvent* evenement) override;

private:
    QLabel* etat_;
    QProgressBar* barre_;
    QPushButton* installer_;
    std::function<void()> plus_tard_;
};

} // namespace zeltra

#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;

namespace zeltra
{

// The small window shown while the voice model downloads: what is happening,
// a bar from 0 to 100 and a Cancel button (or Escape) that only asks the
// download to stop. Not modal, not resizable; closing it through the window
// manager leaves the download running.
class FenetreModele : public QWidget
{
public:
    static constexpr int MARGE_PX = 14;
    static constexpr int LONGUEUR_BARRE_PX = 360;
    static constexpr int ESPACE_BARRE_PX = 8;

    FenetreModele(QWidget* parent, std::function<void()> annuler);

    // Bytes received and announced (0 when the server announced nothing).
    void progression(std::uint64_t recus, std::uint64_t total);

private:
    QLabel* etat_;
    QProgressBar* barre_;
};

} // namespace zeltra

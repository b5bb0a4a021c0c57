#pragma once

#include <QLabel>
#include <QRgb>
#include <QTimer>

namespace zeltra
{

// The status line of the bottom bar: a confirmation in green that clears
// itself, or the listening message, which stays until listening stops.
class LigneStatut : public QLabel
{
public:
    explicit LigneStatut(QWidget* parent, const QFont& police);

    // Replaces any earlier message and restarts the clear timer.
    void confirmer(const QString& message, int duree_ms);
    // Cancels the pending clear; the message stays.
    void ecoute(const QString& message);
    // Empty, back in the soft ink.
    void effacer();

    QRgb couleur() const { return couleur_; }

private:
    void poser(const QString& texte, QRgb couleur);

    QRgb couleur_;
    QTimer effacement_;
};

} // namespace zeltra

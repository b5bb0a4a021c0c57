#pragma once

#include <QLabel>
#include <QRgb>
#include <QTimer>

namespace zeltra
{

// The status line of the bottom bar: a confirmation in green that clears
// itself, or the listening message, which stays until listening stops. It
// always has room for two lines, so a confirmation wraps instead of losing
// its date and time; only what does not fit in two lines is cut, at the end,
// where messages keep the reminder's text.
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
    // The whole message, whatever part of it shows.
    const QString& message() const { return message_; }

    static constexpr int LIGNES = 2;

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void poser(const QString& texte, QRgb couleur);
    void ajuster();

    QString message_;
    QRgb couleur_;
    QTimer effacement_;
};

} // namespace zeltra

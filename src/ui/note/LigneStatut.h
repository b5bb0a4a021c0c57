#pragma once

#include <QLabel>
#include <QRgb>
#include <QTimer>

namespace zeltra
{

// The status line of the bottom bar: a confirmation in green or a failure in
// the error colour, either clearing itself, or the listening message, which
// stays until listening stops. It always has room for two lines, so a
// confirmation wraps instead of losing its date and time; only what does not
// fit in two lines is cut, at the end, where messages keep the reminder's
// text. A failure too long for them first drops its detail in brackets.
class LigneStatut : public QLabel
{
public:
    explicit LigneStatut(QWidget* parent, const QFont& police);

    // Replaces any earlier message and restarts the clear timer.
    void confirmer(const QString& message, int duree_ms);
    // The same for a failure.
    void signaler(const QString& message, int duree_ms);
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
    struct Disposition {
        QString lignes;
        bool coupee = false;
    };

    void poser(const QString& texte, QRgb couleur, bool echec = false);
    void ajuster();
    // `texte` on at most LIGNES lines of `largeur`, the last one ending with
    // an ellipsis when the rest does not fit.
    Disposition disposer(const QString& texte, int largeur) const;

    QString message_;
    QRgb couleur_;
    bool echec_ = false;
    QTimer effacement_;
};

} // namespace zeltra

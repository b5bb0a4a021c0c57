#pragma once

#include <QRgb>
#include <QTimer>
#include <QWidget>

namespace zeltra
{

// The 16-pixel strip at the top of the note. At rest PAPIER_HAUT; blue while
// listening; red and rest every 500 ms while an urgent reminder rings; red and
// rest every 250 ms for an alert flash, which the urgent beat overrides.
class BandeNote : public QWidget
{
public:
    static constexpr int HAUTEUR = 16;
    static constexpr int PAS_CLIGNOTEMENT_MS = 250;
    static constexpr int PAS_BATTEMENT_MS = 500;

    explicit BandeNote(QWidget* parent);

    QRgb couleur() const { return couleur_; }
    bool urgent() const { return urgent_; }
    bool bat() const { return battement_.isActive(); }

    // n steps of 250 ms: red on odd steps, rest on even ones, rest at the end.
    void clignoter(int n);
    // Starts or stops the urgent beat; ignored while listening.
    void urgence(bool active);
    void ecoute(bool active);

private:
    void poser(QRgb couleur);
    void battre();

    QRgb couleur_;
    bool urgent_ = false;
    bool ecoute_ = false;
    QTimer battement_;
};

} // namespace zeltra

#pragma once

#include "ui/note/Etiquette.h"
#include "ui/note/Palette.h"

#include <QLabel>

#include <functional>

namespace zeltra
{

// A text label acting as a button: hand pointer, 4-pixel inner margins left
// and right, a press of the first mouse button runs the command, hovering
// lightens the background to PAPIER_HAUT.
class BoutonPlat : public EtiquetteLigne
{
public:
    BoutonPlat(QWidget* parent, const QString& texte, QRgb couleur, std::function<void()> commande, const QFont& police,
               QRgb fond = couleurs::PAPIER);

    void definir_commande(std::function<void()> commande) { commande_ = std::move(commande); }
    void definir_couleur(QRgb couleur);
    QRgb couleur() const { return couleur_; }
    QRgb fond() const { return fond_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void enterEvent(QEnterEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;

private:
    void poser_fond(QRgb fond);

    std::function<void()> commande_;
    QRgb couleur_;
    QRgb fond_;
    QRgb couleur_affichee_;
};

} // namespace zeltra

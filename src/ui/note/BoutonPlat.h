#pragma once

#include "ui/note/Etiquette.h"
#include "ui/note/Palette.h"

#include <QLabel>

#include <functional>

namespace zeltra
{

// A text label acting as a button: hand pointer, 4-pixel inner margins left
// and right, a press of the first mouse button runs the command, hovering
// lightens the background to PAPIER_HAUT. Tab reaches it, Return or Space
// press it, and a ring shows while it has the keyboard. The pencil, bin and
// dash glyphs are drawn as shapes (Pictogrammes.h).
class BoutonPlat : public EtiquetteLigne
{
public:
    BoutonPlat(QWidget* parent, const QString& texte, QRgb couleur, std::function<void()> commande, const QFont& police,
               QRgb fond = couleurs::PAPIER);

    void definir_commande(std::function<void()> commande) { commande_ = std::move(commande); }
    void definir_couleur(QRgb couleur);
    // The message key of the tooltip of a button that shows only a glyph;
    // read when the tooltip shows, so it follows the current language.
    void definir_aide(const char* cle);
    const char* aide() const { return aide_; }
    QRgb couleur() const { return couleur_; }
    QRgb fond() const { return fond_; }
    // True while the command runs from a key rather than the pointer: what
    // it opens then opens at the button, not at the pointer.
    bool par_clavier() const { return par_clavier_; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void enterEvent(QEnterEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;
    void focusInEvent(QFocusEvent* evenement) override;
    void focusOutEvent(QFocusEvent* evenement) override;

private:
    void poser_fond(QRgb fond);
    void lancer(bool par_clavier);
    int cote_pictogramme() const;

    std::function<void()> commande_;
    QRgb couleur_;
    QRgb fond_;
    QRgb couleur_affichee_;
    const char* aide_ = nullptr;
    bool par_clavier_ = false;
};

} // namespace zeltra

#pragma once

#include <QPlainTextEdit>

#include <functional>

namespace zeltra
{

// The two-line entry. Holds the placeholder text itself (in a pale ink, with
// a flag) rather than Qt's placeholder, so the note knows when what shows is
// not the user's text. Return submits, Shift+Return breaks the line, Escape
// and Control+A are its own, Tab and Shift+Tab move to the next control.
class ChampSaisie : public QPlainTextEdit
{
public:
    struct Touches {
        std::function<void()> valider;
        std::function<void()> echap;
    };

    ChampSaisie(QWidget* parent, const QFont& police, Touches touches);

    // Shows the placeholder when the entry holds only blanks, or removes it
    // when it shows; nothing otherwise.
    void placeholder(bool montrer);
    bool vide() const { return vide_; }
    // The user's text (never the placeholder's), as typed.
    QString texte() const;
    // Replaces the content with the user's text, placeholder off.
    void remplacer(const QString& texte);
    // Empty, placeholder off.
    void vider() { remplacer(QString()); }

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void inputMethodEvent(QInputMethodEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void focusInEvent(QFocusEvent* evenement) override;
    void focusOutEvent(QFocusEvent* evenement) override;

private:
    void encre(QRgb couleur);
    void tout_selectionner();

    Touches touches_;
    bool vide_ = false;
};

} // namespace zeltra

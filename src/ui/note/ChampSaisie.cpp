/*
 * A two-line entry whose placeholder is real document text, with vide_ telling whether the
 * document holds that prompt or the user's words. The event handlers call placeholder() before
 * passing the event to the base class, so typed text does not mix with the prompt. Read the
 * content through texte(), since toPlainText() also returns the prompt. Return and Escape leave
 * through the touches_ callbacks.
 */
#include "ui/note/ChampSaisie.h"

#include "i18n/Traduction.h"
#include "ui/GardeInterface.h"
#include "ui/focus/Focus.h"
#include "ui/note/Palette.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace zeltra
{
namespace
{

constexpr int MARGE_X = 14;
constexpr int MARGE_Y = 2;

// Judges by the first character of the key's text: "a" and a space pass, an arrow key with its
// empty text does not.
bool produit_un_caractere(const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        return false;
    const QString texte = e->text();
    return !texte.isEmpty() && texte.at(0).isPrint();
}

} // namespace

ChampSaisie::ChampSaisie(QWidget* parent, const QFont& police, Touches touches)
    : QPlainTextEdit(parent), touches_(std::move(touches))
{
    setObjectName("saisie");
    setFont(police);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WordWrap);
    // Tab goes on to the note's buttons; a reminder's sentence has no use for a tab.
    setTabChangesFocus(true);
    document()->setDocumentMargin(0);
    setViewportMargins(MARGE_X, MARGE_Y, MARGE_X, MARGE_Y);
    couleurs::colorer(this, couleurs::PAPIER, couleurs::ENCRE);
    // Copied after colorer has run, so that only the two selection colours change.
    QPalette p = palette();
    p.setColor(QPalette::Highlight, QColor::fromRgb(couleurs::PAPIER_HAUT));
    p.setColor(QPalette::HighlightedText, QColor::fromRgb(couleurs::ENCRE));
    setPalette(p);
    viewport()->setAutoFillBackground(true);
    // Two lines of the entry's font.
    setFixedHeight(QFontMetrics(police).lineSpacing() * 2 + 2 * MARGE_Y + 4);
    placeholder(true);
}

void ChampSaisie::encre(QRgb couleur)
{
    couleurs::colorer_texte(this, couleur);
}

// Both directions can be called repeatedly. Showing replaces blank text, spaces included, and
// leaves a prompt already in place; hiding clears the document only while vide_ is true, so it
// cannot erase the user's words.
void ChampSaisie::placeholder(bool montrer)
{
    if (montrer && toPlainText().trimmed().isEmpty()) {
        setPlainText(QString::fromStdString(t("memo.placeholder")));
        encre(couleurs::PLACEHOLDER);
        vide_ = true;
    } else if (!montrer && vide_) {
        clear();
        encre(couleurs::ENCRE);
        vide_ = false;
    }
}

QString ChampSaisie::texte() const
{
    return vide_ ? QString() : toPlainText();
}

// Clears vide_ even for an empty text; the prompt then returns at the next placeholder(true), for
// instance on losing focus.
void ChampSaisie::remplacer(const QString& texte)
{
    setPlainText(texte);
    encre(couleurs::ENCRE);
    vide_ = false;
    moveCursor(QTextCursor::End);
}

void ChampSaisie::tout_selectionner()
{
    // Anchored at the end with the cursor at the start, so a long text shows its beginning once
    // selected.
    QTextCursor curseur(document());
    curseur.movePosition(QTextCursor::End);
    curseur.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    setTextCursor(curseur);
}

void ChampSaisie::keyPressEvent(QKeyEvent* e)
{
    const int touche = e->key();
    const auto mods = e->modifiers();
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
        e->accept();
        // Only the main Return key with Shift breaks the line; the keypad's Enter validates even
        // with Shift held.
        if (touche == Qt::Key_Return && (mods & Qt::ShiftModifier))
            insertPlainText(QStringLiteral("\n"));
        else
            garde([this] { touches_.valider(); });
        return;
    }
    if (touche == Qt::Key_Escape) {
        e->accept();
        garde([this] { touches_.echap(); });
        return;
    }
    if (touche == Qt::Key_A && (mods & Qt::ControlModifier)) {
        e->accept();
        tout_selectionner();
        return;
    }
    // The prompt goes before the base class sees the key: "a" gives "a" alone, and Backspace
    // removes the whole prompt rather than its last letter. Arrow keys leave it.
    if (vide_ && (produit_un_caractere(e) || touche == Qt::Key_Backspace || touche == Qt::Key_Delete))
        placeholder(false);
    QPlainTextEdit::keyPressEvent(e);
}

void ChampSaisie::inputMethodEvent(QInputMethodEvent* e)
{
    // A composition in progress has no commit string and keeps the prompt; the first committed
    // text removes it.
    if (vide_ && !e->commitString().isEmpty())
        placeholder(false);
    QPlainTextEdit::inputMethodEvent(e);
}

void ChampSaisie::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        donner_focus(this);
        // Needed when the entry already has the focus, since no focusInEvent follows then.
        placeholder(false);
    }
    QPlainTextEdit::mousePressEvent(e);
}

void ChampSaisie::focusInEvent(QFocusEvent* e)
{
    placeholder(false);
    QPlainTextEdit::focusInEvent(e);
}

void ChampSaisie::focusOutEvent(QFocusEvent* e)
{
    if (toPlainText().trimmed().isEmpty())
        placeholder(true);
    QPlainTextEdit::focusOutEvent(e);
}

} // namespace zeltra

/*
 * Keeps a whole number as editable text, parsed afresh whenever it is read or stepped. Arrows
 * clamp their result to the bounds, while the initial value and typed text are taken unchecked.
 */
#include "ui/parametres/ChampMinutes.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace zeltra
{

ChampMinutes::ChampMinutes(QWidget* parent, int minimum, int maximum, int valeur, int largeur_caracteres)
    : QAbstractSpinBox(parent), minimum_(minimum), maximum_(maximum)
{
    lineEdit()->setText(QString::number(valeur));
    // The editor is as wide as that many digits, arrows and frame around it.
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize texte(fontMetrics().horizontalAdvance(QString(largeur_caracteres, QLatin1Char('0'))),
                      fontMetrics().height());
    setFixedWidth(style()->sizeFromContents(QStyle::CT_SpinBox, &option, texte, this).width());
}

std::optional<int> ChampMinutes::valeur() const
{
    bool entier = false;
    // `entier` turns false for an empty text, stray characters or a number beyond int, which keeps
    // a typed 0 distinct from a failed reading.
    const int v = text().trimmed().toInt(&entier);
    return entier ? std::optional<int>(v) : std::nullopt;
}

QValidator::State ChampMinutes::validate(QString&, int&) const
{
    // Accepting everything keeps the base class from refusing keystrokes, so an unfinished or
    // out-of-range entry can stay.
    return QValidator::Acceptable;
}

void ChampMinutes::stepBy(int pas)
{
    const int depart = valeur().value_or(minimum_);
    lineEdit()->setText(QString::number(std::clamp(depart + pas, minimum_, maximum_)));
}

QAbstractSpinBox::StepEnabled ChampMinutes::stepEnabled() const
{
    const auto v = valeur();
    if (!v)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled permis = StepNone;
    // Above the ceiling only the down arrow works, and below the floor only the up arrow.
    if (*v < maximum_)
        permis |= StepUpEnabled;
    if (*v > minimum_)
        permis |= StepDownEnabled;
    return permis;
}

} // namespace zeltra

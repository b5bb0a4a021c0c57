/*
 * Shows and reads an integer in a spin box that leaves typed text alone. The line edit is the only
 * store of the value: reading parses its text each time, and bounds apply only when stepping.
 */
#include "ui/parametres/ChampEntier.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <charconv>
#include <string>

namespace zeltra
{

ChampEntier::ChampEntier(QWidget* parent, int minimum, int maximum, int largeur_caracteres)
    : QAbstractSpinBox(parent), minimum_(minimum), maximum_(maximum)
{
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const int texte = fontMetrics().horizontalAdvance(QString(largeur_caracteres, QLatin1Char('0')));
    const QSize taille = style()->sizeFromContents(QStyle::CT_SpinBox, &option, QSize(texte, 0), this);
    // The style's size can come out too narrow for the digits, so their width plus a margin is the
    // floor.
    setFixedWidth(std::max(taille.width(), texte + 24));
}

void ChampEntier::definir(int valeur)
{
    lineEdit()->setText(QString::number(valeur));
}

std::optional<int> ChampEntier::valeur() const
{
    const std::string texte = lineEdit()->text().trimmed().toStdString();
    int valeur = 0;
    const char* fin = texte.data() + texte.size();
    const auto [lu, erreur] = std::from_chars(texte.data(), fin, valeur);
    // Parsing must reach the end of the text: "12a" stops at the a and gives nothing, as do an
    // empty text and a number too large for an int.
    if (texte.empty() || erreur != std::errc{} || lu != fin)
        return std::nullopt;
    return valeur;
}

void ChampEntier::stepBy(int pas)
{
    // From a text that is not a number the arrows start at the lower bound.
    const int depart = valeur().value_or(minimum_);
    // With bounds 1 and 60, a typed 500 stepped down by one gives 499, then 60.
    definir(std::clamp(depart + pas, minimum_, maximum_));
}

QAbstractSpinBox::StepEnabled ChampEntier::stepEnabled() const
{
    const std::optional<int> courante = valeur();
    if (!courante)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled permis = StepNone;
    if (*courante < maximum_)
        permis |= StepUpEnabled;
    if (*courante > minimum_)
        permis |= StepDownEnabled;
    return permis;
}

} // namespace zeltra

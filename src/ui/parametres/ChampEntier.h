#pragma once

#include <QAbstractSpinBox>

#include <optional>

namespace zeltra
{

// A number field whose arrows stay between two bounds while the text stays
// exactly as typed: a value typed beyond the bounds is kept, and the reader
// decides what a text that is not a whole number means.
class ChampEntier : public QAbstractSpinBox
{
public:
    ChampEntier(QWidget* parent, int minimum, int maximum, int largeur_caracteres);

    void definir(int valeur);
    // The text as a whole number (blanks around allowed); nothing otherwise.
    std::optional<int> valeur() const;

protected:
    void stepBy(int pas) override;
    StepEnabled stepEnabled() const override;

private:
    int minimum_;
    int maximum_;
};

} // namespace zeltra

#pragma once

#include <QAbstractSpinBox>

#include <optional>

namespace zeltra
{

// A number field whose arrows step by one between a floor and a ceiling, but
// whose typed text is kept as typed: a value above the ceiling, or one that
// is no number at all, stays for its reader to judge.
class ChampMinutes : public QAbstractSpinBox
{
public:
    ChampMinutes(QWidget* parent, int minimum, int maximum, int valeur, int largeur_caracteres);

    // The field's whole number, or nothing when it holds anything else.
    std::optional<int> valeur() const;

    QValidator::State validate(QString& saisie, int& position) const override;
    void stepBy(int pas) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int minimum_;
    int maximum_;
};

} // namespace zeltra

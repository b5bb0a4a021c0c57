#pragma once

#include "core/record/Rappel.h"
#include "ui/note/BoutonPlat.h"
#include "ui/note/ChampSaisie.h"
#include "ui/note/PolicesNote.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace zeltra
{

// The top of the note: the question, the entry, the save button and, in edit
// mode, the editing label and the cancel button. A reminder is edited by
// rewriting its sentence here, with the same keys and the same dictation.
class SectionSaisie : public QWidget
{
public:
    struct Liens {
        std::function<void(const std::string& texte)> saisie;
        std::function<void(const std::string& id, const std::string& texte)> modifier;
        // A refusal on the status line, in the error colour.
        std::function<void(const QString& message, int duree_ms)> signaler;
        // Shows the note (without taking the keyboard).
        std::function<void()> montrer;
    };

    static constexpr int DUREE_VIDE_MS = 2500;

    SectionSaisie(QWidget* parent, const PolicesNote& polices, Liens liens);

    ChampSaisie& champ() { return *champ_; }

    // Submits the entry: on_modifier in edit mode, on_saisie otherwise.
    void valider();
    void echap();
    void demarrer_modification(const Rappel& rappel);
    void annuler_modification();
    // Dictated text: appended after typed words with one space, never submitted.
    void inserer_texte(const std::string& texte);
    void focus_saisie();
    void retraduire();

private:
    void quitter_edition();

    Liens liens_;
    std::optional<std::string> edition_;
    QLabel* question_;
    ChampSaisie* champ_;
    QLabel* lbl_edition_;
    BoutonPlat* btn_annuler_edition_;
    BoutonPlat* btn_valider_;
};

} // namespace zeltra

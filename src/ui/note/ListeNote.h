#pragma once

#include "core/record/Rappel.h"
#include "ui/note/ActionsListe.h"
#include "ui/note/PolicesNote.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QScrollArea>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace zeltra
{

// The scrollable list under the entry: what rings now, what is scheduled,
// the notes, or a single message when all three are empty. The scrollbar,
// 8 pixels wide, shows only when the list does not fit.
//
// Of the scheduled section and of the notes it holds one stretch (PageListe),
// with a row above it for the earlier records and one below for the later
// ones: a store of years of reminders is never held whole. Pressed, such a
// row moves the stretch and keeps the rows that stay where they stood.
//
// Rows are widgets, a dozen objects each, so a stretch is built a batch at
// a time: the first LOT rows at once, the next ones as the view comes within
// a page of the rows built. An empty reserve below them stands for the rows
// still to build, at their estimated height, so the scrollbar tells the
// stretch's length from the start.
//
// When the list changes under a still pointer, the control now there is not
// the one the user aimed at: a press on it at the same place is ignored for
// a moment longer than a double click, so the second press of a double click
// on Done does not finish the next reminder too.
class ListeNote : public QScrollArea
{
public:
    static constexpr std::size_t LOT = 24;

    ListeNote(QWidget* parent, const PolicesNote& polices, ActionsListe actions);

    // Rebuilds the list, keeping the view where it was; text wraps for a note
    // `largeur_fenetre` pixels wide. The pages' `a_montrer` is scrolled into
    // view: the one just added. True when the keyboard was given to a row,
    // after an earlier or later stretch asked for from the keyboard.
    bool peindre(const std::vector<Rappel>& sonnent, const PageListe& a_venir, const PageListe& notes,
                 int largeur_fenetre);
    // Scrolls by steps of a tenth of the visible height (negative: up). A list
    // that fits never moves.
    void defiler(int pas);
    // Back to the top, where the ringing section stands.
    void vers_le_haut();

    // Rows and section titles still waiting to be built.
    std::size_t en_attente() const { return elements_.size() - construits_; }
    // Rows, titles and page rows held, built or not.
    std::size_t elements() const { return elements_.size(); }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    enum class Genre { titre, carte, a_venir, note, precedents, suivants };
    // A section title (its message key and colour), one reminder's row, or
    // the row for the earlier or later records of a section.
    struct Element {
        Genre genre;
        const char* cle = nullptr;
        QRgb couleur = 0;
        std::optional<Rappel> rappel = std::nullopt;
        int hauteur = 0; // estimated, until built
        SectionListe section = SectionListe::a_venir;
        // A row's rank in its section; for a page row, the first rank it stands for.
        std::size_t rang = 0;
        // For a page row, how many records it stands for.
        std::size_t nombre = 0;
    };
    // The row of that rank of a section, to stand that far from the view's
    // top after the next stretch is painted; the keyboard to the row of rank
    // `clavier` then.
    struct Ancre {
        SectionListe section;
        std::size_t rang;
        int y;
        std::optional<std::size_t> clavier;
    };

    // A list button, by its reminder and its name.
    using Bouton = std::pair<std::string, QString>;

    // Whether a press at `ici` on that button, at the input events' time
    // `moment`, counts, or comes right after the list changed under the
    // pointer onto another control.
    bool accepte(const BoutonPlat& bouton, QPoint ici, quint64 moment) const;
    static std::optional<Bouton> bouton_de(const BoutonPlat& bouton);
    std::optional<Bouton> bouton_sous_pointeur() const;
    void ajouter_section(const PageListe& page, SectionListe section, Genre genre, const char* cle);
    // The row of the page: pressed, it asks for the stretch from `debut`.
    void demander(const Element& e, const BoutonPlat& bouton);
    std::optional<std::size_t> indice(SectionListe section, std::size_t rang) const;
    QWidget* rangee(std::size_t indice) const;
    void construire(std::size_t nombre);
    void suite();
    // The height a row or title will take once built, from its text's metrics.
    int hauteur_estimee(const Element& e) const;
    void ajuster_reserve();

    // Set by a page row, used by the next paint.
    std::optional<Ancre> ancre_;
    // The last change of the list: when, where the pointer stood, and the button it was over.
    QElapsedTimer change_;
    QPoint lieu_change_;
    std::optional<Bouton> avant_change_;
    // Input events' times of the last press on a list button, and of the last one before the change.
    std::optional<quint64> derniere_pression_;
    std::optional<quint64> pression_avant_change_;

    const PolicesNote& polices_;
    ActionsListe actions_;
    std::vector<Element> elements_;
    std::size_t construits_ = 0;
    QWidget* liste_ = nullptr;
    QVBoxLayout* pile_ = nullptr;
    QWidget* reserve_ = nullptr;
    int largeur_ = 0;
    // Estimated heights of the elements not built yet, summed.
    int hauteur_en_attente_ = 0;
    // Estimated and real heights of the rows measured once built: how far off the estimate is.
    int estime_construit_ = 0;
    int reel_construit_ = 0;
};

} // namespace zeltra

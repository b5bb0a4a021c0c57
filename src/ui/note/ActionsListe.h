#pragma once

#include "channels/PageListe.h"
#include "core/record/Rappel.h"
#include "ui/note/BoutonPlat.h"
#include "ui/note/PolicesNote.h"

#include <QBoxLayout>

#include <cstddef>
#include <functional>
#include <string>

namespace zeltra
{

// What the buttons of the list do; the note fills these in.
struct ActionsListe {
    std::function<void(const Rappel& rappel)> modifier;
    std::function<void(const std::string& id, BoutonPlat* poubelle)> supprimer;
    std::function<void(const std::string& id)> compris;
    std::function<void(const std::string& id)> reporter;
    // A bin just built, so an armed delete shows on the row rebuilt for it.
    std::function<void(const std::string& id, BoutonPlat* poubelle)> poubelle_construite;
    // The earlier or later rows of a long section: the stretch from that rank.
    std::function<void(SectionListe section, std::size_t debut)> page;
};

// The pencil and, at the far right, the bin: small glyphs in soft ink, since
// editing is rare and deleting irreversible.
// The bin's constant width: its glyph or the armed label, whichever is wider.
int largeur_poubelle(const QFont& police);

void ajouter_actions_ligne(QBoxLayout* rangee, QWidget* parent, const Rappel& rappel, QRgb fond,
                           const PolicesNote& polices, const ActionsListe& actions);

} // namespace zeltra

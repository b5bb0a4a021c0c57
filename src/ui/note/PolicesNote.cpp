#include "ui/note/PolicesNote.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace zeltra
{

QFont PolicesNote::police_papier(int taille)
{
    const auto installees = QFontDatabase::families();
    QFont police;
    police.setPointSize(std::max(1, taille));
    QStringList familles{police.family()};
    for (const char* famille : POLICES) {
        if (installees.contains(QString::fromUtf8(famille))) {
            familles = {QString::fromUtf8(famille)};
            break;
        }
    }
    // Named, the symbol families are tried in order for a glyph the paper
    // family lacks; otherwise the text engine sorts every installed font to
    // find one, a good share of the note's start.
    for (const char* famille : SYMBOLES)
        familles.append(QString::fromUtf8(famille));
    police.setFamilies(familles);
    return police;
}

PolicesNote::PolicesNote(int taille)
    : police(police_papier(taille)), petite(police_papier(std::max(9, taille - 4))),
      titre(police_papier(std::max(10, taille - 3))), section(police_papier(std::max(8, taille - 5)))
{
}

} // namespace zeltra

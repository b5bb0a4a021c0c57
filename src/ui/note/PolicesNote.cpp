#include "ui/note/PolicesNote.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace zeltra
{

QFont PolicesNote::police_papier(int taille)
{
    const auto familles = QFontDatabase::families();
    for (const char* famille : POLICES) {
        if (familles.contains(QString::fromUtf8(famille)))
            return QFont(QString::fromUtf8(famille), std::max(1, taille));
    }
    QFont defaut;
    defaut.setPointSize(std::max(1, taille));
    return defaut;
}

PolicesNote::PolicesNote(int taille)
    : police(police_papier(taille)), petite(police_papier(std::max(9, taille - 4))),
      titre(police_papier(std::max(10, taille - 3))), section(police_papier(std::max(8, taille - 5)))
{
}

} // namespace zeltra

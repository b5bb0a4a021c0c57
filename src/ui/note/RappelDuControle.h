#pragma once

#include <QString>

class QWidget;

namespace zeltra
{

// The reminder a control acts on: the identifier the row or card holding it
// carries as its "rappel" property; empty outside any row or card.
inline constexpr const char* PROPRIETE_RAPPEL = "rappel";
QString rappel_du_controle(const QWidget& controle);

} // namespace zeltra

#pragma once

#include <ostream>

namespace zeltra
{

class BaseIllisible;

// The five lines that tell the user the database file cannot be read and
// how to start afresh without losing it.
void signaler_base_illisible(std::ostream& erreurs, const BaseIllisible& e);

} // namespace zeltra

/*
 * Renders a connection test's outcome as one line of text.
 */
#include "ai/ResultatTest.h"

namespace zeltra
{

std::string ResultatTest::affichage() const
{
    return (ok ? "✅ " : "❌ ") + message;
}

} // namespace zeltra

#pragma once

#include <string>

namespace zeltra
{

// The outcome of a provider's connection test, for the settings window.
struct ResultatTest {
    bool ok = false;
    // Already translated.
    std::string message;

    // "✅ " or "❌ " followed by the message.
    std::string affichage() const;

    bool operator==(const ResultatTest&) const = default;
};

} // namespace zeltra

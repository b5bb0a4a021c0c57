#pragma once

#include "platform/processus/ProcessusEnfant.h"

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace zeltra::test
{

// `texte` without its carriage returns: a program's text-mode output on
// Windows ends its lines with them.
inline std::string sans_retours(std::string texte)
{
    std::erase(texte, '\r');
    return texte;
}

// Waits until the child's captured output holds `ligne` as a line of its own;
// false when the child ends first or the bound passes.
inline bool attendre_ligne(ProcessusEnfant& enfant, std::string_view ligne,
                           std::chrono::seconds borne = std::chrono::seconds(30))
{
    const std::string cherche = std::string(ligne) + '\n';
    const auto fin = std::chrono::steady_clock::now() + borne;
    for (;;) {
        const bool en_cours = enfant.en_cours();
        const std::string sortie = sans_retours(enfant.sortie());
        if (sortie.starts_with(cherche) || sortie.find('\n' + cherche) != std::string::npos)
            return true;
        if (!en_cours || std::chrono::steady_clock::now() > fin)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace zeltra::test

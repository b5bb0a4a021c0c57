#pragma once

#include <string>
#include <vector>

namespace zeltra
{

// The start-at-login entry's comment in one language; the desktop shows the
// one of the session's language, else the one without a language.
struct CommentaireDemarrage {
    std::string langue; // empty for the one without a language
    std::string texte;
};

// Set at start by the program's entry points, which know the messages,
// before any entry is written. Until then an entry carries the French
// slogan alone.
void definir_commentaires_demarrage(std::vector<CommentaireDemarrage> commentaires);
std::vector<CommentaireDemarrage> commentaires_demarrage();

} // namespace zeltra

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 helpers of the sentence parser. Apart from the two validity functions,
// they expect valid UTF-8: the parser sanitises its input once, then every
// regular expression search can skip PCRE2's own validity check.
namespace zeltra::utf8
{

bool est_valide(std::string_view texte) noexcept;

// Every invalid sequence becomes U+FFFD, one per maximal ill-formed subpart,
// so a body can always be stored and written to JSON.
std::string assaini(std::string_view texte);
// The valid characters only: every invalid sequence is dropped, as for a
// program's output shown in a message.
std::string sans_invalides(std::string_view texte);

// Length in bytes of the white-space character (Unicode White_Space) that
// starts at `pos`, or that ends just before `fin`; 0 when there is none.
std::size_t espace_a(std::string_view texte, std::size_t pos) noexcept;
std::size_t espace_avant(std::string_view texte, std::size_t fin) noexcept;

std::string_view sans_espaces_autour(std::string_view texte) noexcept;
void rogner_espaces(std::string& texte);

// Counted in characters (code points), never cutting one in two.
std::size_t nombre_caracteres(std::string_view texte) noexcept;
std::string premiers_caracteres(std::string_view texte, std::size_t nombre);

// Trims any of the ASCII characters of `jeu` from both ends.
void rogner_caracteres(std::string& texte, std::string_view jeu);

// Every run of two or more white-space characters becomes one space; a lone
// white-space character is kept as it is.
void reduire_espaces(std::string& texte);

} // namespace zeltra::utf8

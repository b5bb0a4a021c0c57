/*
 * Trims white space from UTF-8 text by asking, at each end in turn, how many bytes the outermost
 * blank takes and cutting them until the answer is 0.
 */
#include "core/record/Texte.h"

#include <array>

namespace zeltra
{

namespace
{

// UTF-8 encodings of the white-space code points beyond ASCII.
constexpr std::array<std::string_view, 19> ESPACES_UNICODE = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",
    "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
    "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};

bool ascii_blanc(char c)
{
    // The first range holds tab, line feed, vertical tab, form feed and carriage return; the
    // second, the ASCII separators.
    return c == ' ' || (c >= '\t' && c <= '\r') || (c >= '\x1C' && c <= '\x1F');
}

std::size_t blanc_en_tete(std::string_view t)
{
    if (t.empty())
        return 0;
    if (ascii_blanc(t.front()))
        return 1;
    for (const auto e : ESPACES_UNICODE)
        if (t.starts_with(e))
            return e.size();
    return 0;
}

std::size_t blanc_en_queue(std::string_view t)
{
    if (t.empty())
        return 0;
    if (ascii_blanc(t.back()))
        return 1;
    // Each entry begins with a lead byte, so in valid UTF-8 a match cannot start inside another
    // character.
    for (const auto e : ESPACES_UNICODE)
        if (t.ends_with(e))
            return e.size();
    return 0;
}

} // namespace

std::string rogner(std::string_view texte)
{
    while (const auto n = blanc_en_tete(texte))
        texte.remove_prefix(n);
    while (const auto n = blanc_en_queue(texte))
        texte.remove_suffix(n);
    return std::string{texte};
}

} // namespace zeltra

/*
 * Pins down how the UTF-8 helpers repair, check, trim and collapse text, byte by byte. The first
 * test runs a table of inputs through assaini, est_valide and sans_invalides together, so that
 * repairing, validating and dropping must agree on what is malformed. The later tests cover
 * Unicode white space, which takes one to three bytes, and then the in-place trimming built on
 * such rules.
 */
#include "core/texte/TexteUtf8.h"

#include <gtest/gtest.h>

using namespace zeltra;

namespace
{

const std::string fffd = "\xEF\xBF\xBD";

} // namespace

TEST(TexteUtf8, ReplacesEachMaximalIllFormedSubpart)
{
    struct Cas {
        std::string entree;
        std::string sortie;
    };
    // A cut character gives one mark for the bytes that could still have begun it: E2 82 becomes
    // one. E0 80 AF gives three, because 80 may not follow E0 and each byte then fails alone.
    const Cas cas[] = {
        {"caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x80\xAF", "caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x80\xAF"},
        {"a\x80z", "a" + fffd + "z"},
        {"\xC0\xAF", fffd + fffd},                       // overlong lead bytes never start a character
        {"\xE0\x80\xAF", fffd + fffd + fffd},            // overlong three-byte form
        {"\xED\xA0\x80", fffd + fffd + fffd},            // surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd}, // above U+10FFFF
        {"\xE2\x82", fffd},                              // truncated at the end
        {"\xE2\x82x", fffd + "x"},                       // truncated inside
        {"\xF0\x9F\x98 ", fffd + " "},
        {"\xF5\xFF", fffd + fffd},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(utf8::assaini(c.entree), c.sortie);
        // Text counts as valid exactly when repairing it changes nothing.
        EXPECT_EQ(utf8::est_valide(c.entree), c.entree == c.sortie);
        EXPECT_TRUE(utf8::est_valide(utf8::assaini(c.entree)));
        // Dropped instead of replaced.
        std::string sans = c.sortie;
        for (auto p = sans.find(fffd); p != std::string::npos; p = sans.find(fffd))
            sans.erase(p, fffd.size());
        EXPECT_EQ(utf8::sans_invalides(c.entree), sans);
    }
    // The fast ASCII path must not hide a bad byte inside or after a block of eight.
    EXPECT_FALSE(utf8::est_valide("abcdefg\xFFhijklmnop"));
    // Sixteen ASCII letters fill two blocks, so the lone lead byte sits in the remainder after
    // them.
    EXPECT_FALSE(utf8::est_valide("abcdefghijklmnop\xC3"));
}

TEST(TexteUtf8, KnowsEveryUnicodeWhiteSpaceAndNothingElse)
{
    const std::string espaces[] = {
        "\t",           "\n",           "\v",           "\f",           "\r",           " ",
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x8A", "\xE2\x80\xA8",
        "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    for (const auto& e : espaces) {
        EXPECT_EQ(utf8::espace_a(e, 0), e.size());
        // espace_avant takes the offset just past the space and looks backwards, hence size plus
        // one for the leading x.
        EXPECT_EQ(utf8::espace_avant("x" + e, e.size() + 1), e.size());
    }
    // Zero-width space, the separator controls, a letter ending in 0x80, and a cut character.
    for (const std::string_view autre : {"\xE2\x80\x8B", "\x1C", "\xC2\xA1", "\xE3\x80\x81", "\xC3\x80", "\xE2\x80"}) {
        EXPECT_EQ(utf8::espace_a(autre, 0), 0U);
        EXPECT_EQ(utf8::espace_avant(autre, autre.size()), 0U);
    }
}

TEST(TexteUtf8, TrimsAndCollapses)
{
    std::string t = "\xE3\x80\x80 a  b\xC2\xA0\xC2\xA0"
                    "c\td \xC2\x85";
    utf8::rogner_espaces(t);
    EXPECT_EQ(t, "a  b\xC2\xA0\xC2\xA0"
                 "c\td");
    // Runs shrink to one plain space, here two spaces and two no-break spaces, while the single
    // tab between c and d stays a tab.
    utf8::reduire_espaces(t);
    EXPECT_EQ(t, "a b c\td");

    std::string blanc = " \t\xE2\x80\xA8 ";
    utf8::rogner_espaces(blanc);
    EXPECT_EQ(blanc, "");

    std::string ponctue = "-, x. y ;:";
    // The second argument is a set of characters, not a sequence. Trimming stops at x and at y, so
    // the dot and space between them survive.
    utf8::rogner_caracteres(ponctue, " ,.;:-");
    EXPECT_EQ(ponctue, "x. y");
    utf8::rogner_caracteres(ponctue, "x. y");
    EXPECT_EQ(ponctue, "");
}

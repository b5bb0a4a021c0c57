#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Text at the border of the wide Windows calls. The program speaks UTF-8;
// Windows speaks UTF-16. Only the platform layer's Windows files and the
// tests' Windows helpers include this.
namespace zeltra::texte_windows
{

// UTF-8 to UTF-16; bytes that are not UTF-8 become U+FFFD.
std::wstring large(std::string_view utf8);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8(std::wstring_view texte);

// A path's UTF-8 text: path::string() goes through the C locale's code page
// on Windows, which loses or refuses what it cannot represent.
std::string utf8(const std::filesystem::path& chemin);

// One argument of a command line, quoted the way the C runtime splits it.
std::wstring citer_argument(const std::wstring& argument);

// The system's text for an error code, without its final line end; "erreur
// <code>" when the system has none.
std::string message_systeme(unsigned long code);

} // namespace zeltra::texte_windows

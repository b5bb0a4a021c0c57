#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

// What the log needs from the operating system and the compiler's runtime,
// one source file per system (chosen by the build).
namespace zeltra::systeme_journal
{

// A type's readable name ("std::runtime_error", not its mangled form).
std::string nom_type(const std::type_info& type);
// The type of the failure being handled when it is not a std::exception.
std::string type_echec_courant();

// The language runtime that runs the program, for the start-up line.
std::string runtime();
// The system's name and release, then the machine type in brackets.
std::string systeme();
// The running executable, or nothing when it cannot be told.
std::optional<std::filesystem::path> programme();

bool fil_principal();
// The calling thread's name; "?" when it was never given one.
std::string nom_fil();
// Names the calling thread (cut to what the system keeps).
void nommer_fil(std::string_view nom);

} // namespace zeltra::systeme_journal

#pragma once

#include "i18n/ParametreMessage.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zeltra
{

// Replaces each {name} of `modele` by the value of that parameter; "{{" and "}}"
// stand for one literal brace. Gives nothing when a placeholder is not among the
// parameters, is positional ({} or {0}) or is not a plain name (format specs are
// not supported), or when a brace is unbalanced. Unused parameters are ignored.
std::optional<std::string> formater_message(std::string_view modele, std::span<const ParametreMessage> parametres);

} // namespace zeltra

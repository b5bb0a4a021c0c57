#pragma once

#include <string>

namespace zeltra
{

// "fr", "en" or "es" from the environment (LC_ALL, LC_MESSAGES, LANG, LANGUAGE),
// then the process locale, then on Windows the interface language. The first
// candidate that names a language decides alone; English when none does.
std::string detecter_langue_systeme();

} // namespace zeltra

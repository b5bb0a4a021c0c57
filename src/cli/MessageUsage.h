#pragma once

#include <string>

namespace CLI
{
class ParseError;
}

namespace zeltra
{

// A malformed command line in the user's language. The parser library
// writes its own errors in English; the common ones are said again in our
// words with the names and values it quotes, the rare ones keep its text.
std::string message_usage(const CLI::ParseError& e);

} // namespace zeltra

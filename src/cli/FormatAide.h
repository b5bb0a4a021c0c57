#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace zeltra
{

// The parser's help in the language in force: its headings, badges and
// marks come from the messages, and a heading takes the colon the way the
// language writes it.
class FormatAide : public CLI::Formatter
{
public:
    FormatAide();

    std::string make_group(std::string groupe, bool positionnel,
                           std::vector<const CLI::Option*> options) const override;
    std::string make_usage(const CLI::App* app, std::string nom) const override;
    std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override;
};

} // namespace zeltra

/*
 * Puts the CLI11 help into the language in force. The constructor replaces the labels the base
 * formatter looks up, and the overrides give headings the form titre builds: make_group writes its
 * own, the other two replace the one in the base class's output.
 */
#include "cli/FormatAide.h"

#include "i18n/Traduction.h"

namespace zeltra
{

namespace
{

std::string titre(const std::string& libelle)
{
    return t("cli.aide.titre", {{"titre", libelle}});
}

} // namespace

FormatAide::FormatAide()
{
    // The messages are read once, here, so the language must be set before this object is built.
    label("Usage", t("cli.aide.usage"));
    label("OPTIONS", t("cli.aide.option_badge"));
    label("SUBCOMMAND", t("cli.aide.sous_commande"));
    label("SUBCOMMANDS", t("cli.aide.sous_commande"));
    label("Positionals", t("cli.aide.arguments"));
    label("REQUIRED", t("cli.aide.requis"));
}

std::string FormatAide::make_group(std::string groupe, bool positionnel, std::vector<const CLI::Option*> options) const
{
    std::string texte = "\n" + titre(groupe) + "\n";
    for (const CLI::Option* option : options)
        texte += make_option(option, positionnel);
    return texte;
}

std::string FormatAide::make_usage(const CLI::App* app, std::string nom) const
{
    // The parser writes the heading and its colon itself, first on the line.
    std::string texte = CLI::Formatter::make_usage(app, nom);
    const std::string tel_quel = get_label("Usage") + ":";
    if (texte.starts_with(tel_quel))
        texte.replace(0, tel_quel.size(), titre(get_label("Usage")));
    return texte;
}

std::string FormatAide::make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const
{
    // The parser writes each group's heading itself; every command is in the one group.
    std::string texte = CLI::Formatter::make_subcommands(app, mode);
    // Must be the same message Commande passes to group(): otherwise the search finds nothing and
    // the parser's own heading stays.
    const std::string groupe = t("cli.aide.sous_commandes");
    const std::string tel_quel = "\n" + groupe + ":\n";
    if (const auto debut = texte.find(tel_quel); debut != std::string::npos)
        texte.replace(debut, tel_quel.size(), "\n" + titre(groupe) + "\n");
    return texte;
}

} // namespace zeltra

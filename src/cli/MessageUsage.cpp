/*
 * Rewords a CLI11 parse error by its exception type, cutting names and values out of the English
 * text and putting them into translated messages. Each type has its expected wording; when the
 * text does not match, reformuler gives an empty string and message_usage falls back to a general
 * message that quotes the original.
 */
#include "cli/MessageUsage.h"

#include "i18n/Traduction.h"

#include <CLI/CLI.hpp>

#include <string_view>

namespace zeltra
{

namespace
{

// What follows `marque` in `texte`, or nothing when it is absent.
std::string_view apres(std::string_view texte, std::string_view marque)
{
    const auto position = texte.find(marque);
    return position == std::string_view::npos ? std::string_view{} : texte.substr(position + marque.size());
}

// What precedes `marque`, or nothing when it is absent, so a missing mark and an empty name look
// the same to the callers.
std::string_view avant(std::string_view texte, std::string_view marque)
{
    const auto position = texte.find(marque);
    return position == std::string_view::npos ? std::string_view{} : texte.substr(0, position);
}

bool finit_par(std::string_view texte, std::string_view fin)
{
    return texte.size() >= fin.size() && texte.substr(texte.size() - fin.size()) == fin;
}

std::string invalide(std::string_view nom, std::string_view valeur)
{
    return t("cli.usage.invalide", {{"nom", std::string{nom}}, {"valeur", std::string{valeur}}});
}

// The library's wording (CLI11 2.x), read back; an unknown form yields "".
std::string reformuler(const CLI::ParseError& e, std::string_view texte)
{
    // "...were not expected: a b" gives "a b".
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        const auto arguments = apres(texte, ": ");
        return arguments.empty() ? std::string{} : t("cli.usage.inattendu", {{"arguments", std::string{arguments}}});
    }
    if (dynamic_cast<const CLI::RequiredError*>(&e)) {
        constexpr std::string_view fin = " is required";
        // The name must be a single word. "chemin is required" has its first space at 6, where the
        // ending starts, and passes; "A subcommand is required" has one at 1, before 12, and is
        // left to the general message.
        if (!finit_par(texte, fin) || texte.find(' ') < texte.size() - fin.size())
            return {};
        return t("cli.usage.requis", {{"nom", std::string{texte.substr(0, texte.size() - fin.size())}}});
    }
    // "--niveau: 1 required TEXT missing" gives "--niveau".
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        const auto nom = avant(texte, ": ");
        if (nom.empty() || !finit_par(texte, " missing"))
            return {};
        return t("cli.usage.valeur", {{"nom", std::string{nom}}});
    }
    if (dynamic_cast<const CLI::ValidationError*>(&e)) {
        const auto nom = avant(texte, ": ");
        // "--niveau: fort not in {...}" gives "--niveau" and "fort".
        const auto valeur = avant(apres(texte, ": "), " not in ");
        // Our own checks (the delay) already give their reason in the user's language.
        if (valeur.empty())
            return std::string{texte};
        return nom.empty() ? std::string{} : invalide(nom, valeur);
    }
    if (dynamic_cast<const CLI::ConversionError*>(&e)) {
        // Only the name is required here; an empty value is still reported.
        const auto conversion = apres(texte, "Could not convert: ");
        const auto nom = avant(conversion, " = ");
        return nom.empty() ? std::string{} : invalide(nom, apres(conversion, " = "));
    }
    return {};
}

} // namespace

std::string message_usage(const CLI::ParseError& e)
{
    const std::string_view texte = e.what();
    auto message = reformuler(e, texte);
    if (message.empty())
        message = t("cli.usage.autre", {{"detail", std::string{texte}}});
    return message;
}

} // namespace zeltra

#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace zeltra
{

// The settings file config.json read over a complete set of defaults, so
// every reader finds every key even in an old, partial or missing file.
// Writers change donnees() and call sauver().
class Config
{
public:
    // Every key with its default, in the order the file is written.
    static const nlohmann::ordered_json& DEFAUTS();

    // The defaults merged with the file. A missing, unreadable or malformed
    // file, or one whose top level is not an object, gives the defaults
    // alone; this never fails and never writes.
    static Config charger(const std::filesystem::path& chemin);

    // Writes the whole of donnees() through config.tmp renamed over the file,
    // creating the directory when missing. Failures throw
    // std::filesystem::filesystem_error and leave the old file as it was.
    void sauver() const;

    // Walks down one key per level; `defaut` as soon as the current value is
    // not an object or lacks the next key. No key gives the whole
    // configuration. A stored null is returned as null.
    nlohmann::ordered_json get(std::initializer_list<std::string_view> cles,
                               const nlohmann::ordered_json& defaut = nullptr) const;

    const std::filesystem::path& chemin() const { return chemin_; }
    const nlohmann::ordered_json& donnees() const { return donnees_; }
    nlohmann::ordered_json& donnees() { return donnees_; }

private:
    Config(std::filesystem::path chemin, nlohmann::ordered_json donnees);

    std::filesystem::path chemin_;
    nlohmann::ordered_json donnees_;
};

// A configuration value read as a whole number: a number is truncated, a text
// of digits is read, anything else gives `defaut`.
int entier(const nlohmann::ordered_json& valeur, int defaut);

// A configuration value read as a SHA-256 digest: 64 hexadecimal digits,
// lower-cased; anything else gives nothing.
std::optional<std::string> empreinte(const nlohmann::ordered_json& valeur);

} // namespace zeltra

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zeltra
{

// The `commandes` file of the state directory, through which other processes
// (a second launch, the command line) reach the running instance: one word
// per line. Both sides take an exclusive lock on the file itself for the
// whole of their access, so a word appended by another process can never
// slip in between the reader's read and its emptying, and is never lost or
// read twice. The file keeps its name and place; it is emptied, not removed.
class FichierCommandes
{
public:
    explicit FichierCommandes(const std::filesystem::path& dossier_etat) : chemin_(dossier_etat / "commandes") {}

    const std::filesystem::path& chemin() const { return chemin_; }

    // Appends `mot` and a line feed, creating the file when missing. Throws
    // std::filesystem::filesystem_error when the file cannot be written.
    void envoyer(std::string_view mot) const;

    // Reads every word (split at white space, in order) and empties the file.
    // An absent or unreadable file gives no word; a file holding no word is
    // left as it is.
    std::vector<std::string> lire() const;

private:
    // The words of `texte`, split at white space, in order; shared by both
    // systems' sides.
    static std::vector<std::string> mots(std::string_view texte);

    std::filesystem::path chemin_;
};

// Appends `mot` to the command file of `dossier_etat`.
inline void envoyer_commande(const std::filesystem::path& dossier_etat, std::string_view mot)
{
    FichierCommandes(dossier_etat).envoyer(mot);
}

} // namespace zeltra

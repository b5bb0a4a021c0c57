#include "log/FichierRotatif.h"

#include <string>
#include <system_error>
#include <utility>

namespace zeltra
{

namespace fs = std::filesystem;

FichierRotatif::FichierRotatif(fs::path fichier, std::size_t taille_max, std::size_t sauvegardes)
    : fichier_(std::move(fichier)), taille_max_(taille_max), sauvegardes_(sauvegardes)
{
    sortie_.open(fichier_.string());
    taille_ = sortie_.size();
}

void FichierRotatif::sink_it_(const spdlog::details::log_msg& message)
{
    spdlog::memory_buf_t ligne;
    formatter_->format(message, ligne);
    // A line longer than the limit still goes whole into a fresh file: a
    // trace is never cut.
    if (taille_ > 0 && taille_ + ligne.size() > taille_max_)
        tourner();
    sortie_.write(ligne);
    taille_ += ligne.size();
}

void FichierRotatif::flush_()
{
    sortie_.flush();
}

fs::path FichierRotatif::sauvegarde(std::size_t numero) const
{
    // Appended piece by piece: GCC 12 at -O3 sees a false overlap in
    // `"." + std::string` (-Wrestrict).
    fs::path nom = fichier_;
    nom += '.';
    nom += std::to_string(numero);
    return nom;
}

void FichierRotatif::tourner()
{
    sortie_.close();
    std::error_code ignoree;
    // Oldest first, so that no backup is overwritten before it has moved.
    for (std::size_t numero = sauvegardes_; numero >= 1; --numero) {
        const fs::path source = numero == 1 ? fichier_ : sauvegarde(numero - 1);
        if (!fs::exists(source, ignoree))
            continue;
        fs::remove(sauvegarde(numero), ignoree);
        fs::rename(source, sauvegarde(numero), ignoree);
    }
    // When the file could not be moved it is emptied instead: the bound on
    // the disk space wins over the old lines.
    sortie_.reopen(true);
    taille_ = 0;
}

} // namespace zeltra

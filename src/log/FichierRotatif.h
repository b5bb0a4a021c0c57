#pragma once

#include <spdlog/details/file_helper.h>
#include <spdlog/sinks/base_sink.h>

#include <cstddef>
#include <filesystem>
#include <mutex>

namespace zeltra
{

// A log file of bounded size with numbered backups beside it: when the next
// line would make the file exceed `taille_max` bytes, the file becomes
// "<name>.1", the former "<name>.1" becomes "<name>.2" and so on, the oldest
// backup is dropped, and writing goes on in a new empty file.
class FichierRotatif final : public spdlog::sinks::base_sink<std::mutex>
{
public:
    static constexpr std::size_t TAILLE_MAX = 512000;
    static constexpr std::size_t SAUVEGARDES = 2;

    // Opens (or creates) the file for appending; throws spdlog::spdlog_ex
    // when it cannot be opened.
    explicit FichierRotatif(std::filesystem::path fichier, std::size_t taille_max = TAILLE_MAX,
                            std::size_t sauvegardes = SAUVEGARDES);

    const std::filesystem::path& fichier() const { return fichier_; }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override;

private:
    void tourner();
    std::filesystem::path sauvegarde(std::size_t numero) const;

    std::filesystem::path fichier_;
    std::size_t taille_max_;
    std::size_t sauvegardes_;
    spdlog::details::file_helper sortie_;
    std::size_t taille_ = 0;
};

} // namespace zeltra

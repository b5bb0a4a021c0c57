#pragma once

#include <filesystem>

namespace zeltra::test
{

// A fresh directory under the system temporary folder, removed with its content.
class RepertoireTemporaire
{
public:
    RepertoireTemporaire();
    ~RepertoireTemporaire();
    RepertoireTemporaire(const RepertoireTemporaire&) = delete;
    RepertoireTemporaire& operator=(const RepertoireTemporaire&) = delete;

    const std::filesystem::path& chemin() const { return chemin_; }
    std::filesystem::path operator/(const std::filesystem::path& nom) const { return chemin_ / nom; }

private:
    std::filesystem::path chemin_;
};

} // namespace zeltra::test

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zeltra
{

// A shared library opened at run time, so that the programs never link it
// and a machine without it only loses what needs it (dictation, an engine).
// Never closed: such libraries keep threads and static state until exit.
class ModuleCharge
{
public:
    // `base` and `version` name the file the system's way: "libportaudio.so.2"
    // on Linux. The system's own search finds it.
    ModuleCharge(std::string_view base, int version);
    // The file at `chemin`; a bare file name goes through the system's search.
    explicit ModuleCharge(const std::filesystem::path& chemin);

    bool ouvert() const { return poignee_ != nullptr; }
    const std::string& erreur() const { return erreur_; }

    // The exported function `nom`, or null.
    template <typename Fonction> Fonction fonction(const char* nom) const
    {
        return reinterpret_cast<Fonction>(symbole(nom));
    }

private:
    void* symbole(const char* nom) const;

    void* poignee_ = nullptr;
    std::string erreur_;
};

} // namespace zeltra

#pragma once

#include "platform/archives/Archive.h"

namespace zeltra
{

// The archives on libarchive; see Archive.h for what they promise.
std::vector<EntreeArchive> lister_libarchive(const std::filesystem::path& archive, FormatArchive format);
void extraire_libarchive(const std::filesystem::path& archive, FormatArchive format,
                         const std::filesystem::path& dossier, OptionsExtraction options);

} // namespace zeltra

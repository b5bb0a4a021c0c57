#pragma once

#include "core/errors/ErreurZeltra.h"

#include <string>

namespace zeltra
{

// An archive that cannot be read (not of its format, truncated, damaged) or
// that holds an entry no extraction accepts (a link, a device).
class ArchiveInvalide : public ErreurZeltra
{
public:
    explicit ArchiveInvalide(const std::string& raison) : ErreurZeltra("archive invalide : " + raison) {}
};

} // namespace zeltra

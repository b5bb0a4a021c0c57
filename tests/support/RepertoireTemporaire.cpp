#include "support/RepertoireTemporaire.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zeltra::test
{

RepertoireTemporaire::RepertoireTemporaire()
{
    std::string modele = (std::filesystem::temp_directory_path() / "zm-test-XXXXXX").string();
    if (::mkdtemp(modele.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed for " + modele);
    chemin_ = modele;
}

RepertoireTemporaire::~RepertoireTemporaire()
{
    std::error_code ignore;
    std::filesystem::remove_all(chemin_, ignore);
}

} // namespace zeltra::test

#include "core/fichiers/DossierPrive.h"

namespace zeltra
{

void creer_dossier_prive(const std::filesystem::path& dossier)
{
    namespace fs = std::filesystem;
    if (dossier.empty() || fs::is_directory(dossier))
        return;
    if (dossier.has_parent_path() && dossier.parent_path() != dossier)
        creer_dossier_prive(dossier.parent_path());
    // The umask only narrows the mode create_directory asks for, so it is set
    // afterwards; a folder another process made meanwhile is left as it is.
    if (fs::create_directory(dossier))
        fs::permissions(dossier, fs::perms::owner_all, fs::perm_options::replace);
}

} // namespace zeltra

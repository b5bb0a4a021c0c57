#include "platform/secrets/FichierPrive.h"

#include "core/fichiers/EcritureAtomique.h"

namespace zeltra
{

// Under the user's profile the inherited access list already keeps other
// users out from creation on; the atomic rename is what remains to do.
void ecrire_fichier_prive(const std::filesystem::path& cible, std::string_view contenu)
{
    ecrire_atomiquement(cible, temporaire_pour(cible), contenu);
}

} // namespace zeltra

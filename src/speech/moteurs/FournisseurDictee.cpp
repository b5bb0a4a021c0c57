/*
 * Fallback for engines that do not override transcrire: it refuses with a translated message.
 */
#include "speech/moteurs/FournisseurDictee.h"

#include "i18n/Traduction.h"
#include "speech/DicteeIndisponible.h"

namespace zeltra
{

std::string FournisseurDictee::transcrire(const std::filesystem::path&) const
{
    throw DicteeIndisponible(t("dictee.err.moteur"));
}

} // namespace zeltra

/*
 * Supplies the answers of a provider without AI: a successful test with a translated message, and
 * no reminder.
 */
#include "ai/FournisseurIA.h"

#include "core/Produit.h"
#include "i18n/Traduction.h"

namespace zeltra
{

ResultatTest FournisseurIA::tester_connexion() const
{
    return {true, t("ia.test.aucune", {{"app", NOM_PRODUIT}})};
}

std::optional<PropositionRappel> FournisseurIA::analyser_rappel(std::string_view, std::optional<Instant>) const
{
    return std::nullopt;
}

} // namespace zeltra

/*
 * Turns a sentence into a body, an optional due time and a severity. The parser's reading is
 * returned at once when the sentence has no time word, or when a time was found and the remaining
 * body has none. Otherwise that reading becomes the fallback, returned when the provider is
 * unavailable, throws, proposes nothing or gives no usable date.
 */
#include "app/Comprehension.h"

#include "ai/FournisseurIA.h"
#include "ai/IAInjoignable.h"
#include "core/parser/Analyseur.h"
#include "log/Journal.h"

namespace zeltra
{

Comprehension comprendre(std::string_view texte, const FournisseurIA& ia, Instant maintenant)
{
    const auto locale = analyser(texte, maintenant);
    if (!contient_indice_temporel(texte))
        return {locale.body, std::nullopt, "normal", false};
    // A time word still in the body means the parser settled only part of the sentence, so its due
    // time alone does not spare asking the AI.
    if (locale.due_at && !contient_indice_temporel(locale.body))
        return {locale.body, locale.due_at, "normal", false};

    const Comprehension repli{locale.body, rattraper_le_passe(locale.due_at, texte, maintenant), "normal", false};
    if (!ia.disponible())
        return repli;
    std::optional<PropositionRappel> proposition;
    try {
        proposition = ia.analyser_rappel(texte, maintenant);
    } catch (const IAInjoignable& e) {
        journal().warn("IA : {}", e.what());
        return repli;
    } catch (const std::exception& e) {
        // Any other failure of a provider must not lose the typed sentence:
        // the parser's reading stands, as when the AI is unreachable.
        journal().warn("IA : échec inattendu : {}", e.what());
        return repli;
    }
    if (!proposition)
        return repli;
    const auto due = rattraper_le_passe(depuis_iso(proposition->due_at), texte, maintenant);
    if (!due)
        return repli;
    journal().info("échéance comprise par {} : {}", ia.dernier_utilise().value_or(ia.nom()), iso(*due));
    return {proposition->body.empty() ? locale.body : proposition->body, due, proposition->severity, true};
}

} // namespace zeltra

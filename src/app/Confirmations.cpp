/*
 * Builds the status-line sentence after a save: the body is shortened first, then a note, a
 * repetition or a single due time selects the translated message.
 */
#include "app/Confirmations.h"

#include "core/texte/TexteUtf8.h"
#include "i18n/RegleEnMots.h"
#include "i18n/Traduction.h"
#include "ui/temps/QuandLisible.h"

namespace zeltra
{

std::string raccourcir(std::string_view body)
{
    constexpr std::size_t LIMITE = 40;
    if (utf8::nombre_caracteres(body) <= LIMITE)
        return std::string{body};
    // 39 characters are kept so that the ellipsis makes the 40th: a body of 41 loses its last two.
    return utf8::premiers_caracteres(body, LIMITE - 1) + "…";
}

std::string message_creation(const Rappel& rappel)
{
    const auto texte = raccourcir(rappel.body);
    if (rappel.est_memo())
        return t("memo.cree_note", {{"texte", texte}});
    // The first time shows in the list; the line says the rule whole.
    if (rappel.recurrence)
        return t("memo.cree_repete", {{"regle", regle_en_mots(*rappel.recurrence)}, {"texte", texte}});
    return t("memo.cree_rappel", {{"quand", quand_lisible(rappel.echeance())}, {"texte", texte}});
}

} // namespace zeltra

#include "app/Confirmations.h"

#include "i18n/Traduction.h"
#include "ui/temps/QuandLisible.h"

namespace zeltra
{

namespace
{

bool suite_utf8(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string raccourcir(std::string_view body)
{
    constexpr std::size_t LIMITE = 40;
    std::size_t caracteres = 0;
    std::size_t debut_du_40e = body.size();
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (suite_utf8(body[i]))
            continue;
        if (caracteres == LIMITE - 1)
            debut_du_40e = i;
        ++caracteres;
    }
    if (caracteres <= LIMITE)
        return std::string{body};
    return std::string{body.substr(0, debut_du_40e)} + "…";
}

std::string message_creation(const Rappel& rappel)
{
    const auto texte = raccourcir(rappel.body);
    if (rappel.est_memo())
        return t("memo.cree_note", {{"texte", texte}});
    return t("memo.cree_rappel", {{"quand", quand_lisible(rappel.echeance())}, {"texte", texte}});
}

} // namespace zeltra

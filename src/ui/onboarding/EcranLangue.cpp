/*
 * Fills the language screen with a heading text and one radio button per catalogue entry, each
 * handing its own code to the callback when picked.
 */
#include "ui/onboarding/EcranLangue.h"

#include "i18n/Langue.h"

#include <QRadioButton>

#include <string>

namespace zeltra
{

EcranLangue::EcranLangue(QWidget* parent, const std::string& actuelle, std::function<void(const std::string&)> choisir)
    : EcranOnboarding(parent, "onb_ecran_langue", "onb.bienvenue")
{
    texte("onb.langue", "onb_langue_texte");
    for (const Langue& langue : LANGUES) {
        // An owned copy, captured by value below, because the button outlives this loop.
        const std::string code = langue.code;
        const std::string nom = "onb_langue_" + code;
        option(QString::fromUtf8(langue.nom), nom.c_str(), code == actuelle, [choisir, code] { choisir(code); });
    }
}

} // namespace zeltra

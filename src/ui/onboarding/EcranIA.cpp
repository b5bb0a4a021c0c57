/*
 * Builds one choice per row of OPTIONS, then two texts below them.
 */
#include "ui/onboarding/EcranIA.h"

#include "i18n/Traduction.h"

#include <QRadioButton>

#include <array>
#include <string>

namespace zeltra
{
namespace
{

// Ties the value written to `ia` to its label's translation key and the widget's object name.
struct OptionIA {
    const char* valeur;
    const char* cle;
    const char* nom;
};

constexpr std::array<OptionIA, 5> OPTIONS{{
    {"none", "onb.ia_aucune", "onb_ia_none"},
    {"ialocale", "onb.ia_locale", "onb_ia_ialocale"},
    {"openai", "onb.ia_openai", "onb_ia_openai"},
    {"anthropic", "onb.ia_anthropic", "onb_ia_anthropic"},
    {"custom", "onb.ia_autre", "onb_ia_custom"},
}};

} // namespace

EcranIA::EcranIA(QWidget* parent, std::string& ia) : EcranOnboarding(parent, "onb_ecran_ia", "onb.ia")
{
    // Choices write straight into the caller's string, which must therefore outlive them. A value
    // of `ia` found in no row matches no choice.
    for (const OptionIA& o : OPTIONS)
        option(QString::fromStdString(t(o.cle)), o.nom, ia == o.valeur, [&ia, valeur = o.valeur] { ia = valeur; });
    // The settings window fills in the product's name; here the help stands on its own.
    texte("ia.openai_aide", "onb_ia_aide", true);
    texte("onb.ia_info", "onb_ia_info", true);
}

} // namespace zeltra

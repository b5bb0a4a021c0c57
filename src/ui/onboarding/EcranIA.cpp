/*
 * Lists the choices of the table below as options and shows the help of the selected one. Each
 * choice writes straight into the caller's string, which must therefore outlive the options.
 */
#include "ui/onboarding/EcranIA.h"

#include "branding/Marque.h"
#include "i18n/Traduction.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <array>
#include <string>

namespace zeltra
{
namespace
{

struct OptionIA {
    const char* valeur;
    const char* cle;
    const char* nom;
    const char* aide;
};

// A row's position is also the index of its help page in the stack.
constexpr std::array<OptionIA, 5> OPTIONS{{
    {"none", "onb.ia_aucune", "onb_ia_none", "ia.aucune_aide"},
    {"ialocale", "onb.ia_locale", "onb_ia_ialocale", "ia.locale_aide"},
    {"openai", "onb.ia_openai", "onb_ia_openai", "ia.openai_aide"},
    {"anthropic", "onb.ia_anthropic", "onb_ia_anthropic", "ia.anthropic_aide"},
    {"custom", "onb.ia_autre", "onb_ia_custom", "ia.custom_aide"},
}};

} // namespace

EcranIA::EcranIA(QWidget* parent, std::string& ia) : EcranOnboarding(parent, "onb_ecran_ia", "onb.ia")
{
    // One help per choice, stacked: the place keeps the tallest one's height,
    // so choosing moves nothing below it.
    auto* aides = new QStackedWidget(this);
    for (int i = 0; i < static_cast<int>(OPTIONS.size()); ++i) {
        const OptionIA& o = OPTIONS[i];
        // The index and value are captured by copy, since the loop moves on before a choice is
        // made.
        option(QString::fromStdString(t(o.cle)), o.nom, ia == o.valeur, [&ia, aides, i, valeur = o.valeur] {
            ia = valeur;
            aides->setCurrentIndex(i);
        });
        aides->addWidget(explication(t(o.aide, {{"app", PRODUCT_NAME}}), "onb_ia_aide", aides));
        // Selected after addWidget, as the page must exist first. If ia matches no row, the first
        // page stays shown.
        if (ia == o.valeur)
            aides->setCurrentIndex(i);
    }
    contenu()->addWidget(aides);
    texte("onb.ia_info", "onb_ia_info", true);
}

} // namespace zeltra

#include "ui/onboarding/EcranDemarrage.h"

#include "i18n/Traduction.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace zeltra
{

EcranDemarrage::EcranDemarrage(QWidget* parent, bool& autostart)
    : EcranOnboarding(parent, "onb_ecran_demarrage", "onb.demarrage_titre")
{
    // The box says what it does; the title above only names the screen.
    auto* case_ = new QCheckBox(QString::fromStdString(t("onb.demarrage")), this);
    case_->setObjectName("onb_autostart");
    // Only as wide as its box and label: the part that answers a click.
    case_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    case_->setChecked(autostart);
    QObject::connect(case_, &QCheckBox::toggled, this, [&autostart](bool coche) { autostart = coche; });
    contenu()->addWidget(case_);
}

} // namespace zeltra

/*
 * Builds a popup menu from the allowed delays plus one entry for choosing a time, and hands the
 * picked entry's callback to apres_evenement along with the parent.
 */
#include "ui/note/MenuReport.h"

#include "core/record/Rappel.h"
#include "i18n/Traduction.h"
#include "ui/ApresEvenement.h"

#include <QCursor>

#include <string>

namespace zeltra
{

MenuReport::MenuReport(QWidget* parent, const QFont& police, std::function<void(int)> reporter,
                       std::function<void()> choisir)
    : QMenu(parent)
{
    setObjectName("menu_report");
    // Closing deletes the menu, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setTearOffEnabled(false);
    setFont(police);
    // A border in soft ink: over the note's own paper, a menu without one has no edge.
    setStyleSheet(QStringLiteral("QMenu { background: #FFE97A; color: #2B2418; border: 1px solid #6B5A1E; "
                                 "padding: 2px 0; }"
                                 "QMenu::item { padding: 3px 14px; background: transparent; }"
                                 "QMenu::item:selected { background: #F7DC5C; color: #2B2418; }"
                                 "QMenu::separator { height: 1px; background: #EAD766; margin: 3px 8px; }"));
    for (const int secondes : REPORTS_AUTORISES) {
        // Keys count whole minutes while the callback gets seconds: 600 would look up "report.10"
        // and pass 600.
        const auto cle = "report." + std::to_string(secondes / 60);
        // Captures copies, not the menu itself, which may be gone when the deferred call runs.
        addAction(QString::fromStdString(t(cle)), this, [parent, reporter, secondes] {
            if (reporter)
                apres_evenement(parent, [reporter, secondes] { reporter(secondes); });
        });
    }
    addSeparator();
    addAction(QString::fromStdString(t("report.choisir")), this,
              [parent, choisir] { apres_evenement(parent, choisir); });
}

void MenuReport::ouvrir_au_pointeur()
{
    // Returns at once, before a choice is made.
    popup(QCursor::pos());
}

} // namespace zeltra

#include "theme/ui/shell/scope_switcher_rows.h"

#include "state/scope_menu_rules.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/shell/scope_add_row.h"
#include "theme/ui/shell/scope_choice_row.h"

#include <QVBoxLayout>

ScopeSwitcherRows::ScopeSwitcherRows(const QList<Subject>& subjects,
                                     const std::optional<QString>& currentId,
                                     std::function<void()> onEverything,
                                     std::function<void(const Subject&)> onSubject,
                                     std::function<void()> onAddAnother, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ScopeSwitcherRows"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ScopeChoiceRow::inset(
        new ScopeChoiceRow(QStringLiteral("Everything you run"), !currentId, 600, 500,
                           QStringLiteral("assets/icons/target.svg"), std::move(onEverything))));
    for (const Subject& subject : ScopeMenuRules::alphabetical(subjects)) {
        column->addWidget(
            ScopeChoiceRow::inset(new ScopeChoiceRow(subject.name(), currentId == subject.id(), 600,
                                                     500, std::nullopt, [onSubject, subject] {
                                                         if (onSubject) {
                                                             onSubject(subject);
                                                         }
                                                     })));
    }
    column->addWidget(new ElegantDivider(QMarginsF(12, 8, 12, 8), 0.04));
    column->addWidget(
        new ScopeAddRow(QStringLiteral("+ ") + ScopeMenuRules::addAnotherLabel(subjects),
                        QMarginsF(20, 4, 20, 4), std::move(onAddAnother)));
}

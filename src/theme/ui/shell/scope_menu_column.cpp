#include "theme/ui/shell/scope_menu_column.h"

#include "state/location_router.h"
#include "state/scope_context_view_model.h"
#include "state/scope_menu_rules.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/scope_add_row.h"
#include "theme/ui/shell/scope_choice_row.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"

#include <QBoxLayout>

namespace {
const QString kAddRoute = QStringLiteral("/profile/operates-subjects");

QWidget* inset(QWidget* child, const QMarginsF& margins)
{
    auto* box = new PaddedBox(Qt::Vertical, margins);
    box->box()->addWidget(child);
    return box;
}
} // namespace

ScopeMenuColumn::ScopeMenuColumn(ScopeContextViewModel* scope, LocationRouter* router,
                                 QWidget* parent)
    : SideColumnFrame(parent)
    , m_scope(scope)
    , m_router(router)
{
    setObjectName(QStringLiteral("ScopeMenuColumn"));
    setAccessibleName(tr("Scope"));
    if (scope) {
        connect(scope, &ScopeContextViewModel::changed, this, &ScopeMenuColumn::rebuild);
    }
    rebuild();
}

QString ScopeMenuColumn::header() const
{
    return m_header;
}

void ScopeMenuColumn::rebuild()
{
    const QList<Subject> subjects = m_scope ? m_scope->availableSubjects() : QList<Subject>{};
    const std::optional<QString> current =
        m_scope ? m_scope->currentSubjectId() : std::optional<QString>{};
    const ScopeMenuRules::Groups groups =
        ScopeMenuRules::groupByCategory(ScopeMenuRules::alphabetical(subjects));
    QStringList categories;
    for (const auto& group : groups) {
        categories.append(group.first);
    }
    m_header = ScopeMenuRules::headerLabel(categories);

    auto* list = new PaddedBox(Qt::Vertical, QMarginsF(0, 12, 0, 20));
    list->setObjectName(QStringLiteral("ScopeMenuList"));
    QBoxLayout* column = list->box();
    auto* header = new StyledTextLabel(m_header, TextStyles::rowTitle.withSpacing(0.0),
                                       [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    header->setObjectName(QStringLiteral("ScopeMenuHeader"));
    column->addWidget(inset(header, QMarginsF(20, 8, 20, 4)));
    column->addWidget(new ScaledGap(8));
    column->addWidget(ScopeChoiceRow::inset(new ScopeChoiceRow(
        QStringLiteral("Everything you run"), !current, 600, 500,
        QStringLiteral("assets/icons/target.svg"), [this] { choose(std::nullopt); })));
    column->addWidget(new ScaledGap(12));

    for (const auto& [category, members] : groups) {
        if (groups.size() >= 2) {
            auto* label = new ElegantSectionLabel(ScopeMenuRules::categoryPluralTitle(category));
            label->setObjectName(QStringLiteral("ScopeCategoryLabel"));
            column->addWidget(inset(label, QMarginsF(20, 12, 20, 8)));
        }
        for (const Subject& subject : members) {
            const QString id = subject.id();
            column->addWidget(ScopeChoiceRow::inset(
                new ScopeChoiceRow(subject.name(), current == id, 600, 400, std::nullopt,
                                   [this, id] { choose(id); })));
        }
        column->addWidget(new ScopeAddRow(QStringLiteral("+ Add another ") +
                                              ScopeMenuRules::categorySingular(category),
                                          QMarginsF(20, 8, 20, 4), [this] {
                                              if (m_router) {
                                                  m_router->goTo(kAddRoute);
                                              }
                                          }));
        column->addWidget(new ScaledGap(12));
    }
    column->addStretch(1);

    setContent(list);
}

void ScopeMenuColumn::choose(std::optional<QString> subjectId)
{
    if (m_scope) {
        AsyncErrors::detach(m_scope->setCurrent(std::move(subjectId)));
    }
}

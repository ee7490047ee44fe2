#include "widgets/chat/setup_session_context_accordion.h"

#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QGridLayout>

namespace {

QWidget* buildBody(const SetupSessionContext& context)
{
    QList<std::pair<QString, QString>> lines{
        {QStringLiteral("Kind"), context.kindLabel()},
        {QStringLiteral("Origin"), context.originHintLabel()},
    };
    if (context.goalName() && !context.goalName()->isEmpty()) {
        lines.append({QStringLiteral("Goal"), *context.goalName()});
    }
    if (context.existingStrategyName() && !context.existingStrategyName()->isEmpty()) {
        lines.append({QStringLiteral("Existing strategy"), *context.existingStrategyName()});
    }
    auto* body = new QWidget;
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(ZoomScope::pxi(body, 12));
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(0,
                                ZoomScope::pxi(body, SetupSessionContextAccordion::kLabelColumn));
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const auto& [label, value] : lines) {
        auto* key = new StyledTextLabel(label, AppTheme::bodySmall,
                                        [](const QWidget* w) { return AppTheme::txtSecondary(w); });
        key->setObjectName(QStringLiteral("kvLabel"));
        auto* text = new StyledTextLabel(value, AppTheme::bodySmall, [](const QWidget* w) {
            return AppTheme::withOpacity(AppTheme::txtPrimary(w), 0.9);
        });
        text->setObjectName(QStringLiteral("kvValue"));
        grid->addWidget(key, row, 0, Qt::AlignTop);
        grid->addWidget(text, row, 1, Qt::AlignTop);
        ++row;
    }
    return body;
}

} // namespace

QString SetupSessionContextAccordion::headerTextFor(const SetupSessionContext& context)
{
    const std::optional<QString>& strategy = context.existingStrategyName();
    const QString name = (strategy ? *strategy : context.goalName().value_or(QString())).trimmed();
    QString text = context.originHintLabel() + QStringLiteral(" · ") + context.kindLabel();
    if (!name.isEmpty()) {
        text += QStringLiteral(" · ") + name;
    }
    return text;
}

SetupSessionContextAccordion::SetupSessionContextAccordion(SetupSessionContext context,
                                                           QWidget* parent)
    : ContextAccordionCard(
          AppIcons::target, headerTextFor(context), [context] { return buildBody(context); },
          parent)
    , m_context(std::move(context))
{
}

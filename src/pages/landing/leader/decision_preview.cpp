#include "pages/landing/leader/decision_preview.h"

#include "pages/landing/leader/landing_parts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/tinted_badge.h"
#include "utils/uri_components.h"

#include <QHBoxLayout>

namespace {

BoxDecoration previewBox(const QWidget* context)
{
    BoxDecoration decoration;
    decoration.fill = AppTheme::bg(context);
    decoration.borderColor = AppTheme::withOpacity(AppTheme::bdrNeutral(context), 0.2);
    decoration.borderWidth = 0.5;
    decoration.radius = CornerRadii::all(8);
    return decoration;
}

QWidget* clause(const QString& lead, ColorRole leadColor, const QString& text)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new StyledTextLabel(
        lead, TextStyles::labelSmallStrong.withSpacing(0.2), [leadColor](const QWidget* w) {
            return AppTheme::accentAdapted(w, AppTheme::tokens(w).*leadColor);
        }));
    auto* body = new StyledTextLabel(text, AppTheme::bodySmall,
                                     [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    body->setWordWrap(false);
    layout->addWidget(body, 1);
    return row;
}

} // namespace

DecisionPreview::DecisionPreview(const Decision& decision, QWidget* parent)
    : DecoratedTapSurface(Qt::Vertical, QMarginsF(12, 12, 12, 12), &previewBox, parent)
    , m_status(statusLabel(decision.status()))
    , m_priority(priorityLabel(decision.priority()))
{
    setObjectName(QStringLiteral("DecisionPreview"));
    setRadius(CornerRadii::all(8));
    setAccessibleName(decision.description());
    const QString id = decision.id();
    setOnTap([id] {
        LandingParts::push(QStringLiteral("/decisions/") + UriComponents::encodePathComponent(id));
    });

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    const ColorRole statusColor =
        decision.status() == DecisionStatus::ACTIVE ? kActiveGreen : kOtherOrange;
    chips->addWidget(new TintedBadge(
        m_status, TextStyles::smallAction.withWeight(500), [statusColor](const QWidget* w) {
            return AppTheme::accentAdapted(w, AppTheme::tokens(w).*statusColor);
        }));
    chips->addWidget(new TintedBadge(m_priority, TextStyles::smallAction.withWeight(500),
                                     [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    chips->addStretch(1);
    chips->addWidget(new LineIconView(AppIcons::chevronRight, 18, [](const QWidget* w) {
        return AppTheme::withOpacity(AppTheme::txtSecondary(w), 0.4);
    }));
    box()->addLayout(chips);
    box()->addSpacing(12);
    auto* description =
        new StyledTextLabel(decision.description(), AppTheme::labelLarge,
                            [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    description->setWordWrap(false);
    box()->addWidget(description);
    box()->addSpacing(8);
    box()->addWidget(clause(QStringLiteral("IF: "), kIfPurple, decision.conditionPreview()));
    box()->addSpacing(4);
    box()->addWidget(clause(QStringLiteral("THEN: "), kThenAccent, decision.actionPreview()));
}

QString DecisionPreview::statusLabel(DecisionStatus status)
{
    switch (status) {
    case DecisionStatus::ACTIVE:
        return QStringLiteral("Active");
    case DecisionStatus::PAUSED:
        return QStringLiteral("Paused");
    case DecisionStatus::COMPLETED:
        return QStringLiteral("Completed");
    case DecisionStatus::ARCHIVED:
        return QStringLiteral("Archived");
    }
    return QStringLiteral("Active");
}

QString DecisionPreview::priorityLabel(DecisionPriority priority)
{
    switch (priority) {
    case DecisionPriority::LOW:
        return QStringLiteral("Low");
    case DecisionPriority::MEDIUM:
        return QStringLiteral("Medium");
    case DecisionPriority::HIGH:
        return QStringLiteral("High");
    case DecisionPriority::CRITICAL:
        return QStringLiteral("Urgent");
    }
    return QStringLiteral("Medium");
}

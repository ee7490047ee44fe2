#include "theme/ui/elegant/setup_walkthrough/surface_verdict_row.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr double kSurfaceVerdictRowIconSize = 18;
constexpr double kIconTop = 2;
constexpr double kGap = 10;
constexpr double kMessageGap = 2;
constexpr double kBottomSpacing = 12;
} // namespace

SurfaceVerdictRow::SurfaceVerdictRow(const QString& label, SurfaceVerdictStatus status,
                                     std::optional<QString> message, QWidget* parent)
    : QWidget(parent)
    , m_status(status)
{
    setObjectName(QStringLiteral("SurfaceVerdictRow"));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    const bool passed = status == SurfaceVerdictStatus::passed;
    auto* icon = new LineIconView(
        passed ? AppIcons::circleCheck : AppIcons::triangleExclamationPoint,
        kSurfaceVerdictRowIconSize,
        [passed](const QWidget*) {
            return AppTheme::color(passed ? AppTheme::accent : AppTheme::errorRed);
        },
        this);
    icon->setTopPadding(kIconTop);
    icon->setObjectName(QStringLiteral("verdictIcon"));
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addSpacing(0);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* title = new StyledTextLabel(label, AppTheme::bodyMedium.withWeight(600),
                                      LabelStyles::primary, this);
    title->setObjectName(QStringLiteral("verdictLabel"));
    column->addWidget(title);
    if (message) {
        column->addSpacing(0);
        auto* text = new StyledTextLabel(*message, AppTheme::bodySmall, LabelStyles::muted, this);
        text->setObjectName(QStringLiteral("verdictMessage"));
        column->addWidget(text);
    }
    row->addLayout(column, 1);
    setAccessibleName(QStringLiteral("%1: %2").arg(label, passed ? QStringLiteral("passed")
                                                                 : QStringLiteral("failed")));
    applyMetrics();
}

QColor SurfaceVerdictRow::iconColor() const
{
    return AppTheme::color(m_status == SurfaceVerdictStatus::passed ? AppTheme::accent
                                                                    : AppTheme::errorRed);
}

void SurfaceVerdictRow::applyMetrics()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->setContentsMargins(0, 0, 0, ZoomScope::pxi(this, kBottomSpacing));
    row->itemAt(1)->spacerItem()->changeSize(ZoomScope::pxi(this, kGap), 0, QSizePolicy::Fixed,
                                             QSizePolicy::Minimum);
    auto* column = static_cast<QVBoxLayout*>(row->itemAt(2)->layout());
    if (column->count() > 1) {
        column->itemAt(1)->spacerItem()->changeSize(0, ZoomScope::pxi(this, kMessageGap),
                                                    QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    row->invalidate();
}

void SurfaceVerdictRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}

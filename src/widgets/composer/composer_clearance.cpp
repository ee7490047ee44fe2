#include "widgets/composer/composer_clearance.h"

#include "state/floating_composer_metrics.h"
#include "theme/ui/common/widget_responsive.h"

#include <QEvent>

#include <algorithm>

ComposerClearance::ComposerClearance(Builder builder,
                                     std::function<std::optional<QString>()> routePath,
                                     QWidget* parent)
    : QWidget(parent)
    , m_builder(std::move(builder))
    , m_routePath(std::move(routePath))
{
    setObjectName(QStringLiteral("ComposerClearance"));
    connect(&FloatingComposerMetrics::instance(), &FloatingComposerMetrics::composerHeightChanged,
            this, &ComposerClearance::recompute);
    recompute();
}

double ComposerClearance::clearanceFor(bool expanded, bool hasRouter, FloatingComposerPolicy policy,
                                       double composerHeight)
{
    if (expanded || !hasRouter || policy != FloatingComposerPolicy::always) {
        return 0;
    }
    if (composerHeight <= 0) {
        return kUnmeasured;
    }
    return std::max(composerHeight - kFadeOverlap, 0.0) + kGap;
}

void ComposerClearance::recompute()
{
    const std::optional<QString> path = m_routePath ? m_routePath() : std::nullopt;
    const FloatingComposerPolicy policy =
        path ? policyForRoute(*path) : FloatingComposerPolicy::never;
    const double value = clearanceFor(WidgetResponsive::isWindowExpanded(this), path.has_value(),
                                      policy, FloatingComposerMetrics::instance().composerHeight());
    if (value == m_clearance) {
        return;
    }
    m_clearance = value;
    if (m_builder) {
        m_builder(this, value);
    }
}

bool ComposerClearance::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        QWidget* top = window();
        if (top != m_window) {
            if (m_window) {
                m_window->removeEventFilter(this);
            }
            m_window = top != this ? top : nullptr;
            if (m_window) {
                m_window->installEventFilter(this);
            }
        }
        recompute();
    } else if (event->type() == QEvent::Resize && window() == this) {
        recompute();
    }
    return QWidget::event(event);
}

bool ComposerClearance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        recompute();
    }
    return QWidget::eventFilter(watched, event);
}

#include "theme/ui/shell/desktop_context_status_chip.h"

#include "services/engines/desktop_context_service.h"
#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/zoom_scope.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr double kStatusChipDot = 8;
constexpr double kStatusChipGap = 6;
} // namespace

DesktopContextStatusChip::DesktopContextStatusChip(bool compact, QWidget* parent)
    : QWidget(parent)
    , m_compact(compact)
{
    setObjectName(QStringLiteral("DesktopContextStatusChip"));
    connect(&DesktopContextService::instance(), &DesktopContextService::changed, this,
            &DesktopContextStatusChip::refresh);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
    refresh();
}

QString DesktopContextStatusChip::label() const
{
    switch (DesktopContextService::instance().status()) {
    case DesktopContextStatus::unavailable:
        return {};
    case DesktopContextStatus::disabled:
        return tr("Screen awareness off");
    case DesktopContextStatus::paused:
        return tr("Paused");
    case DesktopContextStatus::idle:
    case DesktopContextStatus::capturing:
        break;
    }
    return tr("Watching");
}

void DesktopContextStatusChip::refresh()
{
    const bool available =
        DesktopContextService::instance().status() != DesktopContextStatus::unavailable;
    setAccessibleName(tr("Screen awareness: %1").arg(label()));
    setVisible(available);
    updateGeometry();
    update();
}

QSize DesktopContextStatusChip::sizeHint() const
{
    const double dot = ZoomScope::px(this, kStatusChipDot);
    if (!m_compact) {
        return {int(std::ceil(dot)), int(std::ceil(dot))};
    }
    const QFontMetricsF metrics(ZoomScope::font(this, AppTheme::labelMedium));
    return {int(std::ceil(dot + ZoomScope::px(this, kStatusChipGap) +
                          metrics.horizontalAdvance(label()))),
            int(std::ceil(std::max(dot, metrics.height())))};
}

void DesktopContextStatusChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto status = DesktopContextService::instance().status();
    QColor colour(AppTheme::successGreen);
    if (status == DesktopContextStatus::disabled) {
        colour = AppTheme::txtTertiary(this);
    } else if (status == DesktopContextStatus::paused) {
        colour = QColor(AppTheme::accent);
    }
    const double dot = ZoomScope::px(this, kStatusChipDot);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(0, (height() - dot) / 2.0, dot, dot));
    if (m_compact) {
        p.setFont(ZoomScope::font(this, AppTheme::labelMedium));
        p.setPen(AppTheme::txtSecondary(this));
        p.drawText(QRectF(dot + ZoomScope::px(this, kStatusChipGap), 0, width(), height()),
                   Qt::AlignVCenter | Qt::AlignLeft, label());
    }
}

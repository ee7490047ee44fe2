#include "theme/ui/shell/download_progress_bar.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace {
constexpr double kDownloadProgressBarRadius = 2;
constexpr double kTrackOpacity = 0.15;
} // namespace

DownloadProgressBar::DownloadProgressBar(double fraction, QWidget* parent)
    : QWidget(parent)
    , m_target(std::clamp(fraction, 0.0, 1.0))
    , m_shown(m_target)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("DownloadProgressBar"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(ZoomScope::pxi(this, kHeight));
    m_animation->setDuration(kAnimationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.toDouble();
        update();
    });
}

void DownloadProgressBar::setFraction(double fraction)
{
    const double target = std::clamp(fraction, 0.0, 1.0);
    if (target == m_target) {
        return;
    }
    m_target = target;
    m_animation->stop();
    m_animation->setStartValue(m_shown);
    m_animation->setEndValue(target);
    m_animation->start();
}

QSize DownloadProgressBar::sizeHint() const
{
    return {ZoomScope::pxi(this, 100), ZoomScope::pxi(this, kHeight)};
}

void DownloadProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    const double radius = ZoomScope::px(this, kDownloadProgressBarRadius);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);
    p.fillPath(trackPath, AppTheme::withOpacity(AppTheme::txtSecondary(this), kTrackOpacity));
    if (m_shown <= 0) {
        return;
    }
    const QRectF filled(track.left(), track.top(), track.width() * m_shown, track.height());
    QLinearGradient gradient(filled.topLeft(), filled.bottomRight());
    gradient.setColorAt(0, AppTheme::color(AppTheme::accent));
    gradient.setColorAt(1, AppTheme::color(AppTheme::accentDeep));
    QPainterPath fillPath;
    fillPath.addRoundedRect(filled, radius, radius);
    p.fillPath(fillPath, gradient);
}

#include "theme/ui/artifact_panel/artifact_panel_drag_handle.h"
#include "theme/motion.h"

#include "theme/app_theme.h"
#include "theme/theme_animator.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

ArtifactPanelDragHandle::CloseGuard& dragHandleCloseGuard()
{
    static ArtifactPanelDragHandle::CloseGuard guard;
    return guard;
}

constexpr int kDragHandleFadeMs = 150;

} // namespace

void ArtifactPanelDragHandle::setCloseGuard(CloseGuard guard)
{
    dragHandleCloseGuard() = std::move(guard);
}

ArtifactPanelDragHandle::ArtifactPanelDragHandle(Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("ArtifactPanelDragHandle"));
    setAccessibleName(tr("Resize document panel"));
    setFixedWidth(kWidth);
    setCursor(Qt::SplitHCursor);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toDouble();
        update();
    });
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
}

void ArtifactPanelDragHandle::followActive()
{
    const bool active = isActive();
    if (active == m_wasActive) {
        return;
    }
    m_wasActive = active;
    Motion::run(m_fade, m_opacity, active ? 1.0 : 0.0, kDragHandleFadeMs, QEasingCurve::Linear);
}

void ArtifactPanelDragHandle::setDragging(bool dragging)
{
    if (m_dragging != dragging) {
        m_dragging = dragging;
        followActive();
    }
}

void ArtifactPanelDragHandle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), AppTheme::bg(this));
    if (m_opacity <= 0) {
        return;
    }
    p.setOpacity(m_opacity);
    const double centre = width() / 2.0;
    p.fillRect(QRectF(centre - 0.5, 0, 1, height()), AppTheme::bdrMedium(this));
    QPainterPath grip;
    grip.addRoundedRect(QRectF(centre - 2, (height() - 48) / 2.0, 4, 48), 2, 2);
    p.fillPath(grip, AppTheme::txtSecondary(this));
}

void ArtifactPanelDragHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_lastX = event->globalPosition().x();
    if (m_callbacks.onDragStart) {
        m_callbacks.onDragStart();
    }
    event->accept();
}

void ArtifactPanelDragHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        return;
    }
    const double x = event->globalPosition().x();
    const double distance = x - m_lastX;
    m_lastX = x;
    if (distance != 0 && m_callbacks.onDrag) {
        m_callbacks.onDrag(distance);
    }
}

void ArtifactPanelDragHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) {
        return;
    }
    m_pressed = false;
    if (m_callbacks.onDragEnd) {
        m_callbacks.onDragEnd();
    }
}

void ArtifactPanelDragHandle::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_callbacks.onClose) {
        return;
    }
    const auto close = m_callbacks.onClose;
    if (const CloseGuard& guard = dragHandleCloseGuard()) {
        guard(this, close);
    } else {
        close();
    }
}

void ArtifactPanelDragHandle::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    followActive();
}

void ArtifactPanelDragHandle::leaveEvent(QEvent*)
{
    m_hovered = false;
    followActive();
}

#include "theme/ui/artifact_panel/artifact_panel_drag_handle.h"

#include "theme/app_theme.h"
#include "theme/theme_animator.h"

#include <QMouseEvent>
#include <QPainter>

ArtifactPanelDragHandle::ArtifactPanelDragHandle(Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("ArtifactPanelDragHandle"));
    setAccessibleName(tr("Resize document panel"));
    setFixedWidth(kWidth);
    setCursor(Qt::SizeHorCursor);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
}

void ArtifactPanelDragHandle::setDragging(bool dragging)
{
    if (m_dragging != dragging) {
        m_dragging = dragging;
        update();
    }
}

void ArtifactPanelDragHandle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bgCard(this));
    const bool strong = m_dragging || m_hovered;
    const QColor line = strong ? QColor(AppTheme::accent) : AppTheme::sidebarBorderColor(this);
    const int lineWidth = strong ? 2 : 1;
    p.fillRect(QRect(0, 0, lineWidth, height()), line);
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

void ArtifactPanelDragHandle::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void ArtifactPanelDragHandle::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

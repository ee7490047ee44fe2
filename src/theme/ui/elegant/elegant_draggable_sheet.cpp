#include "theme/ui/elegant/elegant_draggable_sheet.h"

#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_sheet_frame.h"
#include "theme/ui/elegant/elegant_sheet_scroll_link.h"
#include "theme/ui/elegant/elegant_sheet_surface.h"

#include <QMouseEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <limits>

ElegantDraggableSheet::ElegantDraggableSheet(const Builder& builder, double initialSize,
                                             double maxSize, QWidget* parent, double minSize)
    : QWidget(parent)
    , m_initialSize(initialSize)
    , m_minSize(minSize)
    , m_maxSize(std::max(maxSize, minSize))
    , m_size(std::clamp(initialSize, minSize, std::max(maxSize, minSize)))
    , m_snaps(snapSizesFor(initialSize, maxSize, minSize))
{
    setObjectName(QStringLiteral("ElegantDraggableSheet"));
    m_scroll = new ElegantSheetScrollLink(
        this, [this] { return m_size < m_maxSize; }, [this](double pixels) { growBy(pixels); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QWidget* content = builder ? builder(this, m_scroll) : nullptr;
    m_frame = new ElegantSheetFrame(ElegantSheetFrame::Kind::full, content, {}, false, this);
    column->addWidget(m_frame);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kSnapMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setSize(value.toDouble()); });
}

QList<double> ElegantDraggableSheet::snapSizesFor(double initialSize, double maxSize,
                                                  double minSize)
{
    QList<double> snaps{minSize};
    if (initialSize > minSize && initialSize < maxSize) {
        snaps.append(initialSize);
    }
    snaps.append(std::max(maxSize, minSize));
    return snaps;
}

ElegantDraggableSheet::SnapTarget ElegantDraggableSheet::snapTarget(const QList<double>& snaps,
                                                                    double size, double velocity,
                                                                    double maxSize)
{
    // The first snap is the minimum, where the sheet closes.
    const double minimum = snaps.isEmpty() ? kMinSize : snaps.first();
    double target = minimum;
    if (std::abs(velocity) <= kFlingVelocity) {
        double best = std::numeric_limits<double>::infinity();
        for (const double point : snaps) {
            const double distance = std::abs(point - size);
            // Strictly nearer only: snaps are ascending, so a tie keeps the smaller point.
            if (distance < best) {
                best = distance;
                target = point;
            }
        }
    } else if (velocity > 0) {
        target = minimum;
        for (const double point : snaps) {
            if (point < size - 0.001) {
                target = std::max(target, point);
            }
        }
    } else {
        target = maxSize;
        for (const double point : snaps) {
            if (point > size + 0.001) {
                target = std::min(target, point);
            }
        }
    }
    return {target, !(target > minimum)};
}

bool ElegantDraggableSheet::isAttached() const
{
    return availableHeight() > 0;
}

bool ElegantDraggableSheet::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

double ElegantDraggableSheet::availableHeight() const
{
    if (const auto* surface = qobject_cast<const ElegantSheetSurface*>(parentWidget())) {
        return surface->area().height();
    }
    return 0;
}

void ElegantDraggableSheet::setSize(double size)
{
    if (!isAttached()) {
        return;
    }
    const double clamped = std::clamp(size, m_minSize, m_maxSize);
    const bool moved = clamped != m_size;
    m_size = clamped;
    if (moved) {
        if (auto* surface = qobject_cast<ElegantSheetSurface*>(parentWidget())) {
            surface->relayout();
        }
        Q_EMIT sizeChanged(m_size);
    }
    notifySize();
}

void ElegantDraggableSheet::growBy(double pixels)
{
    const double available = availableHeight();
    if (available <= 0) {
        return;
    }
    m_animation->stop();
    setSize((m_size * available + pixels) / available);
}

void ElegantDraggableSheet::animateTo(double size)
{
    if (!isAttached()) {
        return;
    }
    m_animation->stop();
    m_animation->setStartValue(m_size);
    m_animation->setEndValue(std::clamp(size, m_minSize, m_maxSize));
    m_animation->start();
}

void ElegantDraggableSheet::notifySize()
{
    if (m_size <= m_minSize + kCloseSlack) {
        requestClose();
    }
}

void ElegantDraggableSheet::requestClose()
{
    if (m_closing) {
        return;
    }
    m_closing = true;
    m_animation->stop();
    auto* route = ElegantRoute::of(this);
    if (!route || !route->maybePop()) {
        m_closing = false;
    }
}

void ElegantDraggableSheet::dragEnd(double velocity)
{
    if (!isAttached() || m_closing) {
        return;
    }
    const SnapTarget target = snapTarget(m_snaps, m_size, velocity, m_maxSize);
    if (target.close) {
        requestClose();
    } else {
        animateTo(target.size);
    }
}

void ElegantDraggableSheet::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || m_closing) {
        return;
    }
    m_animation->stop();
    m_dragging = true;
    // Global positions: the sheet moves under the pointer while it is dragged.
    m_lastY = event->globalPosition().y();
    m_velocity.reset();
    m_velocity.add(static_cast<qint64>(event->timestamp()), m_lastY);
}

void ElegantDraggableSheet::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        return;
    }
    const double y = event->globalPosition().y();
    m_velocity.add(static_cast<qint64>(event->timestamp()), y);
    const double delta = y - m_lastY;
    m_lastY = y;
    const double available = availableHeight();
    if (available > 0 && !m_closing) {
        setSize((m_size * available - delta) / available);
    }
}

void ElegantDraggableSheet::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        return;
    }
    m_dragging = false;
    dragEnd(m_velocity.velocityAt(static_cast<qint64>(event->timestamp())));
}

#include "theme/ui/shadow_underlay.h"

#include <QEvent>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

ShadowUnderlay::ShadowUnderlay(QWidget* target, Source source)
    : QWidget(target ? target->parentWidget() : nullptr)
    , m_target(target)
    , m_source(std::move(source))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (!target) {
        return;
    }
    target->installEventFilter(this);
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    sync();
}

int ShadowUnderlay::extent(const BoxDecoration& decoration) const
{
    double most = 0;
    for (const BoxShadow& s : decoration.shadows) {
        const double offset = std::max(std::abs(s.offset.x()), std::abs(s.offset.y()));
        most = std::max(most, s.blur + std::max(0.0, s.spread) + offset);
    }
    return int(std::ceil(most)) + 1;
}

void ShadowUnderlay::sync()
{
    if (!m_target) {
        return;
    }
    if (parentWidget() != m_target->parentWidget()) {
        setParent(m_target->parentWidget());
    }
    if (!parentWidget() || m_target->isWindow()) {
        hide();
        return;
    }
    const BoxDecoration decoration = m_source ? m_source() : BoxDecoration{};
    m_extent = decoration.shadows.isEmpty() ? 0 : extent(decoration);
    if (m_extent == 0) {
        hide();
        return;
    }
    setGeometry(m_target->geometry().adjusted(-m_extent, -m_extent, m_extent, m_extent));
    stackUnder(m_target);
    setVisible(m_target->isVisibleTo(parentWidget()));
    update();
    prepare();
}

void ShadowUnderlay::prepare()
{
    // Only for shadows on screen: a hidden page's cards may never be painted.
    if (!isVisible() || !m_target || !m_source) {
        return;
    }
    const BoxDecoration decoration = m_source();
    // The painter of the window's frame draws this widget at its place in the window, in the
    // window's device pixels.
    const QPoint place = mapTo(window(), QPoint(0, 0));
    const qreal ratio = devicePixelRatioF();
    decoration.prepareShadows(QRectF(m_extent, m_extent, m_target->width(), m_target->height()),
                              QTransform::fromTranslate(place.x(), place.y()) *
                                  QTransform::fromScale(ratio, ratio));
}

void ShadowUnderlay::follow()
{
    // Moved or resized only: the shadows, the stacking and the visibility stay as they were.
    if (!m_target || m_extent == 0 || !parentWidget() ||
        parentWidget() != m_target->parentWidget()) {
        return;
    }
    const QSize before = size();
    setGeometry(m_target->geometry().adjusted(-m_extent, -m_extent, m_extent, m_extent));
    // A new size may need a picture of its own; a move keeps the one it has.
    if (size() != before) {
        prepare();
    }
}

bool ShadowUnderlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            follow();
            break;
        case QEvent::Show:
        case QEvent::Hide:
        // Hidden or shown before its parent was on screen: no Hide or Show comes then, and a
        // card hidden in its constructor would leave its shadow on screen alone.
        case QEvent::HideToParent:
        case QEvent::ShowToParent:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
            sync();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShadowUnderlay::paintEvent(QPaintEvent*)
{
    if (!m_target || !m_source) {
        return;
    }
    BoxDecoration decoration = m_source();
    decoration.fill = Qt::transparent;
    decoration.borderWidth = 0;
    QPainter painter(this);
    decoration.paint(painter, QRectF(m_extent, m_extent, m_target->width(), m_target->height()));
}

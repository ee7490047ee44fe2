#include "theme/ui/clean_container.h"

#include "theme/app_theme.h"
#include "theme/ui/cached_paint.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/shadow_underlay.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

CleanContainer::CleanContainer(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_body(new QVBoxLayout(this))
{
    m_body->setSpacing(0);
    m_shadow = new ShadowUnderlay(this, [this] { return scaledDecoration(); });
    setChild(child);
    applyMetrics();
}

CleanContainer::~CleanContainer()
{
    delete m_shadow;
}

void CleanContainer::setChild(QWidget* child)
{
    if (m_child == child) {
        return;
    }
    delete m_child;
    m_child = child;
    if (child) {
        m_body->insertWidget(0, child);
    }
    applyMetrics();
}

void CleanContainer::setFixedLogicalWidth(std::optional<double> width)
{
    m_width = width;
    applyMetrics();
}

void CleanContainer::setFixedLogicalHeight(std::optional<double> height)
{
    m_height = height;
    applyMetrics();
}

void CleanContainer::setPadding(const QMarginsF& padding)
{
    m_padding = padding;
    applyMetrics();
}

void CleanContainer::setBackgroundColor(std::optional<QColor> color)
{
    m_background = color;
    update();
}

void CleanContainer::setBorderColor(std::optional<QColor> color)
{
    m_border = color;
    update();
}

void CleanContainer::setBorderRadius(double radius)
{
    m_radius = radius;
    update();
    if (m_shadow) {
        m_shadow->update();
    }
}

void CleanContainer::setFramePictureKept(bool kept)
{
    m_framePictureKept = kept;
    update();
}

BoxDecoration CleanContainer::decoration() const
{
    AppTheme::CleanCardOptions options;
    options.backgroundColor = m_background;
    options.borderColor = m_border;
    options.borderRadius = m_radius;
    return AppTheme::cleanCardDecorationThemed(this, options);
}

BoxDecoration CleanContainer::scaledDecoration() const
{
    return ::scaledDecoration(this, decoration());
}

void CleanContainer::applyMetrics()
{
    m_body->setContentsMargins(
        ZoomScope::pxi(this, m_padding.left()), ZoomScope::pxi(this, m_padding.top()),
        ZoomScope::pxi(this, m_padding.right()), ZoomScope::pxi(this, m_padding.bottom()));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (m_width) {
        if (std::isfinite(*m_width)) {
            setFixedWidth(ZoomScope::pxi(this, *m_width));
        } else {
            policy.setHorizontalPolicy(QSizePolicy::Expanding);
        }
    } else {
        policy.setHorizontalPolicy(QSizePolicy::Maximum);
    }
    if (m_height) {
        if (std::isfinite(*m_height)) {
            setFixedHeight(ZoomScope::pxi(this, *m_height));
        } else {
            policy.setVerticalPolicy(QSizePolicy::Expanding);
        }
    } else {
        // A layout caps a Maximum item at its size hint, which is measured at the hint's own
        // width: wrapped text needs more height at a narrower width, so such content must be
        // free to take its height for the width it gets.
        policy.setVerticalPolicy(m_body->hasHeightForWidth() ? QSizePolicy::Preferred
                                                             : QSizePolicy::Maximum);
    }
    setSizePolicy(policy);
    if (m_shadow) {
        m_shadow->sync();
    }
    updateGeometry();
    update();
}

namespace {
// The largest frame (in pixels) kept as a picture.
constexpr qint64 kLargestKeptFrame = 1200 * 400;
} // namespace

void CleanContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    BoxDecoration d = scaledDecoration();
    d.shadows.clear();
    // The frame's antialiased outline costs far more than a copy: a container of list size is
    // drawn once per look and size and copied after that; a page-sized one is drawn as it is.
    if (!m_framePictureKept || qint64(width()) * height() > kLargestKeptFrame) {
        d.paint(painter, rect());
        return;
    }
    const QString key = QStringLiteral("clean-container|%1|%2|%3|%4,%5,%6,%7")
                            .arg(d.fill.rgba(), 0, 16)
                            .arg(d.borderColor.rgba(), 0, 16)
                            .arg(d.borderWidth)
                            .arg(d.radius.topLeft)
                            .arg(d.radius.topRight)
                            .arg(d.radius.bottomRight)
                            .arg(d.radius.bottomLeft);
    CachedPaint::paint(painter, rect(), key, [&d](QPainter& into, const QSize& size) {
        d.paint(into, QRectF(QPointF(0, 0), QSizeF(size)));
    });
}

void CleanContainer::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}

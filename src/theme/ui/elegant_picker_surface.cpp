#include "theme/ui/elegant_picker_surface.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

ElegantPickerSurface::ElegantPickerSurface(double minWidth, double maxWidth, double maxHeight,
                                           QWidget* parent)
    : QWidget(parent)
    , m_minWidth(minWidth)
    , m_maxWidth(maxWidth)
    , m_maxHeight(maxHeight)
{
    setObjectName(QStringLiteral("ElegantPickerSurface"));
    setFocusPolicy(Qt::ClickFocus);
    m_enterAnimation = new QVariantAnimation(this);
    m_enterAnimation->setDuration(kEnterMs);
    m_enterAnimation->setStartValue(0.0);
    m_enterAnimation->setEndValue(1.0);
    m_enterAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_enterAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_enter = v.toDouble();
        place();
        update();
    });
}

void ElegantPickerSurface::setContent(QWidget* content)
{
    if (m_content == content) {
        return;
    }
    delete m_content;
    m_content = content;
    if (content) {
        content->setParent(this);
        content->show();
    }
    place();
}

QRect ElegantPickerSurface::cardRect() const
{
    if (!m_content) {
        return {};
    }
    const double inset = ZoomScope::px(this, kInset);
    const double roomW = std::max(0.0, width() - 2 * inset);
    const double roomH = std::max(0.0, height() - 2 * inset);
    double w = std::min(roomW, ZoomScope::px(this, m_maxWidth));
    w = std::min(roomW, std::max(w, ZoomScope::px(this, m_minWidth)));
    const int wi = int(std::floor(w));
    int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(wi)
                                           : m_content->sizeHint().height();
    const double maxH = std::isinf(m_maxHeight) ? roomH
                                                : std::min(roomH, ZoomScope::px(this, m_maxHeight));
    h = std::min(h, int(std::floor(maxH)));
    const int rise = int(std::lround((1.0 - m_enter) * ZoomScope::px(this, 8)));
    return {(width() - wi) / 2, (height() - h) / 2 + rise, wi, h};
}

void ElegantPickerSurface::place()
{
    if (m_content) {
        m_content->setGeometry(cardRect());
    }
}

void ElegantPickerSurface::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor barrier = QColor::fromRgba(kBarrier);
    barrier.setAlphaF(barrier.alphaF() * m_enter);
    painter.fillRect(rect(), barrier);
    if (!m_content) {
        return;
    }
    AppTheme::CleanCardOptions options;
    options.borderRadius = kRadius;
    options.shadow = AppTheme::shadowThemedMd(this);
    BoxDecoration box = AppTheme::cleanCardDecorationThemed(this, options);
    const double s = ZoomScope::of(this);
    box.radius = CornerRadii::all(kRadius * s);
    box.borderWidth = box.borderWidth > 0 ? ZoomScope::px(this, box.borderWidth) : 0;
    for (BoxShadow& shadow : box.shadows) {
        shadow.blur *= s;
        shadow.spread *= s;
        shadow.offset *= s;
    }
    painter.setOpacity(std::clamp(m_enter * 1.5, 0.0, 1.0));
    box.paint(painter, QRectF(cardRect()));
}

void ElegantPickerSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ElegantPickerSurface::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started) {
        return;
    }
    m_started = true;
    place();
    m_enterAnimation->start();
}

void ElegantPickerSurface::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!cardRect().contains(event->position().toPoint())) {
        if (auto* route = ElegantRoute::of(this)) {
            route->requestDismiss();
        }
    }
}

void ElegantPickerSurface::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        place();
    }
    QWidget::changeEvent(event);
}

bool ElegantPickerSurface::event(QEvent* event)
{
    // The content asks for another height (a calendar switching views, a font change).
    if (event->type() == QEvent::LayoutRequest) {
        place();
        update();
    }
    return QWidget::event(event);
}

#include "theme/ui/elegant_picker_surface.h"

#include "theme/app_theme.h"
#include "theme/ui/rounded_path.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

ElegantPickerSurface::ElegantPickerSurface(double minWidth, double maxWidth, double maxHeight,
                                           QWidget* parent)
    : BarrierSurface(kBarrier, parent)
    , m_minWidth(minWidth)
    , m_maxWidth(maxWidth)
    , m_maxHeight(maxHeight)
{
    setObjectName(QStringLiteral("ElegantPickerSurface"));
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
    const double maxH =
        std::isinf(m_maxHeight) ? roomH : std::min(roomH, ZoomScope::px(this, m_maxHeight));
    h = std::min(h, int(std::floor(maxH)));
    return centredBox(wi, h);
}

void ElegantPickerSurface::place()
{
    if (m_content) {
        m_content->setGeometry(cardRect());
    }
}

void ElegantPickerSurface::paintEvent(QPaintEvent* event)
{
    BarrierSurface::paintEvent(event);
    if (!m_content) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    AppTheme::CleanCardOptions options;
    options.borderRadius = kRadius;
    options.shadow = AppTheme::shadowThemedMd(this);
    const BoxDecoration box =
        scaledDecoration(this, AppTheme::cleanCardDecorationThemed(this, options));
    painter.setOpacity(std::clamp(enterProgress() * 1.5, 0.0, 1.0));
    box.paint(painter, QRectF(cardRect()));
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

#include "theme/ui/themed_scroll_bar.h"

#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/row_bands.h"
#include "theme/zoom_scope.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

ThemedScrollBar::ThemedScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
    applyMetrics();
}

void ThemedScrollBar::install(QAbstractScrollArea* area)
{
    auto* vertical = new ThemedScrollBar(Qt::Vertical);
    auto* horizontal = new ThemedScrollBar(Qt::Horizontal);
    area->setVerticalScrollBar(vertical);
    area->setHorizontalScrollBar(horizontal);
    // The scroll area connects its own slots to a new bar, not those its subclass connected to
    // the bar it replaces: through them an item view fetches more rows at the end and follows
    // the pointer over the rows, and a plain text editor pages by whole pages. They come after
    // the area's own, as on the bars the views are made with.
    if (qobject_cast<QAbstractItemView*>(area)) {
        connect(vertical, SIGNAL(actionTriggered(int)), area, SLOT(verticalScrollbarAction(int)));
        connect(horizontal, SIGNAL(actionTriggered(int)), area,
                SLOT(horizontalScrollbarAction(int)));
        connect(vertical, SIGNAL(valueChanged(int)), area,
                SLOT(verticalScrollbarValueChanged(int)));
        connect(horizontal, SIGNAL(valueChanged(int)), area,
                SLOT(horizontalScrollbarValueChanged(int)));
    } else if (qobject_cast<QPlainTextEdit*>(area)) {
        connect(vertical, SIGNAL(actionTriggered(int)), area,
                SLOT(_q_verticalScrollbarActionTriggered(int)));
    }
}

void ThemedScrollBar::applyMetrics()
{
    // The style sheet only shapes the geometry (thickness, no arrows, the handle's least
    // length); paintEvent draws everything.
    const int thickness = ZoomScope::pxi(this, kHandleWidth + 2 * kEdgeGap);
    const int minLength = ZoomScope::pxi(this, kMinHandleLength);
    setStyleSheet(QStringLiteral("QScrollBar { background: transparent; border: none; margin: 0; }"
                                 "QScrollBar:vertical { width: %1px; }"
                                 "QScrollBar:horizontal { height: %1px; }"
                                 "QScrollBar::handle:vertical { min-height: %2px; }"
                                 "QScrollBar::handle:horizontal { min-width: %2px; }"
                                 "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0;"
                                 " border: none; background: none; }"
                                 "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
                      .arg(thickness)
                      .arg(minLength));
    updateGeometry();
}

QRectF ThemedScrollBar::handleRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRectF slider =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    const double gap = ZoomScope::px(this, kEdgeGap);
    return slider.adjusted(gap, gap, -gap, -gap);
}

QColor ThemedScrollBar::handleColor() const
{
    const bool active = m_hovered || isSliderDown();
    return AppTheme::withOpacity(AppTheme::txtTertiary(this),
                                 active ? kActiveOpacity : kRestOpacity);
}

void ThemedScrollBar::paintEvent(QPaintEvent*)
{
    if (maximum() <= minimum()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF handle = handleRect();
    const double radius = std::min(handle.width(), handle.height()) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(handleColor());
    const auto fill = [&] { painter.drawRoundedRect(handle, radius, radius); };
    if (orientation() == Qt::Horizontal) {
        fill();
        return;
    }
    // A long handle is a few spans to each of hundreds of rows.
    RowBands::paint(painter, handle, devicePixelRatioF(), fill);
}

void ThemedScrollBar::changeEvent(QEvent* event)
{
    QScrollBar::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
}

void ThemedScrollBar::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QScrollBar::enterEvent(event);
}

void ThemedScrollBar::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QScrollBar::leaveEvent(event);
}

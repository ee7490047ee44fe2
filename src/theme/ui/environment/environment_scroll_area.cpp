#include "theme/ui/environment/environment_scroll_area.h"

#include "theme/ui/themed_scroll_bar.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

EnvironmentScrollArea::EnvironmentScrollArea(Qt::Orientation orientation, QWidget* content,
                                             QWidget* parent)
    : QScrollArea(parent)
    , m_orientation(orientation)
{
    setFrameShape(QFrame::NoFrame);
    ThemedScrollBar::install(this);
    const bool vertical = orientation == Qt::Vertical;
    setHorizontalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Vertical: the content follows the width and asks for its height. Horizontal: the content
    // keeps its own width and gets the view's height.
    setWidgetResizable(vertical);
    setWidget(content);
    // setWidget() turns the fills on; the surface behind shows through.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    fitContent();
}

QWidget* EnvironmentScrollArea::releaseContent()
{
    QWidget* content = takeWidget();
    if (content) {
        content->setParent(nullptr);
    }
    return content;
}

void EnvironmentScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    fitContent();
}

bool EnvironmentScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    const bool handled = QScrollArea::eventFilter(watched, event);
    // A horizontal strip whose items changed asks for its new width.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        fitContent();
    }
    return handled;
}

void EnvironmentScrollArea::fitContent()
{
    if (m_orientation == Qt::Horizontal && widget()) {
        widget()->resize(std::max(widget()->sizeHint().width(), viewport()->width()),
                         viewport()->height());
    }
}

#include "theme/ui/library/template_library_grid.h"

#include "theme/ui/common/widget_responsive.h"
#include "theme/zoom_scope.h"

#include <QEvent>

#include <algorithm>

namespace {
int cardHeight(const QWidget* card, int width)
{
    return card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
}
} // namespace

TemplateLibraryGrid::TemplateLibraryGrid(const QList<QWidget*>& cards, QWidget* parent)
    : QWidget(parent)
    , m_cards(cards)
{
    for (QWidget* card : m_cards) {
        card->setParent(this);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int TemplateLibraryGrid::columnCount() const
{
    return WidgetResponsive::isExpanded(this) ? 2 : 1;
}

int TemplateLibraryGrid::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize TemplateLibraryGrid::sizeHint() const
{
    const int width = ZoomScope::pxi(this, 600);
    return {width, arrange(width, false)};
}

QSize TemplateLibraryGrid::minimumSizeHint() const
{
    return {0, 0};
}

int TemplateLibraryGrid::arrange(int width, bool apply) const
{
    const int columns = columnCount();
    const int gap = ZoomScope::pxi(this, kGap);
    const int cardWidth = std::max(0, (width - gap * (columns - 1)) / columns);
    int top = 0;
    for (qsizetype first = 0; first < m_cards.size(); first += columns) {
        const qsizetype end = std::min<qsizetype>(first + columns, m_cards.size());
        int rowHeight = 0;
        for (qsizetype i = first; i < end; ++i) {
            rowHeight = std::max(rowHeight, cardHeight(m_cards.at(i), cardWidth));
        }
        if (apply) {
            for (qsizetype i = first; i < end; ++i) {
                const int column = int(i - first);
                m_cards.at(i)->setGeometry(column * (cardWidth + gap), top, cardWidth, rowHeight);
            }
        }
        top += rowHeight + (end < m_cards.size() ? gap : 0);
    }
    return top;
}

void TemplateLibraryGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
}

void TemplateLibraryGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        arrange(width(), true);
    }
    QWidget::changeEvent(event);
}

bool TemplateLibraryGrid::event(QEvent* event)
{
    // A card that grew or shrank (its text, the zoom) asks for a new layout.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        arrange(width(), true);
    }
    return QWidget::event(event);
}

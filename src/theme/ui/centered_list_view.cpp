#include "theme/ui/centered_list_view.h"

#include "theme/ui/band_box.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"
#include "utils/page_band_width.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

CenteredListView::CenteredListView(Params params, QWidget* parent)
    : QScrollArea(parent)
    , m_params(std::move(params))
{
    ThemedScrollBar::install(this);
    setObjectName(QStringLiteral("CenteredListView"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("CenteredListContent"));
    m_content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_content);
    m_column->setSpacing(0);
    m_column->addStretch(1);
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    applyPadding();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildAhead(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { buildAhead(); });
}

void CenteredListView::setBottomClearance(double clearance)
{
    if (clearance == m_clearance) {
        return;
    }
    m_clearance = clearance;
    applyPadding();
}

QMarginsF CenteredListView::effectivePadding() const
{
    QMarginsF padding = m_params.padding;
    if (m_clearance > 0) {
        padding.setBottom(padding.bottom() + m_clearance);
    }
    return padding;
}

QWidget* CenteredListView::rowAt(int index) const
{
    if (index < 0 || index >= m_rows.size()) {
        return nullptr;
    }
    return m_rows.at(index);
}

int CenteredListView::rowWidthFor(int available) const
{
    return bandWidthFor(this, available, m_params.maxWidth, m_params.gutter);
}

int CenteredListView::bandWidthFor(const QWidget* context, int available, double maxWidth,
                                   double gutter)
{
    if (!WidgetResponsive::isExpanded(context)) {
        return available;
    }
    const double band =
        pageBandWidth(available, ZoomScope::px(context, maxWidth), ZoomScope::px(context, gutter));
    return static_cast<int>(std::lround(band));
}

void CenteredListView::applyPadding()
{
    const QMarginsF padding = effectivePadding();
    const auto px = [this](double logical) { return ZoomScope::pxi(this, logical); };
    m_column->setContentsMargins(px(padding.left()), px(padding.top()), px(padding.right()),
                                 padding.bottom() > 0 ? px(padding.bottom()) : 0);
}

void CenteredListView::buildAhead()
{
    if (m_building || !m_params.itemBuilder) {
        return;
    }
    m_building = true;
    const int wanted = verticalScrollBar()->value() + 2 * viewport()->height();
    while (m_rows.size() < m_params.itemCount) {
        // The rows built so far already reach past the look-ahead.
        if (!m_rows.isEmpty() && m_content->sizeHint().height() > wanted && isVisible()) {
            break;
        }
        const int index = static_cast<int>(m_rows.size());
        QWidget* row = m_params.itemBuilder(this, index);
        m_rows.append(row);
        if (!row) {
            continue;
        }
        auto* box = new BandBox(
            row, [this](const QWidget*, int available) { return rowWidthFor(available); });
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_column->insertWidget(m_column->count() - 1, box);
        box->setFixedHeight(row->sizeHint().height());
        // A row that changes its own height (an accordion opening, text arriving) asks for a
        // new layout; its box follows.
        row->installEventFilter(this);
        if (!isVisible()) {
            // Before the first show one screenful is enough; the rest follows on scroll.
            if (index >= 20) {
                break;
            }
        }
    }
    m_building = false;
}

void CenteredListView::placeRow(BandBox* box)
{
    if (QWidget* row = box->child()) {
        const int width = box->bandWidthFor(box->width());
        const int height =
            row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
        box->setFixedHeight(std::max(0, height));
    }
}

void CenteredListView::placeRows()
{
    for (int i = 0; i < m_column->count(); ++i) {
        if (auto* box = qobject_cast<BandBox*>(m_column->itemAt(i)->widget())) {
            placeRow(box);
        }
    }
}

bool CenteredListView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        if (auto* row = qobject_cast<QWidget*>(watched)) {
            if (auto* box = qobject_cast<BandBox*>(row->parentWidget());
                box && box->child() == row) {
                placeRow(box);
            }
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void CenteredListView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeRows();
    buildAhead();
}

bool CenteredListView::event(QEvent* event)
{
    const bool handled = QScrollArea::event(event);
    switch (event->type()) {
    case QEvent::Show:
        QTimer::singleShot(0, this, [this] { buildAhead(); });
        break;
    case QEvent::FontChange: // the zoom changed
        applyPadding();
        placeRows();
        break;
    default:
        break;
    }
    return handled;
}

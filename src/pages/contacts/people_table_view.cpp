#include "pages/contacts/people_table_view.h"

#include "pages/contacts/people_page_parts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/people_colours.h"
#include "theme/ui/cached_paint.h"
#include "theme/ui/themed_scroll_bar.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

void PeopleTableModel::setRows(QList<PeopleTableRow> rows)
{
    // The rows a page change keeps are changed in place, not reset: a reset lays the view out
    // again and repaints its scroll bar, which a page of the same length does not need.
    const int before = int(m_rows.size());
    const int after = int(rows.size());
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_rows.erase(m_rows.begin() + after, m_rows.end());
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        for (int i = before; i < after; ++i) {
            m_rows.append(std::move(rows[i]));
        }
        endInsertRows();
    }
    const int kept = std::min(before, after);
    for (int i = 0; i < kept; ++i) {
        m_rows[i] = std::move(rows[i]);
    }
    if (kept > 0) {
        // Every role but the size: the rows keep their height, so the view need not lay out.
        Q_EMIT dataChanged(index(0), index(kept - 1));
    }
}

int PeopleTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PeopleTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const PeopleTableRow& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.cells.value(0);
    case cellsRole:
        return row.cells;
    case letterRole:
        return row.letter;
    case privateRole:
        return row.isPrivate;
    default:
        return {};
    }
}

PeopleTableDelegate::PeopleTableDelegate(QList<int> stretches, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_stretches(std::move(stretches))
{
}

QList<QRectF> PeopleTableDelegate::cellRects(const QRectF& row) const
{
    int total = 0;
    for (int stretch : m_stretches) {
        total += stretch;
    }
    const double gap = 12;
    const double left = row.left() + 16;
    const double width = row.width() - 16 - 8 - kTrailing - gap * m_stretches.size();
    QList<QRectF> rects;
    double x = left;
    for (int stretch : m_stretches) {
        const double w = total > 0 ? width * stretch / total : 0;
        rects.append(QRectF(x, row.top(), w, row.height()));
        x += w + gap;
    }
    return rects;
}

void PeopleTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QWidget*>(option.widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF row(option.rect);
    if (index.row() % 2 == 1) {
        QColor stripe = AppTheme::txtPrimary(view);
        stripe.setAlphaF(0.025);
        painter->fillRect(row, stripe);
    }
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus)) {
        QColor wash = AppTheme::txtPrimary(view);
        wash.setAlphaF(option.state & QStyle::State_HasFocus ? 0.07 : 0.04);
        painter->fillRect(row, wash);
    }
    if (index.row() < index.model()->rowCount() - 1) {
        // The pixel row under the row, filled: an antialiased line of the view's width costs
        // many times more and covers the same pixels.
        painter->fillRect(QRectF(row.left(), row.bottom(), row.width(), 1),
                          AppTheme::dividerClr(view));
    }
    const QStringList cells = index.data(PeopleTableModel::cellsRole).toStringList();
    const QString letter = index.data(PeopleTableModel::letterRole).toString();
    const QList<QRectF> rects = cellRects(row);
    const QColor accent = AppTheme::accentAdapted(view, QColor(PeopleColours::kIndigo));
    QFont regular = option.font;
    regular.setPixelSize(13);
    QFont strong = regular;
    strong.setPixelSize(14);
    strong.setWeight(QFont::DemiBold);
    for (qsizetype c = 0; c < rects.size(); ++c) {
        QRectF cell = rects[c];
        if (c == 0) {
            const QRectF badge(cell.left(), cell.center().y() - 14, 28, 28);
            if (letter.isEmpty()) {
                AppIcons::paint(*painter, badge.adjusted(6, 6, -6, -6), AppIcons::users, accent);
            } else {
                QColor fill = accent;
                fill.setAlphaF(0.1);
                CachedPaint::paint(*painter, badge.toAlignedRect(),
                                   QStringLiteral("people-badge|%1").arg(fill.rgba(), 0, 16),
                                   [&fill](QPainter& disc, const QSize& size) {
                                       disc.setRenderHint(QPainter::Antialiasing);
                                       disc.setPen(Qt::NoPen);
                                       disc.setBrush(fill);
                                       disc.drawEllipse(QRectF(QPointF(), size));
                                   });
                QFont letterFont = strong;
                letterFont.setPixelSize(12);
                painter->setPen(accent);
                m_texts.draw(*painter, badge, letter, letterFont, Qt::AlignCenter);
            }
            cell.setLeft(badge.right() + 10);
        }
        const QString text = cells.value(c);
        const bool empty = text.trimmed().isEmpty();
        const QFont& font = c == 0 ? strong : regular;
        painter->setPen(empty    ? AppTheme::txtMuted(view)
                        : c == 0 ? AppTheme::txtPrimary(view)
                                 : AppTheme::txtSecondary(view));
        m_texts.draw(*painter, cell, empty ? QStringLiteral("\u2014") : text, font);
    }
    const QColor muted = AppTheme::txtTertiary(view);
    const double trailingLeft = row.right() - 8 - kTrailing;
    const bool isPrivate = index.data(PeopleTableModel::privateRole).toBool();
    AppIcons::paint(*painter, QRectF(trailingLeft + 8, row.center().y() - 7.5, 15, 15),
                    PeopleParts::visibilityIcon(isPrivate), muted);
    AppIcons::paint(*painter, QRectF(trailingLeft + 32, row.center().y() - 8, 16, 16),
                    AppIcons::chevronRight, muted);
    painter->restore();
}

QSize PeopleTableDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {400, kRowHeight};
}

bool PeopleTableDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const QStringList cells = index.data(PeopleTableModel::cellsRole).toStringList();
    const QList<QRectF> rects = cellRects(QRectF(option.rect));
    for (qsizetype c = 0; c < rects.size(); ++c) {
        if (rects[c].contains(event->pos()) && !cells.value(c).trimmed().isEmpty()) {
            QToolTip::showText(event->globalPos(), cells.value(c), view);
            return true;
        }
    }
    QToolTip::hideText();
    return true;
}

PeopleTableView::PeopleTableView(QList<int> stretches, QWidget* parent)
    : QListView(parent)
{
    ThemedScrollBar::install(this);
    m_model = new PeopleTableModel(this);
    setModel(m_model);
    setItemDelegate(new PeopleTableDelegate(std::move(stretches), this));
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (m_onOpen && index.isValid()) {
            m_onOpen(index.row());
        }
    });
}

void PeopleTableView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid() && m_onOpen) {
        m_onOpen(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

#include "widgets/dashboard/reorderable_column.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/line_icon_view.h"
#include "theme/zoom_scope.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
namespace ReorderableLocal {
const QString kMime = QStringLiteral("application/x-keld-reorder-row");
} // namespace ReorderableLocal
} // namespace

// The grip of one row; pressing it starts the drag of its row.
class ReorderHandle final : public QWidget {
public:
    ReorderHandle(ReorderableColumn* column, int index, double size, double opacity)
        : m_column(column)
        , m_index(index)
    {
        setCursor(Qt::OpenHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(QStringLiteral("Drag to reorder"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        auto* icon = new LineIconView(AppIcons::gripVertical, size, [opacity](const QWidget* w) {
            QColor c = AppTheme::txtTertiary(w);
            c.setAlphaF(c.alphaF() * opacity);
            return c;
        });
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(icon);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && m_column) {
            event->accept();
            m_column->startDrag(m_index);
            return;
        }
        QWidget::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_column && event->modifiers() & Qt::AltModifier) {
            if (event->key() == Qt::Key_Up && m_index > 0) {
                m_column->reorder(m_index, m_index - 1);
                return;
            }
            if (event->key() == Qt::Key_Down) {
                m_column->reorder(m_index, m_index + 2);
                return;
            }
        }
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!hasFocus()) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppTheme::tokens(this).accent, ZoomScope::px(this, 1.5)));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }

private:
    QPointer<ReorderableColumn> m_column;
    int m_index;
};

ReorderableColumn::ReorderableColumn(OnReorder onReorder, QWidget* parent)
    : QWidget(parent)
    , m_onReorder(std::move(onReorder))
{
    setAcceptDrops(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void ReorderableColumn::setRows(const QList<QWidget*>& rows, const QStringList& keys,
                                double spacing)
{
    for (const auto& row : std::as_const(m_rows)) {
        if (row) {
            m_layout->removeWidget(row);
            row->deleteLater();
        }
    }
    m_rows.clear();
    m_keys = keys;
    m_layout->setSpacing(ZoomScope::pxi(this, spacing));
    for (int i = 0; i < rows.size(); ++i) {
        rows.at(i)->setObjectName(keys.value(i));
        m_layout->addWidget(rows.at(i));
        m_rows.append(rows.at(i));
    }
}

QWidget* ReorderableColumn::makeHandle(int index, double size, double opacity)
{
    return new ReorderHandle(this, index, size, opacity);
}

void ReorderableColumn::reorder(int oldIndex, int newIndex)
{
    if (oldIndex < 0 || oldIndex >= m_rows.size()) {
        return;
    }
    newIndex = std::clamp(newIndex, 0, static_cast<int>(m_rows.size()));
    if (newIndex == oldIndex || newIndex == oldIndex + 1) {
        return;
    }
    if (m_onReorder) {
        // A copy: the owner rebuilds this column inside the call.
        const OnReorder onReorder = m_onReorder;
        onReorder(oldIndex, newIndex);
    }
}

int ReorderableColumn::dropIndexAt(int y) const
{
    int index = 0;
    for (const auto& row : m_rows) {
        if (row && row->geometry().center().y() < y) {
            ++index;
        }
    }
    return index;
}

void ReorderableColumn::startDrag(int index)
{
    if (index < 0 || index >= m_rows.size() || !m_rows.at(index)) {
        return;
    }
    QWidget* row = m_rows.at(index);
    auto* mime = new QMimeData;
    mime->setData(ReorderableLocal::kMime, QByteArray::number(index));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(row->grab());
    drag->setHotSpot(row->mapFromGlobal(QCursor::pos()));
    drag->exec(Qt::MoveAction);
}

void ReorderableColumn::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(ReorderableLocal::kMime) && event->source() == this) {
        event->acceptProposedAction();
    }
}

void ReorderableColumn::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(ReorderableLocal::kMime) && event->source() == this) {
        event->acceptProposedAction();
    }
}

void ReorderableColumn::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(ReorderableLocal::kMime) || event->source() != this) {
        return;
    }
    bool ok = false;
    const int from = event->mimeData()->data(ReorderableLocal::kMime).toInt(&ok);
    if (!ok) {
        return;
    }
    event->acceptProposedAction();
    reorder(from, dropIndexAt(event->position().toPoint().y()));
}

#include "widgets/append_column.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

namespace {

int appendColumnBlockHeight(const QWidget& block, int width)
{
    // A block's own layout keeps its height for the last width asked, so measuring the blocks
    // that did not change costs little.
    const int wanted =
        block.hasHeightForWidth() ? block.heightForWidth(width) : block.sizeHint().height();
    return std::clamp(wanted, block.minimumHeight(), block.maximumHeight());
}

} // namespace

AppendColumn::AppendColumn(int spacing, QWidget* parent)
    : QWidget(parent)
    , m_spacing(spacing)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AppendColumn::append(QWidget* block)
{
    block->setParent(this);
    // Measured as it will be drawn: the style's polish can change what a row asks for.
    block->ensurePolished();
    m_blocks.append(block);
    place();
    block->show();
}

int AppendColumn::heightForWidth(int width) const
{
    if (const auto known = m_totals.constFind(width); known != m_totals.cend()) {
        return known.value();
    }
    int total = 0;
    int blocks = 0;
    for (const QPointer<QWidget>& block : m_blocks) {
        if (block) {
            total += appendColumnBlockHeight(*block, width);
            ++blocks;
        }
    }
    total += std::max(0, blocks - 1) * m_spacing;
    m_totals.insert(width, total);
    return total;
}

QSize AppendColumn::sizeHint() const
{
    return {minimumSizeHint().width(), heightForWidth(width())};
}

QSize AppendColumn::minimumSizeHint() const
{
    if (!m_minimum.isValid()) {
        int widest = 0;
        for (const QPointer<QWidget>& block : m_blocks) {
            if (block) {
                widest = std::max(widest, block->minimumSizeHint().width());
            }
        }
        m_minimum = QSize(widest, 0);
    }
    return m_minimum;
}

bool AppendColumn::event(QEvent* event)
{
    // A block's layout changed what it asks for (a row joined it, or its text grew).
    if (event->type() == QEvent::LayoutRequest) {
        place();
        return true;
    }
    // A block went: those below it close the gap.
    if (event->type() == QEvent::ChildRemoved) {
        const bool handled = QWidget::event(event);
        QMetaObject::invokeMethod(this, &AppendColumn::place, Qt::QueuedConnection);
        return handled;
    }
    return QWidget::event(event);
}

void AppendColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new height only shows more or less of the column; a new width measures every block.
    if (event->size().width() != event->oldSize().width()) {
        place();
    }
}

void AppendColumn::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // What the blocks ask for may have changed while the column was hidden, unreported.
    place();
}

void AppendColumn::place()
{
    m_blocks.removeIf([](const QPointer<QWidget>& block) { return block.isNull(); });
    m_totals.clear();
    m_minimum = QSize();
    const int width = this->width();
    int y = 0;
    for (const QPointer<QWidget>& block : m_blocks) {
        const QRect target(0, y, width, appendColumnBlockHeight(*block, width));
        if (block->geometry() != target) {
            block->setGeometry(target);
        }
        y = target.bottom() + 1 + m_spacing;
    }
    updateGeometry();
}

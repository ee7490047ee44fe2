#include "theme/data_colours.h"
#include "theme/ui/shell/debug_console.h"

#include "models/console_log_filter.h"
#include "services/stores/console_log_service.h"
#include "theme/app_icons.h"
#include "theme/keld_palette.h"
#include "theme/ui/design_button.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb kSurface = KeldPalette::black;
constexpr QRgb kBorder = KeldPalette::phosphor600;
constexpr QRgb kToolbar = KeldPalette::grey990;
constexpr QRgb kDimBorder = KeldPalette::phosphor900;
constexpr QRgb kDim = KeldPalette::phosphor800;
constexpr QRgb kText = KeldPalette::phosphor400;
constexpr QRgb kAllChip = KeldPalette::phosphor600;

QColor rgba(QRgb value)
{
    return QColor::fromRgba(value);
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// "Menlo", or the system's fixed-pitch face where Menlo is not installed.
QFont monoFont(int pixelSize, int weight = 400)
{
    QFont font(QStringLiteral("Menlo"));
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// One level chip: 6 × 2 padding, radius 3, a 0.5 border; selected it takes its colour.
class ConsoleChip final : public DesignButton {
public:
    ConsoleChip(QString label, QColor color, QColor selectedLabel, std::function<void()> onPressed,
                QWidget* parent)
        : DesignButton(parent)
        , m_label(std::move(label))
        , m_color(std::move(color))
        , m_selectedLabel(std::move(selectedLabel))
    {
        setText(m_label);
        setAccessibleName(m_label);
        setCheckable(false);
        setPressedCallback(std::move(onPressed));
        const QFontMetricsF metrics(monoFont(10));
        setFixedSize(int(std::ceil(metrics.horizontalAdvance(m_label) + 12 + 1)),
                     int(std::ceil(metrics.height() + 4 + 1)));
    }

    void setSelected(bool selected)
    {
        m_selected = selected;
        setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
        update();
    }
    [[nodiscard]] bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        QColor fill = m_selected ? withAlpha(m_color, 0.15) : QColor(Qt::transparent);
        if (isHovered() && !m_selected) {
            fill = withAlpha(rgba(kText), 0.06);
        }
        painter.setBrush(fill);
        painter.setPen(QPen(m_selected ? withAlpha(m_color, 0.5) : rgba(kDimBorder), 0.5));
        painter.drawRoundedRect(box, 3, 3);
        painter.setFont(monoFont(10));
        painter.setPen(m_selected ? m_selectedLabel : rgba(kDim));
        painter.drawText(rect(), Qt::AlignCenter, m_label);
        if (showsFocusRing()) {
            paintFocusRing(painter, QRectF(rect()), CornerRadii::all(3), false);
        }
    }

private:
    QString m_label;
    QColor m_color;
    QColor m_selectedLabel;
    bool m_selected = false;
};

// A 24 × 24 toolbar icon button (14-pixel icon), bright while active, dim otherwise.
class ConsoleToolButton final : public DesignButton {
public:
    ConsoleToolButton(const AppIcon& icon, const QString& tooltip, std::function<void()> onPressed,
                      QWidget* parent)
        : DesignButton(parent)
        , m_icon(icon)
    {
        setTip(tooltip);
        setPressedCallback(std::move(onPressed));
        setFixedSize(24, 24);
    }

    void setIcon(const AppIcon& icon)
    {
        m_icon = icon;
        update();
    }
    void setTip(const QString& tooltip)
    {
        setToolTip(tooltip);
        setAccessibleName(tooltip);
    }
    void setActive(bool active)
    {
        m_active = active;
        update();
    }
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] const AppIcon& appIcon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isHovered() || isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withAlpha(rgba(kText), isDown() ? 0.16 : 0.08));
            painter.drawRoundedRect(QRectF(rect()), 4, 4);
        }
        const QRectF iconBox((width() - 14) / 2.0, (height() - 14) / 2.0, 14, 14);
        AppIcons::paint(painter, iconBox, m_icon, m_active ? rgba(kText) : rgba(kDim));
        if (showsFocusRing()) {
            paintFocusRing(painter, QRectF(rect()), CornerRadii::all(4), false);
        }
    }

private:
    AppIcon m_icon;
    bool m_active = false;
};

// One row: time, level label in a 28-wide box, text cut with an ellipsis; 8 of padding.
class LineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return {0, DebugConsole::kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const auto entry = index.data(Qt::UserRole).value<ConsoleLogEntry>();
        painter->save();
        if (option.state & QStyle::State_Selected) {
            painter->fillRect(option.rect, rgba(kDimBorder));
        }
        const QRect row = option.rect.adjusted(8, 0, -8, 0);
        const QFont timeFont = monoFont(11);
        const QString time = ConsoleLogFilter::formatTime(entry.timestamp());
        const int timeWidth = int(std::ceil(QFontMetricsF(timeFont).horizontalAdvance(time)));
        painter->setFont(timeFont);
        painter->setPen(rgba(kDim));
        painter->drawText(QRect(row.left(), row.top(), timeWidth, row.height()),
                          Qt::AlignVCenter | Qt::AlignLeft, time);
        const QRect levelBox(row.left() + timeWidth + 6, row.top(), 28, row.height());
        painter->setFont(monoFont(10, 500));
        painter->setPen(DataColours::consoleLevel(entry.level()));
        painter->drawText(levelBox, Qt::AlignCenter, ConsoleLogFilter::levelLabel(entry.level()));
        const QRect textBox(levelBox.right() + 1 + 6, row.top(),
                            std::max(0, row.right() - levelBox.right() - 6), row.height());
        const QFont textFont = monoFont(11);
        painter->setFont(textFont);
        painter->setPen(DataColours::consoleLine(entry.level()));
        const QString oneLine = QString(entry.message()).replace(u'\n', u' ');
        painter->drawText(
            textBox, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(textFont).elidedText(oneLine, Qt::ElideRight, textBox.width()));
        painter->restore();
    }
};

} // namespace

class DebugConsole::LinesModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setEntries(const QList<ConsoleLogEntry>* entries)
    {
        beginResetModel();
        m_entries = entries;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() || !m_entries ? 0 : int(m_entries->size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!m_entries || !index.isValid() || index.row() >= m_entries->size()) {
            return {};
        }
        const ConsoleLogEntry& entry = m_entries->at(index.row());
        if (role == Qt::UserRole) {
            return QVariant::fromValue(entry);
        }
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return ConsoleLogFilter::copyText({entry});
        }
        return {};
    }

private:
    const QList<ConsoleLogEntry>* m_entries = nullptr;
};

DebugConsole::DebugConsole(double height, std::function<void(double)> onHeightChanged,
                           std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_onHeightChanged(std::move(onHeightChanged))
    , m_onClose(std::move(onClose))
    , m_height(height)
{
    setObjectName(QStringLiteral("DebugConsole"));
    setAccessibleName(tr("Console"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kHandleHeight, 0, 0);
    column->setSpacing(0);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("DebugConsoleToolbar"));
    toolbar->setFixedHeight(kToolbarHeight);
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(0);
    auto* title = new QLabel(tr("Console"), toolbar);
    title->setFont(monoFont(11, 600));
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, rgba(kText));
    title->setPalette(titlePalette);
    row->addWidget(title);
    row->addSpacing(12);

    const std::optional<LogLevel> levels[] = {std::nullopt, LogLevel::info, LogLevel::warning,
                                              LogLevel::error};
    for (const auto& level : levels) {
        const QString label = level ? ConsoleLogFilter::levelLabel(*level) : QStringLiteral("ALL");
        const QColor color = level ? DataColours::consoleLevel(*level) : rgba(kAllChip);
        const QColor selectedLabel = level ? color : rgba(kText);
        auto* chip = new ConsoleChip(
            label, color, selectedLabel,
            [this, level] {
                // The selected level chip goes back to "ALL".
                selectLevel(level && level == m_level ? std::nullopt : level);
            },
            toolbar);
        m_chips.append({level, chip});
        row->addWidget(chip);
        row->addSpacing(4);
    }
    row->addSpacing(8);

    m_filter = new QLineEdit(toolbar);
    m_filter->setObjectName(QStringLiteral("DebugConsoleFilter"));
    m_filter->setAccessibleName(tr("Filter console lines"));
    m_filter->setPlaceholderText(tr("Filter..."));
    m_filter->setFont(monoFont(11));
    m_filter->setFixedHeight(22);
    m_filter->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                       " border-radius: 4px; padding: 0px 8px; selection-background-color: %4; }"
                       "QLineEdit:focus { border-color: %5; }")
            .arg(rgba(kSurface).name(), rgba(kText).name(), rgba(kDimBorder).name(),
                 rgba(kDim).name(), rgba(kBorder).name()));
    QPalette filterPalette = m_filter->palette();
    filterPalette.setColor(QPalette::PlaceholderText, rgba(kDim));
    m_filter->setPalette(filterPalette);
    connect(m_filter, &QLineEdit::textChanged, this, &DebugConsole::applyFilter);
    row->addWidget(m_filter, 1);
    row->addSpacing(8);

    auto addTool = [&](const AppIcon& icon, const QString& tip, std::function<void()> action) {
        row->addSpacing(2);
        auto* button = new ConsoleToolButton(icon, tip, std::move(action), toolbar);
        row->addWidget(button);
        return button;
    };
    m_autoScrollButton = addTool(AppIcons::arrowDownToLine, tr("Auto-scroll"), [this] {
        m_autoScroll = !m_autoScroll;
        syncToolbar();
    });
    m_copyButton = addTool(AppIcons::copy, tr("Copy all"), [this] { copyAll(); });
    m_clearButton = addTool(AppIcons::trash2, tr("Clear"), [this] { clearLog(); });
    m_closeButton = addTool(AppIcons::close, tr("Close"), [this] {
        // A copy: closing may delete this console.
        const auto onClose = m_onClose;
        if (onClose) {
            onClose();
        }
    });
    m_closeButton->setObjectName(QStringLiteral("DebugConsoleClose"));
    column->addWidget(toolbar);

    m_model = new LinesModel(this);
    m_model->setEntries(&m_visible);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("DebugConsoleLines"));
    m_list->setAccessibleName(tr("Console lines"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new LineDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setStyleSheet(
        QStringLiteral(
            "QListView { background: %1; border: none; }"
            "QScrollBar:vertical { background: %1; width: 8px; margin: 0; }"
            "QScrollBar::handle:vertical { background: %2; border-radius: 4px; min-height: 24px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(rgba(kSurface).name(), rgba(kDimBorder).name()));
    connect(m_list, &QWidget::customContextMenuRequested, this, &DebugConsole::showListMenu);
    column->addWidget(m_list, 1);

    m_empty = new QLabel(tr("No logs yet"), m_list);
    m_empty->setObjectName(QStringLiteral("DebugConsoleEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    QFont emptyFont = monoFont(12);
    m_empty->setFont(emptyFont);
    QPalette emptyPalette = m_empty->palette();
    emptyPalette.setColor(QPalette::WindowText, rgba(kDim));
    m_empty->setPalette(emptyPalette);
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_copiedTimer = new QTimer(this);
    m_copiedTimer->setSingleShot(true);
    m_copiedTimer->setInterval(kCopiedMs);
    connect(m_copiedTimer, &QTimer::timeout, this, [this] {
        m_copied = false;
        syncToolbar();
    });

    connect(&ConsoleLogService::instance(), &ConsoleLogService::entryRecorded, this,
            &DebugConsole::onEntryRecorded, Qt::QueuedConnection);

    setConsoleHeight(height);
    applyFilter();
    syncToolbar();
    QTimer::singleShot(0, this, &DebugConsole::scrollToBottom);
}

DebugConsole::~DebugConsole()
{
    // The model points at m_visible; detach it before the list goes.
    m_model->setEntries(nullptr);
}

void DebugConsole::setConsoleHeight(double height)
{
    m_height = height;
    setFixedHeight(int(height));
}

double DebugConsole::draggedHeight(double start, double dy)
{
    return std::clamp(start - dy, kMinHeight, kMaxHeight);
}

QAbstractButton* DebugConsole::chip(std::optional<LogLevel> level) const
{
    for (const auto& [chipLevel, button] : m_chips) {
        if (chipLevel == level) {
            return button;
        }
    }
    return nullptr;
}

void DebugConsole::applyFilter()
{
    m_visible =
        ConsoleLogFilter::apply(ConsoleLogService::instance().logs(), m_level, m_filter->text());
    m_model->setEntries(&m_visible);
    // Lays the rows out now, so the scroll range already holds them.
    m_list->doItemsLayout();
    m_empty->setVisible(m_visible.isEmpty());
    m_empty->setGeometry(m_list->viewport()->geometry());
}

void DebugConsole::scrollToBottom()
{
    // After the frame that shows the new line, so the extent already includes it.
    QTimer::singleShot(0, this, [this] {
        QScrollBar* bar = m_list->verticalScrollBar();
        bar->setValue(bar->maximum());
    });
}

void DebugConsole::onEntryRecorded()
{
    const int keep = m_list->verticalScrollBar()->value();
    applyFilter();
    if (m_autoScroll) {
        scrollToBottom();
    } else {
        m_list->verticalScrollBar()->setValue(keep);
    }
}

void DebugConsole::selectLevel(std::optional<LogLevel> level)
{
    m_level = level;
    syncToolbar();
    applyFilter();
}

void DebugConsole::copyAll()
{
    QApplication::clipboard()->setText(ConsoleLogFilter::copyText(m_visible));
    m_copied = true;
    m_copiedTimer->start();
    syncToolbar();
}

void DebugConsole::clearLog()
{
    ConsoleLogService::instance().clear();
    applyFilter();
}

void DebugConsole::copySelection()
{
    QModelIndexList rows = m_list->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<ConsoleLogEntry> picked;
    for (const QModelIndex& index : std::as_const(rows)) {
        picked.append(m_visible.at(index.row()));
    }
    QApplication::clipboard()->setText(ConsoleLogFilter::copyText(picked));
}

void DebugConsole::showListMenu(const QPoint& at)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("Copy"), this, &DebugConsole::copySelection);
    copy->setEnabled(m_list->selectionModel()->hasSelection());
    menu.addAction(tr("Select All"), m_list, &QListView::selectAll);
    menu.exec(m_list->viewport()->mapToGlobal(at));
}

void DebugConsole::syncToolbar()
{
    for (const auto& [level, button] : std::as_const(m_chips)) {
        static_cast<ConsoleChip*>(button)->setSelected(level == m_level);
    }
    static_cast<ConsoleToolButton*>(m_autoScrollButton)->setActive(m_autoScroll);
    auto* copy = static_cast<ConsoleToolButton*>(m_copyButton);
    copy->setIcon(m_copied ? AppIcons::check : AppIcons::copy);
    copy->setTip(m_copied ? tr("Copied!") : tr("Copy all"));
    copy->setActive(m_copied);
}

void DebugConsole::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), rgba(kSurface));
    p.fillRect(QRect(0, 0, width(), 1), rgba(kBorder));
    const QRectF pill((width() - 40) / 2.0, (kHandleHeight - 3) / 2.0, 40, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(kDim));
    p.drawRoundedRect(pill, 2, 2);
    const QRect toolbar(0, kHandleHeight, width(), kToolbarHeight);
    p.fillRect(toolbar, rgba(kToolbar));
    p.fillRect(QRectF(0, toolbar.bottom() + 0.5, width(), 0.5), rgba(kDimBorder));
}

bool DebugConsole::onHandle(const QPointF& pos) const
{
    return m_onHeightChanged && pos.y() < kHandleHeight;
}

void DebugConsole::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onHandle(event->position())) {
        m_resizing = true;
        m_dragStartY = event->globalPosition().y();
        m_dragStartHeight = m_height;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DebugConsole::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_resizing) {
        setCursor(onHandle(event->position()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    const double next =
        draggedHeight(m_dragStartHeight, event->globalPosition().y() - m_dragStartY);
    if (next != m_height && m_onHeightChanged) {
        m_onHeightChanged(next);
    }
}

void DebugConsole::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_resizing && event->button() == Qt::LeftButton) {
        m_resizing = false;
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DebugConsole::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_empty->setGeometry(m_list->viewport()->geometry());
}

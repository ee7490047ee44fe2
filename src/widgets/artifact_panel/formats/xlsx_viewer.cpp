#include "widgets/artifact_panel/formats/xlsx_viewer.h"

#include "state/artifact_panel/xlsx_buffer.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace xlsxviewer {

constexpr int kColumnWidth = 160;
constexpr int kMinColumnWidth = 80;
constexpr int kTabStripHeight = 32;

// One sheet's tab: the name in 11-pixel text with 14 pixels each side and a hairline at its
// right; the selected one on the canvas colour with an accent line along its top.
class SheetTab final : public QWidget {
public:
    SheetTab(QString name, bool selected, std::function<void()> tap, QWidget* parent)
        : QWidget(parent)
        , m_name(std::move(name))
        , m_selected(selected)
        , m_tap(std::move(tap))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(m_name);
        QFont font = TextStyles::labelSmall.font();
        font.setPixelSize(11);
        font.setWeight(selected ? QFont::DemiBold : QFont::Medium);
        setFont(font);
        setFixedHeight(kTabStripHeight);
        setFixedWidth(QFontMetrics(font).horizontalAdvance(m_name) + 28);
    }
    [[nodiscard]] const QString& name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (m_selected) {
            p.fillRect(rect(), AppTheme::documentCanvas(this));
            p.fillRect(QRectF(0, 0, width(), 1.5), AppTheme::tokens(this).accent);
        }
        p.fillRect(QRectF(width() - 0.5, 0, 0.5, height()), AppTheme::documentGridLine(this));
        p.setPen(m_selected ? AppTheme::txtPrimary(this) : AppTheme::txtSecondary(this));
        p.drawText(rect().adjusted(14, 0, -14, 0), Qt::AlignCenter, m_name);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_tap) {
            m_tap();
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Space) && m_tap) {
            m_tap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    QString m_name;
    bool m_selected;
    std::function<void()> m_tap;
};

class TabStrip final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bgSecondary(this));
        p.fillRect(QRectF(0, 0, width(), 0.5), AppTheme::documentGridLine(this));
    }
};

} // namespace xlsxviewer

XlsxViewer::XlsxViewer(std::shared_ptr<XlsxBuffer> buffer, QWidget* parent)
    : QWidget(parent)
    , m_buffer(std::move(buffer))
{
    setObjectName(QStringLiteral("XlsxViewer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QStringList names = m_buffer->sheetNames();
    if (m_buffer->activeSheetName() && !m_buffer->activeSheetName()->isEmpty()) {
        m_selected = *m_buffer->activeSheetName();
    } else if (!names.isEmpty()) {
        m_selected = names.first();
    }
    m_buffer->setActiveSheetName(m_selected);
    if (names.isEmpty()) {
        auto* empty = new StyledTextLabel(
            QStringLiteral("Workbook contains no sheets."), TextStyles::bodyMedium,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }, this);
        empty->setObjectName(QStringLiteral("XlsxViewerEmpty"));
        empty->setAlignment(Qt::AlignHCenter);
        column->addStretch(1);
        column->addWidget(empty);
        column->addStretch(1);
        return;
    }
    m_gridHost = new QWidget(this);
    auto* gridColumn = new QVBoxLayout(m_gridHost);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_gridHost, 1);
    auto* scroll = new QScrollArea(this);
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(xlsxviewer::kTabStripHeight);
    m_tabs = new xlsxviewer::TabStrip(scroll);
    m_tabRow = new QHBoxLayout(m_tabs);
    m_tabRow->setContentsMargins(0, 0, 0, 0);
    m_tabRow->setSpacing(0);
    scroll->setWidget(m_tabs);
    column->addWidget(scroll);
    buildGrid();
    buildTabs();
}

QString XlsxViewer::columnTitle(const QString& header, int position)
{
    return header.isEmpty() ? QStringLiteral("Column ") + QString::number(position + 1) : header;
}

QStringList XlsxViewer::tabNames() const
{
    return m_tabs ? m_buffer->sheetNames() : QStringList();
}

void XlsxViewer::selectSheet(const QString& name)
{
    if (name == m_selected || !m_tabs) {
        return;
    }
    m_selected = name;
    m_buffer->setActiveSheetName(name);
    buildGrid();
    buildTabs();
}

void XlsxViewer::buildGrid()
{
    if (m_grid) {
        m_grid->hide();
        m_grid->deleteLater();
    }
    const QStringList headers = m_buffer->headersFor(m_selected);
    const QList<QStringList> body = m_buffer->bodyFor(m_selected);
    m_model = new QStandardItemModel(int(body.size()), int(headers.size()), this);
    for (int p = 0; p < headers.size(); ++p) {
        m_model->setHorizontalHeaderItem(p, new QStandardItem(columnTitle(headers.at(p), p)));
    }
    for (int r = 0; r < body.size(); ++r) {
        const QStringList& row = body.at(r);
        for (int p = 0; p < headers.size(); ++p) {
            const QString value = p < row.size() ? row.at(p) : QString();
            auto* item = new QStandardItem(value);
            item->setEditable(false);
            item->setToolTip(value);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            m_model->setItem(r, p, item);
        }
    }
    m_grid = new QTableView(m_gridHost);
    ThemedScrollBar::install(m_grid);
    m_grid->setObjectName(QStringLiteral("XlsxViewerGrid"));
    m_grid->setAccessibleName(m_selected);
    m_model->setParent(m_grid);
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No sort column before sorting is enabled: enabling it sorts at once by the indicator's
    // column, which would open the sheet reordered.
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_grid->setSortingEnabled(true);
    m_grid->horizontalHeader()->setSectionsMovable(true);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setDefaultSectionSize(xlsxviewer::kColumnWidth);
    m_grid->horizontalHeader()->setMinimumSectionSize(xlsxviewer::kMinColumnWidth);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    QTableView* grid = m_grid;
    connect(grid->horizontalHeader(), &QWidget::customContextMenuRequested, grid,
            [grid](const QPoint& pos) {
                const int section = grid->horizontalHeader()->logicalIndexAt(pos);
                QMenu menu(grid);
                QAction* hide = menu.addAction(QStringLiteral("Hide column"));
                QAction* all = menu.addAction(QStringLiteral("Set columns"));
                QAction* chosen = menu.exec(grid->horizontalHeader()->mapToGlobal(pos));
                if (chosen == hide && section >= 0) {
                    grid->setColumnHidden(section, true);
                } else if (chosen == all) {
                    for (int c = 0; c < grid->model()->columnCount(); ++c) {
                        grid->setColumnHidden(c, false);
                    }
                }
            });
    m_grid->verticalHeader()->hide();
    m_grid->setWordWrap(false);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto applyColours = [grid] {
        QPalette palette = grid->palette();
        palette.setColor(QPalette::Base, AppTheme::documentCanvas(grid));
        palette.setColor(QPalette::Window, AppTheme::documentCanvas(grid));
        palette.setColor(QPalette::Text, AppTheme::txtPrimary(grid));
        palette.setColor(QPalette::Mid, AppTheme::documentGridLine(grid));
        grid->setPalette(palette);
    };
    applyColours();
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, grid, applyColours);
    m_gridHost->layout()->addWidget(m_grid);
}

void XlsxViewer::buildTabs()
{
    while (QLayoutItem* item = m_tabRow->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (const QString& name : m_buffer->sheetNames()) {
        m_tabRow->addWidget(new xlsxviewer::SheetTab(
            name, name == m_selected, [this, name] { selectSheet(name); }, m_tabs));
    }
    m_tabRow->addStretch(1);
}

void XlsxViewer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::documentCanvas(this));
}

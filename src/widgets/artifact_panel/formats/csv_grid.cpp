#include "widgets/artifact_panel/formats/csv_grid.h"

#include "state/artifact_panel/csv_buffer.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/themed_scroll_bar.h"
#include "widgets/artifact_panel/formats/csv_grid_model.h"
#include "widgets/artifact_panel/formats/csv_grid_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kCsvRowHeight = 32;
constexpr int kCsvLetterHeight = 24;
constexpr int kCsvTitleHeight = 36;
constexpr int kCsvRowNumberWidth = 76;
constexpr int kCsvColumnWidth = 160;

QColor csvStripe(const QWidget* context)
{
    return AppTheme::tokens(context).gridStripe;
}

// The two rows above the cells: the column letters (a click opens the column menu) and the
// column titles (a click sorts, a right click offers the filter).
class CsvGridHeader final : public QHeaderView {
public:
    std::function<void(int section, QPoint globalPos)> onLetter;
    std::function<void(int section, QPoint globalPos)> onTitleMenu;

    explicit CsvGridHeader(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        setObjectName(QStringLiteral("CsvGridHeader"));
        setSectionsClickable(true);
        setHighlightSections(false);
        setMouseTracking(true);
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        return {QHeaderView::sizeHint().width(), kCsvLetterHeight + kCsvTitleHeight};
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        const QWidget* ctx = this;
        p->fillRect(rect, AppTheme::documentCanvas(ctx));
        const QColor line = AppTheme::documentGridLine(ctx);
        p->setPen(line);
        p->drawLine(rect.topRight(), rect.bottomRight());
        p->drawLine(rect.left(), rect.top() + kCsvLetterHeight - 1, rect.right(),
                    rect.top() + kCsvLetterHeight - 1);
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
        const QRect letterRect(rect.left(), rect.top(), rect.width(), kCsvLetterHeight);
        const QRect titleRect(rect.left() + 10, rect.top() + kCsvLetterHeight, rect.width() - 20,
                              kCsvTitleHeight);
        if (logicalIndex > 0) {
            TextStyle letterStyle = TextStyles::labelSmall;
            letterStyle.weight = 700;
            p->setFont(letterStyle.font());
            p->setPen(AppTheme::txtSecondary(ctx));
            p->drawText(letterRect, Qt::AlignCenter, CsvGridModel::columnLetter(logicalIndex - 1));
        }
        TextStyle titleStyle = TextStyles::labelSmall;
        titleStyle.weight = 600;
        titleStyle.letterSpacing = 0.4;
        const QFont font = titleStyle.font();
        p->setFont(font);
        p->setPen(AppTheme::txtSecondary(ctx));
        QString title =
            model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
        if (logicalIndex > 0 && isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
            title += sortIndicatorOrder() == Qt::AscendingOrder ? QStringLiteral("  \u2191")
                                                                : QStringLiteral("  \u2193");
        }
        const QString shown =
            QFontMetrics(font).elidedText(title, Qt::ElideRight, titleRect.width());
        p->drawText(titleRect,
                    (logicalIndex == 0 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                    shown);
        p->restore();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const int section = logicalIndexAt(event->position().toPoint());
        const bool onLetter = event->position().y() < kCsvLetterHeight;
        if (section > 0 && onLetter && onLetter) {
            if (this->onLetter) {
                this->onLetter(section, event->globalPosition().toPoint());
            }
            event->accept();
            return;
        }
        if (section > 0 && event->button() == Qt::RightButton) {
            if (onTitleMenu) {
                onTitleMenu(section, event->globalPosition().toPoint());
            }
            event->accept();
            return;
        }
        if (section == 0) {
            event->accept();
            return;
        }
        QHeaderView::mousePressEvent(event);
    }
};

// Cells: the row number (displayed position + 1), one line of text cut with an ellipsis, the
// stripes, the grid lines and the current cell. Editors write every keystroke into the buffer
// and put the earlier text back when the edit is cancelled.
class CsvGridDelegate final : public QStyledItemDelegate {
public:
    CsvGridDelegate(CsvGridModel* model, CsvGridProxy* proxy, QTableView* view)
        : QStyledItemDelegate(view)
        , m_model(model)
        , m_proxy(proxy)
        , m_view(view)
    {
        connect(this, &QAbstractItemDelegate::closeEditor, this,
                [this](QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
                    if (hint == QAbstractItemDelegate::RevertModelCache && editor == m_editor) {
                        m_model->writeLive(m_rowId, m_column, m_original);
                    }
                    if (editor == m_editor) {
                        m_editor = nullptr;
                    }
                });
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        p->save();
        const QWidget* ctx = m_view;
        const QRect r = option.rect;
        p->fillRect(r, index.row() % 2 == 1 ? csvStripe(ctx) : AppTheme::documentCanvas(ctx));
        const bool current = m_view->currentIndex() == index && index.column() > 0;
        if (index.column() > 0 && (option.state & QStyle::State_Selected) && !current) {
            p->fillRect(r, AppTheme::withOpacity(AppTheme::tokens(ctx).accent, 0.08));
        }
        if (current) {
            p->fillRect(r, AppTheme::withOpacity(AppTheme::tokens(ctx).accent, 0.05));
        }
        p->setPen(AppTheme::documentGridLine(ctx));
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        if (index.column() == 0) {
            p->setFont(m_numberFont);
            p->setPen(AppTheme::txtTertiary(ctx));
            m_text.draw(p, r, Qt::AlignCenter, QString::number(index.row() + 1), false);
        } else {
            p->setFont(m_cellFont);
            p->setPen(AppTheme::txtPrimary(ctx));
            const QRect text = r.adjusted(10, 4, -10, -4);
            QString line = index.data(Qt::DisplayRole).toString();
            line.replace(QLatin1Char('\n'), QLatin1Char(' '));
            m_text.draw(p, text, Qt::AlignLeft | Qt::AlignVCenter, line, true);
        }
        if (current) {
            p->setPen(QPen(AppTheme::withOpacity(AppTheme::tokens(ctx).accent, 0.4), 1));
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        if (index.column() == 0) {
            return nullptr;
        }
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("CsvGridCellEditor"));
        editor->setFrame(false);
        editor->setTextMargins(6, 0, 6, 0);
        TextStyle style = TextStyles::labelMedium;
        style.weight = 300;
        editor->setFont(style.font());
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Base, AppTheme::documentCanvas(m_view));
        palette.setColor(QPalette::Text, AppTheme::txtPrimary(m_view));
        palette.setColor(QPalette::Highlight,
                         AppTheme::withOpacity(AppTheme::tokens(m_view).accent, 0.25));
        palette.setColor(QPalette::HighlightedText, AppTheme::txtPrimary(m_view));
        editor->setPalette(palette);
        const QModelIndex source = m_proxy->mapToSource(index);
        auto* self = const_cast<CsvGridDelegate*>(this);
        self->m_editor = editor;
        self->m_rowId = m_model->rowIdAt(source.row());
        self->m_column = *CsvGridModel::bufferColumn(source.column());
        self->m_original = source.data(Qt::EditRole).toString();
        const int rowId = self->m_rowId;
        const int column = self->m_column;
        QPointer<CsvGridModel> model = m_model;
        connect(editor, &QLineEdit::textEdited, editor,
                [model, rowId, column](const QString& text) {
                    if (model) {
                        model->writeLive(rowId, column, text);
                    }
                });
        editor->installEventFilter(self);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            if (!line->isModified()) {
                line->setText(index.data(Qt::EditRole).toString());
            }
        }
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override
    {
        editor->setGeometry(option.rect.adjusted(1, 1, -2, -2));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* editor = qobject_cast<QLineEdit*>(watched);
        if (editor && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Commit and move one row down, which opens that cell in turn.
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
                QPointer<QTableView> view = m_view;
                QTimer::singleShot(0, m_view, [view] {
                    if (!view) {
                        return;
                    }
                    const QModelIndex current = view->currentIndex();
                    const QModelIndex below =
                        view->model()->index(current.row() + 1, current.column());
                    if (below.isValid()) {
                        view->setCurrentIndex(below);
                    }
                });
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    static QFont cellFont()
    {
        TextStyle style = TextStyles::labelMedium;
        style.weight = 300;
        style.height = 1.3;
        return style.font();
    }

    CsvGridModel* m_model;
    CsvGridProxy* m_proxy;
    QTableView* m_view;
    const QFont m_numberFont = TextStyles::labelSmall.font();
    const QFont m_cellFont = cellFont();
    // Painting is const; the laid-out lines are a cache.
    mutable CsvGridTextCache m_text;
    QPointer<QWidget> m_editor;
    int m_rowId = -1;
    int m_column = 0;
    QString m_original;
};

// The toolbar's strip: the secondary background and a hairline at its bottom.
class CsvGridToolbar final : public QWidget {
public:
    explicit CsvGridToolbar(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("CsvGridToolbar"));
        setFixedHeight(40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bgSecondary(this));
        p.fillRect(QRectF(0, height() - 0.5, width(), 0.5), AppTheme::bdrHairline(this));
    }
};

// One line of text, cut with an ellipsis at the end when it does not fit.
class CsvGridElidedLabel final : public QLabel {
public:
    CsvGridElidedLabel(const QString& text, QWidget* parent)
        : QLabel(text, parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width());
        p.drawText(rect(), int(alignment()), shown);
    }
};

std::optional<QString> csvGridAskRename(QWidget* context, const QString& current)
{
    QInputDialog dialog(context);
    dialog.setWindowTitle(QStringLiteral("Rename column"));
    dialog.setLabelText(QStringLiteral("Column name"));
    dialog.setTextValue(current);
    dialog.setOkButtonText(QStringLiteral("Rename"));
    dialog.setCancelButtonText(QStringLiteral("Cancel"));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue().trimmed();
}

} // namespace

CsvGrid::CsvGrid(std::shared_ptr<CsvBuffer> buffer, QWidget* parent)
    : QWidget(parent)
    , m_buffer(std::move(buffer))
    , m_model(new CsvGridModel(m_buffer, this))
    , m_proxy(new CsvGridProxy(this))
    , m_view(new QTableView(this))
    , m_askRename(&csvGridAskRename)
{
    ThemedScrollBar::install(m_view);
    setObjectName(QStringLiteral("CsvGrid"));
    m_proxy->setSourceModel(m_model);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildToolbar());

    m_view->setObjectName(QStringLiteral("CsvGridView"));
    m_view->setAccessibleName(tr("Table"));
    auto* header = new CsvGridHeader(m_view);
    header->onLetter = [this](int section, QPoint pos) { showColumnMenu(section - 1, pos); };
    header->onTitleMenu = [this](int section, QPoint pos) {
        QList<ElegantPopupItem> items;
        items.append({.value = 0, .label = QStringLiteral("Set filter"), .icon = AppIcons::filter});
        items.append({.value = 1,
                      .label = QStringLiteral("Reset filter"),
                      .enabled = !m_proxy->columnFilter(section).isEmpty()});
        items.append({.value = 2, .label = QStringLiteral("Hide column"), .icon = AppIcons::eye});
        items.append({.value = 3, .label = QStringLiteral("Set columns")});
        showMenuAt(items, pos, [this, section](int choice) {
            if (choice == 0) {
                bool ok = false;
                const QString needle = QInputDialog::getText(
                    this, QStringLiteral("Set filter"), QStringLiteral("Contains"),
                    QLineEdit::Normal, m_proxy->columnFilter(section), &ok);
                if (ok) {
                    m_proxy->setColumnFilter(section, needle);
                }
            } else if (choice == 1) {
                m_proxy->clearColumnFilter(section);
            } else if (choice == 2) {
                m_view->setColumnHidden(section, true);
            } else {
                for (int c = 0; c < m_proxy->columnCount(); ++c) {
                    m_view->setColumnHidden(c, false);
                }
            }
        });
    };
    m_view->setHorizontalHeader(header);
    m_view->setModel(m_proxy);
    m_view->setItemDelegate(new CsvGridDelegate(m_model, m_proxy, m_view));
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(kCsvRowHeight);
    m_view->verticalHeader()->setMinimumSectionSize(kCsvRowHeight);
    header->setDefaultSectionSize(kCsvColumnWidth);
    header->setMinimumSectionSize(64);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_view->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(true);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->viewport()->installEventFilter(this);
    m_view->viewport()->setMouseTracking(true);
    auto applyColours = [this] {
        QPalette palette = m_view->palette();
        palette.setColor(QPalette::Base, AppTheme::documentCanvas(this));
        palette.setColor(QPalette::Window, AppTheme::documentCanvas(this));
        m_view->setPalette(palette);
        m_view->viewport()->update();
    };
    applyColours();
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this, applyColours);
    layout->addWidget(m_view, 1);

    m_menuAnchor = new QWidget(this);
    m_menuAnchor->setObjectName(QStringLiteral("CsvGridMenuAnchor"));
    m_menuAnchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_menuAnchor->resize(1, 1);

    rebuildGrid();
}

CsvGrid::~CsvGrid()
{
    dismissMenu();
}

QWidget* CsvGrid::buildToolbar()
{
    auto* bar = new CsvGridToolbar(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(2);
    m_nameBox = new QLabel(bar);
    m_nameBox->setObjectName(QStringLiteral("CsvGridNameBox"));
    m_nameBox->setAccessibleName(tr("Current cell"));
    m_nameBox->setFixedSize(60, 24);
    m_nameBox->setAlignment(Qt::AlignCenter);
    TextStyle bold = TextStyles::labelSmall;
    bold.weight = 700;
    m_nameBox->setFont(bold.font());
    row->addWidget(m_nameBox);
    row->addWidget(new PanelChromeDivider(bar));
    const auto tool = [&](const QString& tip, AppIcon icon, std::function<void()> action) {
        auto* button = new PanelIconButton(tip, icon, std::move(action), std::nullopt, 18, bar);
        row->addWidget(button);
    };
    tool(QStringLiteral("Insert row below"), AppIcons::plus, [this] { insertRowBelowCurrent(); });
    tool(QStringLiteral("Duplicate row"), AppIcons::copy, [this] { duplicateCurrentRow(); });
    tool(QStringLiteral("Delete selected row(s)"), AppIcons::trash2,
         [this] { deleteSelectedRows(); });
    row->addWidget(new PanelChromeDivider(bar));
    tool(QStringLiteral("Insert column"), AppIcons::plus, [this] { insertColumnAfterCurrent(); });
    tool(QStringLiteral("Rename column"), AppIcons::pencil, [this] {
        if (const auto column = currentBufferColumn()) {
            renameColumnAt(*column);
        }
    });
    tool(QStringLiteral("Move column left"), AppIcons::arrowLeft, [this] {
        if (const auto column = currentBufferColumn()) {
            runColumnAction(ColumnAction::moveLeft, *column);
        }
    });
    tool(QStringLiteral("Move column right"), AppIcons::arrowRight, [this] {
        if (const auto column = currentBufferColumn()) {
            runColumnAction(ColumnAction::moveRight, *column);
        }
    });
    tool(QStringLiteral("Delete column"), AppIcons::trash2, [this] {
        if (const auto column = currentBufferColumn()) {
            runColumnAction(ColumnAction::remove, *column);
        }
    });
    auto* hint = new CsvGridElidedLabel(
        QStringLiteral("Click a column letter or right-click a row for actions"), bar);
    hint->setObjectName(QStringLiteral("CsvGridHint"));
    hint->setFont(TextStyles::labelSmall.font());
    hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hint->setMinimumWidth(0);
    hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(hint, 1);
    auto applyColours = [this, hint] {
        QPalette palette = hint->palette();
        palette.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
        hint->setPalette(palette);
        onCurrentChanged();
    };
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this, applyColours);
    QTimer::singleShot(0, this, applyColours);
    return bar;
}

void CsvGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::documentCanvas(this));
}

QString CsvGrid::nameBoxText() const
{
    return m_nameBox->text();
}

void CsvGrid::rebuildGrid()
{
    dismissMenu();
    if (m_view->selectionModel()) {
        disconnect(m_view->selectionModel(), nullptr, this, nullptr);
    }
    m_proxy->clearFilters();
    if (m_proxy->sortColumn() != -1) {
        m_view->sortByColumn(-1, Qt::AscendingOrder);
    }
    // The first build has a fresh model; every later one takes the buffer's columns anew.
    if (m_generation > 0) {
        m_model->reload();
    }
    ++m_generation;
    for (int c = 0; c < m_proxy->columnCount(); ++c) {
        m_view->setColumnHidden(c, false);
        m_view->setColumnWidth(c, c == 0 ? kCsvRowNumberWidth : kCsvColumnWidth);
    }
    m_view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { onCurrentChanged(); });
    onCurrentChanged();
}

void CsvGrid::onCurrentChanged()
{
    const QModelIndex current = m_view->currentIndex();
    QString text;
    if (current.isValid() && current.column() > 0) {
        text =
            CsvGridModel::columnLetter(current.column() - 1) + QString::number(current.row() + 1);
    }
    QPalette palette = m_nameBox->palette();
    palette.setColor(QPalette::WindowText,
                     text.isEmpty() ? AppTheme::txtTertiary(this) : AppTheme::txtPrimary(this));
    m_nameBox->setPalette(palette);
    m_nameBox->setText(text.isEmpty() ? QStringLiteral("\u2014") : text);
}

std::optional<int> CsvGrid::currentBufferColumn() const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid()) {
        return std::nullopt;
    }
    return CsvGridModel::bufferColumn(m_proxy->mapToSource(current).column());
}

int CsvGrid::currentDisplayedRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

int CsvGrid::rowIdOfDisplayed(int displayedRow) const
{
    if (displayedRow < 0 || displayedRow >= m_proxy->rowCount()) {
        return -1;
    }
    return m_proxy->index(displayedRow, 0).data(CsvGridModel::kRowIdRole).toInt();
}

int CsvGrid::displayedRowOfId(int rowId) const
{
    const int source = m_model->modelRowOf(rowId);
    if (source < 0) {
        return -1;
    }
    return m_proxy->mapFromSource(m_model->index(source, 0)).row();
}

void CsvGrid::selectDisplayed(int displayedRow, int modelColumn)
{
    const QModelIndex index = m_proxy->index(displayedRow, std::max(1, modelColumn));
    if (index.isValid()) {
        m_view->setCurrentIndex(index);
        m_view->scrollTo(index);
    }
}

QList<int> CsvGrid::selectedRowIds() const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid()) {
        return {};
    }
    int top = current.row();
    int bottom = current.row();
    for (const QItemSelectionRange& range : m_view->selectionModel()->selection()) {
        if (range.top() <= current.row() && current.row() <= range.bottom()) {
            top = std::min(top, range.top());
            bottom = std::max(bottom, range.bottom());
        }
    }
    QList<int> ids;
    for (int r = top; r <= bottom; ++r) {
        const int id = rowIdOfDisplayed(r);
        if (id >= 0) {
            ids.append(id);
        }
    }
    return ids;
}

void CsvGrid::insertRelative(int displayedRow, bool below, const std::optional<QStringList>& values)
{
    const int rowId = rowIdOfDisplayed(displayedRow);
    const int bufferRow = m_model->modelRowOf(rowId);
    if (bufferRow < 0) {
        return;
    }
    const int column = std::max(1, m_view->currentIndex().column());
    const int id =
        m_model->insertRowAt(bufferRow + (below ? 1 : 0), values.value_or(QStringList()));
    selectDisplayed(displayedRowOfId(id), column);
}

void CsvGrid::insertRowBelowCurrent()
{
    const int displayed = currentDisplayedRow();
    if (displayed >= 0 && rowIdOfDisplayed(displayed) >= 0) {
        insertRelative(displayed, true, std::nullopt);
        return;
    }
    const int id = m_model->insertRowAt(int(m_buffer->rows().size()));
    selectDisplayed(displayedRowOfId(id), 1);
}

void CsvGrid::duplicateCurrentRow()
{
    const int displayed = currentDisplayedRow();
    if (displayed >= 0) {
        runRowAction(RowAction::duplicate, displayed);
    }
}

void CsvGrid::deleteSelectedRows()
{
    const QList<int> ids = selectedRowIds();
    if (!ids.isEmpty()) {
        deleteRows(ids);
    }
}

void CsvGrid::deleteRows(const QList<int>& rowIds)
{
    // Only rows the grid displays: a row hidden by a filter is never deleted unseen.
    QList<int> shown;
    for (const int id : rowIds) {
        if (displayedRowOfId(id) >= 0) {
            shown.append(id);
        }
    }
    m_model->deleteRowsByIds(shown);
}

void CsvGrid::runRowAction(RowAction action, int displayedRow)
{
    const int rowId = rowIdOfDisplayed(displayedRow);
    if (rowId < 0) {
        return;
    }
    switch (action) {
    case RowAction::insertAbove:
    case RowAction::insertBelow:
        insertRelative(displayedRow, action == RowAction::insertBelow, std::nullopt);
        return;
    case RowAction::duplicate: {
        const int column = std::max(1, m_view->currentIndex().column());
        if (const auto copy = m_model->duplicateRowById(rowId)) {
            selectDisplayed(displayedRowOfId(*copy), column);
        }
        return;
    }
    case RowAction::copy: {
        const int at = m_model->modelRowOf(rowId);
        m_rowClipboard = m_buffer->rows().at(at).cells;
        return;
    }
    case RowAction::pasteAbove:
    case RowAction::pasteBelow:
        if (m_rowClipboard) {
            insertRelative(displayedRow, action == RowAction::pasteBelow, m_rowClipboard);
        }
        return;
    case RowAction::remove: {
        const QList<int> selected = selectedRowIds();
        deleteRows(selected.contains(rowId) ? selected : QList<int>{rowId});
        return;
    }
    }
}

QString CsvGrid::columnNameForInsert() const
{
    return QStringLiteral("column_") + QString::number(m_buffer->columnCount() + 1);
}

void CsvGrid::insertColumnAfterCurrent()
{
    const std::optional<int> current = currentBufferColumn();
    m_buffer->insertColumn(current ? *current + 1 : m_buffer->columnCount(), columnNameForInsert());
    rebuildGrid();
}

void CsvGrid::renameColumnAt(int column)
{
    if (column < 0 || column >= m_buffer->columnCount() || !m_askRename) {
        return;
    }
    const std::optional<QString> answer = m_askRename(this, m_buffer->headers().at(column));
    if (!answer || answer->trimmed().isEmpty()) {
        return;
    }
    m_buffer->renameColumn(column, answer->trimmed());
    rebuildGrid();
}

void CsvGrid::runColumnAction(ColumnAction action, int column)
{
    const int count = m_buffer->columnCount();
    switch (action) {
    case ColumnAction::insertLeft:
    case ColumnAction::insertRight:
        m_buffer->insertColumn(action == ColumnAction::insertLeft ? column : column + 1,
                               columnNameForInsert());
        rebuildGrid();
        return;
    case ColumnAction::moveLeft:
    case ColumnAction::moveRight: {
        const int target = action == ColumnAction::moveLeft ? column - 1 : column + 1;
        if (column < 0 || column >= count || target < 0 || target >= count) {
            return;
        }
        QList<int> order;
        for (int c = 0; c < count; ++c) {
            order.append(c);
        }
        order.move(column, target);
        m_buffer->reorderColumns(order);
        rebuildGrid();
        return;
    }
    case ColumnAction::rename:
        renameColumnAt(column);
        return;
    case ColumnAction::copy:
        if (column >= 0 && column < count) {
            m_columnClipboard =
                ColumnClipboard{m_buffer->headers().at(column), m_buffer->columnCells(column)};
        }
        return;
    case ColumnAction::pasteBefore:
    case ColumnAction::pasteAfter:
        if (!m_columnClipboard) {
            return;
        }
        m_buffer->insertColumn(action == ColumnAction::pasteBefore ? column : column + 1,
                               m_columnClipboard->header + QStringLiteral(" (copy)"),
                               m_columnClipboard->cells);
        rebuildGrid();
        return;
    case ColumnAction::remove:
        m_buffer->deleteColumn(column);
        rebuildGrid();
        return;
    }
}

void CsvGrid::moveDisplayedRow(int from, int to)
{
    const int shown = m_proxy->rowCount();
    if (from < 0 || from >= shown || to < 0 || to >= shown || from == to) {
        return;
    }
    // While a filter hides rows the display is not the whole buffer: the buffer stays.
    if (shown != int(m_buffer->rows().size())) {
        return;
    }
    QList<int> ids;
    ids.reserve(shown);
    for (int r = 0; r < shown; ++r) {
        const int id = rowIdOfDisplayed(r);
        if (id < 0) {
            return;
        }
        ids.append(id);
    }
    ids.move(from, to);
    const int column = std::max(1, m_view->currentIndex().column());
    // The dragged order is the buffer's order now; a sort would hide it again.
    m_view->sortByColumn(-1, Qt::AscendingOrder);
    m_proxy->sort(-1);
    m_model->reorderRowsByIds(ids);
    selectDisplayed(to, column);
}

void CsvGrid::dismissMenu()
{
    if (!m_menu.isDismissed()) {
        m_menu.dismiss();
    }
    m_menu = ElegantPopupHandle();
}

void CsvGrid::showMenuAt(QList<ElegantPopupItem> items, QPoint globalPos,
                         std::function<void(int)> run)
{
    dismissMenu();
    m_menuAnchor->move(mapFromGlobal(globalPos) - QPoint(0, 1));
    m_menuAnchor->show();
    m_menuAnchor->raise();
    ElegantPopupOptions options;
    options.menuWidth = 220;
    m_menu = showElegantPopup(
        m_menuAnchor, std::move(items), this,
        [this, run = std::move(run)](const QVariant& value) {
            m_menu = ElegantPopupHandle();
            const int choice = value.toInt();
            // After the menu has gone: an action may rebuild the grid.
            QTimer::singleShot(0, this, [run, choice] { run(choice); });
        },
        options);
}

void CsvGrid::showRowMenu(int displayedRow, QPoint globalPos)
{
    const bool paste = m_rowClipboard.has_value();
    QList<ElegantPopupItem> items{
        {.value = int(RowAction::insertAbove), .label = QStringLiteral("Insert row above")},
        {.value = int(RowAction::insertBelow), .label = QStringLiteral("Insert row below")},
        {.value = int(RowAction::duplicate), .label = QStringLiteral("Duplicate row")},
        {.value = int(RowAction::copy), .label = QStringLiteral("Copy row")},
        {.value = int(RowAction::pasteAbove),
         .label = QStringLiteral("Paste row above"),
         .enabled = paste},
        {.value = int(RowAction::pasteBelow),
         .label = QStringLiteral("Paste row below"),
         .enabled = paste},
        {.value = int(RowAction::remove),
         .label = QStringLiteral("Delete row(s)"),
         .destructive = true},
    };
    const int rowId = rowIdOfDisplayed(displayedRow);
    showMenuAt(items, globalPos, [this, rowId](int choice) {
        const int displayed = displayedRowOfId(rowId);
        if (displayed >= 0) {
            runRowAction(RowAction(choice), displayed);
        }
    });
}

void CsvGrid::showColumnMenu(int column, QPoint globalPos)
{
    const bool paste = m_columnClipboard.has_value();
    QList<ElegantPopupItem> items{
        {.value = int(ColumnAction::insertLeft), .label = QStringLiteral("Insert column left")},
        {.value = int(ColumnAction::insertRight), .label = QStringLiteral("Insert column right")},
        {.value = int(ColumnAction::moveLeft), .label = QStringLiteral("Move column left")},
        {.value = int(ColumnAction::moveRight), .label = QStringLiteral("Move column right")},
        {.value = int(ColumnAction::rename), .label = QStringLiteral("Rename column")},
        {.value = int(ColumnAction::copy), .label = QStringLiteral("Copy column")},
        {.value = int(ColumnAction::pasteBefore),
         .label = QStringLiteral("Paste column before"),
         .enabled = paste},
        {.value = int(ColumnAction::pasteAfter),
         .label = QStringLiteral("Paste column after"),
         .enabled = paste},
        {.value = int(ColumnAction::remove),
         .label = QStringLiteral("Delete column"),
         .destructive = true},
    };
    showMenuAt(items, globalPos,
               [this, column](int choice) { runColumnAction(ColumnAction(choice), column); });
}

bool CsvGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view->viewport()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = m_view->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::RightButton && index.isValid()) {
            showRowMenu(index.row(), mouse->globalPosition().toPoint());
            return true;
        }
        if (mouse->button() == Qt::LeftButton && index.isValid() && index.column() == 0) {
            m_dragFrom = index.row();
            m_dragStart = mouse->position().toPoint();
            m_dragMoved = false;
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_dragFrom >= 0 && (mouse->position().toPoint() - m_dragStart).manhattanLength() >=
                                   QApplication::startDragDistance()) {
            m_dragMoved = true;
            m_view->viewport()->setCursor(Qt::ClosedHandCursor);
        }
        const QModelIndex index = m_view->indexAt(mouse->position().toPoint());
        m_view->viewport()->setCursor(m_dragMoved ? Qt::ClosedHandCursor
                                      : index.isValid() && index.column() == 0
                                          ? Qt::PointingHandCursor
                                          : Qt::ArrowCursor);
        if (m_dragFrom >= 0) {
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_dragFrom >= 0 && mouse->button() == Qt::LeftButton) {
            const int from = m_dragFrom;
            m_dragFrom = -1;
            m_view->viewport()->unsetCursor();
            if (m_dragMoved) {
                const QModelIndex target = m_view->indexAt(mouse->position().toPoint());
                const int to = target.isValid() ? target.row() : m_proxy->rowCount() - 1;
                moveDisplayedRow(from, to);
            } else {
                showRowMenu(from, mouse->globalPosition().toPoint());
            }
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

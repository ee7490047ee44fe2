#include "pages/studio/magazine_editor_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/ui/cached_paint.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_stat_tile.h"
#include "theme/ui/elegant/surfaces/elegant_stats_row.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStaticText>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

namespace MagazineTabParts {

QColor toneOf(ElegantTone tone)
{
    return elegantToneColor(tone);
}

// Keeps a column as wide as the scroll area's viewport allows, up to its most.
class ColumnWidthFollower final : public QObject {
public:
    ColumnWidthFollower(QWidget* column, int maxWidth, QObject* parent)
        : QObject(parent)
        , m_column(column)
        , m_max(maxWidth)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && m_column) {
            const int available = static_cast<QWidget*>(watched)->width() - 32;
            m_column->setFixedWidth(std::max(0, std::min(m_max, available)));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_column;
    int m_max;
};

// A scrolling column, centred and at most `maxWidth` wide.
QWidget* centredScroll(QWidget* column, int maxWidth)
{
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(16, 8, 16, 24);
    layout->addWidget(column, 0, Qt::AlignTop | Qt::AlignHCenter);
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    scroll->viewport()->installEventFilter(new ColumnWidthFollower(column, maxWidth, scroll));
    return scroll;
}

QWidget* centredText(const QString& text, const QString& name)
{
    auto* label = new StyledTextLabel(text, TextStyles::bodyMedium, &AppTheme::txtSecondary);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->addStretch(1);
    layout->addWidget(label);
    layout->addStretch(2);
    return box;
}

QWidget* smallSpinner()
{
    auto* spinner = new CircularLoader;
    spinner->setLoaderSize(16);
    return spinner;
}

TextActionButton* textButton(const QString& text, std::function<void()> action)
{
    auto* label = new StyledTextLabel(text, TextStyles::labelMedium, &AppTheme::txtPrimary);
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(label);
    auto* button = new TextActionButton(holder, std::move(action));
    button->setAccessibleName(text);
    return button;
}

// A page of the plan: its index, large, above its label (three lines at most, the last one
// elided); a blank page outlined and muted.
class PageCell {
public:
    static constexpr int kLabelLines = 3;

    PageCell(const MagazinePaginationPage& page, QString label)
        : m_blank(page.master == u"blank"_s)
        , m_index(QString::number(page.index))
        , m_label(std::move(label))
    {
        if (!m_blank) {
            m_tip = m_label + u" · "_s +
                    (page.side == u"verso"_s ? u"Left-hand page"_s : u"Right-hand page"_s);
        }
    }

    [[nodiscard]] const QString& label() const { return m_label; }
    // The text shown when the pointer rests on the page; none for a blank page.
    [[nodiscard]] const QString& tip() const { return m_tip; }

    // Paints the page into `box`, in the colours and fonts that hold at `context`.
    void paint(QPainter& painter, const QWidget* context, const QRect& box) const
    {
        // The box is the same for every page of a look: drawn once, then copied.
        const QColor border =
            m_blank ? AppTheme::txtTertiary(context) : AppTheme::bdrHairline(context);
        const QColor fill = m_blank ? QColor(Qt::transparent) : AppTheme::bgCard(context);
        CachedPaint::paint(
            painter, box,
            u"magazine-page-box|"_s + QString::number(border.rgba(), 16) + u'|' +
                QString::number(fill.rgba(), 16),
            [border, fill](QPainter& into, const QSize& size) {
                into.setRenderHint(QPainter::Antialiasing);
                into.setPen(QPen(border, 1));
                into.setBrush(fill.alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(fill));
                into.drawRoundedRect(
                    QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            });

        const QRect inner = box.adjusted(8, 8, -8, -8);
        const QFont indexFont =
            ZoomScope::font(context, m_blank ? TextStyles::bodySmall : TextStyles::hero);
        const QFont labelFont = ZoomScope::font(context, TextStyles::caption);
        const Laid& laid = laidOut(indexFont, labelFont, inner.width());
        const int labelHeight = int(laid.lines.size()) * laid.lineSpacing;
        int y = inner.top() + (inner.height() - laid.indexHeight - labelHeight) / 2;
        painter.setFont(indexFont);
        painter.setPen(m_blank ? AppTheme::txtTertiary(context) : AppTheme::txtPrimary(context));
        painter.drawStaticText(centred(laid.index, inner, y, laid.indexHeight, laid.indexHeight),
                               laid.index);
        y += laid.indexHeight;
        painter.setFont(labelFont);
        painter.setPen(m_blank ? AppTheme::txtTertiary(context) : AppTheme::txtSecondary(context));
        for (const QStaticText& line : laid.lines) {
            painter.drawStaticText(centred(line, inner, y, laid.lineSpacing, laid.labelHeight),
                                   line);
            y += laid.lineSpacing;
        }
    }

private:
    // The index and the label's lines, laid out once for the fonts and the width they were
    // shaped for; a change of zoom or text style gives other fonts and lays them out again.
    struct Laid {
        QFont indexFont;
        QFont labelFont;
        int width = -1;
        int indexHeight = 0;
        int labelHeight = 0;
        int lineSpacing = 0;
        QStaticText index;
        QList<QStaticText> lines;
    };

    [[nodiscard]] const Laid& laidOut(const QFont& indexFont, const QFont& labelFont,
                                      int width) const
    {
        if (m_laid.width == width && m_laid.indexFont == indexFont &&
            m_laid.labelFont == labelFont) {
            return m_laid;
        }
        const QFontMetrics indexMetrics(indexFont);
        const QFontMetrics labelMetrics(labelFont);
        const auto shaped = [](const QString& text, const QFont& font) {
            QStaticText shapedText(text);
            shapedText.setTextFormat(Qt::PlainText);
            shapedText.prepare(QTransform(), font);
            return shapedText;
        };
        m_laid = Laid{};
        m_laid.indexFont = indexFont;
        m_laid.labelFont = labelFont;
        m_laid.width = width;
        m_laid.indexHeight = indexMetrics.height();
        m_laid.labelHeight = labelMetrics.height();
        m_laid.lineSpacing = labelMetrics.lineSpacing();
        m_laid.index = shaped(m_index, indexFont);
        for (const QString& line : wrapped(labelMetrics, width)) {
            m_laid.lines.append(shaped(line, labelFont));
        }
        return m_laid;
    }

    // Where `text` goes to sit centred across `inner` and centred in the band of `bandHeight`
    // from `top`, for text `textHeight` high.
    [[nodiscard]] static QPointF centred(const QStaticText& text, const QRect& inner, int top,
                                         int bandHeight, int textHeight)
    {
        return {inner.left() + (inner.width() - text.size().width()) / 2,
                double(top + (bandHeight - textHeight) / 2)};
    }

    // The label broken at spaces into lines that fit, the last of at most three elided.
    [[nodiscard]] QStringList wrapped(const QFontMetrics& metrics, int width) const
    {
        QStringList lines;
        QString current;
        const QStringList words = m_label.split(u' ', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString candidate =
                current.isEmpty() ? words.at(i) : current + u' ' + words.at(i);
            if (current.isEmpty() || metrics.horizontalAdvance(candidate) <= width) {
                current = candidate;
                continue;
            }
            lines.append(current);
            current = words.at(i);
            if (lines.size() == kLabelLines - 1) {
                current = words.mid(i).join(u' ');
                break;
            }
        }
        if (!current.isEmpty()) {
            lines.append(current);
        }
        for (QString& line : lines) {
            line = metrics.elidedText(line, Qt::ElideRight, width);
        }
        return lines;
    }

    bool m_blank;
    QString m_index;
    QString m_label;
    QString m_tip;
    mutable Laid m_laid;
};

// The page plan: the pages in runs that wrap at the plan's width, drawn by one widget,
// which paints only the pages in the area asked for. A long issue has hundreds of pages, and a
// widget for each cost more to build, show, announce and delete than the rest of the tab.
// A page's tip shows once the pointer has rested on it; for assistive technology the plan is a
// list whose items are the pages, named by their labels.
class PagePlan final : public QWidget {
public:
    static constexpr int kCellWidth = 108;
    static constexpr int kCellHeight = 148;
    static constexpr double kGap = 12;
    static constexpr int kTipDelayMs = 500;

    explicit PagePlan(std::vector<PageCell> cells)
        : m_cells(std::move(cells))
    {
        setObjectName(u"pagePlan"_s);
        setAccessibleName(u"Page plan"_s);
        setMouseTracking(true);
        m_tipTimer.setSingleShot(true);
        m_tipTimer.setInterval(kTipDelayMs);
        QObject::connect(&m_tipTimer, &QTimer::timeout, this, [this] { showTip(); });
    }

    [[nodiscard]] int count() const { return int(m_cells.size()); }
    [[nodiscard]] const PageCell& cell(int index) const { return m_cells.at(size_t(index)); }

    // Where page `index` sits at the plan's present width.
    [[nodiscard]] QRect cellRect(int index) const
    {
        const int columns = columnsFor(width());
        const int g = gap();
        return {(index % columns) * (kCellWidth + g), (index / columns) * (kCellHeight + g),
                kCellWidth, kCellHeight};
    }

    // The page under `point`, or -1 over a gap or past the last page.
    [[nodiscard]] int cellAt(QPoint point) const
    {
        if (point.x() < 0 || point.y() < 0) {
            return -1;
        }
        const int columns = columnsFor(width());
        const int g = gap();
        const int column = point.x() / (kCellWidth + g);
        const int row = point.y() / (kCellHeight + g);
        const int index = row * columns + column;
        if (column >= columns || index >= count() || !cellRect(index).contains(point)) {
            return -1;
        }
        return index;
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        // One run, when there is room for it.
        const int n = count();
        return n == 0 ? QSize(0, 0) : QSize(n * kCellWidth + (n - 1) * gap(), kCellHeight);
    }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        return m_cells.empty() ? QSize(0, 0) : QSize(kCellWidth, kCellHeight);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const int n = count();
        if (n == 0) {
            return 0;
        }
        const int columns = columnsFor(width);
        const int rows = (n + columns - 1) / columns;
        return rows * kCellHeight + (rows - 1) * gap();
    }

protected:
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ToolTip:
            // The platform's own tooltip, after its own delay: the plan's timer decides instead.
            return true;
        case QEvent::Leave:
        case QEvent::Hide:
            hoverCell(-1, QPoint());
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        hoverCell(cellAt(event->position().toPoint()), event->globalPosition().toPoint());
        QWidget::mouseMoveEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        hoverCell(-1, QPoint());
        QWidget::mousePressEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QRect asked = event->rect();
        const int columns = columnsFor(width());
        const int rowStep = kCellHeight + gap();
        const int firstRow = std::max(0, asked.top() / rowStep);
        const int lastRow = asked.bottom() / rowStep;
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = 0; column < columns; ++column) {
                const int index = row * columns + column;
                if (index >= count()) {
                    return;
                }
                const QRect box = cellRect(index);
                if (box.intersects(asked)) {
                    m_cells.at(size_t(index)).paint(painter, this, box);
                }
            }
        }
    }

private:
    [[nodiscard]] int gap() const { return ZoomScope::pxi(this, kGap); }
    [[nodiscard]] int columnsFor(int width) const
    {
        const int g = gap();
        return std::max(1, (width + g) / (kCellWidth + g));
    }

    void hoverCell(int index, QPoint global)
    {
        m_tipAt = global;
        if (index == m_hovered) {
            return;
        }
        m_hovered = index;
        m_tipTimer.stop();
        QToolTip::hideText();
        if (index >= 0 && !cell(index).tip().isEmpty()) {
            m_tipTimer.start();
        }
    }

    void showTip()
    {
        if (m_hovered < 0 || m_hovered >= count() || !isVisible()) {
            return;
        }
        QToolTip::showText(m_tipAt, cell(m_hovered).tip(), this, cellRect(m_hovered));
    }

    std::vector<PageCell> m_cells;
    QTimer m_tipTimer;
    int m_hovered = -1;
    QPoint m_tipAt;
};

// A page of the plan as assistive technology sees it: an item of the plan's list.
class PageCellAccessible final : public QAccessibleInterface {
public:
    PageCellAccessible(PagePlan* plan, int index)
        : m_plan(plan)
        , m_index(index)
    {
    }

    [[nodiscard]] bool isValid() const override { return m_plan && m_index < m_plan->count(); }
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override
    {
        return m_plan ? m_plan->window()->windowHandle() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* parent() const override
    {
        return m_plan ? QAccessible::queryAccessibleInterface(m_plan.data()) : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* child(int) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* focusChild() const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (!isValid()) {
            return {};
        }
        if (kind == QAccessible::Name) {
            return m_plan->cell(m_index).label();
        }
        if (kind == QAccessible::Description) {
            return m_plan->cell(m_index).tip();
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    [[nodiscard]] QRect rect() const override
    {
        if (!isValid()) {
            return {};
        }
        const QRect box = m_plan->cellRect(m_index);
        return {m_plan->mapToGlobal(box.topLeft()), box.size()};
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::ListItem; }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid() || !m_plan->isVisible()) {
            state.invisible = true;
            return state;
        }
        state.offscreen = m_plan->visibleRegion().intersected(m_plan->cellRect(m_index)).isEmpty();
        return state;
    }

private:
    QPointer<PagePlan> m_plan;
    int m_index;
};

// The plan as a list of its pages. The pages' interfaces are made when asked for, and dropped
// with the plan's.
class PagePlanAccessible final : public QAccessibleWidget {
public:
    explicit PagePlanAccessible(PagePlan* plan)
        : QAccessibleWidget(plan, QAccessible::List)
    {
    }
    ~PagePlanAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_children)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    [[nodiscard]] int childCount() const override { return plan()->count(); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= plan()->count()) {
            return nullptr;
        }
        if (const auto kept = m_children.constFind(index); kept != m_children.cend()) {
            return QAccessible::accessibleInterface(*kept);
        }
        auto* made = new PageCellAccessible(plan(), index);
        m_children.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (auto it = m_children.cbegin(); it != m_children.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child) {
                return it.key();
            }
        }
        return -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override
    {
        const int index = plan()->cellAt(plan()->mapFromGlobal(QPoint(x, y)));
        return index < 0 ? nullptr : child(index);
    }

private:
    [[nodiscard]] PagePlan* plan() const { return static_cast<PagePlan*>(widget()); }

    mutable QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface* pagePlanFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QWidget")) {
        return nullptr;
    }
    auto* plan = dynamic_cast<PagePlan*>(object);
    return plan ? new PagePlanAccessible(plan) : nullptr;
}

PagePlan* pagePlan(std::vector<PageCell> cells)
{
    static const bool installed = [] {
        QAccessible::installFactory(pagePlanFactory);
        return true;
    }();
    (void)installed;
    return new PagePlan(std::move(cells));
}

// The grip of a story row: dragging it moves the row; with the keyboard, Up and Down move it by
// one place.
class StoryGrip final : public QWidget {
public:
    StoryGrip(int index, std::function<void(int from, int drop)> move,
              std::function<int(const QPoint& global)> dropAt)
        : m_index(index)
        , m_move(std::move(move))
        , m_dropAt(std::move(dropAt))
    {
        setObjectName(u"storyGrip"_s);
        setAccessibleName(u"Move story"_s);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::OpenHandCursor);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new LineIconView(AppIcons::gripVertical, 18, &AppTheme::txtTertiary));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_dragging = event->button() == Qt::LeftButton;
        setCursor(Qt::ClosedHandCursor);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        setCursor(Qt::OpenHandCursor);
        if (!m_dragging) {
            return;
        }
        m_dragging = false;
        const int drop = m_dropAt(event->globalPosition().toPoint());
        if (drop >= 0 && drop != m_index && drop != m_index + 1) {
            m_move(m_index, drop);
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Up && m_index > 0) {
            m_move(m_index, m_index - 1);
            return;
        }
        if (event->key() == Qt::Key_Down) {
            m_move(m_index, m_index + 2);
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    int m_index;
    std::function<void(int, int)> m_move;
    std::function<int(const QPoint&)> m_dropAt;
    bool m_dragging = false;
};

// A tab's column: named, no margins, 12 between its blocks.
QVBoxLayout* tabColumn(QWidget* column, const QString& name)
{
    column->setObjectName(name);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    return layout;
}

} // namespace MagazineTabParts

using namespace MagazineTabParts;

namespace MagazineTabs {

QWidget* buildPagesTab(MagazineEditorPage* page)
{
    if (!page->pagination()) {
        auto* empty = new QWidget;
        empty->setObjectName(u"magazinePagesTab"_s);
        return empty;
    }
    const MagazinePaginationMap& map = *page->pagination();
    auto* column = new QWidget;
    QVBoxLayout* layout = MagazineTabParts::tabColumn(column, u"magazinePagesTab"_s);
    const MagazinePaginationInventory& inventory = map.inventory;
    auto* pages = new ElegantStatTile(QString::number(map.totalPages), u"Pages"_s);
    auto* filled = new ElegantStatTile(
        QString::number(inventory.slotsFilled) + u"/"_s + QString::number(inventory.slotsTotal),
        u"Ad spaces filled"_s,
        inventory.slotsUnfilled < 1 ? ElegantTone::success : ElegantTone::warning);
    filled->setObjectName(u"statFilled"_s);
    auto* unfilled = new ElegantStatTile(
        QString::number(inventory.slotsUnfilled), u"Not yet filled"_s,
        inventory.slotsUnfilled < 1 ? ElegantTone::neutral : ElegantTone::warning);
    unfilled->setObjectName(u"statUnfilled"_s);
    layout->addWidget(new ElegantStatsRow({pages, filled, unfilled}));
    if (!map.warnings.isEmpty()) {
        auto* section = new ElegantSectionLabel(u"Things to know"_s);
        section->setObjectName(u"magazineWarnings"_s);
        layout->addWidget(section);
        for (const MagazinePaginationWarning& warning : map.warnings) {
            auto* row = new QWidget;
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            const auto warn = [](const QWidget*) { return toneOf(ElegantTone::warning); };
            rowLayout->addWidget(new LineIconView(AppIcons::triangleExclamationPoint, 16, warn));
            auto* text = new StyledTextLabel(warning.message, TextStyles::readingText,
                                             &AppTheme::txtPrimary);
            text->setWordWrap(true);
            rowLayout->addWidget(text, 1);
            auto* card = new ElegantCard(row);
            card->setAccent(toneOf(ElegantTone::warning));
            layout->addWidget(card);
        }
    }
    layout->addWidget(new ElegantSectionLabel(u"Page plan"_s));
    const MagazineTexts::StoryLookup lookup = [page](const QString& id) {
        return page->storyById(id);
    };
    std::vector<PageCell> cells;
    cells.reserve(size_t(map.pages.size()));
    for (const MagazinePaginationPage& entry : map.pages) {
        cells.emplace_back(entry, MagazineTexts::pageLabel(entry, lookup));
    }
    layout->addWidget(pagePlan(std::move(cells)));
    layout->addStretch(1);
    return centredScroll(column, 900);
}

QWidget* buildStoriesTab(MagazineEditorPage* page)
{
    const QList<MagazineStoryDraft> stories = page->stories();
    if (stories.isEmpty()) {
        return centredText(u"No stories in this issue yet."_s, u"magazineNoStories"_s);
    }
    auto* column = new QWidget;
    QVBoxLayout* layout = MagazineTabParts::tabColumn(column, u"magazineStoriesTab"_s);
    QPointer<MagazineEditorPage> self(page);
    auto rows = std::make_shared<QList<QPointer<QWidget>>>();
    const auto dropAt = [rows](const QPoint& global) {
        int drop = 0;
        for (int i = 0; i < rows->size(); ++i) {
            const QWidget* row = rows->at(i);
            if (!row) {
                continue;
            }
            const QPoint local = row->mapFromGlobal(global);
            if (local.y() > row->height() / 2) {
                drop = i + 1;
            }
        }
        return drop;
    };
    const auto move = [self](int from, int drop) {
        if (self) {
            self->reorderStory(from, drop);
        }
    };
    for (int i = 0; i < stories.size(); ++i) {
        const MagazineStoryDraft& story = stories.at(i);
        const QString id = story.id();
        const bool busy = page->busyKeys().contains(u"story:"_s + id) ||
                          page->busyKeys().contains(u"template:"_s + id);
        auto* inner = new QWidget;
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new StoryGrip(i, move, dropAt), 0, Qt::AlignVCenter);
        auto* middle = new QVBoxLayout;
        middle->setSpacing(6);
        auto* headline =
            new StyledTextLabel(story.headline().isEmpty() ? u"Untitled story"_s : story.headline(),
                                TextStyles::rowHeading, &AppTheme::txtPrimary);
        headline->setObjectName(u"storyHeadline"_s);
        middle->addWidget(headline);
        if (story.standfirst() && !story.standfirst()->isEmpty()) {
            middle->addWidget(new ClampedTextLabel(*story.standfirst(), TextStyles::readingText,
                                                   &AppTheme::txtSecondary, 2));
        }
        auto* flow = new QHBoxLayout;
        flow->setSpacing(8);
        if (page->pagination()) {
            for (const MagazinePaginationStory& range : page->pagination()->stories) {
                if (range.id == id) {
                    auto* chip = new ElegantToneChip(MagazineTexts::pageRange(range));
                    chip->setObjectName(u"storyPages"_s);
                    flow->addWidget(chip);
                    break;
                }
            }
        }
        QList<ElegantSelectOption> options;
        for (const MagazineTexts::TemplateEntry& entry : MagazineTexts::storyTemplates()) {
            options.append({entry.id, entry.label});
        }
        auto* picker = new ElegantSelect(options, story.templateId());
        picker->setObjectName(u"storyTemplate"_s);
        // Each row's controls name their story, so a screen reader tells them apart.
        const QString storyName =
            story.headline().isEmpty() ? u"Untitled story"_s : story.headline();
        picker->setAccessibleName(u"Template of "_s + storyName);
        picker->setPlaceholder(MagazineTexts::templateLabel(story.templateId()));
        picker->setMenuWidth(240);
        picker->setEnabled(!busy);
        QObject::connect(picker, &ElegantSelect::changed, page, [self, id](const QVariant& value) {
            if (self) {
                AsyncErrors::detach(self->swapTemplate(id, value.toString()));
            }
        });
        flow->addWidget(picker);
        flow->addStretch(1);
        middle->addLayout(flow);
        row->addLayout(middle, 1);
        if (busy) {
            row->addWidget(smallSpinner(), 0, Qt::AlignVCenter);
        } else {
            auto* edit = new PanelIconButton(u"Edit story"_s, AppIcons::pencil, [self, id] {
                if (self) {
                    AsyncErrors::detach(self->editStory(id));
                }
            });
            edit->setObjectName(u"storyEdit"_s);
            edit->setAccessibleName(u"Edit "_s + storyName);
            auto* remove = new PanelIconButton(u"Remove story"_s, AppIcons::trash2, [self, id] {
                if (self) {
                    AsyncErrors::detach(self->removeStory(id));
                }
            });
            remove->setObjectName(u"storyRemove"_s);
            remove->setAccessibleName(u"Remove "_s + storyName);
            row->addWidget(edit, 0, Qt::AlignVCenter);
            row->addWidget(remove, 0, Qt::AlignVCenter);
        }
        auto* card = new ElegantCard(inner);
        card->setObjectName(u"storyRow:"_s + id);
        rows->append(card);
        layout->addWidget(card);
    }
    layout->addStretch(1);
    return centredScroll(column, 900);
}

QWidget* buildAdSpacesTab(MagazineEditorPage* page)
{
    const QList<MagazineSlotDraft> slotList = page->slotDrafts();
    if (slotList.isEmpty()) {
        return centredText(u"No ad or branding spaces in this issue."_s, u"magazineNoSlots"_s);
    }
    auto* column = new QWidget;
    QVBoxLayout* layout = MagazineTabParts::tabColumn(column, u"magazineAdSpacesTab"_s);
    QPointer<MagazineEditorPage> self(page);
    const MagazineTexts::StoryLookup lookup = [page](const QString& id) {
        return page->storyById(id);
    };
    for (const MagazineSlotDraft& slot : slotList) {
        const QString id = slot.id();
        std::optional<MagazinePaginationSlot> placed;
        QString warningText;
        bool warned = false;
        if (page->pagination()) {
            for (const MagazinePaginationSlot& entry : page->pagination()->slots) {
                if (entry.id == id) {
                    placed = entry;
                    break;
                }
            }
            for (const MagazinePaginationWarning& warning : page->pagination()->warnings) {
                if (warning.code == u"slot_artwork_not_available"_s && warning.ownerId == id) {
                    warned = true;
                    warningText = warning.message;
                    break;
                }
            }
        }
        const bool busy = page->busyKeys().contains(u"slot:"_s + id);
        const bool filled = slot.isFilled();
        auto* inner = new QWidget;
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new LineIconView(AppIcons::megaphone, 20, &AppTheme::txtSecondary), 0,
                       Qt::AlignTop);
        auto* middle = new QVBoxLayout;
        middle->setSpacing(6);
        middle->addWidget(new StyledTextLabel(MagazineTexts::kindLabel(slot.kind()),
                                              TextStyles::rowHeading, &AppTheme::txtPrimary));
        QString line = MagazineTexts::sizeLabel(slot.size()) + u" · "_s +
                       MagazineTexts::describePlacement(slot.placement(), lookup);
        if (placed) {
            line += u" · page "_s + QString::number(placed->page);
        }
        auto* where = new StyledTextLabel(line, TextStyles::bodySmall, &AppTheme::txtSecondary);
        where->setObjectName(u"slotLine"_s);
        middle->addWidget(where);
        if (warned) {
            auto* warnRow = new QHBoxLayout;
            const auto warn = [](const QWidget*) { return toneOf(ElegantTone::warning); };
            warnRow->addWidget(new LineIconView(AppIcons::triangleExclamationPoint, 14, warn));
            auto* text = new StyledTextLabel(warningText, TextStyles::bodySmall, warn);
            text->setObjectName(u"slotWarning"_s);
            text->setWordWrap(true);
            warnRow->addWidget(text, 1);
            middle->addLayout(warnRow);
        } else {
            const QString kind = slot.fillKind();
            auto* chip = kind == u"supplied"_s
                             ? new ElegantToneChip(u"Your own artwork"_s, ElegantTone::success)
                         : kind == u"composed"_s
                             ? new ElegantToneChip(u"Auto-generated"_s, ElegantTone::info)
                             : new ElegantToneChip(u"Not filled yet"_s, ElegantTone::neutral);
            chip->setObjectName(u"slotFill"_s);
            auto* chipRow = new QHBoxLayout;
            chipRow->addWidget(chip);
            chipRow->addStretch(1);
            middle->addLayout(chipRow);
        }
        middle->addStretch(1);
        row->addLayout(middle, 1);
        if (busy) {
            row->addWidget(smallSpinner(), 0, Qt::AlignVCenter);
        } else {
            auto* buttons = new QVBoxLayout;
            buttons->setSpacing(2);
            buttons->setAlignment(Qt::AlignVCenter);
            auto* fill = textButton(filled ? u"Replace"_s : u"Fill"_s, [self, id] {
                if (self) {
                    AsyncErrors::detach(self->fillSlot(id));
                }
            });
            fill->setObjectName(u"slotFillAction"_s);
            buttons->addWidget(fill);
            if (filled) {
                auto* clear = textButton(u"Clear"_s, [self, id] {
                    if (self) {
                        AsyncErrors::detach(self->clearSlot(id));
                    }
                });
                clear->setObjectName(u"slotClear"_s);
                buttons->addWidget(clear);
            }
            row->addLayout(buttons);
        }
        auto* card = new ElegantCard(inner);
        card->setObjectName(u"slotRow:"_s + id);
        if (warned) {
            card->setAccent(toneOf(ElegantTone::warning));
        } else if (filled) {
            card->setAccent(toneOf(ElegantTone::success));
        }
        layout->addWidget(card);
    }
    layout->addStretch(1);
    return centredScroll(column, 900);
}

} // namespace MagazineTabs

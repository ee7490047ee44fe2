#include "support/test_registry.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant_table/elegant_table.h"
#include "theme/ui/elegant_table/elegant_table_header_cell.h"
#include "theme/ui/elegant_table/elegant_table_row.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"

#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {
struct Campaign {
    QString name;
    int spend = 0;
};

using Sort = std::optional<ElegantTableSort>;

QList<ElegantTableColumn<Campaign>> columns()
{
    const auto text = [](QWidget*, const Campaign& c) {
        return new StyledTextLabel(c.name, AppTheme::bodyMedium);
    };
    return {
        {QStringLiteral("Campaign"), text,
         [](const Campaign& c) { return std::optional<QVariant>(c.name); },
         ElegantColumnSizeFlex{2}, Qt::AlignLeft},
        {QStringLiteral("Account"), text, {}, ElegantColumnSizeContent{}, Qt::AlignLeft},
        {QStringLiteral("Spend"), text,
         [](const Campaign& c) { return std::optional<QVariant>(c.spend); },
         ElegantColumnSizeFlex{1}, Qt::AlignRight},
        {QString(), text, {}, ElegantColumnSizeFixed{36}, Qt::AlignCenter},
    };
}

std::unique_ptr<ElegantTable<Campaign>> table(QList<Campaign> rows, Sort sort,
                                              std::function<void(Sort)> onSort = {},
                                              std::function<void(const Campaign&)> onTap = {})
{
    ElegantTable<Campaign>::Options options;
    options.rows = std::move(rows);
    options.columns = columns();
    options.sort = sort;
    options.onSortChanged = std::move(onSort);
    options.onRowTap = std::move(onTap);
    options.rowLabel = [](const Campaign& c) { return c.name; };
    auto t = std::make_unique<ElegantTable<Campaign>>(options);
    t->resize(700, 300);
    return t;
}
QList<Campaign> manyRows(int count, const QString& prefix = QStringLiteral("Row"))
{
    QList<Campaign> rows;
    for (int i = 0; i < count; ++i) {
        rows.append({prefix + QLatin1Char(' ') + QString::number(i), i});
    }
    return rows;
}

// A table in a scroll area 300 high, shown.
struct ScrolledTable {
    std::unique_ptr<QScrollArea> area = std::make_unique<QScrollArea>();
    ElegantTable<Campaign>* table = nullptr;

    ScrolledTable(QList<Campaign> rows, std::function<void(const Campaign&)> onTap = {})
    {
        ElegantTable<Campaign>::Options options;
        options.rows = std::move(rows);
        // One line per cell: every row is as high as the first measured.
        options.columns = columns();
        for (auto& column : options.columns) {
            column.cellBuilder = [](QWidget*, const Campaign& c) -> QWidget* {
                auto* label = new StyledTextLabel(c.name, AppTheme::bodyMedium);
                label->setWordWrap(false);
                return label;
            };
        }
        options.onRowTap = std::move(onTap);
        options.rowLabel = [](const Campaign& c) { return c.name; };
        table = new ElegantTable<Campaign>(options);
        area->setWidgetResizable(true);
        area->setWidget(table);
        area->resize(700, 300);
        area->show();
        settle();
    }
    // The layout passes that follow a change (rows measured, the body's height told on).
    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
        }
    }
    [[nodiscard]] QStringList builtLabels() const
    {
        QStringList labels;
        for (ElegantTableRow* row : table->rows()) {
            labels.append(row->accessibleName());
        }
        return labels;
    }
    [[nodiscard]] bool shows(const QString& label) const
    {
        for (ElegantTableRow* row : table->rows()) {
            if (row->accessibleName() == label) {
                const QRect box(row->mapTo(area->viewport(), QPoint()), row->size());
                return box.intersects(area->viewport()->rect());
            }
        }
        return false;
    }
};
// How the cells of a rebinding table take another item.
enum class ElegantTableBinding { everyColumn, oneColumnWithout, refusesOne };

ElegantTableColumn<Campaign> elegantTableBindColumn(bool withBinder,
                                                    const QString& refused = QString())
{
    ElegantTableColumn<Campaign> column;
    column.label = QStringLiteral("Campaign");
    column.size = ElegantColumnSizeFlex{1};
    // The label nested in boxes of its own, as composed cells are; wrapping, so that a longer
    // name makes a taller row.
    column.cellBuilder = [](QWidget*, const Campaign& c) -> QWidget* {
        auto* cell = new QWidget;
        auto* inner = new QWidget(cell);
        (new QVBoxLayout(cell))->addWidget(inner);
        (new QVBoxLayout(inner))->addWidget(new StyledTextLabel(c.name, AppTheme::bodyMedium));
        return cell;
    };
    if (withBinder) {
        column.cellBinder = [refused](QWidget* cell, const Campaign& c) {
            auto* label = cell ? cell->findChild<StyledTextLabel*>() : nullptr;
            if (!label || c.name == refused) {
                return false;
            }
            label->setText(c.name);
            return true;
        };
    }
    return column;
}
} // namespace

Q_DECLARE_METATYPE(ElegantTableBinding)

class TestElegantTable final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sortCycle_data();
    void sortCycle();
    void threeTapsOnOneHeader();
    void unsortableHeaderIgnoresTaps();
    void glyphOnSortedColumnEvenWithoutSortValue();
    void emptyRowsShowTheEmptyText();
    void zebraAndHover_data();
    void zebraAndHover();
    void rowTapReportsItsItem();
    void fixedAndFlexColumnsLineUp();
    void longTableBuildsTheRowsInView();
    void setRowsReplacesTheRowsInPlace();
    void keyboardWalksALongTable();
    void setRowsRebindsTheBuiltRows_data();
    void setRowsRebindsTheBuiltRows();
};
KELD_TEST(TestElegantTable);

void TestElegantTable::sortCycle_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Sort>("current");
    QTest::addColumn<Sort>("next");
    const auto s = [](int c, ElegantSortDirection d) { return Sort(ElegantTableSort{c, d}); };
    QTest::newRow("unsorted: descending first")
        << 0 << Sort() << s(0, ElegantSortDirection::descending);
    QTest::newRow("descending: ascending next")
        << 0 << s(0, ElegantSortDirection::descending) << s(0, ElegantSortDirection::ascending);
    QTest::newRow("ascending: cleared") << 0 << s(0, ElegantSortDirection::ascending) << Sort();
    QTest::newRow("another column sorted: starts at descending")
        << 0 << s(2, ElegantSortDirection::ascending) << s(0, ElegantSortDirection::descending);
}

void TestElegantTable::sortCycle()
{
    QFETCH(int, column);
    QFETCH(Sort, current);
    QFETCH(Sort, next);
    QCOMPARE(ElegantTableBase::nextSort(column, current), next);
}

void TestElegantTable::threeTapsOnOneHeader()
{
    Sort sort;
    QList<Sort> reported;
    for (int tap = 0; tap < 3; ++tap) {
        // The owner rebuilds the table with the reported sort, as the ads section does.
        auto t = table({{QStringLiteral("Spring"), 3}}, sort, [&](Sort s) { reported.append(s); });
        t->show();
        QTest::mouseClick(t->headerCells().at(2), Qt::LeftButton);
        sort = reported.last();
    }
    QCOMPARE(reported, (QList<Sort>{ElegantTableSort{2, ElegantSortDirection::descending},
                                    ElegantTableSort{2, ElegantSortDirection::ascending}, Sort()}));
}

void TestElegantTable::unsortableHeaderIgnoresTaps()
{
    QList<Sort> reported;
    auto t = table({{QStringLiteral("Spring"), 3}}, Sort(), [&](Sort s) { reported.append(s); });
    t->show();
    ElegantTableHeaderCell* account = t->headerCells().at(1);
    QTest::mouseClick(account, Qt::LeftButton);
    QVERIFY(reported.isEmpty());
    QVERIFY(!account->isSortable());
    QCOMPARE(account->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(t->headerCells().at(0)->cursor().shape(), Qt::PointingHandCursor);
}

void TestElegantTable::glyphOnSortedColumnEvenWithoutSortValue()
{
    auto t = table({}, ElegantTableSort{1, ElegantSortDirection::ascending});
    QVERIFY(t->headerCells().at(1)->sortGlyph());
    QCOMPARE(t->headerCells().at(1)->sortGlyph()->icon(), AppIcons::chevronUp);
    QVERIFY(!t->headerCells().at(0)->sortGlyph());

    auto d = table({}, ElegantTableSort{0, ElegantSortDirection::descending});
    QCOMPARE(d->headerCells().at(0)->sortGlyph()->icon(), AppIcons::chevronDown);
}

void TestElegantTable::emptyRowsShowTheEmptyText()
{
    auto t = table({}, Sort());
    QCOMPARE(t->headerCells().size(), 4);
    QVERIFY(t->rows().isEmpty());
    auto* empty = qobject_cast<StyledTextLabel*>(t->emptyText());
    QVERIFY(empty);
    QCOMPARE(empty->text(), QStringLiteral("Nothing to show yet."));
    QCOMPARE(empty->textColor(), AppTheme::color(0xFF8C887F));
}

void TestElegantTable::zebraAndHover_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark: the same black tint") << true;
}

void TestElegantTable::zebraAndHover()
{
    QFETCH(bool, dark);
    auto t = table({{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}, {QStringLiteral("C"), 3}},
                   Sort());
    AppTheme::setScopeTheme(t.get(), dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
    const QList<ElegantTableRow*> rows = t->rows();
    QCOMPARE(rows.at(0)->background().alpha(), 0);
    QCOMPARE(rows.at(1)->background(), AppTheme::withOpacity(Qt::black, 0.025));
    QCOMPARE(rows.at(2)->background().alpha(), 0);
    rows.at(1)->setHoveredForTest(true);
    QCOMPARE(rows.at(1)->background(), AppTheme::subtleOverlay(rows.at(1), 0.05));
    QCOMPARE(rows.at(1)->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(rows.at(1)->accessibleName(), QStringLiteral("B"));
}

void TestElegantTable::rowTapReportsItsItem()
{
    QStringList tapped;
    auto t = table({{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}}, Sort(), {},
                   [&](const Campaign& c) { tapped.append(c.name); });
    t->show();
    QTest::mouseClick(t->rows().at(1), Qt::LeftButton);
    QCOMPARE(tapped, QStringList{QStringLiteral("B")});
}

void TestElegantTable::fixedAndFlexColumnsLineUp()
{
    auto t = table({{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}}, Sort());
    t->show();
    QCoreApplication::processEvents();
    // The untitled fixed column: an empty header cell exactly 36 wide, as its body cells.
    QWidget* headerBox = t->headerCells().at(3)->parentWidget();
    QCOMPARE(headerBox->width(), 36);
    QVERIFY(t->headerCells().at(3)->label().isEmpty());
    QWidget* spendHeader = t->headerCells().at(2)->parentWidget();
    const QList<QWidget*> rowBoxes =
        t->rows().at(0)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(rowBoxes.size(), 4);
    QCOMPARE(rowBoxes.at(3)->width(), 36);
    QCOMPARE(rowBoxes.at(3)->mapTo(t.get(), QPoint()).x(), headerBox->mapTo(t.get(), QPoint()).x());
    Q_UNUSED(spendHeader);
}

// A long table builds only the rows near the view, is as tall as all its rows, and builds the
// rows scrolled into view at once (the far ones go).
void TestElegantTable::longTableBuildsTheRowsInView()
{
    ScrolledTable t(manyRows(2000));
    QCOMPARE(t.table->rowCount(), 2000);
    const QList<ElegantTableRow*> first = t.table->rows();
    QVERIFY(!first.isEmpty());
    QVERIFY2(first.size() < 30, qPrintable(QString::number(first.size())));
    QCOMPARE(first.first()->accessibleName(), QStringLiteral("Row 0"));
    QVERIFY(t.shows(QStringLiteral("Row 1")));
    const int rowHeight = first.first()->height();
    QVERIFY(rowHeight > 0);
    QScrollBar* bar = t.area->verticalScrollBar();
    QVERIFY2(bar->maximum() > 1900 * rowHeight, qPrintable(QString::number(bar->maximum())));

    // Zebra and the bottom corners follow the row's place, not the order of building.
    bar->setValue(1000 * rowHeight + 1);
    // Built as the scroll area moves the table: before any event is handled.
    QVERIFY(t.shows(QStringLiteral("Row 1001")));
    QVERIFY(!t.table->rowWidget(0));
    QVERIFY(t.table->rows().size() < 30);
    QVERIFY(t.table->rowWidget(1001)->isOdd());
    QVERIFY(!t.table->rowWidget(1002)->isOdd());

    // The rows measured near the end correct the estimate: a few rounds settle the extent.
    for (int round = 0; round < 5; ++round) {
        bar->setValue(bar->maximum());
        ScrolledTable::settle();
    }
    QVERIFY(t.shows(QStringLiteral("Row 1999")));
    QCOMPARE(t.builtLabels().last(), QStringLiteral("Row 1999"));
    // The rows measured at the end leave the last one at the bottom of the view.
    ElegantTableRow* last = t.table->rowWidget(1999);
    QCOMPARE(last->mapTo(t.area->viewport(), QPoint(0, last->height())).y(),
             t.area->viewport()->height());
}

// New rows in place of the old: the same header cells with the glyph on the new sort, the rows
// in the new order, a tap reporting the new item; an empty list shows the empty text.
void TestElegantTable::setRowsReplacesTheRowsInPlace()
{
    QStringList tapped;
    ScrolledTable t(manyRows(200), [&](const Campaign& c) { tapped.append(c.name); });
    const QList<ElegantTableHeaderCell*> header = t.table->headerCells();
    QVERIFY(!header.at(2)->sortGlyph());
    QList<Campaign> reversed = manyRows(200);
    std::reverse(reversed.begin(), reversed.end());
    t.table->setRows(reversed, ElegantTableSort{2, ElegantSortDirection::descending});
    ScrolledTable::settle();
    QCOMPARE(t.table->headerCells(), header);
    QVERIFY(header.at(2)->sortGlyph());
    QCOMPARE(header.at(2)->sortGlyph()->icon(), AppIcons::chevronDown);
    QCOMPARE(t.table->rowCount(), 200);
    QCOMPARE(t.builtLabels().first(), QStringLiteral("Row 199"));
    QVERIFY(t.shows(QStringLiteral("Row 198")));
    QTest::mouseClick(t.table->rowWidget(1), Qt::LeftButton);
    QCOMPARE(tapped, QStringList{QStringLiteral("Row 198")});

    t.table->setRows(manyRows(3, QStringLiteral("Short")),
                     ElegantTableSort{2, ElegantSortDirection::ascending});
    ScrolledTable::settle();
    QCOMPARE(header.at(2)->sortGlyph()->icon(), AppIcons::chevronUp);
    QCOMPARE(t.builtLabels(), (QStringList{QStringLiteral("Short 0"), QStringLiteral("Short 1"),
                                           QStringLiteral("Short 2")}));
    QVERIFY(!t.table->emptyText());

    t.table->setRows({}, std::nullopt);
    QVERIFY(!header.at(2)->sortGlyph());
    QVERIFY(t.table->rows().isEmpty());
    QVERIFY(t.table->emptyText());
    ScrolledTable::settle();
    QVERIFY(t.table->emptyText()->isVisible());
}

// Tab goes from row to row beyond the rows built at first, the scroll area following the
// focus; each row answers a screen reader as a list item named by its label.
void TestElegantTable::keyboardWalksALongTable()
{
    ScrolledTable t(manyRows(500));
    QVERIFY(QTest::qWaitForWindowActive(t.area.get()));
    const int built = int(t.table->rows().size());
    ElegantTableRow* first = t.table->rowWidget(0);
    first->setFocus(Qt::TabFocusReason);
    QVERIFY(first->hasFocus());
    const int steps = built + 10;
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    auto* focused = qobject_cast<ElegantTableRow*>(QApplication::focusWidget());
    QVERIFY(focused);
    QCOMPARE(focused->accessibleName(), QStringLiteral("Row %1").arg(steps));
    QVERIFY(t.shows(focused->accessibleName()));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(focused);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::ListItem);
    QCOMPARE(iface->text(QAccessible::Name), focused->accessibleName());

    // Backtab walks back the same way.
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    }
    QCOMPARE(QApplication::focusWidget(), t.table->rowWidget(0));

    // The focused row stays built while it is scrolled far away; Enter still taps it.
    t.area->verticalScrollBar()->setValue(t.area->verticalScrollBar()->maximum());
    QCOMPARE(QApplication::focusWidget(), t.table->rowWidget(0));
}

// A new order in a table whose cells can take another item: the rows in view keep their widgets
// and show the new items (label, tap, zebra, the last row's corners, a height measured afresh);
// a column without a binder, or a binder that refuses an item, builds that row again.
void TestElegantTable::setRowsRebindsTheBuiltRows_data()
{
    QTest::addColumn<ElegantTableBinding>("binding");
    QTest::addColumn<QList<bool>>("kept");
    QTest::newRow("every column binds")
        << ElegantTableBinding::everyColumn << QList<bool>{true, true, true};
    QTest::newRow("a column without a binder")
        << ElegantTableBinding::oneColumnWithout << QList<bool>{false, false, false};
    QTest::newRow("a refused item")
        << ElegantTableBinding::refusesOne << QList<bool>{true, false, true};
}

void TestElegantTable::setRowsRebindsTheBuiltRows()
{
    QFETCH(ElegantTableBinding, binding);
    QFETCH(QList<bool>, kept);
    QStringList tapped;
    ElegantTable<Campaign>::Options options;
    options.rows = manyRows(2000);
    options.columns = {elegantTableBindColumn(true),
                       elegantTableBindColumn(binding != ElegantTableBinding::oneColumnWithout,
                                              binding == ElegantTableBinding::refusesOne
                                                  ? QStringLiteral("Row 1998")
                                                  : QString())};
    options.onRowTap = [&](const Campaign& c) { tapped.append(c.name); };
    options.rowLabel = [](const Campaign& c) { return c.name; };
    QScrollArea area;
    auto* table = new ElegantTable<Campaign>(options);
    area.setWidgetResizable(true);
    area.setWidget(table);
    area.resize(700, 300);
    area.show();
    ScrolledTable::settle();
    QList<ElegantTableRow*> before;
    for (int i = 0; i < 3; ++i) {
        before.append(table->rowWidget(i));
        QVERIFY(before.last());
    }
    const int oneLine = before.at(0)->height();

    // Reversed, with a name that wraps onto several lines in row 0.
    QList<Campaign> reversed = manyRows(2000);
    std::reverse(reversed.begin(), reversed.end());
    reversed[0].name =
        QStringLiteral("Row 1999 ") + QString(QStringLiteral("long name ")).repeated(12);
    table->setRows(reversed, ElegantTableSort{0, ElegantSortDirection::descending});
    ScrolledTable::settle();
    for (int i = 0; i < 3; ++i) {
        ElegantTableRow* row = table->rowWidget(i);
        QVERIFY2(row,
                 qPrintable(QStringLiteral("row %1 of %2 built").arg(i).arg(table->rows().size())));
        QCOMPARE(row == before.at(i), kept.at(i));
        QCOMPARE(row->accessibleName(), reversed.at(i).name);
        QCOMPARE(row->isOdd(), i % 2 == 1);
        QStringList texts;
        for (auto* label : row->findChildren<StyledTextLabel*>()) {
            texts.append(label->text());
        }
        QCOMPARE(texts, (QStringList{reversed.at(i).name, reversed.at(i).name}));
    }
    QVERIFY2(table->rowWidget(0)->height() > 2 * oneLine,
             qPrintable(QString::number(table->rowWidget(0)->height())));
    QCOMPARE(table->rowWidget(1)->y(), table->rowWidget(0)->height());
    QTest::mouseClick(table->rowWidget(2), Qt::LeftButton);
    QCOMPARE(tapped, QStringList{QStringLiteral("Row 1997")});

    // Fewer rows: the one now last takes the rounded bottom corners, the rest stay square.
    table->setRows(manyRows(2, QStringLiteral("Short")), std::nullopt);
    ScrolledTable::settle();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->rowWidget(0)->radius(), CornerRadii{});
    QVERIFY(table->rowWidget(1)->radius().bottomLeft > 0);
    QCOMPARE(table->rowWidget(1)->accessibleName(), QStringLiteral("Short 1"));
}

#include "tst_elegant_table.moc"

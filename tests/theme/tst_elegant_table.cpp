#include "support/test_registry.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant_table/elegant_table.h"
#include "theme/ui/elegant_table/elegant_table_header_cell.h"
#include "theme/ui/elegant_table/elegant_table_row.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"

#include <QTest>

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
} // namespace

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

#include "tst_elegant_table.moc"

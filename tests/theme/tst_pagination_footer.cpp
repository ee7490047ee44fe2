#include "support/test_registry.h"

#include "theme/app_theme.h"
#include "widgets/pagination_footer.h"
#include "widgets/pagination_page_button.h"

#include <QTest>

class TestPaginationFooter final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void window_data();
    void window();
    void onePageOrNoneIsAnEmptyBox_data();
    void onePageOrNoneIsAnEmptyBox();
    void taps_data();
    void taps();
    void disabledPrevLooksDisabled();
    void setPagesMatchesAFreshFooter_data();
    void setPagesMatchesAFreshFooter();
};
KELD_TEST(TestPaginationFooter);

void TestPaginationFooter::window_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("texts");
    QTest::newRow("7 pages: all of them") << 3 << 7 << "Prev 1 2 3 4 5 6 7 Next";
    QTest::newRow("8 pages at 1") << 1 << 8 << "Prev 1 2 3 \u2026 8 Next";
    QTest::newRow("10 pages at 1") << 1 << 10 << "Prev 1 2 3 \u2026 10 Next";
    QTest::newRow("10 pages at 4: no gap after 1") << 4 << 10 << "Prev 1 2 3 4 5 6 \u2026 10 Next";
    QTest::newRow("10 pages at 5: gaps on both sides")
        << 5 << 10 << "Prev 1 \u2026 3 4 5 6 7 \u2026 10 Next";
    QTest::newRow("10 pages at 10") << 10 << 10 << "Prev 1 \u2026 8 9 10 Next";
}

void TestPaginationFooter::window()
{
    QFETCH(int, current);
    QFETCH(int, total);
    QFETCH(QString, texts);
    PaginationFooter footer(current, total, {});
    QCOMPARE(footer.texts().join(u' '), texts);
    for (PaginationPageButton* button : footer.buttons()) {
        QCOMPARE(button->isSelected(), button->label() == QString::number(current));
    }
}

void TestPaginationFooter::onePageOrNoneIsAnEmptyBox_data()
{
    QTest::addColumn<int>("total");
    QTest::newRow("one page") << 1;
    QTest::newRow("no pages") << 0;
}

void TestPaginationFooter::onePageOrNoneIsAnEmptyBox()
{
    QFETCH(int, total);
    PaginationFooter footer(1, total, {});
    QVERIFY(footer.texts().isEmpty());
    QCOMPARE(footer.sizeHint(), QSize(0, 0));
}

void TestPaginationFooter::taps_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("tapped");
    QTest::addColumn<QList<int>>("reported");
    QTest::newRow("Next reports the following page") << 1 << "Next" << QList<int>{2};
    QTest::newRow("Prev reports the page before") << 5 << "Prev" << QList<int>{4};
    QTest::newRow("a page number reports itself") << 5 << "7" << QList<int>{7};
    QTest::newRow("Prev on page 1 ignores taps") << 1 << "Prev" << QList<int>{};
    QTest::newRow("Next on the last page ignores taps") << 10 << "Next" << QList<int>{};
    QTest::newRow("the selected page ignores taps") << 5 << "5" << QList<int>{};
}

void TestPaginationFooter::taps()
{
    QFETCH(int, current);
    QFETCH(QString, tapped);
    QFETCH(QList<int>, reported);
    QList<int> pages;
    PaginationFooter footer(current, 10, [&pages](int page) { pages.append(page); });
    footer.resize(600, 60);
    footer.show();
    for (PaginationPageButton* button : footer.buttons()) {
        if (button->label() == tapped) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    QCOMPARE(pages, reported);
}

void TestPaginationFooter::disabledPrevLooksDisabled()
{
    PaginationFooter footer(1, 3, {});
    PaginationPageButton* prev = footer.buttons().first();
    PaginationPageButton* next = footer.buttons().last();
    QVERIFY(!prev->isButtonEnabled());
    QVERIFY(!prev->isTappable());
    QCOMPARE(prev->labelColor(), AppTheme::withOpacity(AppTheme::txtTertiary(prev), 0.4));
    QCOMPARE(next->labelColor(), AppTheme::txtPrimary(next));
    QCOMPARE(footer.buttons().at(1)->labelColor(), AppTheme::color(AppTheme::brandPrimary));
}

void TestPaginationFooter::setPagesMatchesAFreshFooter_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("total");
    QTest::newRow("the same shape: the buttons relabelled") << 10 << 20 << 40;
    QTest::newRow("next page, gaps on both sides") << 5 << 6 << 40;
    QTest::newRow("to the first page: the gap after 1 goes") << 6 << 1 << 40;
    QTest::newRow("to the last page") << 1 << 40 << 40;
    QTest::newRow("fewer pages in all") << 5 << 2 << 3;
    QTest::newRow("more pages in all") << 2 << 2 << 12;
    QTest::newRow("within a full window") << 2 << 6 << 7;
}

// A footer moved to another page shows, selects, enables and reports what a footer built for that
// page would.
void TestPaginationFooter::setPagesMatchesAFreshFooter()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, total);
    QList<int> moved;
    QList<int> fresh;
    PaginationFooter footer(from, std::max(from, 8), [&moved](int page) { moved.append(page); });
    footer.setPages(to, total);
    const PaginationFooter expected(to, total, [&fresh](int page) { fresh.append(page); });
    QCOMPARE(footer.currentPage(), to);
    QCOMPARE(footer.totalPages(), total);
    QCOMPARE(footer.texts(), expected.texts());
    QCOMPARE(footer.buttons().size(), expected.buttons().size());
    for (qsizetype i = 0; i < footer.buttons().size(); ++i) {
        PaginationPageButton* button = footer.buttons().at(i);
        PaginationPageButton* want = expected.buttons().at(i);
        QCOMPARE(button->isSelected(), want->isSelected());
        QCOMPARE(button->isButtonEnabled(), want->isButtonEnabled());
        QCOMPARE(button->isTappable(), want->isTappable());
        QCOMPARE(button->labelColor(), want->labelColor());
        QCOMPARE(button->accessibleName(), want->accessibleName());
        button->tap();
        want->tap();
    }
    QCOMPARE(moved, fresh);
    QVERIFY(!moved.isEmpty());
}

#include "tst_pagination_footer.moc"

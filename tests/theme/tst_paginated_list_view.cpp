#include "support/test_registry.h"

#include "support/message_capture.h"
#include "theme/ui/elegant/friendly_error_view.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/pagination/pagination_loading_indicator.h"
#include "theme/ui/primary_button.h"
#include "widgets/pagination/paginated_list_view.h"

#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <qcorosignal.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {
// One pending page request; the test answers it with resolve() or fail().
class PageGate final : public QObject {
    Q_OBJECT
public:
    explicit PageGate(PaginationParams p)
        : params(p)
    {
    }
    void resolve(QList<int> items, PaginationMeta::Fields meta)
    {
        reply = PaginatedResponse<int>(std::move(items), PaginationMeta(meta));
        Q_EMIT released();
    }
    void fail()
    {
        failed = true;
        Q_EMIT released();
    }

    PaginationParams params;
    PaginatedResponse<int> reply;
    bool failed = false;

Q_SIGNALS:
    void released();
};

// A row of a fixed 60 px with the item as its name.
QWidget* fixedRow(int item)
{
    auto* row = new QWidget;
    row->setFixedHeight(60);
    row->setObjectName(QString::number(item));
    return row;
}

QList<int> range(int from, int count)
{
    QList<int> items;
    for (int i = 0; i < count; ++i) {
        items.append(from + i);
    }
    return items;
}
} // namespace

class TestPaginatedListView final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void firstPageAsksPageOneWithPageSizeAndLogs();
    void nextPageAtThresholdAsksOnceWithMetaLimit_data();
    void nextPageAtThresholdAsksOnceWithMetaLimit();
    void lastPageNeverAsksForMore();
    void latePageAfterRefreshIsDropped();
    void refreshShowsPlaceholdersThenReplacesRows();
    void failedFurtherPageIsSilentAndAskedAgain();
    void failedFirstPageShowsErrorPanelWithRetry();
    void emptyFirstPageShowsEmptyState();
    void closedWhileLoadingChangesNothing();
    void rowBands_data();
    void rowBands();
    void tenThousandRowsBuildOnlyWhatIsInView();

private:
    std::unique_ptr<PaginatedListView<int>> makeView(qint64 pageSize = 25, double threshold = 0.85,
                                                     QWidget* emptyState = nullptr);

    QList<QPointer<PageGate>> m_gates;
    QList<QList<int>> m_loaded;
};
KELD_TEST(TestPaginatedListView);

void TestPaginatedListView::cleanup()
{
    m_gates.clear();
    m_loaded.clear();
}

std::unique_ptr<PaginatedListView<int>>
TestPaginatedListView::makeView(qint64 pageSize, double threshold, QWidget* emptyState)
{
    PaginatedListView<int>::Options options;
    options.fetchPage = [this](PaginationParams params) -> QCoro::Task<PaginatedResponse<int>> {
        auto* gate = new PageGate(params);
        m_gates.append(gate);
        co_await qCoro(gate, &PageGate::released);
        if (gate->failed) {
            throw std::runtime_error("page failed");
        }
        co_return PaginatedResponse<int>(gate->reply);
    };
    options.itemBuilder = [](QWidget*, const int& item, int) { return fixedRow(item); };
    options.common.emptyState = emptyState;
    options.common.skeletonBuilder = [] {
        auto* row = new QWidget;
        row->setFixedHeight(80);
        return row;
    };
    options.common.skeletonCount = 4;
    options.common.padding = QMarginsF(16, 12, 16, 12);
    options.common.loadMoreThreshold = threshold;
    options.common.pageSize = pageSize;
    options.onItemsLoaded = [this](const QList<int>& items) { m_loaded.append(items); };
    auto view = std::make_unique<PaginatedListView<int>>(std::move(options));
    view->resize(600, 400);
    view->show();
    return view;
}

void TestPaginatedListView::firstPageAsksPageOneWithPageSizeAndLogs()
{
    MessageCapture capture;
    auto view = makeView(25);
    QCOMPARE(view->state(), PaginationState::Loading);
    QVERIFY(view->currentView() == view->placeholderList());
    QCOMPARE(view->placeholderList()->rowCount(), 4);
    QCOMPARE(m_gates.size(), 1);
    QCOMPARE(m_gates[0]->params, (PaginationParams{.page = 1, .limit = 25}));

    m_gates[0]->resolve(range(0, 3), {.page = 1, .limit = 25, .total = 3, .hasNext = false});
    QTRY_COMPARE_WITH_TIMEOUT(view->state(), PaginationState::Loaded, 2000);
    QVERIFY(view->currentView() == view->list());
    QCOMPARE(view->items(), range(0, 3));
    QCOMPARE(view->list()->rowCount(), 3);
    QVERIFY(view->list()->rowWidget(0));
    QCOMPARE(view->list()->rowWidget(2)->objectName(), QStringLiteral("2"));
    QVERIFY(capture.lines.contains(QStringLiteral("[PaginatedListView] Loaded page 1: 3 items")));
    QVERIFY(capture.lines.contains(QStringLiteral("[PaginatedListView] hasNext: false, total: 3")));
    QCOMPARE(m_loaded, QList<QList<int>>{range(0, 3)});
}

void TestPaginatedListView::nextPageAtThresholdAsksOnceWithMetaLimit_data()
{
    QTest::addColumn<qint64>("metaLimit");
    QTest::addColumn<qint64>("expectedLimit");
    QTest::newRow("the service's limit, not the page size") << qint64(50) << qint64(50);
    QTest::newRow("a limit below 1 falls back to the page size") << qint64(0) << qint64(25);
}

void TestPaginatedListView::nextPageAtThresholdAsksOnceWithMetaLimit()
{
    QFETCH(qint64, metaLimit);
    QFETCH(qint64, expectedLimit);
    auto view = makeView(25, 0.85);
    m_gates[0]->resolve(range(0, 10),
                        {.page = 1, .limit = metaLimit, .total = 40, .hasNext = true});
    QTRY_COMPARE_WITH_TIMEOUT(view->state(), PaginationState::Loaded, 2000);
    LazyListView* list = view->list();
    QVERIFY(list->maxScrollExtent() > 0);

    list->scrollToOffset(list->maxScrollExtent() * 0.84);
    QCOMPARE(m_gates.size(), 1);
    list->scrollToOffset(std::ceil(list->maxScrollExtent() * 0.85));
    QCOMPARE(m_gates.size(), 2);
    QCOMPARE(m_gates[1]->params, (PaginationParams{.page = 2, .limit = expectedLimit}));
    QVERIFY(view->isLoadingMore());
    QCOMPARE(list->rowCount(), 11);
    list->scrollToOffset(list->maxScrollExtent());
    list->scrollToOffset(list->maxScrollExtent() * 0.9);
    QCOMPARE(m_gates.size(), 2);
    list->scrollToRow(10);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<PaginationLoadingIndicator*>(list->rowWidget(10)), 2000);

    m_gates[1]->resolve(range(10, 10),
                        {.page = 2, .limit = metaLimit, .total = 40, .hasNext = true});
    QTRY_VERIFY_WITH_TIMEOUT(!view->isLoadingMore(), 2000);
    QCOMPARE(view->items(), range(0, 20));
    QCOMPARE(list->rowCount(), 20);
    QTRY_VERIFY_WITH_TIMEOUT(
        list->rowWidget(10) && list->rowWidget(10)->objectName() == QStringLiteral("10"), 2000);
    QCOMPARE(m_loaded.size(), 2);
    QCOMPARE(m_loaded.last(), range(0, 20));
}

void TestPaginatedListView::lastPageNeverAsksForMore()
{
    auto view = makeView();
    m_gates[0]->resolve(range(0, 20), {.page = 1, .limit = 25, .total = 20, .hasNext = false});
    QTRY_COMPARE_WITH_TIMEOUT(view->state(), PaginationState::Loaded, 2000);
    QVERIFY(view->hasReachedEnd());
    view->list()->scrollToOffset(view->list()->maxScrollExtent());
    QCOMPARE(m_gates.size(), 1);
    QCOMPARE(view->list()->rowCount(), 20);
}

void TestPaginatedListView::latePageAfterRefreshIsDropped()
{
    auto view = makeView();
    m_gates[0]->resolve(range(0, 10), {.page = 1, .limit = 10, .total = 40, .hasNext = true});
    QTRY_COMPARE_WITH_TIMEOUT(view->state(), PaginationState::Loaded, 2000);
    view->list()->scrollToOffset(view->list()->maxScrollExtent());
    QCOMPARE(m_gates.size(), 2);

    view->list()->triggerRefresh();
    QCOMPARE(m_gates.size(), 3);
    QCOMPARE(m_gates[2]->params, (PaginationParams{.page = 1, .limit = 25}));
    m_gates[2]->resolve(range(100, 10), {.page = 1, .limit = 10, .total = 40, .hasNext = true});
    QTRY_COMPARE_WITH_TIMEOUT(view->state(), PaginationState::Loaded, 2000);
    QCOMPARE(view->items(), range(100, 10));

    m_gates[1]->resolve(range(10, 10), {.page = 2, .limit = 10, .total = 40, .hasNext = true});
    QTRY_VERIFY_WITH_TIMEOUT(!view->isLoadingMore(), 2000);
    QCOMPARE(view->items(), range(100, 10));
    QCOMPARE(view->meta()->page(), 1);
    QCOMPARE(view->list()->rowCount(), 10);
    QVERIFY(!view->list()->isRefreshing());

    // The next scroll asks for page 2 of the refreshed list.
    view->list()->scrollToOffset(0);
    view->list()->scrollToOffset(view->list()->maxScrollExtent());
    QCOMPARE(m_gates.size(), 4);
    QCOMPARE(m_gates[3]->params, (PaginationParams{.page = 2, .limit = 10}));
}

void TestPaginatedListView::refreshShowsPlaceholdersThenReplacesRows()
{
    auto view = makeView();
    m_gates[0]->resolve(range(0, 30), {.page = 1, .limit = 25, .total = 30, .hasNext = false});
    QTRY_COMPARE_WITH_TIMEOUT(view->state(), PaginationState::Loaded, 2000);

    view->list()->triggerRefresh();
    QCOMPARE(view->state(), PaginationState::Loading);
    QVERIFY(view->currentView() == view->placeholderList());
    // A second refresh while page 1 loads asks for nothing.
    auto again = view->reload();
    QCOMPARE(m_gates.size(), 2);

    m_gates[1]->resolve(range(7, 2), {.page = 1, .limit = 25, .total = 2, .hasNext = false});
    QTRY_COMPARE_WITH_TIMEOUT(view->currentView(), static_cast<QWidget*>(view->list()), 2000);
    QCOMPARE(view->items(), range(7, 2));
    QCOMPARE(view->list()->rowCount(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!view->list()->isRefreshing(), 2000);
}

void TestPaginatedListView::failedFurtherPageIsSilentAndAskedAgain()
{
    MessageCapture capture;
    auto view = makeView();
    m_gates[0]->resolve(range(0, 10), {.page = 1, .limit = 10, .total = 40, .hasNext = true});
    QTRY_COMPARE_WITH_TIMEOUT(view->state(), PaginationState::Loaded, 2000);
    view->list()->scrollToOffset(view->list()->maxScrollExtent());
    QCOMPARE(m_gates.size(), 2);
    const qsizetype linesBefore = capture.lines.size();
    m_gates[1]->fail();
    QTRY_VERIFY_WITH_TIMEOUT(!view->isLoadingMore(), 2000);
    QCOMPARE(view->state(), PaginationState::Loaded);
    QCOMPARE(view->list()->rowCount(), 10);
    QCOMPARE(capture.lines.size(), linesBefore);

    view->list()->scrollToOffset(0);
    view->list()->scrollToOffset(view->list()->maxScrollExtent());
    QCOMPARE(m_gates.size(), 3);
    QCOMPARE(m_gates[2]->params, (PaginationParams{.page = 2, .limit = 10}));
}

void TestPaginatedListView::failedFirstPageShowsErrorPanelWithRetry()
{
    auto view = makeView();
    m_gates[0]->fail();
    QTRY_COMPARE_WITH_TIMEOUT(view->state(), PaginationState::Error, 2000);
    auto* panel = qobject_cast<FriendlyErrorView*>(view->errorPanel());
    QVERIFY(panel);
    QVERIFY(panel->isVisibleTo(view.get()));
    QCOMPARE(panel->titleText(), QStringLiteral("Something went wrong"));
    QVERIFY(panel->button());
    QCOMPARE(panel->button()->text(), QStringLiteral("Try again"));
    QVERIFY(panel->button()->isEnabled());

    panel->button()->click();
    QCOMPARE(m_gates.size(), 2);
    QCOMPARE(m_gates[1]->params, (PaginationParams{.page = 1, .limit = 25}));
    QVERIFY(view->currentView() == view->placeholderList());
    m_gates[1]->resolve(range(0, 1), {.page = 1, .limit = 25, .total = 1});
    QTRY_COMPARE_WITH_TIMEOUT(view->state(), PaginationState::Loaded, 2000);
    QVERIFY(!view->errorPanel());
}

void TestPaginatedListView::emptyFirstPageShowsEmptyState()
{
    auto* empty = new QWidget;
    auto view = makeView(25, 0.85, empty);
    m_gates[0]->resolve({}, {.page = 1, .limit = 25, .total = 0});
    QTRY_COMPARE_WITH_TIMEOUT(view->state(), PaginationState::Loaded, 2000);
    QCOMPARE(view->currentView(), empty);
    QVERIFY(!view->list()->isVisible());
}

void TestPaginatedListView::closedWhileLoadingChangesNothing()
{
    auto view = makeView();
    QPointer<PageGate> gate = m_gates[0];
    MessageCapture capture;
    view.reset();
    gate->fail();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(capture.lines.isEmpty());
    QVERIFY(m_loaded.isEmpty());
}

void TestPaginatedListView::rowBands_data()
{
    QTest::addColumn<double>("available");
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<double>("band");
    QTest::newRow("wide: held to 1280") << 1600.0 << true << 1280.0;
    QTest::newRow("wide: gutters of 96") << 1000.0 << true << 808.0;
    QTest::newRow("wide but too narrow for gutters: full width") << 150.0 << true << 150.0;
    QTest::newRow("narrow layout: full width") << 1600.0 << false << 1600.0;
}

void TestPaginatedListView::rowBands()
{
    QFETCH(double, available);
    QFETCH(bool, expanded);
    QFETCH(double, band);
    QCOMPARE(PaginatedListViewBase::rowBandWidth(available, expanded), band);
}

void TestPaginatedListView::tenThousandRowsBuildOnlyWhatIsInView()
{
    auto view = makeView();
    m_gates[0]->resolve(range(0, 10000),
                        {.page = 1, .limit = 10000, .total = 10000, .hasNext = false});
    QTRY_COMPARE_WITH_TIMEOUT(view->state(), PaginationState::Loaded, 2000);
    LazyListView* list = view->list();
    QCOMPARE(list->rowCount(), 10000);
    // 400 px of view and half a view either side, at 60 px a row.
    QVERIFY2(list->builtRowCount() <= 15, qPrintable(QString::number(list->builtRowCount())));
    QCOMPARE(list->maxScrollExtent(), 10000.0 * 60 + 24 - 400);

    for (int step = 0; step <= 100; ++step) {
        list->scrollToOffset(list->maxScrollExtent() * step / 100.0);
        QVERIFY(list->builtRowCount() <= 25);
    }
    QVERIFY(list->rowWidget(9999));
    QCOMPARE(list->rowWidget(9999)->objectName(), QStringLiteral("9999"));
    QVERIFY(!list->rowWidget(0));
    QCOMPARE(list->rowBox(9999).bottom() + 1, 10000 * 60 + 12);
}

#include "tst_paginated_list_view.moc"

#include "support/test_registry.h"

#include "services/client_waits.h"
#include "services/tst_dio_client_support.h"

#include "models/pending_action_rows.h"
#include "state/pending_queue_controller.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

const QString kQueueStateListPath = QStringLiteral("/pending-actions");

ordered_json queueStateQueuePage(int page, int totalPages, int count = 2)
{
    ordered_json items = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        items.push_back({{"id", "p" + std::to_string(page) + "-" + std::to_string(i)},
                         {"actionType", "COMMENT_REPLY"}});
    }
    items.push_back("not a map");
    return {{"status", "success"},
            {"data", {{"items", items}, {"pagination", {{"totalPages", totalPages}}}}}};
}

int queueStatePageOf(const FakeService::RecordedRequest& request)
{
    return request.query.queryItemValue(QStringLiteral("page")).toInt();
}

QList<int> queueStateRequestedPages(FakeService& fake)
{
    QList<int> pages;
    for (const auto& request : fake.requestsTo("GET", kQueueStateListPath)) {
        pages.append(queueStatePageOf(request));
    }
    return pages;
}

PendingQueueScope queueStateCommentScope()
{
    return {{QStringLiteral("COMMENT_REPLY")}, {}, QStringLiteral("PENDING")};
}

} // namespace

class TestPendingQueueController final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    void scopeKeyAndQuery()
    {
        QCOMPARE((PendingQueueScope{{}, {}, QStringLiteral("PENDING")}).key(),
                 QStringLiteral("||PENDING"));
        QCOMPARE((PendingQueueScope{{"A", "B"}, {"C"}, QStringLiteral("APPROVED,REJECTED")}).key(),
                 QStringLiteral("A,B|C|APPROVED,REJECTED"));
        m_fixture.fake().on("GET", kQueueStateListPath,
                            FakeService::Reply::json(queueStateQueuePage(1, 1)));
        PendingQueueController queue(queueStateCommentScope());
        TestAwait::awaitTask(queue.fetch(true));
        const auto requests = m_fixture.fake().requestsTo("GET", kQueueStateListPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().query.toString(QUrl::FullyDecoded),
                 QStringLiteral("status=PENDING&page=1&limit=50&actionType=COMMENT_REPLY"));
        // Only the map entries are items.
        QCOMPARE(PendingActionRows::idsOf(queue.items()), (QStringList{"p1-0", "p1-1"}));
        QVERIFY(!queue.hasMore());
    }

    void excludedTypesAndNoTypes()
    {
        m_fixture.fake().on("GET", kQueueStateListPath,
                            FakeService::Reply::json({{"success", true}}));
        PendingQueueController queue(
            {{}, {"BROADCAST_POST", "DM_REPLY"}, "APPROVED,REJECTED,EXPIRED"});
        TestAwait::awaitTask(queue.fetch(true));
        QCOMPARE(m_fixture.fake().requests().last().query.toString(QUrl::FullyDecoded),
                 QStringLiteral("status=APPROVED,REJECTED,EXPIRED&page=1&limit=50&"
                                "excludeActionType=BROADCAST_POST,DM_REPLY"));
        // No "data": empty, one page.
        QVERIFY(queue.items().isEmpty());
        QCOMPARE(queue.totalPages(), 1);
        QVERIFY(!queue.error());
    }

    void loadMoreOnceAndAFailedPageIsAskedAgain()
    {
        int page2Calls = 0;
        m_fixture.fake().on("GET", kQueueStateListPath,
                            [&](const FakeService::RecordedRequest& request) {
                                const int page = queueStatePageOf(request);
                                if (page == 2 && ++page2Calls == 1) {
                                    return FakeService::Reply::json({{"message", "boom"}}, 500);
                                }
                                return FakeService::Reply::json(queueStateQueuePage(page, 3));
                            });
        PendingQueueController queue(queueStateCommentScope());
        QSignalSpy failed(&queue, &PendingQueueController::loadMoreFailed);
        TestAwait::awaitTask(queue.fetch(true));
        QVERIFY(queue.hasMore());
        // Scrolling builds the last row repeatedly: one request.
        queue.loadMore();
        queue.loadMore();
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 3000);
        QCOMPARE(queueStateRequestedPages(m_fixture.fake()), (QList<int>{1, 2}));
        QCOMPARE(queue.items().size(), 2);
        QVERIFY(!queue.isLoadingMore());
        QVERIFY(m_fixture.logText().contains(
            QStringLiteral("[PENDING_QUEUE] Fetch failed (COMMENT_REPLY||PENDING)")));
        // The failed page is asked for again, then the next one.
        queue.loadMore();
        QTRY_COMPARE_WITH_TIMEOUT(queue.items().size(), 4, 3000);
        queue.loadMore();
        QTRY_COMPARE_WITH_TIMEOUT(queue.items().size(), 6, 3000);
        QCOMPARE(queueStateRequestedPages(m_fixture.fake()), (QList<int>{1, 2, 2, 3}));
        QVERIFY(!queue.hasMore());
        queue.loadMore();
        QVERIFY(ClientWaits::roundTrip(m_fixture.fake()));
        QCOMPARE(queueStateRequestedPages(m_fixture.fake()).size(), 4);
    }

    void unsuccessfulFirstPageShowsTheErrorWithoutALogLine()
    {
        m_fixture.fake().on("GET", kQueueStateListPath,
                            FakeService::Reply::json({{"status", "error"}}));
        PendingQueueController queue(queueStateCommentScope());
        TestAwait::awaitTask(queue.fetch(true));
        QCOMPARE(queue.error(), QStringLiteral("I couldn't load this."));
        QVERIFY(!queue.isLoading());
        QVERIFY(!m_fixture.logText().contains(QStringLiteral("[PENDING_QUEUE]")));
    }

    void fractionalTotalPagesIsAFailure()
    {
        ordered_json body = queueStateQueuePage(1, 1);
        body["data"]["pagination"]["totalPages"] = 2.5;
        m_fixture.fake().on("GET", kQueueStateListPath, FakeService::Reply::json(body));
        PendingQueueController queue(queueStateCommentScope());
        TestAwait::awaitTask(queue.fetch(true));
        QCOMPARE(queue.error(), QStringLiteral("I couldn't load this."));
        QVERIFY(m_fixture.logText().contains(QStringLiteral("[PENDING_QUEUE] Fetch failed")));
    }

    void searchSendsNothingAndRemovalKeepsPages()
    {
        m_fixture.fake().on("GET", kQueueStateListPath,
                            FakeService::Reply::json(queueStateQueuePage(1, 2)));
        PendingQueueController queue(queueStateCommentScope());
        TestAwait::awaitTask(queue.fetch(true));
        queue.setSearchQuery(QStringLiteral("dm_reply"));
        QVERIFY(queue.visible().isEmpty());
        queue.setSearchQuery(QStringLiteral("COMMENT"));
        QCOMPARE(queue.visible().size(), 2);
        queue.removeItem(QStringLiteral("p1-0"));
        QCOMPARE(PendingActionRows::idsOf(queue.visible()), QStringList{"p1-1"});
        QVERIFY(ClientWaits::roundTrip(m_fixture.fake()));
        QCOMPARE(m_fixture.fake().count("GET", kQueueStateListPath), 1);
        QCOMPARE(queue.totalPages(), 2);
    }

    void aRefreshSupersedesALoadMoreStillOut()
    {
        m_fixture.fake().on(
            "GET", kQueueStateListPath, [](const FakeService::RecordedRequest& request) {
                const int page = queueStatePageOf(request);
                FakeService::Reply reply = FakeService::Reply::json(queueStateQueuePage(page, 2));
                return page == 2 ? reply.withDelay(300ms) : reply;
            });
        ClientWaits::FinishedReplies finished;
        PendingQueueController queue(queueStateCommentScope());
        TestAwait::awaitTask(queue.fetch(true));
        queue.loadMore();
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake().count("GET", kQueueStateListPath), 2, 2000);
        TestAwait::awaitTask(queue.fetch(true));
        QVERIFY(finished.waitFor(kQueueStateListPath, 3));
        // The late page 2 was dropped: only the refreshed first page is shown.
        QCOMPARE(PendingActionRows::idsOf(queue.items()), (QStringList{"p1-0", "p1-1"}));
        QCOMPARE(queue.page(), 1);
        QVERIFY(!queue.isLoadingMore());
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestPendingQueueController);
#include "tst_pending_queue_controller.moc"

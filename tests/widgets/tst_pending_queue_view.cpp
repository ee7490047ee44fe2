#include "support/json_metatype.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"
#include "widgets/settle_wait.h"

#include "services/tst_dio_client_support.h"

#include "models/pending_action_rows.h"
#include "state/pending_queue_controller.h"
#include "state/pending_review_list_controller.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toast_log.h"
#include "widgets/pending_action/pending_action_review_list.h"
#include "widgets/pending_action/pending_queue_view.h"

#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

const QString kQueueViewListPath = QStringLiteral("/pending-actions");

ordered_json queueViewListReply(const ordered_json& items, int totalPages = 1)
{
    return {{"status", "success"},
            {"data", {{"items", items}, {"pagination", {{"totalPages", totalPages}}}}}};
}

ordered_json queueViewDmItem(const std::string& id, const std::string& createdAt,
                             const std::string& type = "DM_REPLY")
{
    return {{"id", id},
            {"actionType", type},
            {"status", "PENDING"},
            {"createdAt", createdAt},
            {"payload", {{"contactDisplay", "Ana"}, {"draftText", "Yes"}}}};
}

ordered_json queueViewManyItems(int count, int startAt = 0)
{
    ordered_json items = ordered_json::array();
    for (int i = startAt; i < startAt + count; ++i) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "2024-01-0%dT%02d:%02d:00Z", 1 + i / 1440, (i / 60) % 24,
                      i % 60);
        items.push_back(queueViewDmItem("a" + std::to_string(i), stamp));
    }
    return items;
}

template <class T> T* queueViewNamedIn(const QWidget* root, const QString& name)
{
    return root ? root->findChild<T*>(name) : nullptr;
}

QWidget* queueViewConfirmButton(QWidget* host)
{
    return host->findChild<QWidget*>(QStringLiteral("dialogConfirm"));
}

} // namespace

class TestPendingQueueView final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
        m_pushed.clear();
    }

    void cleanup()
    {
        m_host.reset();
        m_fixture.tearDown();
    }

    void scrollingToTheEndAsksForTheNextPageOnce()
    {
        m_fixture.fake().on(
            "GET", kQueueViewListPath, [](const FakeService::RecordedRequest& request) {
                const int page = request.query.queryItemValue(QStringLiteral("page")).toInt();
                return FakeService::Reply::json(
                    queueViewListReply(queueViewManyItems(3, (page - 1) * 3), 3));
            });
        PendingQueueView* view = open({{"COMMENT_REPLY"}, {}, "PENDING"});
        // Three short rows fit the window: the load-more row is built at once, so the later pages
        // can follow the first within one pass of the loop (a check for 3 rows in between races).
        QTRY_COMPARE_WITH_TIMEOUT(view->controller().items().size(), 9, 5000);
        // Nothing to wait on for a fourth request that must not go out: one the view asked for
        // after the last page would reach the local service within the window.
        SettleWait::handlePending(view);
        QTest::qWait(100);
        QList<int> pages;
        for (const auto& request : m_fixture.fake().requestsTo("GET", kQueueViewListPath)) {
            pages.append(request.query.queryItemValue(QStringLiteral("page")).toInt());
        }
        QCOMPARE(pages, (QList<int>{1, 2, 3}));
        QVERIFY(!view->controller().hasMore());
        // A search change alone sends nothing and filters what is loaded.
        view->setSearchQuery(QStringLiteral("zzz"));
        // As above: a load the search started would have arrived within the window.
        QTest::qWait(50);
        QCOMPARE(m_fixture.fake().count("GET", kQueueViewListPath), 3);
        QCOMPARE(view->currentState()->objectName(), QStringLiteral("pendingQueueEmpty"));
        QVERIFY(view->findChild<QWidget*>(QStringLiteral("pendingQueueEmpty"))
                    ->findChildren<QWidget*>()
                    .size() > 0);
    }

    void aBroadcastRowLeavesWithoutAReloadAnd501KeepsIt()
    {
        const ordered_json items =
            ordered_json::array({queueViewDmItem("b1", "2024-01-01T00:00:00Z", "BROADCAST_POST"),
                                 queueViewDmItem("b2", "2023-12-31T00:00:00Z", "BROADCAST_POST")});
        m_fixture.fake().on("GET", kQueueViewListPath,
                            FakeService::Reply::json(queueViewListReply(items)));
        m_fixture.fake().on("POST", QStringLiteral("/broadcast/pending-actions/b1/approve"),
                            FakeService::Reply::json({{"ok", true}}));
        m_fixture.fake().on("POST", QStringLiteral("/broadcast/pending-actions/b2/approve"),
                            FakeService::Reply::json({{"message", "later"}}, 501));
        PendingQueueView* view = open({{}, {}, "PENDING"});
        QTRY_VERIFY_WITH_TIMEOUT(card(view, "b1"), 3000);
        QTest::mouseClick(queueViewNamedIn<CleanButton>(card(view, "b1"), "reviewApprove"),
                          Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(PendingActionRows::idsOf(view->controller().items()),
                                  QStringList{"b2"}, 3000);
        QCOMPARE(m_fixture.fake().count("GET", kQueueViewListPath), 1);
        QVERIFY(shownToastTitles().contains(QStringLiteral("Approved")));
        QTRY_VERIFY_WITH_TIMEOUT(card(view, "b2"), 2000);
        QTest::mouseClick(queueViewNamedIn<CleanButton>(card(view, "b2"), "reviewApprove"),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            shownToastTitles().contains(QStringLiteral("Not ready to send yet")), 3000);
        QCOMPARE(PendingActionRows::idsOf(view->controller().items()), QStringList{"b2"});
        QTRY_VERIFY_WITH_TIMEOUT(
            queueViewNamedIn<CleanButton>(card(view, "b2"), "reviewApprove") &&
                queueViewNamedIn<CleanButton>(card(view, "b2"), "reviewApprove")->isEnabled(),
            2000);
    }

    void approveAllSendsOldestFirstAndReloadsPageOne()
    {
        // The group of three replies under one post: its "Approve all (3)" asks first.
        ordered_json items = ordered_json::array();
        const char* stamps[] = {"2024-01-01T03:00:00Z", "2024-01-01T01:00:00Z",
                                "2024-01-01T02:00:00Z"};
        const char* ids[] = {"c", "a", "b"};
        for (int i = 0; i < 3; ++i) {
            items.push_back({{"id", ids[i]},
                             {"actionType", "COMMENT_REPLY"},
                             {"platform", "instagram"},
                             {"createdAt", stamps[i]},
                             {"payload",
                              {{"parentPostId", "p1"},
                               {"parentPostText", "Launch!"},
                               {"commentText", "Nice"},
                               {"draftText", "Thanks"}}}});
        }
        m_fixture.fake().on("GET", kQueueViewListPath,
                            FakeService::Reply::json(queueViewListReply(items)));
        m_fixture.fake().on(
            "POST", QStringLiteral("/pending-actions/bulk-approve"),
            FakeService::Reply::json(
                {{"success", true},
                 {"data", {{"approvedActionIds", {"a", "b"}}, {"failedActionIds", {"c"}}}}}));
        PendingQueueView* view = open({{"COMMENT_REPLY"}, {}, "PENDING"});
        CleanButton* approveAll = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (approveAll = view->findChild<CleanButton*>(QStringLiteral("reviewGroupApproveAll"))),
            3000);
        QCOMPARE(approveAll->text(), QStringLiteral("Approve all (3)"));
        QTest::mouseClick(approveAll, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(queueViewConfirmButton(m_host.get()), 2000);
        QCOMPARE(m_fixture.fake().count("POST", QStringLiteral("/pending-actions/bulk-approve")),
                 0);
        QTest::mouseClick(queueViewConfirmButton(m_host.get()), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake().count("GET", kQueueViewListPath), 2, 3000);
        const auto posts =
            m_fixture.fake().requestsTo("POST", QStringLiteral("/pending-actions/bulk-approve"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(QString::fromStdString(posts.first().json().dump()),
                 QStringLiteral(R"({"pendingActionIds":["a","b","c"]})"));
        QCOMPARE(m_fixture.fake()
                     .requestsTo("GET", kQueueViewListPath)
                     .last()
                     .query.queryItemValue(QStringLiteral("page")),
                 QStringLiteral("1"));
        QTRY_VERIFY_WITH_TIMEOUT(
            shownToastTitles().contains(QStringLiteral("2 items sent, 1 could not be sent")), 2000);
    }

    void bulkApproveAsksAbove20Only_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("asks");
        QTest::newRow("20 items: at once") << 20 << false;
        QTest::newRow("21 items: asks first") << 21 << true;
    }

    void bulkApproveAsksAbove20Only()
    {
        QFETCH(int, count);
        QFETCH(bool, asks);
        m_fixture.fake().on(
            "GET", kQueueViewListPath,
            FakeService::Reply::json(queueViewListReply(queueViewManyItems(count))));
        m_fixture.fake().on(
            "POST", QStringLiteral("/pending-actions/bulk-approve"),
            FakeService::Reply::json({{"data", {{"approvedActionIds", {"x"}}}}}).withDelay(200ms));
        PendingQueueView* view = open({{}, {}, "PENDING"});
        QTRY_COMPARE_WITH_TIMEOUT(view->controller().items().size(), count, 3000);
        TextActionButton* select = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (select = view->findChild<TextActionButton*>(QStringLiteral("reviewSelectToggle"))),
            2000);
        QTest::mouseClick(select, Qt::LeftButton);
        CleanButton* approveAll = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (approveAll = view->findChild<CleanButton*>(QStringLiteral("bulkApproveAll"))), 2000);
        QTest::mouseClick(approveAll, Qt::LeftButton);
        if (asks) {
            QTRY_VERIFY_WITH_TIMEOUT(queueViewConfirmButton(m_host.get()), 2000);
            QCOMPARE(
                m_fixture.fake().count("POST", QStringLiteral("/pending-actions/bulk-approve")), 0);
            QTest::mouseClick(queueViewConfirmButton(m_host.get()), Qt::LeftButton);
        }
        // While the call runs a second bulk decision is refused.
        QTRY_VERIFY_WITH_TIMEOUT(view->reviewList()->controller().bulkBusy(), 2000);
        QVERIFY(!queueViewConfirmButton(m_host.get()));
        approveAllAgain(view);
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake().count("GET", kQueueViewListPath), 2, 3000);
        QCOMPARE(m_fixture.fake().count("POST", QStringLiteral("/pending-actions/bulk-approve")),
                 1);
        QVERIFY(!view->reviewList()->controller().selectionMode());
    }

private:
    static void approveAllAgain(PendingQueueView* view)
    {
        auto task = view->reviewList()->controller().approveAll();
        Q_UNUSED(task);
    }

    static QWidget* card(PendingQueueView* view, const char* id)
    {
        return view->findChild<QWidget*>(QStringLiteral("reviewCard:") + QLatin1String(id));
    }

    PendingQueueView* open(PendingQueueScope scope)
    {
        PendingQueueView::Inputs inputs;
        inputs.scope = std::move(scope);
        inputs.emptyTitle = QStringLiteral("All caught up");
        inputs.emptyMessage = QStringLiteral("Nothing waits on you.");
        inputs.push = [this](const QString& location) { m_pushed.append(location); };
        inputs.openExternal = [](const QUrl&) { return true; };
        auto* view = new PendingQueueView(std::move(inputs));
        m_host.reset(openOverlayWindow(view, QSize(900, 900)));
        return view;
    }

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<OverlayHost> m_host;
    QStringList m_pushed;
};

KELD_TEST(TestPendingQueueView);
#include "tst_pending_queue_view.moc"

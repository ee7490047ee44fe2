#include "../services/client_waits.h"
#include "clock_lease_timers.h"
#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/loopback_service_host.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/saga_review_grid_artifact.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using Reply = FakeService::Reply;

namespace {

const QString kGridReviewPath = QStringLiteral("/broadcast/saga/s1/review");

// A success reply of saga s1 in the given status with one section of the given rows.
Reply gridSheet(const char* status, const char* rows)
{
    const std::string text = std::string(R"({"status":"success","data":{"saga":{"id":"s1",)") +
                             R"("status":")" + status + R"(","totalPosts":3},"sections":[)" +
                             R"({"channel":"voice","mode":"calls","rows":)" + rows + "}]}}";
    return Reply::json(nlohmann::ordered_json::parse(text));
}

const char* const kGridRows =
    R"([{"postId":"ready1"},{"postId":"ready2"},{"postId":"sending","status":"EXECUTING"},)"
    R"({"postId":"flagged","flags":[{"code":"LONG","message":"Too long"}]}])";

int gridReads(const FakeService& fake)
{
    int reads = 0;
    for (const auto& request : fake.requests()) {
        reads += request.method == "GET" && request.path == kGridReviewPath ? 1 : 0;
    }
    return reads;
}

} // namespace

class TestSagaReviewGridArtifact final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_host->isListening());
        m_timers = std::make_shared<ClockLeaseTimers>();
        m_clock = std::make_unique<TestClock>();
    }
    void cleanup()
    {
        m_grid.reset();
        // The detached reads of the grid end before the client goes.
        QVERIFY(ClientWaits::settleClient());
        m_host.reset();
        m_clock.reset();
    }

    void firstReadShowsLoadingThenTheSheet();
    void failedFirstReadShowsTheErrorText();
    void pollReadsEveryEightSecondsOnlyWhileShown();
    void finishedSagaStopsThePoll();
    void onlyReadyRowsCanBeChosen_data();
    void onlyReadyRowsCanBeChosen();
    void readDropsRowsThatStoppedBeingReady();
    void failedPollKeepsSheetAndSelection();
    void olderReadNeverReplacesNewer();
    void actionsOnSuccessAndFailure();
    void redraftChecksItsInput();
    void openingFromThePanelStartsThePoll();

private:
    SagaReviewGridArtifact& makeGrid(const QString& interrupt = QStringLiteral("int-1"))
    {
        m_grid =
            std::make_shared<SagaReviewGridArtifact>(interrupt, QStringLiteral("s1"), m_timers);
        return *m_grid;
    }
    void loaded()
    {
        m_host->fake.on("GET", kGridReviewPath, gridSheet("AWAITING", kGridRows));
        makeGrid();
        QTRY_VERIFY(m_grid->response());
    }

    std::unique_ptr<LoopbackServiceHost> m_host;
    std::shared_ptr<ClockLeaseTimers> m_timers;
    std::shared_ptr<SagaReviewGridArtifact> m_grid;
    std::unique_ptr<TestClock> m_clock;
};

void TestSagaReviewGridArtifact::firstReadShowsLoadingThenTheSheet()
{
    m_host->fake.on("GET", kGridReviewPath, gridSheet("AWAITING", kGridRows));
    SagaReviewGridArtifact& grid = makeGrid();
    QVERIFY(grid.isLoading());
    QVERIFY(!grid.response());
    QCOMPARE(grid.kind(), QStringLiteral("saga-review-grid"));
    QCOMPARE(grid.fingerprint(), QStringLiteral("live:saga-review:s1"));
    QTRY_VERIFY(grid.response());
    QVERIFY(!grid.isLoading());
    QCOMPARE(grid.allRows().size(), 4);
    QCOMPARE(grid.fingerprint(), QStringLiteral("live:saga-review:s1"));
    // Opening alone does not poll: the panel starts it.
    QVERIFY(!grid.isPolling());
}

void TestSagaReviewGridArtifact::failedFirstReadShowsTheErrorText()
{
    m_host->fake.on("GET", kGridReviewPath, Reply::empty(500));
    SagaReviewGridArtifact& grid = makeGrid();
    QTRY_VERIFY(grid.errorMessage());
    QCOMPARE(*grid.errorMessage(), QStringLiteral("Couldn't load this review. Pull to try again."));
    QVERIFY(!grid.isLoading());
    QVERIFY(!grid.response());
}

void TestSagaReviewGridArtifact::pollReadsEveryEightSecondsOnlyWhileShown()
{
    loaded();
    QCOMPARE(gridReads(m_host->fake), 1);
    m_grid->onVisibilityChanged(true);
    m_grid->onVisibilityChanged(true);
    QCOMPARE(m_timers->running(), 1);

    m_timers->advance(*m_clock, std::chrono::milliseconds(7999));
    QVERIFY(ClientWaits::roundTrip(m_host->fake));
    QCOMPARE(gridReads(m_host->fake), 1);
    m_timers->advance(*m_clock, std::chrono::milliseconds(1));
    QTRY_COMPARE(gridReads(m_host->fake), 2);
    m_timers->advance(*m_clock, std::chrono::milliseconds(8000));
    QTRY_COMPARE(gridReads(m_host->fake), 3);

    m_grid->onVisibilityChanged(false);
    QCOMPARE(m_timers->running(), 0);
    m_timers->advance(*m_clock, std::chrono::milliseconds(80000));
    QVERIFY(ClientWaits::roundTrip(m_host->fake));
    QCOMPARE(gridReads(m_host->fake), 3);
}

void TestSagaReviewGridArtifact::finishedSagaStopsThePoll()
{
    m_host->fake.on("GET", kGridReviewPath,
                    QList<Reply>{gridSheet("AWAITING", kGridRows), gridSheet("ABANDONED", "[]")});
    makeGrid();
    QTRY_VERIFY(m_grid->response());
    m_grid->onVisibilityChanged(true);
    m_timers->advance(*m_clock, SagaReviewGridArtifact::kPollInterval);
    QTRY_COMPARE(m_grid->response()->saga.status, QStringLiteral("ABANDONED"));
    QVERIFY(!m_grid->isPolling());
    QCOMPARE(m_timers->running(), 0);
    // Showing the panel again starts it again; its next read stops it again.
    m_grid->onVisibilityChanged(true);
    QVERIFY(m_grid->isPolling());
    m_timers->advance(*m_clock, SagaReviewGridArtifact::kPollInterval);
    QTRY_VERIFY(!m_grid->isPolling());
}

void TestSagaReviewGridArtifact::onlyReadyRowsCanBeChosen_data()
{
    QTest::addColumn<QString>("postId");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("ready row") << "ready1" << true;
    QTest::newRow("executing row") << "sending" << false;
    QTest::newRow("flagged pending row") << "flagged" << false;
    QTest::newRow("unknown id") << "nobody" << false;
}

void TestSagaReviewGridArtifact::onlyReadyRowsCanBeChosen()
{
    QFETCH(QString, postId);
    QFETCH(bool, chosen);
    loaded();
    QSignalSpy changed(m_grid.get(), &Artifact::changed);
    m_grid->toggleSelected(postId);
    QCOMPARE(m_grid->isSelected(postId), chosen);
    QCOMPARE(changed.isEmpty(), !chosen);
    m_grid->toggleSelected(postId);
    QVERIFY(m_grid->selectedPostIds().isEmpty());
}

void TestSagaReviewGridArtifact::readDropsRowsThatStoppedBeingReady()
{
    m_host->fake.on(
        "GET", kGridReviewPath,
        QList<Reply>{gridSheet("AWAITING", kGridRows),
                     gridSheet("AWAITING", R"([{"postId":"ready1","status":"COMPLETED"},)"
                                           R"({"postId":"ready2"}])")});
    makeGrid();
    QTRY_VERIFY(m_grid->response());
    m_grid->selectAllUnflagged();
    QCOMPARE(m_grid->selectedPostIds(), QStringList({"ready1", "ready2"}));
    TestAwait::awaitTask(m_grid->refresh(true));
    QCOMPARE(m_grid->selectedPostIds(), QStringList({"ready2"}));
}

void TestSagaReviewGridArtifact::failedPollKeepsSheetAndSelection()
{
    m_host->fake.on("GET", kGridReviewPath,
                    QList<Reply>{gridSheet("AWAITING", kGridRows), Reply::empty(503)});
    makeGrid();
    QTRY_VERIFY(m_grid->response());
    m_grid->toggleSelected(QStringLiteral("ready2"));
    QSignalSpy changed(m_grid.get(), &Artifact::changed);
    TestAwait::awaitTask(m_grid->refresh(true));
    QVERIFY(changed.isEmpty());
    QCOMPARE(m_grid->allRows().size(), 4);
    QCOMPARE(m_grid->selectedPostIds(), QStringList({"ready2"}));
    QVERIFY(!m_grid->errorMessage());
}

void TestSagaReviewGridArtifact::olderReadNeverReplacesNewer()
{
    loaded();
    // The first of two overlapping reads answers last, with an older sheet.
    m_host->fake.on("GET", kGridReviewPath,
                    QList<Reply>{gridSheet("OLDER", "[]").withDelay(std::chrono::milliseconds(300)),
                                 gridSheet("NEWER", "[]")});
    auto first = m_grid->refresh(true);
    // The first read is the one that gets the slow answer.
    QTRY_COMPARE(gridReads(m_host->fake), 2);
    TestAwait::awaitTask(m_grid->refresh(true));
    QCOMPARE(m_grid->response()->saga.status, QStringLiteral("NEWER"));
    TestAwait::awaitTask(std::move(first));
    QCOMPARE(m_grid->response()->saga.status, QStringLiteral("NEWER"));
}

void TestSagaReviewGridArtifact::actionsOnSuccessAndFailure()
{
    loaded();
    m_grid->selectAllUnflagged();
    m_host->fake.on("POST", QStringLiteral("/broadcast/saga/s1/release"), Reply::empty(500));
    QVERIFY(!TestAwait::awaitTask(m_grid->release(QStringLiteral("remainder"))));
    QCOMPARE(m_grid->selectedPostIds(), QStringList({"ready1", "ready2"}));

    m_host->fake.on("PATCH", QStringLiteral("/broadcast/saga/s1/posts/ready1"),
                    Reply::json(nlohmann::ordered_json::object()));
    // Held back before the read ends: the hold itself drops the row from the choice.
    m_host->fake.on("GET", kGridReviewPath,
                    gridSheet("AWAITING", kGridRows).withDelay(std::chrono::milliseconds(200)));
    auto skip = m_grid->skipRow(QStringLiteral("ready1"));
    QTRY_COMPARE(m_grid->selectedPostIds(), QStringList({"ready2"}));
    QVERIFY(TestAwait::awaitTask(std::move(skip)));

    m_host->fake.on("POST", QStringLiteral("/broadcast/saga/s1/release"),
                    Reply::json(nlohmann::ordered_json::object()));
    const int readsBefore = gridReads(m_host->fake);
    QVERIFY(TestAwait::awaitTask(m_grid->release(QStringLiteral("remainder"))));
    QVERIFY(m_grid->selectedPostIds().isEmpty());
    QCOMPARE(gridReads(m_host->fake), readsBefore + 1);
}

void TestSagaReviewGridArtifact::redraftChecksItsInput()
{
    loaded();
    m_host->fake.on("POST", QStringLiteral("/broadcast/saga/s1/regenerate"),
                    Reply::json(nlohmann::ordered_json::object()));
    QVERIFY(!TestAwait::awaitTask(m_grid->regenerateSelected(QStringLiteral("Shorter"))));
    m_grid->toggleSelected(QStringLiteral("ready2"));
    QVERIFY(!TestAwait::awaitTask(m_grid->regenerateSelected(QStringLiteral("  \t "))));
    QVERIFY(TestAwait::awaitTask(m_grid->regenerateSelected(QStringLiteral("  Shorter "))));
    QList<QByteArray> bodies;
    for (const auto& request : m_host->fake.requests()) {
        if (request.method == "POST") {
            bodies.append(request.body);
        }
    }
    QCOMPARE(bodies, QList<QByteArray>({R"({"postIds":["ready2"],"guidance":"Shorter"})"}));
}

void TestSagaReviewGridArtifact::openingFromThePanelStartsThePoll()
{
    m_host->fake.on("GET", kGridReviewPath, gridSheet("AWAITING", kGridRows));
    ArtifactPanelController panel;
    panel.setLeaseTimers(m_timers);
    panel.openSagaReview(QStringLiteral("conv-1"), QStringLiteral("int-1"), QStringLiteral("s1"),
                         QStringLiteral("Spring launch"));
    auto grid = std::dynamic_pointer_cast<SagaReviewGridArtifact>(panel.openRecord()->artifact);
    QVERIFY(grid);
    QVERIFY(std::holds_alternative<InlineSource>(panel.openRecord()->source));
    QCOMPARE(panel.openRecord()->openedFromConversationId, QStringLiteral("conv-1"));
    QVERIFY(grid->isPolling());
    panel.setVisibility(false);
    QVERIFY(!grid->isPolling());
    panel.setVisibility(true);
    QVERIFY(grid->isPolling());
    QTRY_VERIFY(grid->response());
    panel.close();
}

KELD_TEST(TestSagaReviewGridArtifact);
#include "tst_saga_review_grid_artifact.moc"

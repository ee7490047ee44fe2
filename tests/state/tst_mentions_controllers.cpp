#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "controller_close_check.h"
#include "services/tst_dio_client_support.h"

#include "services/net/dio_client.h"
#include "services/rest/knowledge/mentions_dossier_service.h"
#include "state/mentions/mentions_current_controller.h"
#include "state/mentions/mentions_report_controller.h"
#include "state/mentions/mentions_request_controller.h"
#include "utils/async_errors.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

using nlohmann::ordered_json;

namespace MentionsControllersTest {

std::shared_ptr<MentionsDossierService> dossiers()
{
    return std::make_shared<MentionsDossierService>(DioClient::instance());
}

MentionsRequestController::Request request()
{
    MentionsRequestController::Request request;
    request.subjectName = QStringLiteral("Ada");
    request.recipientEmail = QStringLiteral("team@firm.example");
    return request;
}

// Awaits `task` and records whether its caller was told the answer was dropped.
template <typename T>
QCoro::Task<void> recordDropped(QCoro::Task<RequestOutcome<T>> task, std::shared_ptr<bool> dropped)
{
    const RequestOutcome<T> outcome = co_await std::move(task);
    *dropped = outcome.dropped();
}

} // namespace MentionsControllersTest

// The controllers of the mentions screens: what a read reports in each phase, and what closing
// their page mid-request leaves behind.
class TestMentionsControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    // Today's mentions: loading until the read ends, then the content or the failure's text.
    void currentRead_data()
    {
        using Phase = MentionsCurrentController::Phase;
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("error");
        QTest::newRow("mentions") << FakeService::Reply::json(
                                         {{"success", true}, {"data", {{"totalMentions", 2}}}})
                                  << int(Phase::content) << QString();
        QTest::newRow("refused with a message")
            << FakeService::Reply::json({{"success", false}, {"message", "Nope"}})
            << int(Phase::error) << QStringLiteral("Nope");
        QTest::newRow("success without data")
            << FakeService::Reply::json({{"success", true}}) << int(Phase::error)
            << QStringLiteral("Unknown error");
    }
    void currentRead()
    {
        QFETCH(FakeService::Reply, reply);
        QFETCH(int, phase);
        QFETCH(QString, error);
        m_fixture.fake().on("GET", QStringLiteral("/dossier/mentions/current"), reply);
        MentionsCurrentController controller(MentionsControllersTest::dossiers());
        QCOMPARE(controller.phase(), MentionsCurrentController::Phase::loading);
        auto loading = controller.load();
        QVERIFY(controller.isLoading());
        TestAwait::awaitTask(std::move(loading));
        QVERIFY(!controller.isLoading());
        QCOMPARE(int(controller.phase()), phase);
        QCOMPARE(controller.error().value_or(QString()), error);
        QCOMPARE(controller.data().has_value(), error.isEmpty());
    }

    // A dossier read, then a refused read again: the error's text shows and the data read
    // before stays; a read without a service fails with its own text.
    void reportReadAgainKeepsItsData()
    {
        using Phase = MentionsReportController::Phase;
        FakeService& fake = m_fixture.fake();
        fake.on(
            "GET", QStringLiteral("/dossier/mentions/reports/r1"),
            FakeService::Reply::json({{"status", "success"}, {"data", {{"subjectName", "Ada"}}}}));
        MentionsReportController controller(QStringLiteral("r1"),
                                            MentionsControllersTest::dossiers());
        QSignalSpy changed(&controller, &MentionsReportController::changed);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.phase(), Phase::content);
        QCOMPARE(changed.count(), 2);
        fake.on("GET", QStringLiteral("/dossier/mentions/reports/r1"),
                FakeService::Reply::json({{"status", "error"}, {"message", "Gone away"}}));
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.phase(), Phase::error);
        QCOMPARE(controller.error(), std::optional<QString>(QStringLiteral("Gone away")));
        QVERIFY(controller.data());
        QCOMPARE(controller.data()->json().value("subjectName", ""), std::string("Ada"));

        MentionsReportController orphan(QStringLiteral("r1"), nullptr);
        TestAwait::awaitTask(orphan.load());
        QCOMPARE(orphan.error(), std::optional<QString>(QStringLiteral("No mentions service.")));
        const RequestOutcome<std::optional<QString>> link = TestAwait::awaitTask(orphan.pdfLink());
        QVERIFY(link.failed());
    }

    // A dossier request is the form's busy flag: a second one while it runs is dropped unsent.
    void requestRunsOnceAtATime()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("POST", QStringLiteral("/dossier/mentions"),
                FakeService::Reply::json({{"status", "success"}})
                    .withDelay(std::chrono::milliseconds(100)));
        MentionsRequestController controller(MentionsControllersTest::dossiers());
        QSignalSpy changed(&controller, &MentionsRequestController::changed);
        auto first = controller.submit(MentionsControllersTest::request());
        QVERIFY(controller.isSubmitting());
        QCOMPARE(changed.count(), 1);
        QVERIFY(
            TestAwait::awaitTask(controller.submit(MentionsControllersTest::request())).dropped());
        QVERIFY(TestAwait::awaitTask(std::move(first)).succeeded());
        QVERIFY(!controller.isSubmitting());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(fake.count("POST", QStringLiteral("/dossier/mentions")), 1);

        fake.on("POST", QStringLiteral("/dossier/mentions"),
                FakeService::Reply::json({{"status", "error"}, {"message", "Quota"}}));
        const RequestOutcome<void> refused =
            TestAwait::awaitTask(controller.submit(MentionsControllersTest::request()));
        QVERIFY(refused.failed());
        QCOMPARE(AsyncErrors::describe(refused.error()), QStringLiteral("Quota"));
    }

    // Each screen closed while its controller's request is held open: the request is aborted,
    // nothing more is sent, nothing is announced, and a page awaiting the answer is told it was
    // dropped.
    void closingMidRequestAbortsIt_data()
    {
        QTest::addColumn<int>("request");
        QTest::newRow("today's mentions") << 0;
        QTest::newRow("dossier") << 1;
        QTest::newRow("dossier PDF link") << 2;
        QTest::newRow("dossier request") << 3;
    }
    void closingMidRequestAbortsIt()
    {
        using MentionsControllersTest::dossiers;
        using MentionsControllersTest::recordDropped;
        QFETCH(int, request);
        FakeService& fake = m_fixture.fake();
        auto dropped = std::make_shared<bool>(true);
        switch (request) {
        case 0:
            ControllerCloseCheck::closesMidRequest<MentionsCurrentController>(
                fake, "GET", QStringLiteral("/dossier/mentions/current"),
                std::make_unique<MentionsCurrentController>(dossiers()),
                [](MentionsCurrentController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 1:
            ControllerCloseCheck::closesMidRequest<MentionsReportController>(
                fake, "GET", QStringLiteral("/dossier/mentions/reports/r1"),
                std::make_unique<MentionsReportController>(QStringLiteral("r1"), dossiers()),
                [](MentionsReportController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 2:
            *dropped = false;
            ControllerCloseCheck::closesMidRequest<MentionsReportController>(
                fake, "GET", QStringLiteral("/dossier/mentions/reports/r1/pdf"),
                std::make_unique<MentionsReportController>(QStringLiteral("r1"), dossiers()),
                [dropped](MentionsReportController& c) {
                    AsyncErrors::detach(recordDropped(c.pdfLink(), dropped));
                });
            break;
        case 3:
            *dropped = false;
            ControllerCloseCheck::closesMidRequest<MentionsRequestController>(
                fake, "POST", QStringLiteral("/dossier/mentions"),
                std::make_unique<MentionsRequestController>(dossiers()),
                [dropped](MentionsRequestController& c) {
                    AsyncErrors::detach(
                        recordDropped(c.submit(MentionsControllersTest::request()), dropped));
                });
            break;
        default:
            QFAIL("no such request");
        }
        QTRY_VERIFY(*dropped);
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestMentionsControllers);
#include "tst_mentions_controllers.moc"

#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "controller_close_check.h"
#include "services/tst_dio_client_support.h"

#include "state/email_inbox_controller.h"
#include "state/inbox/email_thread_controller.h"
#include "state/pending_action_detail_controller.h"
#include "utils/async_errors.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;
using Phase = EmailThreadController::Phase;

namespace {

const QString kThreadPath = QStringLiteral("/inbox/threads/t-1");

} // namespace

// The controllers of the inbox screens: the phases they report and what closing their page
// mid-request leaves behind.
class TestInboxControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    void threadPhases_data()
    {
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("messages");
        QTest::newRow("found") << FakeService::Reply::json(
                                      {{"subject", "Delivery"},
                                       {"messages",
                                        {{{"fromAddress", "a@b.example"}, {"bodyText", "Hi"}},
                                         {{"fromAddress", "c@d.example"}, {"bodyText", "Yes"}}}}})
                               << int(Phase::content) << 2;
        QTest::newRow("gone") << FakeService::Reply::json({{"message", "not found"}}, 404)
                              << int(Phase::missing) << 0;
        QTest::newRow("not an object")
            << FakeService::Reply::json(ordered_json::array()) << int(Phase::missing) << 0;
    }

    void threadPhases()
    {
        QFETCH(FakeService::Reply, reply);
        QFETCH(int, phase);
        QFETCH(int, messages);
        m_fixture.fake().on("GET", kThreadPath, reply);
        EmailThreadController thread(QStringLiteral("t-1"));
        QSignalSpy changed(&thread, &EmailThreadController::changed);
        QCOMPARE(thread.phase(), Phase::loading);
        thread.start();
        QTRY_COMPARE(int(thread.phase()), phase);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(thread.detail() ? int(thread.detail()->messages.size()) : 0, messages);
    }

    void closingMidRequestAbortsIt_data()
    {
        QTest::addColumn<int>("screen");
        QTest::newRow("thread") << 0;
        QTest::newRow("pending action") << 1;
        QTest::newRow("emails") << 2;
    }

    void closingMidRequestAbortsIt()
    {
        QFETCH(int, screen);
        FakeService& fake = m_fixture.fake();
        switch (screen) {
        case 0:
            ControllerCloseCheck::closesMidRequest<EmailThreadController>(
                fake, "GET", kThreadPath,
                std::make_unique<EmailThreadController>(QStringLiteral("t-1")),
                [](EmailThreadController& c) { c.start(); });
            break;
        case 1:
            ControllerCloseCheck::closesMidRequest<PendingActionDetailController>(
                fake, "GET", QStringLiteral("/broadcast/pending-actions/x"),
                std::make_unique<PendingActionDetailController>(QStringLiteral("x")),
                [](PendingActionDetailController& c) { AsyncErrors::detach(c.load()); });
            break;
        default:
            ControllerCloseCheck::closesMidRequest<EmailInboxController>(
                fake, "GET", QStringLiteral("/inbox/threads"),
                std::make_unique<EmailInboxController>(),
                [](EmailInboxController& c) { AsyncErrors::detach(c.load(true)); });
            break;
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestInboxControllers);
#include "tst_inbox_controllers.moc"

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
using ThreadPhase = EmailThreadController::Phase;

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
                               << int(ThreadPhase::content) << 2;
        QTest::newRow("gone") << FakeService::Reply::json({{"message", "not found"}}, 404)
                              << int(ThreadPhase::missing) << 0;
        QTest::newRow("not an object")
            << FakeService::Reply::json(ordered_json::array()) << int(ThreadPhase::missing) << 0;
    }

    void threadPhases()
    {
        QFETCH(FakeService::Reply, reply);
        QFETCH(int, phase);
        QFETCH(int, messages);
        m_fixture.fake().on("GET", kThreadPath, reply);
        EmailThreadController thread(QStringLiteral("t-1"));
        QSignalSpy changed(&thread, &EmailThreadController::changed);
        QCOMPARE(thread.phase(), ThreadPhase::loading);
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

    // Saving a decision draft's missing contact detail: nothing once saved, the server's own
    // words for a refusal, an empty text for a failure without words.
    void draftRecipientSaveFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("replyBody");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("text");
        QTest::newRow("saved") << 200 << R"({"data":{"id":"c-1","name":"Leena"}})" << false
                               << QString();
        QTest::newRow("refusal keeps the server's words")
            << 400 << R"({"message":"That phone belongs to another contact"})" << true
            << QStringLiteral("That phone belongs to another contact");
        QTest::newRow("failure without words is empty") << 500 << R"("down")" << true << QString();
    }

    void draftRecipientSaveFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, replyBody);
        QFETCH(bool, failed);
        QFETCH(QString, text);
        FakeService& fake = m_fixture.fake();
        fake.on("PUT", QStringLiteral("/contacts/c-1"),
                FakeService::Reply::json(ordered_json::parse(replyBody.toStdString()), status));
        PendingActionDetailController controller(QStringLiteral("x"));
        const std::optional<QString> error = TestAwait::awaitTask(controller.updateDraftRecipient(
            QStringLiteral("c-1"), std::nullopt, QStringLiteral("+919800000000"), std::nullopt));
        QCOMPARE(error.has_value(), failed);
        QCOMPARE(error.value_or(QString()), text);
        const auto puts = fake.requestsTo("PUT", QStringLiteral("/contacts/c-1"));
        QCOMPARE(puts.size(), qsizetype(1));
        QCOMPARE(QString::fromStdString(puts.first().json().at("phone").dump()),
                 QStringLiteral(R"("+919800000000")"));
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestInboxControllers);
#include "tst_inbox_controllers.moc"

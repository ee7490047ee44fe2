#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "services/settle_task.h"
#include "services/tst_dio_client_support.h"

#include "state/settings/key_setup_submission.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

using nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace {

const QString kKeyPath = QStringLiteral("/oauth/razorpay/byok");

} // namespace

// The controllers of the settings and connector screens: the busy flags their pending requests
// are, the failures they hand on, and what closing their page mid-request leaves behind.
class TestSettingsControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    // The pending check is the wizard's busy flag; a second press while it runs sends nothing.
    void submissionIsBusyWhileItsCheckRuns()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("POST", kKeyPath, Reply::json({{"status", "success"}, {"id", "k-1"}}));
        KeySetupSubmission submission;
        QVERIFY(!submission.isSubmitting());
        auto first = settle(submission.call(kKeyPath, ordered_json{{"keyId", "a"}}));
        QVERIFY(submission.isSubmitting());
        auto second = settle(submission.call(kKeyPath, ordered_json{{"keyId", "b"}}));
        QVERIFY(second->done);
        QVERIFY(second->value && !second->value->has_value());
        QTRY_VERIFY_WITH_TIMEOUT(first->done, 3000);
        QVERIFY(!submission.isSubmitting());
        QVERIFY(first->value && first->value->has_value());
        QVERIFY((*first->value)->answered);
        QCOMPARE((*first->value)->body.value("id", ""), std::string("k-1"));
        QCOMPARE(fake.count("POST", kKeyPath), 1);
    }

    // A refusal comes back as the reply the wizard shows; it is no failure of the submission.
    void submissionHandsBackARefusal()
    {
        m_fixture.fake().on("POST", kKeyPath,
                            Reply::json({{"message", "invalid_key"}}, 400));
        KeySetupSubmission submission;
        const std::optional<KeySetupReply> reply =
            TestAwait::awaitTask(submission.submit(kKeyPath, ordered_json::object()));
        QVERIFY(reply.has_value());
        QVERIFY(!reply->accepted);
        QCOMPARE(reply->errorCode, std::optional<QString>(QStringLiteral("invalid_key")));
        QVERIFY(!submission.isSubmitting());
    }

    // The wizard closed while its check runs: the request is aborted and its caller handed
    // nothing, so it touches no page.
    void closingMidSubmissionAbortsIt()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("POST", kKeyPath, Reply::hanging());
        auto submission = std::make_unique<KeySetupSubmission>();
        auto pending = settle(submission->call(kKeyPath, ordered_json::object()));
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("POST", kKeyPath), 1, 3000);
        submission.reset();
        QTRY_COMPARE_WITH_TIMEOUT(fake.openConnectionCount(), 0, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(pending->done, 3000);
        QVERIFY(!pending->error);
        QVERIFY(pending->value && !pending->value->has_value());
        QCOMPARE(fake.requests().size(), qsizetype(1));
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestSettingsControllers);
#include "tst_settings_controllers.moc"

#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "services/net/dio_client.h"
#include "services/rest/knowledge/leader_profile_data.h"
#include "state/landing/leader_profile_controller.h"
#include "utils/http_access.h"

#include <QTest>

#include <memory>

using Reply = FakeService::Reply;

namespace {

const QString kProfile = QStringLiteral("/user/profile");
const QString kDecisions = QStringLiteral("/decisions");
const QString kPrompts = QStringLiteral("/user/prompts");

LeaderProfileController::SessionReader ownSession()
{
    return []() -> QCoro::Task<std::optional<SessionContext>> {
        co_return SessionContext(
            SessionContext::Fields{.userId = QStringLiteral("u-1"), .hasOwnWorkspace = true});
    };
}

} // namespace

class TestLeaderProfileController final : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackServiceHost> m_service;
    QStringList m_cancelled;

private Q_SLOTS:
    void init()
    {
        m_service = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_service->isListening());
        LeaderProfileController::forgetCachedProfile();
        LeaderProfileData::clearCachedEntries();
        m_cancelled.clear();
        connect(&DioClient::instance().network(), &HttpAccess::finished, this,
                [this](HttpReply* reply) {
                    if (reply->error() == QNetworkReply::OperationCanceledError) {
                        m_cancelled.append(reply->url().path());
                    }
                });
    }
    void cleanup()
    {
        disconnect(&DioClient::instance().network(), nullptr, this, nullptr);
        LeaderProfileData::clearCachedEntries();
        m_service.reset();
    }

    // The page closed while the profile and the rules are read: both requests are aborted and
    // nothing changes afterwards.
    void closingMidReadCancelsAndChangesNothing()
    {
        m_service->fake.on("GET", kProfile, Reply::hanging());
        m_service->fake.on("GET", kDecisions, Reply::hanging());
        auto controller = std::make_unique<LeaderProfileController>(ownSession());
        controller->start();
        QTRY_COMPARE(m_service->fake.count("GET", kProfile), 1);
        QTRY_COMPARE(m_service->fake.count("GET", kDecisions), 1);
        QVERIFY(controller->isLoading() && controller->isLoadingDecisions());
        int changes = 0;
        connect(controller.get(), &LeaderProfileController::changed, this,
                [&changes] { ++changes; });
        controller.reset();
        QTRY_COMPARE(m_cancelled.size(), 2);
        QVERIFY(m_cancelled.contains(kProfile));
        QVERIFY(m_cancelled.contains(kDecisions));
        QCoreApplication::processEvents();
        QCOMPARE(changes, 0);
    }

    // An instruction being saved when the page closes is still saved: the text is the user's.
    // Only the answer is dropped.
    void aSaveOutlivesTheClosedPage()
    {
        m_service->fake.on("GET", kProfile, Reply::json({{"name", "Ana"}}));
        m_service->fake.on("GET", kPrompts, Reply::json(nlohmann::ordered_json::object()));
        m_service->fake.on("GET", kDecisions,
                           Reply::json({{"data", nlohmann::ordered_json::array()}}));
        m_service->fake.on("PUT", kPrompts, Reply::hanging());
        auto controller = std::make_unique<LeaderProfileController>(ownSession());
        controller->start();
        QTRY_VERIFY(!controller->isLoading() && !controller->isLoadingDecisions());
        auto saved =
            controller->savePrompt(QStringLiteral("relevancePrompt"), QStringLiteral("Local news"));
        QCOMPARE(controller->prompts().value(QStringLiteral("relevancePrompt")),
                 QStringLiteral("Local news"));
        QTRY_COMPARE(m_service->fake.count("PUT", kPrompts), 1);
        controller.reset();
        QCoreApplication::processEvents();
        QVERIFY(!m_cancelled.contains(kPrompts));
        // Still waiting on the service; when it answers, the answer reaches nothing.
        QVERIFY(!saved.isReady());
    }
};

KELD_TEST(TestLeaderProfileController);
#include "tst_leader_profile_controller.moc"

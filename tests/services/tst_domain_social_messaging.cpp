#include "support/test_registry.h"

#include "services/domain_service_support.h"

#include "services/rest/messaging/social_messaging_service.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace DomainServiceTest;

// The direct-message reads of Facebook Pages and Instagram accounts.
class TestDomainSocialMessaging final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reads_data()
    {
        QTest::addColumn<bool>("withAccount");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("data null, whole body")
            << true << bodyOf({{"data", nullptr}}) << QByteArray("application/json") << "0";
        QTest::newRow("data a list") << false << bodyOf({{"data", Json::array({Json::object()})}})
                                     << QByteArray("application/json") << "0";
        QTest::newRow("empty body")
            << false << QByteArray() << QByteArray("application/json") << "0";
        QTest::newRow("text body fails")
            << false << QByteArray("oops") << QByteArray("text/plain") << "raised: ";
    }

    void reads()
    {
        QFETCH(bool, withAccount);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const QString path = QStringLiteral("/social-messaging/conversations/t%2F1/messages");
        fixture.host.fake.on("GET", path,
                             reply.isEmpty() ? Reply::empty(200)
                                             : Reply::bytes(reply, 200, contentType));
        MessageCapture capture;
        const std::optional<QString> account =
            withAccount ? std::optional<QString>(QStringLiteral("ig1")) : std::nullopt;
        const QString got = outcomeOf([account]() -> QCoro::Task<QString> {
            const SocialMessagesResponse messages = co_await SocialMessagingService::getMessages(
                QStringLiteral("t/1"), account, QStringLiteral("p1"), QStringLiteral("instagram"));
            co_return QString::number(messages.data.size());
        });
        QVERIFY2(outcome == QLatin1String("raised: ") ? got.startsWith(outcome) : got == outcome,
                 qPrintable(got));
        const auto requests = fixture.host.fake.requestsTo("GET", path);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().query.toString(),
                 withAccount
                     ? QStringLiteral("platform=instagram&pageId=p1&igAccountId=ig1&limit=25")
                     : QStringLiteral("platform=instagram&pageId=p1&limit=25"));
        QCOMPARE(
            logged(capture.lines, QStringLiteral("[SocialMessagingService] getMessages error: ")),
            outcome == QLatin1String("raised: "));
    }

    void conversationsCarryTheirSource()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/social-messaging/conversations"),
                             Reply::json({{"data", {{"data", Json::array({{{"id", "c1"}}})}}}}));
        const SocialConversationsResponse got =
            TestAwait::awaitTask(SocialMessagingService::getConversations(
                QStringLiteral("ig1"), QStringLiteral("p1"), QStringLiteral("instagram")));
        QCOMPARE(got.data.size(), 1);
        QCOMPARE(got.data.first().pageId, QStringLiteral("p1"));
        QCOMPARE(got.data.first().platform, QStringLiteral("instagram"));
    }
};

KELD_TEST(TestDomainSocialMessaging);
#include "tst_domain_social_messaging.moc"

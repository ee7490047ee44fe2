#include "support/await_task.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "services/platform/notification_service.h"
#include "services/stores/preferences_store.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

// Where an opened notification leads, the read marks and the failed-notification history,
// against the fake service.
class TestNotificationService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    void locations_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("location");
        QTest::newRow("tweet record wins over a conversation")
            << uR"({"type":"tweet","contentRecordId":"c1","conversationId":"k1"})"_s
            << u"/updates/c1"_s;
        QTest::newRow("tweet conversation") << uR"({"type":"NEW_TWEET","conversationId":"k1"})"_s
                                            << u"/conversation/k1?from=notifications"_s;
        QTest::newRow("reddit feed") << uR"({"type":"NEW_REDDIT_POST"})"_s << u"/feed/reddit"_s;
        QTest::newRow("approval alias without id")
            << uR"({"notificationType":"PENDING-APPROVAL"})"_s << u"/notifications"_s;
        QTest::newRow("unknown type with a conversation")
            << uR"({"type":"SOMETHING_NEW","conversationId":"k2"})"_s
            << u"/conversation/k2?from=notifications"_s;
        QTest::newRow("unknown type alone")
            << uR"({"type":"SOMETHING_NEW"})"_s << u"/notifications"_s;
        QTest::newRow("notificationType null falls back to type")
            << uR"({"notificationType":null,"type":"INCOMING_DM"})"_s << u"/messaging"_s;
        QTest::newRow("digest without id")
            << uR"({"notificationType":"CONTENT_READY"})"_s << u"/digest/latest"_s;
        QTest::newRow("digest id")
            << uR"({"type":"CONTENT_READY","digestId":"d 1"})"_s << u"/digest/d%201"_s;
        QTest::newRow("saga with conversation")
            << uR"({"type":"BROADCAST_COMPLETE","sagaId":"s1","conversationId":"k&1"})"_s
            << u"/broadcast/saga/s1?conversationId=k%261"_s;
        QTest::newRow("broadcast activity")
            << uR"({"type":"BROADCAST_COMPLETE"})"_s << u"/broadcast/activity"_s;
        QTest::newRow("alert without the other party")
            << uR"({"type":"ENGAGEMENT_ALERT","platform":"x"})"_s << u"/your-activity"_s;
        QTest::newRow("alert roll-up of an empty list")
            << uR"({"type":"ENGAGEMENT_ALERT","pendingActionIds":[]})"_s
            << u"/approvals?lens=engagement"_s;
        QTest::newRow("alert roll-up with filter")
            << uR"({"type":"ENGAGEMENT_ALERT","pendingActionIds":"a,b","filter":"replies"})"_s
            << u"/approvals?lens=replies"_s;
        QTest::newRow("special day") << uR"({"type":"CONTACT_SPECIAL_DAY"})"_s << u"/contacts"_s;
        // Ids are encoded, so the router reads them back whole.
        QTest::newRow("record id with slash and question mark")
            << uR"({"type":"NEW_NEWS","contentRecordId":"a/b?c"})"_s << u"/updates/a%2Fb%3Fc"_s;
        QTest::newRow("conversation id with slash")
            << uR"({"type":"NEW_CONVERSATION","conversationId":"../x"})"_s
            << u"/conversation/..%2Fx?from=notifications"_s;
        QTest::newRow("dot-dot action id is no id")
            << uR"({"type":"PENDING_APPROVAL","pendingActionId":".."})"_s << u"/notifications"_s;
        QTest::newRow("dot record id is no id")
            << uR"({"type":"NEW_NEWS","contentRecordId":"."})"_s << u"/feed/news"_s;
        QTest::newRow("numeric conversation id reads as absent")
            << uR"({"type":"NEW_CONVERSATION","conversationId":42})"_s << u"/chat"_s;
        QTest::newRow("empty conversation id still counts")
            << uR"({"type":"ACCOUNT","conversationId":""})"_s
            << u"/conversation/?from=notifications"_s;
    }
    void locations()
    {
        QFETCH(QString, data);
        QFETCH(QString, location);
        const JsonObject payload(nlohmann::ordered_json::parse(data.toStdString()));
        QCOMPARE(NotificationService::locationFor(payload), location);

        NotificationService service;
        QStringList visited;
        service.setNavigator([&visited](const QString& to) { visited.append(to); });
        service.navigateBasedOnNotification(payload);
        QCOMPARE(visited, QStringList{location});
    }

    // A digest notification refreshes the digest card once while signed in, never signed out;
    // a failing refresh still navigates.
    void digestRefresh_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("refreshFails");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("signed in") << true << false << 1;
        QTest::newRow("signed in, refresh fails") << true << true << 1;
        QTest::newRow("signed out") << false << false << 0;
    }
    void digestRefresh()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, refreshFails);
        QFETCH(int, refreshes);
        NotificationService service;
        QStringList visited;
        service.setNavigator([&visited](const QString& to) { visited.append(to); });
        service.setSignedIn([signedIn] { return signedIn; });
        QStringList modules;
        service.setDigestRefresher([&modules, refreshFails]() -> QCoro::Task<void> {
            modules.append(u"digest"_s);
            if (refreshFails) {
                throw std::runtime_error("no orchestrator");
            }
            co_return;
        });
        service.navigateBasedOnNotification(
            JsonObject(nlohmann::ordered_json{{"type", "CONTENT_READY"}}));
        QCOMPARE(visited, QStringList{u"/digest/latest"_s});
        QCOMPARE(modules.size(), refreshes);
        service.navigateBasedOnNotification(
            JsonObject(nlohmann::ordered_json{{"type", "NEW_TWEET"}}));
        QCOMPARE(modules.size(), refreshes);
    }

    // Without a navigator nothing happens (and nothing crashes).
    void noNavigator()
    {
        NotificationService service;
        service.navigateBasedOnNotification(
            JsonObject(nlohmann::ordered_json{{"type", "INCOMING_DM"}}));
        service.navigateTo(u"/chat"_s);
    }

    // Read marks go out only while signed in, with the id encoded as one segment; an id that
    // would leave its segment sends nothing and is answered as refused.
    void readMarks()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("PUT", u"/push-notification/a%2Fb/read"_s,
                FakeService::Reply::json({{"status", "success"}}));
        fake.on("PUT", u"/push-notification/read-all"_s,
                FakeService::Reply::json({{"status", "success"}}));
        NotificationService service;
        bool signedIn = false;
        service.setSignedIn([&signedIn] { return signedIn; });

        QVERIFY(TestAwait::awaitTask(service.markAllAsRead()));
        QVERIFY(TestAwait::awaitTask(service.markNotificationAsRead(u"a/b"_s)));
        QCOMPARE(notificationPuts(fake), 0);

        signedIn = true;
        QVERIFY(TestAwait::awaitTask(service.markNotificationAsRead(u"a/b"_s)));
        QVERIFY(TestAwait::awaitTask(service.markAllAsRead()));
        QCOMPARE(fake.count("PUT", u"/push-notification/a%2Fb/read"_s), 1);
        QCOMPARE(fake.count("PUT", u"/push-notification/read-all"_s), 1);

        QVERIFY(!TestAwait::awaitTask(service.markNotificationAsRead(u".."_s)));
        QVERIFY(!TestAwait::awaitTask(service.markNotificationAsRead(QString())));
        QCOMPARE(notificationPuts(fake), 2);

        fake.on("PUT", u"/push-notification/read-all"_s, FakeService::Reply::json({{"m", 1}}, 500));
        QVERIFY(!TestAwait::awaitTask(service.markAllAsRead()));
    }

    void failedHistory_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("read");
        QTest::newRow("in stored order")
            << QStringList{uR"({"title":"b"})"_s, uR"({"title":"a"})"_s}
            << QStringList{uR"({"title":"b"})"_s, uR"({"title":"a"})"_s};
        QTest::newRow("an entry that is not JSON empties it")
            << QStringList{uR"({"title":"b"})"_s, u"oops"_s} << QStringList{};
        QTest::newRow("an entry that is no object empties it")
            << QStringList{uR"({"title":"b"})"_s, u"[1]"_s} << QStringList{};
    }
    void failedHistory()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, read);
        NotificationService service;
        const QString key = QString::fromLatin1(NotificationService::kFailedNotificationsKey);
        QVERIFY(service.getFailedNotifications().isEmpty());
        QVERIFY(PreferencesStore::instance().setStringList(key, stored));
        QStringList texts;
        for (const JsonObject& entry : service.getFailedNotifications()) {
            texts.append(QString::fromStdString(entry.json().dump()));
        }
        QCOMPARE(texts, read);
        service.clearFailedNotifications();
        QVERIFY(!PreferencesStore::instance().contains(key));
        QVERIFY(service.getFailedNotifications().isEmpty());
    }

    void logFilter_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("kept");
        QTest::newRow("error mark") << u"[NOTIFICATION] ❌ Mark all failed"_s << true;
        QTest::newRow("compass") << u"[NOTIFICATION] 🧭 Routing"_s << true;
        QTest::newRow("label") << u"[NOTIFICATION] 🏷️ Type: ACCOUNT"_s << true;
        QTest::newRow("label without variation selector") << u"[NOTIFICATION] 🏷 x"_s << false;
        QTest::newRow("id") << u"[NOTIFICATION] 🆔 n1"_s << true;
        QTest::newRow("routine") << u"[NOTIFICATION] 🧹 Cleared failed notifications history"_s
                                 << false;
    }
    void logFilter()
    {
        QFETCH(QString, line);
        QFETCH(bool, kept);
        QCOMPARE(NotificationService::isLoggedLine(line), kept);
    }

private:
    static int notificationPuts(const FakeService& fake)
    {
        int puts = 0;
        for (const auto& request : fake.requests()) {
            puts += request.method == "PUT" ? 1 : 0;
        }
        return puts;
    }

    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestNotificationService);
#include "tst_notification_service.moc"

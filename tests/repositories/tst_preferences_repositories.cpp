#include "support/message_capture.h"
#include "support/test_registry.h"
#include "tst_repository_support.h"

#include "repositories/ai_consent_exception.h"
#include "repositories/ai_consent_repository.h"
#include "repositories/notification_preferences_exception.h"
#include "repositories/notification_preferences_repository.h"
#include "repositories/voice_preferences_exception.h"
#include "repositories/voice_preferences_repository.h"

#include <QTest>

#include <memory>

using namespace RepositoryTest;

namespace {

const QString kShape = QStringLiteral("Server returned an unexpected response shape.");

// Status 0: the connection is cut without a reply.
Reply scripted(int status, const QByteArray& body)
{
    return status == 0 ? Reply::dropped() : replyOf(status, body, contentTypeOf(body));
}

QString prefsText(const NotificationPrefs& prefs)
{
    QStringList categories;
    for (const auto& [key, category] : prefs.categories()) {
        categories.append(key + u'=' + QString::fromStdString(category.toJson().dump()));
    }
    return QStringLiteral("v%1 [%2] %3")
        .arg(prefs.version())
        .arg(categories.join(';'))
        .arg(QString::fromStdString(prefs.digest().toJson().dump()));
}

// The result of one operation in a few words, or "error: " and the message of the repository's
// own error type; any other error fails the test.
QCoro::Task<QString> outcomeOf(QString operation)
{
    try {
        if (operation == QLatin1String("notifications.fetch")) {
            const NotificationPreferencesResponse response =
                co_await NotificationPreferencesRepository().fetch();
            QStringList keys;
            for (const NotificationCategoryCatalogEntry& entry : response.catalog) {
                keys.append(entry.key());
            }
            co_return prefsText(response.prefs) + QStringLiteral(" catalog [") + keys.join(',') +
                u']';
        }
        if (operation == QLatin1String("notifications.update")) {
            Json changes = Json::object();
            changes["digest"] = Json{{"morningHour", 7}};
            const NotificationPrefs saved =
                co_await NotificationPreferencesRepository().update(std::move(changes));
            co_return prefsText(saved);
        }
        if (operation == QLatin1String("voice.fetch")) {
            const bool disclosure = co_await VoicePreferencesRepository().fetch();
            co_return disclosure ? QStringLiteral("true") : QStringLiteral("false");
        }
        if (operation == QLatin1String("voice.update")) {
            const bool disclosure = co_await VoicePreferencesRepository().update(true);
            co_return disclosure ? QStringLiteral("true") : QStringLiteral("false");
        }
        const AiConsentStatus status = co_await AiConsentRepository().grant();
        co_return status.granted() ? QStringLiteral("granted") : QStringLiteral("not granted");
    } catch (const NotificationPreferencesException& error) {
        co_return QStringLiteral("NotificationPreferencesException: ") + error.message();
    } catch (const VoicePreferencesException& error) {
        co_return QStringLiteral("VoicePreferencesException: ") + error.message();
    } catch (const AiConsentException& error) {
        co_return QStringLiteral("AiConsentException: ") + error.message();
    }
}

QByteArray preferencesRepositoriesMethodOf(const QString& operation)
{
    return operation.endsWith(QLatin1String(".fetch")) ? QByteArray("GET") : QByteArray("PUT");
}

QString pathOf(const QString& operation)
{
    if (operation.startsWith(QLatin1String("notifications."))) {
        return QStringLiteral("/user/notification-preferences");
    }
    if (operation.startsWith(QLatin1String("voice."))) {
        return QStringLiteral("/user/voice-preferences");
    }
    return QStringLiteral("/user/ai-consent");
}

} // namespace

class TestPreferencesRepositories final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(startHost(m_host)); }
    void cleanup() { m_host.reset(); }

    void replies_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        // The one line written, by its start; empty: none.
        QTest::addColumn<QString>("line");

        const QString defaults = QStringLiteral(
            "v1 [] "
            R"({"emailEnabled":true,"morningHour":8,"middayHour":13,"eveningHour":19})");
        const Json prefs = {
            {"version", 3},
            {"categories",
             {{"mentions", {{"push", false}, {"minRelevanceScore", 6}}}, {"broken", "x"}}},
            {"digest", {{"emailEnabled", false}, {"eveningHour", 20}}}};
        const QString prefsRead = QStringLiteral(
            "v3 [mentions="
            R"({"push":false,"email":false,"inApp":true,"minRelevanceScore":6}] )"
            R"({"emailEnabled":false,"morningHour":8,"middayHour":13,"eveningHour":20})");

        QTest::newRow("notifications: empty data gives the defaults and no catalogue")
            << "notifications.fetch" << 200
            << bodyOf(Json{{"status", "ok"}, {"data", Json::object()}}) << defaults + " catalog []"
            << "";
        QTest::newRow("notifications: success, prefs and catalogue objects only")
            << "notifications.fetch" << 200
            << bodyOf(
                   Json{{"status", "success"},
                        {"data", {{"prefs", prefs}, {"catalog", {{{"key", "mentions"}}, "text"}}}}})
            << prefsRead + " catalog [mentions]"
            << "";
        QTest::newRow("notifications: prefs not an object gives the defaults")
            << "notifications.fetch" << 200
            << bodyOf(Json{{"status", "ok"}, {"data", {{"prefs", "x"}, {"catalog", "y"}}}})
            << defaults + " catalog []"
            << "";
        QTest::newRow("notifications: no status is a shape failure")
            << "notifications.fetch" << 200 << bodyOf(Json{{"data", Json::object()}})
            << "NotificationPreferencesException: " + kShape
            << "[NotificationPreferencesRepository] fetch failed: "
               "NotificationPreferencesException: " +
                   kShape;
        QTest::newRow("notifications: data a list is a shape failure")
            << "notifications.fetch" << 200
            << bodyOf(Json{{"status", "ok"}, {"data", Json::array()}})
            << "NotificationPreferencesException: " + kShape
            << "[NotificationPreferencesRepository] fetch failed: ";
        QTest::newRow("notifications: no body is a shape failure")
            << "notifications.fetch" << 200 << QByteArray()
            << "NotificationPreferencesException: " + kShape
            << "[NotificationPreferencesRepository] fetch failed: ";
        QTest::newRow("notifications: 500 is replaced by the load message")
            << "notifications.fetch" << 500 << QByteArray()
            << "NotificationPreferencesException: I couldn't load your notification settings. "
               "Try again in a moment."
            << "[NotificationPreferencesRepository] fetch failed: DioException [badResponse] "
               "status 500";
        QTest::newRow("notifications: an unreadable catalogue entry, the load message")
            << "notifications.fetch" << 200
            << bodyOf(Json{{"status", "ok"}, {"data", {{"catalog", {{{"key", 5}}}}}}})
            << "NotificationPreferencesException: I couldn't load your notification settings. "
               "Try again in a moment."
            << "[NotificationPreferencesRepository] fetch failed: JsonReadError: ";
        QTest::newRow("notifications: update reads the saved prefs")
            << "notifications.update" << 200
            << bodyOf(Json{{"status", "ok"}, {"data", {{"prefs", prefs}}}}) << prefsRead << "";
        QTest::newRow("notifications: update without prefs is a shape failure")
            << "notifications.update" << 200
            << bodyOf(Json{{"status", "ok"}, {"data", Json::object()}})
            << "NotificationPreferencesException: " + kShape
            << "[NotificationPreferencesRepository] update failed: ";
        QTest::newRow("notifications: update 500, the save message")
            << "notifications.update" << 500 << QByteArray()
            << "NotificationPreferencesException: I couldn't save that change. Try again in a "
               "moment."
            << "[NotificationPreferencesRepository] update failed: DioException";

        QTest::newRow("voice: the flag")
            << "voice.fetch" << 200
            << bodyOf(
                   Json{{"status", "ok"}, {"data", {{"prefs", {{"transcriptDisclosure", true}}}}}})
            << "true"
            << "";
        QTest::newRow("voice: absent flag is false")
            << "voice.fetch" << 200
            << bodyOf(Json{{"status", "ok"}, {"data", {{"prefs", Json::object()}}}}) << "false"
            << "";
        QTest::newRow("voice: no prefs is a shape failure")
            << "voice.fetch" << 200 << bodyOf(Json{{"status", "success"}, {"data", Json::object()}})
            << "VoicePreferencesException: " + kShape
            << "[VoicePreferencesRepository] fetch failed: ";
        QTest::newRow("voice: a flag of another type, the load message")
            << "voice.fetch" << 200
            << bodyOf(
                   Json{{"status", "ok"}, {"data", {{"prefs", {{"transcriptDisclosure", "yes"}}}}}})
            << "VoicePreferencesException: I couldn't load your call settings. Try again in a "
               "moment."
            << "[VoicePreferencesRepository] fetch failed: JsonReadError: ";
        QTest::newRow("voice: 503, the load message")
            << "voice.fetch" << 503 << QByteArray()
            << "VoicePreferencesException: I couldn't load your call settings. Try again in a "
               "moment."
            << "[VoicePreferencesRepository] fetch failed: DioException";
        QTest::newRow("voice: update reads the saved flag")
            << "voice.update" << 200
            << bodyOf(
                   Json{{"status", "ok"}, {"data", {{"prefs", {{"transcriptDisclosure", false}}}}}})
            << "false"
            << "";
        QTest::newRow("voice: update without the flag is a shape failure")
            << "voice.update" << 200
            << bodyOf(Json{{"status", "ok"}, {"data", {{"prefs", Json::object()}}}})
            << "VoicePreferencesException: " + kShape
            << "[VoicePreferencesRepository] update failed: VoicePreferencesException: " + kShape;
        QTest::newRow("voice: update 500, the save message")
            << "voice.update" << 500 << QByteArray()
            << "VoicePreferencesException: I couldn't save that change. Try again in a moment."
            << "[VoicePreferencesRepository] update failed: DioException";

        QTest::newRow("consent: the status under data")
            << "consent.grant" << 200
            << bodyOf(Json{{"status", "ok"}, {"data", {{"granted", true}}}}) << "granted"
            << "";
        QTest::newRow("consent: an error status is a shape failure")
            << "consent.grant" << 200
            << bodyOf(Json{{"status", "error"}, {"data", {{"granted", true}}}})
            << "AiConsentException: " + kShape << "[AiConsentRepository] grant failed: ";
        QTest::newRow("consent: no reply at all, the save message")
            << "consent.grant" << 0 << QByteArray()
            << "AiConsentException: I couldn't save that. Try again in a moment."
            << "[AiConsentRepository] grant failed: DioException";
    }
    void replies()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(QString, line);
        m_host->fake.on(preferencesRepositoriesMethodOf(operation), pathOf(operation),
                        scripted(status, body));
        MessageCapture capture;

        QCOMPARE(TestAwait::awaitTask(outcomeOf(operation)), outcome);

        QStringList lines;
        for (const QString& written : capture.lines) {
            if (written.contains(QLatin1String("Repository] "))) {
                lines.append(written);
            }
        }
        if (line.isEmpty()) {
            QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
        } else {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().startsWith(line), qPrintable(lines.first()));
        }
    }

    void requestBodies_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("body");
        QTest::newRow("notification changes are sent unchanged")
            << "notifications.update"
            << R"({"digest":{"morningHour":7}})";
        QTest::newRow("voice flag") << "voice.update"
                                    << R"({"transcriptDisclosure":true})";
        QTest::newRow("consent") << "consent.grant"
                                 << R"({"granted":true})";
    }
    void requestBodies()
    {
        QFETCH(QString, operation);
        QFETCH(QString, body);
        m_host->fake.on(preferencesRepositoriesMethodOf(operation), pathOf(operation),
                        Reply::empty(500));

        (void)TestAwait::awaitTask(outcomeOf(operation));

        QCOMPARE(m_host->fake.requests().first().method, QByteArray("PUT"));
        QCOMPARE(onlyBody(m_host->fake), body);
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestPreferencesRepositories);
#include "tst_preferences_repositories.moc"

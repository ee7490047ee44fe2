#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"

#include "state/notification_settings_controller.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace AuthTest;

namespace {

const QString kPrefsPath = QStringLiteral("/user/notification-preferences");
const QString kVoicePath = QStringLiteral("/user/voice-preferences");

ordered_json catalogEntry(const char* key, ordered_json extra = ordered_json::object())
{
    ordered_json entry{{"key", key},
                       {"label", std::string("Label ") + key},
                       {"defaultChannels", {{"push", true}, {"email", false}, {"inApp", true}}}};
    for (auto& [name, value] : extra.items()) {
        entry[name] = value;
    }
    return entry;
}

ordered_json prefsDocument(bool emailForA = false)
{
    return ordered_json{
        {"version", 3},
        {"categories", {{"a", {{"push", true}, {"email", emailForA}, {"inApp", true}}}}},
        {"digest",
         {{"emailEnabled", true}, {"morningHour", 8}, {"middayHour", 13}, {"eveningHour", 19}}}};
}

ordered_json envelope(ordered_json data)
{
    return ordered_json{{"status", "ok"}, {"data", std::move(data)}};
}

ordered_json fetchReply()
{
    return envelope({{"prefs", prefsDocument()},
                     {"catalog",
                      {catalogEntry("a"), catalogEntry("b", {{"defaultMinRelevance", 7}}),
                       catalogEntry("hidden", {{"userConfigurable", false}})}}});
}

CategoryPrefs channels(bool push, bool email, bool inApp, std::optional<qint64> score = {})
{
    return CategoryPrefs(
        {.push = push, .email = email, .inApp = inApp, .minRelevanceScore = score});
}

} // namespace

class TestNotificationSettingsController final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        m_env->service.on("GET", kPrefsPath, FakeService::Reply::json(fetchReply()));
        m_env->service.on(
            "GET", kVoicePath,
            FakeService::Reply::json(envelope({{"prefs", {{"transcriptDisclosure", true}}}})));
    }

    void cleanup() { m_env.reset(); }

    void loadShowsConfigurableCategoriesWithTheirValues()
    {
        auto controller = loaded();
        const QList<NotificationCategoryCatalogEntry> shown = controller->configurableCategories();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].key(), QStringLiteral("a"));
        QCOMPARE(shown[1].key(), QStringLiteral("b"));
        // Never saved: the catalogue's channels with its default threshold as score.
        QCOMPARE(controller->valuesFor(shown[1]).toJson().dump(),
                 channels(true, false, true, 7).toJson().dump());
        QTRY_VERIFY_WITH_TIMEOUT(controller->transcriptDisclosure(), 3000);
        QCOMPARE(m_env->service.count("PUT", kPrefsPath), 0);
    }

    // Edits within the debounce window travel in one PUT holding only what changed, the
    // latest value of a category winning.
    void editsWithinTheWindowShareOnePut_data()
    {
        QTest::addColumn<int>("script");
        QTest::addColumn<ordered_json>("body");
        const ordered_json emailA = channels(true, true, true).toJson();
        const ordered_json emailB = channels(true, true, true, 7).toJson();
        QTest::newRow("two categories")
            << 0 << ordered_json{{"categories", {{"a", emailA}, {"b", emailB}}}};
        QTest::newRow("same switch on and off")
            << 1 << ordered_json{{"categories", {{"a", channels(true, false, true).toJson()}}}};
        QTest::newRow("digest off keeps all four keys") << 2
                                                        << ordered_json{{"digest",
                                                                         {{"emailEnabled", false},
                                                                          {"morningHour", 8},
                                                                          {"middayHour", 13},
                                                                          {"eveningHour", 19}}}};
    }

    void editsWithinTheWindowShareOnePut()
    {
        QFETCH(int, script);
        QFETCH(ordered_json, body);
        m_env->service.on("PUT", kPrefsPath,
                          FakeService::Reply::json(envelope({{"prefs", prefsDocument(true)}})));
        auto controller = loaded();
        const auto entries = controller->configurableCategories();
        switch (script) {
        case 0:
            controller->changeCategory("a", channels(true, true, true));
            controller->changeCategory("b", withEmail(controller->valuesFor(entries[1])));
            break;
        case 1:
            controller->changeCategory("a", channels(true, true, true));
            controller->changeCategory("a", channels(true, false, true));
            break;
        case 2:
            controller->changeDigest(DigestPrefs({.emailEnabled = false}));
            QVERIFY(!controller->preferences()->digest().emailEnabled());
            break;
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("PUT", kPrefsPath), 1, 3000);
        AUTH_JSON_COMPARE(m_env->service.requestsTo("PUT", kPrefsPath).first().json(), body);
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isSaving(), 3000);
        // Nothing is left to send, so no later save follows the one PUT.
        QVERIFY(controller->pendingChanges().empty());
        QCOMPARE(m_env->service.count("PUT", kPrefsPath), 1);
    }

    // A reply answering an older save never overwrites an edit made since.
    void replyOfAnOlderSaveKeepsTheNewerEdit()
    {
        m_env->service.on(
            "PUT", kPrefsPath,
            QList<FakeService::Reply>{
                FakeService::Reply::json(envelope({{"prefs", prefsDocument(true)}}))
                    .withDelay(std::chrono::milliseconds(600)),
                FakeService::Reply::json(envelope({{"prefs", prefsDocument(false)}}))});
        auto controller = loaded();
        controller->changeCategory("a", channels(true, true, true));
        QTRY_VERIFY_WITH_TIMEOUT(controller->isSaving(), 3000);
        controller->changeCategory("a", channels(false, false, true));
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("PUT", kPrefsPath), 2, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isSaving(), 3000);
        // The second save's reply (email off) is the page's document; the first one's late
        // reply (email on) was not adopted.
        QCOMPARE(controller->preferences()->category("a")->email(), false);
    }

    void closingSendsTheEditsStillWaiting()
    {
        m_env->service.on("PUT", kPrefsPath,
                          FakeService::Reply::json(envelope({{"prefs", prefsDocument(true)}})));
        auto controller = loaded();
        controller->changeCategory("a", channels(true, true, true));
        controller.reset();
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("PUT", kPrefsPath), 1, 3000);
        AUTH_JSON_COMPARE(
            m_env->service.requestsTo("PUT", kPrefsPath).first().json(),
            (ordered_json{{"categories", {{"a", channels(true, true, true).toJson()}}}}));
    }

    void failuresExplainThemselves_data()
    {
        QTest::addColumn<bool>("onLoad");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("load 500")
            << true << 500 << QByteArray(R"({"message":"down"})")
            << "I couldn't load your notification settings. Try again in a moment.";
        QTest::newRow("load shape") << true << 200 << QByteArray(R"({"status":"ok","data":"x"})")
                                    << "Server returned an unexpected response shape.";
        QTest::newRow("save 500") << false << 500 << QByteArray(R"({"message":"down"})")
                                  << "I couldn't save that change. Try again in a moment.";
        QTest::newRow("save without prefs")
            << false << 200 << QByteArray(R"({"status":"ok","data":{}})")
            << "Server returned an unexpected response shape.";
    }

    void failuresExplainThemselves()
    {
        QFETCH(bool, onLoad);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        const FakeService::Reply reply =
            FakeService::Reply::json(ordered_json::parse(body.toStdString()), status);
        if (onLoad) {
            m_env->service.on("GET", kPrefsPath, reply);
            NotificationSettingsController controller;
            controller.start();
            QTRY_VERIFY_WITH_TIMEOUT(!controller.isLoading(), 3000);
            QCOMPARE(controller.loadError(), std::optional<QString>(message));
            return;
        }
        m_env->service.on("PUT", kPrefsPath, reply);
        auto controller = loaded();
        QSignalSpy failed(controller.get(), &NotificationSettingsController::saveFailed);
        controller->changeCategory("a", channels(false, true, true));
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 3000);
        QCOMPARE(failed.first().first().toString(), message);
        QVERIFY(!controller->isSaving());
        // The edit stays on the page.
        QCOMPARE(controller->preferences()->category("a")->push(), false);
    }

    void callNotesFailurePutsTheSwitchBack()
    {
        m_env->service.on("PUT", kVoicePath, FakeService::Reply::json({{"message", "x"}}, 500));
        auto controller = loaded();
        QTRY_VERIFY_WITH_TIMEOUT(controller->transcriptDisclosure(), 3000);
        QSignalSpy failed(controller.get(), &NotificationSettingsController::saveFailed);
        controller->changeTranscriptDisclosure(false);
        QVERIFY(controller->isTranscriptSaving());
        QVERIFY(!controller->isSaving());
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 3000);
        QVERIFY(controller->transcriptDisclosure());
        QVERIFY(!controller->isTranscriptSaving());
    }

private:
    static CategoryPrefs withEmail(const CategoryPrefs& p)
    {
        return channels(p.push(), true, p.inApp(), p.minRelevanceScore());
    }

    std::unique_ptr<NotificationSettingsController> loaded()
    {
        auto controller = std::make_unique<NotificationSettingsController>();
        controller->start();
        if (!QTest::qWaitFor([&] { return !controller->isLoading(); }, 3000)) {
            qFatal("load hung");
        }
        return controller;
    }

    std::unique_ptr<AuthEnv> m_env;
};

KELD_TEST(TestNotificationSettingsController);
#include "tst_notification_settings_controller.moc"

#include "services/tst_auth_service_env.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "services/rest/auth/user_service.h"
#include "services/stores/data_cache.h"
#include "services/stores/preferences_store.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

using AuthTest::AuthEnv;
using AuthTest::settle;
using nlohmann::ordered_json;

namespace {

const QString kData = QStringLiteral("profile_data");
const QString kTime = QStringLiteral("profile_data_time");

} // namespace

class TestUserService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        m_clock = std::make_unique<TestClock>();
        m_env->putSecure(QStringLiteral("access_token"), QStringLiteral("tok-profile-test"));
    }

    void cleanup()
    {
        m_clock.reset();
        m_env.reset();
    }

    void missReadsTheProfileAndStoresIt()
    {
        const ordered_json profile{{"name", "Ana"}, {"bio", "Writes"}, {"age", 5.0}};
        m_env->service.on("GET", "/user/profile", FakeService::Reply::json(profile));

        const auto result = settle(UserService::fetchUserProfile());
        AUTH_AWAIT(result);

        QVERIFY(result->value->has_value());
        QCOMPARE((**result->value).dump(), profile.dump());
        QCOMPARE(m_env->service.count("GET", "/user/profile"), 1);
        auto& prefs = PreferencesStore::instance();
        QCOMPARE(prefs.getString(kData), std::optional(QString::fromStdString(profile.dump())));
        QCOMPARE(prefs.getInt(kTime), std::optional<qint64>(m_clock->nowMicros() / 1000000));
    }

    void cachedProfile_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<QString>("answered");
        QTest::newRow("fresh entry answered at once") << qint64(7199) << "cached";
        QTest::newRow("entry of the lifetime's age read again") << qint64(7200) << "served";
    }

    void cachedProfile()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(QString, answered);
        auto& prefs = PreferencesStore::instance();
        const qint64 now = m_clock->nowMicros() / 1000000;
        prefs.setString(kData, QStringLiteral("{\"name\":\"cached\"}"));
        prefs.setInt(kTime, now - ageSeconds);
        m_env->service.on("GET", "/user/profile",
                          FakeService::Reply::json(ordered_json{{"name", "served"}}));

        const auto result = settle(UserService::fetchUserProfile());
        AUTH_AWAIT(result);

        QVERIFY(result->value->has_value());
        QCOMPARE(QString::fromStdString((**result->value).at("name").get<std::string>()), answered);
        // The fresh entry is refreshed behind the answer; the stale one was awaited.
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("GET", "/user/profile"), 1, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(prefs.getString(kData),
                                  std::optional(QStringLiteral("{\"name\":\"served\"}")), 2000);
    }

    void unusableReplyFailsAndStoresNothing_data()
    {
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::newRow("a list instead of an object")
            << FakeService::Reply::json(ordered_json::array({1, 2}));
        QTest::newRow("a service error") << FakeService::Reply::json({{"message", "down"}}, 500);
    }

    void unusableReplyFailsAndStoresNothing()
    {
        QFETCH(FakeService::Reply, reply);
        m_env->service.on("GET", "/user/profile", reply);

        const auto result = settle(UserService::fetchUserProfile());
        QVERIFY(QTest::qWaitFor([&] { return result->done; }, 5000));

        QVERIFY(result->error);
        QVERIFY(!PreferencesStore::instance().contains(kData));
        QVERIFY(!PreferencesStore::instance().contains(kTime));
    }

private:
    std::unique_ptr<AuthEnv> m_env;
    std::unique_ptr<TestClock> m_clock;
};

KELD_TEST(TestUserService);
#include "tst_user_service.moc"

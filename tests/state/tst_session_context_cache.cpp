#include "services/tst_auth_service_env.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "services/rest/auth/auth_service.h"
#include "state/session_context_cache.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>

using namespace std::chrono_literals;
using AuthTest::AuthEnv;
using AuthTest::settle;
using nlohmann::ordered_json;

namespace {

FakeService::Reply sessionReply(const char* userId)
{
    return FakeService::Reply::json(ordered_json{
        {"status", "success"}, {"data", {{"userId", userId}, {"hasOwnWorkspace", true}}}});
}

FakeService::Reply failedReply()
{
    return FakeService::Reply::json({{"message", "down"}}, 500);
}

} // namespace

class TestSessionContextCache final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        SessionContextCache::resetForTesting();
        m_env = std::make_unique<AuthEnv>();
        m_clock = std::make_unique<TestClock>();
        m_auth = std::make_unique<AuthService>();
        m_env->putSecure(QStringLiteral("access_token"), QStringLiteral("tok-cache-test"));
    }

    void cleanup()
    {
        m_auth.reset();
        m_clock.reset();
        m_env.reset();
        SessionContextCache::resetForTesting();
    }

    void secondRead_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<FakeService::Reply>("secondReply");
        QTest::addColumn<int>("reads");
        QTest::addColumn<QString>("answeredUser");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("within the lifetime the cached context is answered")
            << qint64(299'999) << sessionReply("u-2") << 1 << "u-1"
            << QStringList{"[SessionCache] Using cached context (age: 299s)"};
        QTest::newRow("at the lifetime the service is read again")
            << qint64(300'000) << sessionReply("u-2") << 2 << "u-2"
            << QStringList{"[SessionCache] Cache expired (age: 300s)",
                           "[SessionCache] Fetching fresh session context",
                           "[SessionCache] Context cached successfully"};
        QTest::newRow("a failed read after expiry answers nothing")
            << qint64(400'500) << failedReply() << 2 << ""
            << QStringList{"[SessionCache] Cache expired (age: 400s)",
                           "[SessionCache] Fetching fresh session context",
                           "[SessionCache] Failed to fetch context"};
    }

    void secondRead()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(FakeService::Reply, secondReply);
        QFETCH(int, reads);
        QFETCH(QString, answeredUser);
        QFETCH(QStringList, lines);
        m_env->service.on("GET", "/auth/me",
                          QList<FakeService::Reply>{sessionReply("u-1"), secondReply});
        const auto first = read();
        QVERIFY(first);
        QCOMPARE(first->userId(), QStringLiteral("u-1"));
        QCOMPARE(cacheLines(), (QStringList{"[SessionCache] Fetching fresh session context",
                                            "[SessionCache] Context cached successfully"}));

        m_env->capture.lines.clear();
        m_clock->advance(elapsedMs);
        const auto second = read();

        QCOMPARE(second ? second->userId() : QString(), answeredUser);
        QCOMPARE(m_env->service.count("GET", "/auth/me"), reads);
        QCOMPARE(cacheLines(), lines);
    }

    void failedReadAfterExpiryKeepsTheOldEntry()
    {
        m_env->service.on(
            "GET", "/auth/me",
            QList<FakeService::Reply>{sessionReply("u-1"), failedReply(), sessionReply("u-2")});
        QVERIFY(read());
        m_clock->advance(std::chrono::milliseconds(301s));
        QVERIFY(!read());

        m_env->capture.lines.clear();
        m_clock->advance(std::chrono::milliseconds(5s));
        const auto third = read();

        // Still measured from the first read: the failure stored nothing.
        QCOMPARE(cacheLines().value(0), QStringLiteral("[SessionCache] Cache expired (age: 306s)"));
        QVERIFY(third);
        QCOMPARE(third->userId(), QStringLiteral("u-2"));
    }

    void failedFirstReadCachesNothing()
    {
        m_env->service.on("GET", "/auth/me",
                          QList<FakeService::Reply>{failedReply(), sessionReply("u-1")});
        QVERIFY(!read());

        m_env->capture.lines.clear();
        const auto second = read();

        QVERIFY(second);
        QCOMPARE(cacheLines(), (QStringList{"[SessionCache] Fetching fresh session context",
                                            "[SessionCache] Context cached successfully"}));
        QCOMPARE(m_env->service.count("GET", "/auth/me"), 2);
    }

private:
    std::optional<SessionContext> read()
    {
        const auto result = settle(SessionContextCache::getSessionContext(*m_auth));
        if (!QTest::qWaitFor([&] { return result->done; }, 5000) || result->error) {
            QTest::qFail("the read hung or threw", __FILE__, __LINE__);
            return std::nullopt;
        }
        return *result->value;
    }

    [[nodiscard]] QStringList cacheLines() const
    {
        QStringList lines;
        for (const QString& line : m_env->capture.lines) {
            if (line.startsWith(QLatin1String("[SessionCache]"))) {
                lines.append(line);
            }
        }
        return lines;
    }

    std::unique_ptr<AuthEnv> m_env;
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<AuthService> m_auth;
};

KELD_TEST(TestSessionContextCache);
#include "tst_session_context_cache.moc"

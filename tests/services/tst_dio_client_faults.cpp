#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "event_waits.h"
#include "tst_dio_client_support.h"

#include <QElapsedTimer>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace std::chrono_literals;
using namespace DioTestSupport;
using Reply = FakeService::Reply;
using Cut = FakeService::Cut;
using Json = nlohmann::ordered_json;

namespace {

const QString kDioClientFaultsAccess = QStringLiteral("tok-fault-access-old");
const QString kDioClientFaultsRefresh = QStringLiteral("tok-fault-refresh-old");
const QString kDioClientFaultsNewAccess = QStringLiteral("tok-fault-access-new");
const QString kDioClientFaultsNewRefresh = QStringLiteral("tok-fault-refresh-new");

// A body large enough to be cut in many places: a list of records.
Json records()
{
    Json list = Json::array();
    for (int i = 0; i < 40; ++i) {
        list.push_back(Json{{"id", "rec-" + std::to_string(i)},
                            {"title", "Record number " + std::to_string(i)}});
    }
    return Json{{"status", "success"}, {"data", list}};
}

QByteArray recordsBody()
{
    return QByteArray::fromStdString(records().dump());
}

// Waits for the request; fails the test past `limitMs`.
std::shared_ptr<Pending> finish(std::shared_ptr<Pending> pending, int limitMs)
{
    (void)EventWaits::waitFor([&pending] { return pending->done; }, limitMs);
    return pending;
}

HttpRequest getWithLimits(const QString& path, std::chrono::milliseconds receive)
{
    HttpRequest request = HttpRequest::get(path);
    request.connectTimeout = receive;
    request.receiveTimeout = receive;
    return request;
}

} // namespace

// The shared HTTP client against a service that misbehaves on the wire: cut bodies, resets,
// silence, a slow line and a storm of refusals. Every failure reaches the caller as an error
// within the time-outs, never as a success with part of a body.
class TestDioClientFaults final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
        m.storeTokens(kDioClientFaultsAccess, kDioClientFaultsRefresh, 3600'000);
    }

    void cleanup() { m.tearDown(); }

    void aBodyCutShortIsAnErrorNeverAPartialSuccess_data()
    {
        QTest::addColumn<Reply>("reply");
        const qsizetype size = recordsBody().size();
        for (const qsizetype at : {qsizetype(0), qsizetype(1), size / 2, size - 1}) {
            for (const Cut how : {Cut::afterBytes, Cut::reset}) {
                QTest::addRow("%s after %lld of %lld bytes", how == Cut::reset ? "reset" : "closed",
                              qlonglong(at), qlonglong(size))
                    << Reply::bytes(recordsBody(), 200, "application/json").withCutAfter(at, how);
            }
        }
        QTest::newRow("reset before the head") << Reply::reset();
        QTest::newRow("closed before the head") << Reply::dropped();
    }

    void aBodyCutShortIsAnErrorNeverAPartialSuccess()
    {
        QFETCH(Reply, reply);
        m.fake().on("GET", QStringLiteral("/records"), reply);
        auto pending = finish(start(getWithLimits(QStringLiteral("/records"), 3000ms)), 8000);
        QVERIFY(pending->done);
        QVERIFY2(!pending->response, "a cut reply was answered as a success");
        QVERIFY(pending->error);
        QVERIFY(pending->error->type() != DioExceptionType::badResponse);
        QVERIFY(m.m_signOuts.isEmpty());
    }

    void silenceEndsAtTheReceiveTimeout_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("no head ever") << Reply::hanging();
        QTest::newRow("head, then silence")
            << Reply::bytes(recordsBody(), 200, "application/json").withCutAfter(0, Cut::hang);
        QTest::newRow("half the body, then silence")
            << Reply::bytes(recordsBody(), 200, "application/json")
                   .withCutAfter(recordsBody().size() / 2, Cut::hang);
    }

    void silenceEndsAtTheReceiveTimeout()
    {
        QFETCH(Reply, reply);
        m.fake().on("GET", QStringLiteral("/records"), reply);
        QElapsedTimer clock;
        clock.start();
        auto pending = finish(start(getWithLimits(QStringLiteral("/records"), 400ms)), 5000);
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(pending->done, "the request still waits past its time-out");
        QVERIFY(pending->error);
        QVERIFY2(pending->error->type() == DioExceptionType::receiveTimeout ||
                     pending->error->type() == DioExceptionType::connectionTimeout,
                 qPrintable(dioExceptionTypeName(pending->error->type())));
        QVERIFY2(elapsed >= 350 && elapsed < 3000, qPrintable(QString::number(elapsed)));
    }

    void aSlowButSteadyLineIsNoTimeout()
    {
        // About 2.4 KB at 1 KB/s against a receive time-out of half a second: progress keeps it
        // alive, and every byte arrives in order.
        m.fake().on("GET", QStringLiteral("/records"),
                    Reply::bytes(recordsBody(), 200, "application/json").withTrickle(1024));
        auto pending = finish(start(getWithLimits(QStringLiteral("/records"), 500ms)), 10000);
        QVERIFY(pending->done);
        QVERIFY2(pending->response, pending->error ? qPrintable(pending->error->message()) : "");
        QCOMPARE(pending->response->bytes(), recordsBody());
    }

    void aStormOfRefusalsRefreshesOnce_data()
    {
        QTest::addColumn<bool>("refreshWorks");
        QTest::newRow("the refresh heals every request") << true;
        QTest::newRow("the refresh is refused too: one sign-out") << false;
    }

    void aStormOfRefusalsRefreshesOnce()
    {
        QFETCH(bool, refreshWorks);
        // Signing out takes a moment, as the real one does (it calls the service).
        m.m_signOutDelay = 200ms;
        const QString refresh = QStringLiteral("/auth/refresh");
        m.fake().on("POST", refresh,
                    Reply::json(Json{{"access_token", kDioClientFaultsNewAccess.toStdString()},
                                     {"refresh_token", kDioClientFaultsNewRefresh.toStdString()},
                                     {"expires_in", 3600}})
                        .withDelay(150ms));
        m.fake().on("GET", QStringLiteral("/items/*"), Reply::json(Json{{"ok", true}}));
        // Every request at once is refused as expired, until one carries the new token.
        const QByteArray fresh = "Bearer " + kDioClientFaultsNewAccess.toUtf8();
        m.fake().answerEveryRequest(
            Reply::json(Json{{"message", "Token expired"}}, 401).withDelay(50ms),
            [refreshWorks, fresh, refresh](const FakeService::RecordedRequest& request) {
                return refreshWorks &&
                       (request.path == refresh || request.header("Authorization") == fresh);
            });

        QList<std::shared_ptr<Pending>> pending;
        for (int i = 0; i < 20; ++i) {
            pending.append(start(HttpRequest::get(QStringLiteral("/items/%1").arg(i))));
        }
        for (const auto& one : pending) {
            QTRY_VERIFY_WITH_TIMEOUT(one->done, 10000);
            QCOMPARE(one->response.has_value(), refreshWorks);
        }
        QCOMPARE(m.fake().count("POST", refresh), 1);
        if (refreshWorks) {
            QVERIFY(m.m_signOuts.isEmpty());
            int healed = 0;
            for (const auto& sent : m.fake().requests()) {
                if (sent.path.startsWith(QLatin1String("/items/")) &&
                    sent.header("Authorization") == fresh) {
                    ++healed;
                }
            }
            // Each request is resent once with the new token, none twice.
            QCOMPARE(healed, 20);
            QCOMPARE(m.stored(QStringLiteral("access_token")),
                     std::optional(kDioClientFaultsNewAccess));
        } else {
            QCOMPARE(m.m_signOuts.size(), 1);
        }
    }

private:
    Fixture m;
};

KELD_TEST(TestDioClientFaults);

#include "tst_dio_client_faults.moc"

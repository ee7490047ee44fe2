#include "support/await_task.h"
#include "support/test_registry.h"

#include "tst_dio_client_support.h"

#include "services/net/request_scope.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

using namespace DioTestSupport;
using Reply = FakeService::Reply;

namespace {

// What the owner's coroutine saw once its request ended.
struct Seen {
    bool done = false;
    bool dropped = false;
    bool failed = false;
    std::optional<int> status;
};

QCoro::Task<HttpResponse> get(const QString& path)
{
    co_return co_await DioClient::instance().request(HttpRequest::get(path));
}

QCoro::Task<HttpResponse> post(const QString& path)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["step"] = std::string("recipe");
    co_return co_await DioClient::instance().request(HttpRequest::post(path, std::move(body)));
}

// Two requests started together, before the first suspension: both carry the owner's token.
QCoro::Task<HttpResponse> bothHanging()
{
    auto first = get(QStringLiteral("/hangs"));
    auto second = get(QStringLiteral("/hangs-too"));
    (void)co_await std::move(first);
    co_return co_await std::move(second);
}

QCoro::Task<void> ownedPair(PendingRequest& owner, std::shared_ptr<Seen> seen)
{
    auto call = owner.run([] { return bothHanging(); });
    auto outcome = co_await std::move(call);
    seen->done = true;
    seen->dropped = outcome.dropped();
}

QCoro::Task<void> ownedPost(PendingRequest& owner, QString path, std::shared_ptr<Seen> seen)
{
    auto call = owner.run([path] { return post(path); });
    auto outcome = co_await std::move(call);
    seen->done = true;
    seen->dropped = outcome.dropped();
}

// An owner's load as a screen controller writes it: after the await it reads only the outcome
// when dropped, and everything else otherwise.
template <typename Owner>
QCoro::Task<void> ownedLoad(Owner& owner, QString path, std::shared_ptr<Seen> seen)
{
    auto outcome = co_await owner.run([path] { return get(path); });
    seen->done = true;
    if (outcome.dropped()) {
        seen->dropped = true;
        co_return;
    }
    if (outcome.failed()) {
        seen->failed = true;
        co_return;
    }
    seen->status = outcome.value().statusCode();
}

template <typename Owner> std::shared_ptr<Seen> startLoad(Owner& owner, const QString& path)
{
    auto seen = std::make_shared<Seen>();
    ownedLoad(owner, path, seen);
    return seen;
}

} // namespace

// The requests a screen's controller owns: answers reach it while it lives, and none after.
class TestRequestScope final : public QObject {
    Q_OBJECT

private:
    Fixture m;

private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
        m.fake().on("GET", QStringLiteral("/ok"), Reply::json(nlohmann::ordered_json::object()));
        m.fake().on("GET", QStringLiteral("/fails"), Reply::empty(500));
        m.fake().on("GET", QStringLiteral("/hangs"), Reply::hanging());
    }

    void cleanup() { m.tearDown(); }

    void answersReachALiveOwner()
    {
        RequestScope scope;
        const auto ok = startLoad(scope, QStringLiteral("/ok"));
        const auto failing = startLoad(scope, QStringLiteral("/fails"));
        QCOMPARE(scope.runningCount(), 2);
        QTRY_VERIFY(ok->done && failing->done);
        QCOMPARE(ok->status, std::optional<int>(200));
        QVERIFY(!ok->dropped);
        QVERIFY(failing->failed);
        QVERIFY(!failing->dropped);
        QVERIFY(scope.isIdle());
    }

    // A hanging request ends only because the scope aborts it; its caller is told it was dropped.
    void destroyingTheScopeAbortsAndDrops()
    {
        auto scope = std::make_unique<RequestScope>();
        const auto seen = startLoad(*scope, QStringLiteral("/hangs"));
        QTRY_COMPARE(m.fake().requestsTo("GET", QStringLiteral("/hangs")).size(), 1);
        QVERIFY(!seen->done);
        scope.reset();
        QTRY_VERIFY(seen->done);
        QVERIFY(seen->dropped);
        QVERIFY(!seen->status);
    }

    // Of two overlapping loads only the newest applies; the older one is aborted, not waited for.
    void aNewerRequestReplacesTheOlder()
    {
        PendingRequest load;
        const auto older = startLoad(load, QStringLiteral("/hangs"));
        QVERIFY(load.isPending());
        const auto newer = startLoad(load, QStringLiteral("/ok"));
        QTRY_VERIFY(older->done && newer->done);
        QVERIFY(older->dropped);
        QCOMPARE(newer->status, std::optional<int>(200));
        QVERIFY(!load.isPending());
    }

    // A request aborted in the very turn it was sent, over and over: nothing of it may outlive
    // its reply.
    void abortedInTheTurnItWasSent()
    {
        m.fake().on("POST", QStringLiteral("/slow"), Reply::hanging());
        m.fake().on("POST", QStringLiteral("/quick"),
                    Reply::json(nlohmann::ordered_json::object()));
        for (int round = 0; round < 60; ++round) {
            PendingRequest load;
            auto older = std::make_shared<Seen>();
            auto newer = std::make_shared<Seen>();
            ownedPost(load, QStringLiteral("/slow"), older);
            ownedPost(load, QStringLiteral("/quick"), newer);
            QTRY_VERIFY(older->done && newer->done);
            QVERIFY(older->dropped);
            QVERIFY(!newer->dropped);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::qWait(1);
        }
        // And with its owner gone in the same turn.
        for (int round = 0; round < 60; ++round) {
            auto seen = std::make_shared<Seen>();
            {
                PendingRequest load;
                ownedPost(load, QStringLiteral("/slow"), seen);
            }
            QTRY_VERIFY(seen->done);
            QVERIFY(seen->dropped);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::qWait(1);
        }
    }

    // Requests cancelled just after they were sent, and new ones to the same place right after:
    // the network access may still tell a cancelled reply it finished a second time, once its
    // answer comes through. That late signal reaches nobody; each new request ends with its own
    // answer, not early with an error and no status.
    void aCancelledReplysLateFinishReachesNoNewerRequest()
    {
        m.fake().on("GET", QStringLiteral("/ok-too"),
                    Reply::json(nlohmann::ordered_json::object()));
        for (int round = 0; round < 200; ++round) {
            auto token = std::make_shared<HttpCancelToken>();
            auto first = HttpRequest::get(QStringLiteral("/ok"));
            first.cancelToken = token;
            auto second = HttpRequest::get(QStringLiteral("/ok-too"));
            second.cancelToken = token;
            const std::array cancelled{start(first), start(second)};
            // The cancel comes in the same turn, a turn later, or once the answers are on their
            // way.
            if (round % 2 == 1) {
                QCoreApplication::processEvents();
            }
            if (round % 4 > 1) {
                QThread::msleep(2);
            }
            token->cancel();
            const std::array newer{start(HttpRequest::get(QStringLiteral("/ok"))),
                                   start(HttpRequest::get(QStringLiteral("/ok-too")))};
            const auto allDone = [&] {
                return std::ranges::all_of(cancelled, [](const auto& p) { return p->done; }) &&
                       std::ranges::all_of(newer, [](const auto& p) { return p->done; });
            };
            QDeadlineTimer deadline(5000);
            while (!allDone() && !deadline.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            }
            QVERIFY(allDone());
            for (const auto& pending : newer) {
                QVERIFY2(
                    pending->response && pending->response->statusCode() == 200,
                    qPrintable(QStringLiteral("round %1: %2")
                                   .arg(round)
                                   .arg(pending->error ? pending->error->message() : QString())));
            }
        }
    }

    // A cancel aborts every request made under the token, not only the latest one.
    void cancelAbortsEveryRequestOfTheCall()
    {
        m.fake().on("GET", QStringLiteral("/hangs-too"), Reply::hanging());
        PendingRequest load;
        const auto seen = std::make_shared<Seen>();
        ownedPair(load, seen);
        QTRY_COMPARE(m.fake().requestsTo("GET", QStringLiteral("/hangs-too")).size(), 1);
        QCOMPARE(m.fake().requestsTo("GET", QStringLiteral("/hangs")).size(), 1);
        load.cancel();
        // Both replies end, so the call ends too.
        QTRY_VERIFY(seen->done);
        QVERIFY(seen->dropped);
    }

    void cancelledRequestKeepsNoBusyFlag()
    {
        PendingRequest save;
        const auto seen = startLoad(save, QStringLiteral("/hangs"));
        QVERIFY(save.isPending());
        save.cancel();
        QVERIFY(!save.isPending());
        QTRY_VERIFY(seen->done);
        QVERIFY(seen->dropped);
    }

    // The token is the scope's only while the call starts: a request made outside it, at the same
    // time, is left alone by the cancel, and one that carries a token of its own keeps it.
    void onlyTheScopesRequestsAreCancelled()
    {
        m.fake().on("GET", QStringLiteral("/slow"),
                    Reply::json(nlohmann::ordered_json::object())
                        .withDelay(std::chrono::milliseconds(150)));
        RequestScope scope;
        const auto owned = startLoad(scope, QStringLiteral("/hangs"));
        const auto outside = start(HttpRequest::get(QStringLiteral("/slow")));
        auto ownToken = std::make_shared<HttpCancelToken>();
        auto ownRequest = HttpRequest::get(QStringLiteral("/slow"));
        ownRequest.cancelToken = ownToken;
        std::shared_ptr<Pending> withOwnToken;
        {
            const HttpCancelToken::Ambient ambient(std::make_shared<HttpCancelToken>());
            withOwnToken = start(ownRequest);
        }
        QVERIFY(!HttpCancelToken::ambient());
        QTRY_COMPARE(m.fake().requestsTo("GET", QStringLiteral("/slow")).size(), 2);
        scope.cancelAll();
        QTRY_VERIFY(owned->done && outside->done && withOwnToken->done);
        QVERIFY(owned->dropped);
        QVERIFY(outside->response);
        QVERIFY(withOwnToken->response);
        QVERIFY(!ownToken->isCancelled());
    }
};

KELD_TEST(TestRequestScope);
#include "tst_request_scope.moc"

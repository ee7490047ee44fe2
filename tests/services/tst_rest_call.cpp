#include "support/test_registry.h"

#include "services/domain_service_support.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/repository_conventions.h"
#include "services/net/repository_exception.h"
#include "services/net/request_scope.h"
#include "services/net/rest_call.h"
#include "services/stores/file_logger.h"
#include "services/stores/hive_bootstrap.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

using namespace DomainServiceTest;

namespace {

constexpr RestCall::Origin kProbe{lcNet, "Probe"};

// Reads "name" of the object under "data"; a reply without one is a reading failure.
QString probeName(const Json& body)
{
    const Json* data = JsonRead::lenientObject(body, "data");
    if (!data) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("data"),
                            QStringLiteral("expected an object"));
    }
    return JsonRead::strictText(*data, "name");
}

// The kind of a failure as text: "dio <status>", "read", "repository" or "other".
QString kindOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DioException& e) {
        return QStringLiteral("dio ") + QString::number(e.statusCode().value_or(0));
    } catch (const JsonReadError&) {
        return QStringLiteral("read");
    } catch (const RepositoryException&) {
        return QStringLiteral("repository");
    } catch (...) {
        return QStringLiteral("other");
    }
}

// Awaits the call: its value, or "raised <kind>".
QString answerOf(QCoro::Task<QString> call)
{
    auto wrapped = [](QCoro::Task<QString> task) -> QCoro::Task<QString> {
        try {
            co_return co_await std::move(task);
        } catch (...) {
            co_return QStringLiteral("raised ") + kindOf(std::current_exception());
        }
    };
    return TestAwait::awaitTask(wrapped(std::move(call)));
}

QStringList probeLines(const QStringList& lines)
{
    return LoopbackTest::linesStartingWith(lines, QStringLiteral("[Probe]"));
}

} // namespace

// The one REST call helper: what it answers, what it throws and the one line it writes.
class TestRestCall final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void json_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("sent");
        const QByteArray good = bodyOf({{"data", {{"name", "Ada"}}}});
        QTest::newRow("success writes nothing")
            << "p1" << false << 200 << good << "Ada" << QStringList() << 1;
        QTest::newRow("status failure keeps its type and writes the caller's text")
            << "p1" << false << 500 << QByteArray("{}") << "raised dio 500"
            << QStringList{"[Probe] get(p1) failed: "} << 1;
        QTest::newRow("reader refusal, plain")
            << "p1" << false << 200 << QByteArray("{}") << "raised read"
            << QStringList{"[Probe] get(p1) failed: data: expected an object"} << 1;
        QTest::newRow("reader refusal, named as the repositories write it")
            << "p1" << true << 200 << QByteArray("{}") << "raised read"
            << QStringList{"[Probe] Failed to get p1: JsonReadError: data: expected an object"}
            << 1;
        QTest::newRow("a refused path segment is the call's failure and sends nothing")
            << ".." << true << 200 << good << "raised repository"
            << QStringList{"[Probe] Failed to get ..: Exception: Not a usable id for a request "
                           "path"}
            << 0;
    }

    void json()
    {
        QFETCH(QString, id);
        QFETCH(bool, named);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        QFETCH(int, sent);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/probe/p1"),
                             Reply::bytes(reply, status, "application/json"));
        MessageCapture capture;
        const RestCall::FailureLine failure =
            named ? kProbe.repository(QStringLiteral("Failed to get ") + id)
                  : kProbe.failed("get", id);
        QCOMPARE(answerOf(RestCall::json(
                     failure,
                     [id] {
                         return HttpRequest::get(QStringLiteral("/probe/") +
                                                 RepositoryConventions::pathSegment(id));
                     },
                     probeName)),
                 answer);
        const QStringList written = probeLines(capture.lines);
        QCOMPARE(written.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QVERIFY2(written.at(i).startsWith(lines.at(i)), qPrintable(written.at(i)));
        }
        QCOMPARE(fixture.host.fake.requests().size(), sent);
    }

    // A 2xx reply whose body does not decode completes a call that reads no body; orElse answers
    // its fallback for a failure, which the call has written once.
    void sendAndFallback()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("DELETE", QStringLiteral("/probe/p1"),
                             Reply::bytes("{not json", 200, "application/json"));
        fixture.host.fake.on("DELETE", QStringLiteral("/probe/p2"), Reply::json({}, 404));
        MessageCapture capture;
        const auto remove = [](QString id) {
            return RestCall::orElse(
                RestCall::send(kProbe.line(QStringLiteral("Failed to delete: ")),
                               HttpRequest::del(QStringLiteral("/probe/") + id),
                               [] { return true; }),
                false);
        };
        QVERIFY(TestAwait::awaitTask(remove(QStringLiteral("p1"))));
        QVERIFY(probeLines(capture.lines).isEmpty());
        QVERIFY(!TestAwait::awaitTask(remove(QStringLiteral("p2"))));
        const QStringList written = probeLines(capture.lines);
        QCOMPARE(written.size(), 1);
        QVERIFY2(written.first().startsWith(QStringLiteral("[Probe] Failed to delete: ")),
                 qPrintable(written.first()));
    }

    // What a caller does with a failure besides passing it on: answer a status with a value
    // (unlogged), map the error to the one typed error its callers expect, or recover a result
    // from it; the call writes its line before a mapping or a recovery, never for an answer.
    void failurePolicies_data()
    {
        QTest::addColumn<QString>("policy");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("lines");
        QTest::newRow("a 404 answered as none") << "answer" << 404 << "none" << 0;
        QTest::newRow("another status is not answered") << "answer" << 500 << "raised dio 500" << 1;
        QTest::newRow("a failure mapped to the typed error") << "map" << 500 << "raised other" << 1;
        QTest::newRow("a reading failure kept as it is") << "map" << 200 << "raised read" << 1;
        QTest::newRow("a result recovered from the error")
            << "recover" << 503 << "recovered 503" << 1;
    }

    void failurePolicies()
    {
        QFETCH(QString, policy);
        QFETCH(int, status);
        QFETCH(QString, answer);
        QFETCH(int, lines);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/probe/p1"),
                             Reply::bytes("{}", status, "application/json"));
        MessageCapture capture;
        const RestCall::FailureLine failure = kProbe.failed("get", QStringLiteral("p1"));
        const HttpRequest request = HttpRequest::get(QStringLiteral("/probe/p1"));
        QString got;
        if (policy == QLatin1String("answer")) {
            got = answerOf(RestCall::json(failure, request, probeName,
                                          [](const DioException& error) -> std::optional<QString> {
                                              if (error.statusCode() == 404) {
                                                  return QStringLiteral("none");
                                              }
                                              return std::nullopt;
                                          }));
        } else if (policy == QLatin1String("map")) {
            got = answerOf(RestCall::rethrownAs<JsonReadError>(
                RestCall::json(failure, request, probeName),
                [] { return std::runtime_error("Could not load the probe"); }));
        } else {
            got = answerOf(RestCall::recover(
                RestCall::json(failure, request, probeName), [](const std::exception& error) {
                    const auto* dio = dynamic_cast<const DioException*>(&error);
                    return QStringLiteral("recovered ") +
                           QString::number(dio ? dio->statusCode().value_or(0) : 0);
                }));
        }
        QCOMPARE(got, answer);
        QCOMPARE(probeLines(capture.lines).size(), lines);
    }

    // The request is sent before the call first suspends, so it carries the ambient token of a
    // request scope: destroying the scope aborts it.
    void carriesTheAmbientToken()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/probe/p1"), Reply::hanging());
        auto scope = std::make_unique<RequestScope>();
        bool dropped = false;
        auto run = [&]() -> QCoro::Task<void> {
            const auto outcome = co_await scope->run([] {
                return RestCall::json(kProbe.failed("get", QStringLiteral("p1")),
                                      HttpRequest::get(QStringLiteral("/probe/p1")), probeName);
            });
            dropped = outcome.dropped();
        };
        QCoro::Task<void> running = run();
        QTRY_COMPARE(fixture.host.fake.requests().size(), 1);
        MessageCapture capture;
        scope.reset();
        TestAwait::awaitTask(std::move(running));
        QVERIFY(dropped);
        const QStringList written = probeLines(capture.lines);
        QCOMPARE(written.size(), 1);
        QVERIFY2(written.first().startsWith(QStringLiteral("[Probe] get(p1) failed: ")),
                 qPrintable(written.first()));
    }

    // guarded() writes a failure of any step of its body, also one thrown before the first
    // request, and lets the value through.
    void guardedBody()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/probe/p1"),
                             Reply::json({{"data", {{"name", "Ada"}}}}));
        MessageCapture capture;
        const auto lookup = [](QString id) {
            return RestCall::guarded(
                kProbe.line(QStringLiteral("Error looking up: ")), [id]() -> QCoro::Task<QString> {
                    if (id.isEmpty()) {
                        throw std::invalid_argument("ID cannot be empty");
                    }
                    const HttpResponse response = co_await RestCall::sharedClient().request(
                        HttpRequest::get(QStringLiteral("/probe/") + id));
                    co_return probeName(response.data());
                });
        };
        QCOMPARE(answerOf(lookup(QStringLiteral("p1"))), QStringLiteral("Ada"));
        QCOMPARE(answerOf(lookup(QString())), QStringLiteral("raised other"));
        QCOMPARE(probeLines(capture.lines),
                 QStringList{QStringLiteral("[Probe] Error looking up: ID cannot be empty")});
    }

    // A line kept for the diagnostic file is written there, and not on the console.
    void fileLine()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        HiveBootstrap::setDocumentsFolderForTesting(dir.filePath(QStringLiteral("Documents")));
        MessageCapture capture;
        auto step = RestCall::orNothing(RestCall::guarded(
            kProbe.line(QStringLiteral("store step failed: ")).inFile(), []() -> QCoro::Task<void> {
                throw std::runtime_error("keychain locked");
                co_return;
            }));
        TestAwait::awaitTask(std::move(step));
        QFile file(FileLogger::getLogFilePath());
        const bool opened = file.open(QIODevice::ReadOnly);
        const QByteArray written = file.readAll();
        HiveBootstrap::setDocumentsFolderForTesting(QString());
        QVERIFY(opened);
        QVERIFY2(written.contains("[Probe] store step failed: keychain locked"),
                 written.constData());
        QCOMPARE(probeLines(capture.lines), QStringList());
    }
};

KELD_TEST(TestRestCall);
#include "tst_rest_call.moc"

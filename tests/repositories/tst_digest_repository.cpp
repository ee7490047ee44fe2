#include "support/message_capture.h"
#include "support/test_registry.h"
#include "tst_repository_support.h"

#include "repositories/digest_repository.h"

#include <QTest>

#include <memory>

using namespace RepositoryTest;

namespace {

Json digestJson(const char* id)
{
    return Json{{"id", id}, {"content", "# Morning"}, {"createdAt", "2026-03-07T08:00:00Z"}};
}

QString digestOutcome(const std::optional<Digest>& digest)
{
    return digest ? QStringLiteral("digest ") + digest->id() : QStringLiteral("none");
}

} // namespace

class TestDigestRepository final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(startHost(m_host)); }
    void cleanup() { m_host.reset(); }

    void latestDigest_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        // A prefix of the one line written; empty: none.
        QTest::addColumn<QString>("line");

        QTest::newRow("success flag: the digest under data")
            << 200 << bodyOf(Json{{"success", true}, {"data", digestJson("g1")}}) << "digest g1"
            << "";
        QTest::newRow("a status envelope without the flag is no success")
            << 200 << bodyOf(Json{{"status", "success"}, {"data", digestJson("g1")}}) << "none"
            << "";
        QTest::newRow("data null gives none")
            << 200 << bodyOf(Json{{"success", true}, {"data", nullptr}}) << "none"
            << "";
        QTest::newRow("no body gives none") << 200 << QByteArray() << "none"
                                            << "";
        QTest::newRow("a text body is a logged failure")
            << 200 << QByteArray("later") << "none"
            << "[DigestRepository] Error fetching latest digest: JsonReadError: ";
        QTest::newRow("an unreadable digest is a logged failure")
            << 200 << bodyOf(Json{{"success", true}, {"data", {{"content", 5}}}}) << "none"
            << "[DigestRepository] Error fetching latest digest: JsonReadError: content";
        QTest::newRow("500 is logged, none")
            << 500 << QByteArray() << "none"
            << "[DigestRepository] Error fetching latest digest: DioException [badResponse] "
               "status 500";
    }
    void latestDigest()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(QString, line);
        m_host->fake.on("GET", "/digest/latest", replyOf(status, body, contentTypeOf(body)));
        const DigestRepository repository;
        MessageCapture capture;

        QCOMPARE(digestOutcome(TestAwait::awaitTask(repository.getLatestDigest())), outcome);

        const QString logged =
            loggedLinePrefixMismatch(capture.lines, QStringLiteral("[DigestRepository]"), line);
        QVERIFY2(logged.isEmpty(), qPrintable(logged));
    }

    void digestById_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("line");

        QTest::newRow("data unwrapped, no status read")
            << "g1"
            << "/digest/g1" << 200 << bodyOf(Json{{"data", digestJson("g1")}}) << "digest g1"
            << "";
        QTest::newRow("a bare digest is read from the body")
            << "g1"
            << "/digest/g1" << 200 << bodyOf(digestJson("g2")) << "digest g2"
            << "";
        QTest::newRow("data null: the body itself")
            << "g1"
            << "/digest/g1" << 200 << bodyOf(Json{{"data", nullptr}, {"id", "g3"}}) << "digest g3"
            << "";
        QTest::newRow("the id is percent-encoded")
            << "g/1 x"
            << "/digest/g%2F1%20x" << 200 << bodyOf(Json{{"data", digestJson("g1")}}) << "digest g1"
            << "";
        QTest::newRow("no body gives none") << "g1"
                                            << "/digest/g1" << 200 << QByteArray() << "none"
                                            << "";
        QTest::newRow("a list is a logged failure")
            << "g1"
            << "/digest/g1" << 200 << bodyOf(Json::array({digestJson("g1")})) << "none"
            << "[DigestRepository] Error fetching digest g1: JsonReadError: ";
        QTest::newRow("data not an object is a logged failure")
            << "g1"
            << "/digest/g1" << 200 << bodyOf(Json{{"data", "g1"}}) << "none"
            << "[DigestRepository] Error fetching digest g1: JsonReadError: ";
        QTest::newRow("404 is logged, none")
            << "g1"
            << "/digest/g1" << 404 << QByteArray() << "none"
            << "[DigestRepository] Error fetching digest g1: DioException [badResponse] status 404";
        QTest::newRow("an empty id is refused unsent")
            << ""
            << "/digest/" << 200 << QByteArray() << "none"
            << "[DigestRepository] Error fetching digest : Exception: ";
    }
    void digestById()
    {
        QFETCH(QString, id);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(QString, line);
        m_host->fake.on("GET", path, replyOf(status, body, contentTypeOf(body)));
        const DigestRepository repository;
        MessageCapture capture;

        QCOMPARE(digestOutcome(TestAwait::awaitTask(repository.getDigest(id))), outcome);

        QCOMPARE(m_host->fake.requests().size(), id.isEmpty() ? 0 : 1);
        const QString logged =
            loggedLinePrefixMismatch(capture.lines, QStringLiteral("[DigestRepository]"), line);
        QVERIFY2(logged.isEmpty(), qPrintable(logged));
    }

    void history_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("totalPages");
        QTest::addColumn<QString>("line");

        QTest::newRow("success false is read all the same")
            << 200 << bodyOf(Json{{"success", false}, {"data", {{"digests", {digestJson("g1")}}}}})
            << QStringList{"g1"} << 1 << 1 << "";
        QTest::newRow("items and pagination under data")
            << 200
            << bodyOf(Json{{"success", true},
                           {"data",
                            {{"items", {digestJson("g1"), digestJson("g2")}},
                             {"pagination", {{"page", 2}, {"totalPages", 3}}}}}})
            << QStringList{"g1", "g2"} << 2 << 3 << "";
        QTest::newRow("digests at the top without data")
            << 200 << bodyOf(Json{{"digests", {digestJson("g4")}}}) << QStringList{"g4"} << 1 << 1
            << "";
        QTest::newRow("no body reads as an empty object")
            << 200 << QByteArray() << QStringList{} << 1 << 1 << "";
        QTest::newRow("an entry that is not an object fails the page")
            << 200 << bodyOf(Json{{"digests", {digestJson("g1"), "g2"}}}) << QStringList{} << 4 << 0
            << "[DigestRepository] Error fetching digests: JsonReadError: ";
        QTest::newRow("a list body is a failure")
            << 200 << bodyOf(Json::array()) << QStringList{} << 4 << 0
            << "[DigestRepository] Error fetching digests: JsonReadError: ";
        QTest::newRow("500: the requested page with no pages")
            << 500 << QByteArray() << QStringList{} << 4 << 0
            << "[DigestRepository] Error fetching digests: DioException [badResponse] status 500";
    }
    void history()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, ids);
        QFETCH(int, page);
        QFETCH(int, totalPages);
        QFETCH(QString, line);
        m_host->fake.on("GET", "/digest/history", replyOf(status, body, contentTypeOf(body)));
        const DigestRepository repository;
        MessageCapture capture;

        const DigestListResponse response = TestAwait::awaitTask(repository.getDigests(4));

        QStringList read;
        for (const Digest& digest : response.digests()) {
            read.append(digest.id());
        }
        QCOMPARE(read, ids);
        QCOMPARE(response.pagination().page(), page);
        QCOMPARE(response.pagination().totalPages(), totalPages);
        QCOMPARE(m_host->fake.requests().first().query.toString(),
                 QStringLiteral("page=4&limit=20"));
        const QString logged =
            loggedLinePrefixMismatch(capture.lines, QStringLiteral("[DigestRepository]"), line);
        QVERIFY2(logged.isEmpty(), qPrintable(logged));
    }

    void audio_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The "audioUrl" of the result, or "none".
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("line");

        QTest::newRow("the object under data")
            << 200
            << bodyOf(
                   Json{{"success", true}, {"data", {{"audioUrl", "https://cdn.example/a.mp3"}}}})
            << "https://cdn.example/a.mp3"
            << "";
        QTest::newRow("data null gives none")
            << 200 << bodyOf(Json{{"success", true}, {"data", nullptr}}) << "none"
            << "";
        QTest::newRow("without the success flag, none")
            << 200 << bodyOf(Json{{"data", {{"audioUrl", "u"}}}}) << "none"
            << "";
        QTest::newRow("data not an object is a logged failure")
            << 200 << bodyOf(Json{{"success", true}, {"data", "u"}}) << "none"
            << "[DigestRepository] Error generating audio for g1: JsonReadError: ";
        QTest::newRow("500 is logged, none")
            << 500 << QByteArray() << "none"
            << "[DigestRepository] Error generating audio for g1: DioException [badResponse] "
               "status 500";
    }
    void audio()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(QString, line);
        m_host->fake.on("POST", "/digest/g1/audio", replyOf(status, body, contentTypeOf(body)));
        const DigestRepository repository;
        MessageCapture capture;

        const std::optional<JsonObject> result =
            TestAwait::awaitTask(repository.generateAudio("g1"));

        const Json* url = result ? result->find("audioUrl") : nullptr;
        QCOMPARE(url ? QString::fromStdString(url->get<std::string>()) : QStringLiteral("none"),
                 outcome);
        QCOMPARE(m_host->fake.requests().size(), 1);
        QVERIFY(m_host->fake.requests().first().body.isEmpty());
        const QString logged =
            loggedLinePrefixMismatch(capture.lines, QStringLiteral("[DigestRepository]"), line);
        QVERIFY2(logged.isEmpty(), qPrintable(logged));
    }

    // The digest page waits for the audio far less than the client's two minutes.
    void audioRequestWaitsThirtySeconds()
    {
        const HttpRequest request = DigestRepository::audioRequest(QStringLiteral("g 1"));

        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QStringLiteral("/digest/g%201/audio"));
        QVERIFY(!request.hasBody());
        QCOMPARE(request.receiveTimeout, std::optional<std::chrono::milliseconds>(30000));
        QVERIFY(!request.connectTimeout && !request.sendTimeout);
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestDigestRepository);
#include "tst_digest_repository.moc"

#include "support/message_capture.h"
#include "support/test_registry.h"
#include "tst_repository_support.h"

#include "repositories/input_stream_repository.h"

#include <QTest>

#include <memory>

using namespace RepositoryTest;

namespace {

Json okJson(const Json& data)
{
    return Json{{"status", "ok"}, {"data", data}};
}

// A row in a few words: name, provider, status, cadence, webhook mode, window, subject, tags,
// bound decisions.
QString rowText(const InputStreamRow& row)
{
    const auto optional = [](const auto& value) {
        return value ? QString::number(*value) : QStringLiteral("-");
    };
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(row.name(), enumText(row.provider()), inputStreamRowStatusWire(row.status()),
             optional(row.cadenceMinutes()),
             row.webhookMode() ? enumText(*row.webhookMode()) : QStringLiteral("-"),
             optional(row.aggregationWindowMinutes()), row.subjectName().value_or("-"),
             row.tags().join(','), QString::number(row.boundDecisions().size()));
}

} // namespace

class TestInputStreamRepository final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(startHost(m_host)); }
    void cleanup() { m_host.reset(); }

    void readsRows_data()
    {
        QTest::addColumn<Json>("row");
        QTest::addColumn<QString>("read");

        QTest::newRow("no name: provider and source")
            << Json{{"provider", "youtube"}, {"source", "@keld"}}
            << "youtube: @keld|InputStreamProvider.youtube|ACTIVE|-|-|-|-||0";
        QTest::newRow("no name and an empty source: provider alone")
            << Json{{"provider", "youtube"}, {"source", ""}, {"name", "   "}}
            << "youtube|InputStreamProvider.youtube|ACTIVE|-|-|-|-||0";
        QTest::newRow("name trimmed, status in any case")
            << Json{{"name", " Mentions "}, {"provider", "twitter"}, {"status", "pAuSeD"}}
            << "Mentions|InputStreamProvider.twitter|PAUSED|-|-|-|-||0";
        QTest::newRow("unknown status and provider fall back")
            << Json{{"name", "n"}, {"provider", "myspace"}, {"status", "SLEEPING"}}
            << "n|InputStreamProvider.webhookGeneric|ACTIVE|-|-|-|-||0";
        QTest::newRow("webhook config read and truncated")
            << Json{{"name", "hook"},
                    {"provider", "webhook_generic"},
                    {"cadenceMinutes", 59.9},
                    {"config", {{"webhookMode", "REALTIME"}, {"aggregationWindowMinutes", 15.7}}}}
            << "hook|InputStreamProvider.webhookGeneric|ACTIVE|59|InputStreamWebhookMode.realtime|"
               "15|-||0";
        QTest::newRow("config values of other types are passed over")
            << Json{{"name", "hook"},
                    {"config", {{"webhookMode", 3}, {"aggregationWindowMinutes", "15"}}}}
            << "hook|InputStreamProvider.webhookGeneric|ACTIVE|-|-|-|-||0";
        QTest::newRow("subject name, tags as text, bound decisions that are objects")
            << Json{{"name", "n"},
                    {"subject", {{"name", " Acme "}}},
                    {"tags", {"press", 7}},
                    {"boundDecisions", {Json{{"id", "d1"}}, "d2"}}}
            << "n|InputStreamProvider.webhookGeneric|ACTIVE|-|-|-|Acme|press,7|1";
    }
    void readsRows()
    {
        QFETCH(Json, row);
        QFETCH(QString, read);
        m_host->fake.on("GET", "/bios/input-streams",
                        Reply::json(okJson(Json{{"items", {row}}, {"total", 9}})));
        const InputStreamRepository repository;

        const auto result =
            TestAwait::awaitTask(repository.listStreams(std::nullopt, QStringLiteral("ACTIVE")));

        QCOMPARE(result.rows.size(), 1);
        QCOMPARE(rowText(result.rows.first()), read);
        QCOMPARE(result.total, 9);
    }

    void listQuery_data()
    {
        QTest::addColumn<std::optional<QString>>("provider");
        QTest::addColumn<QString>("query");
        QTest::newRow("no provider")
            << std::optional<QString>() << "status=ACTIVE,PAUSED&limit=100&offset=0";
        QTest::newRow("an empty provider is left out")
            << std::optional<QString>(QString()) << "status=ACTIVE,PAUSED&limit=100&offset=0";
        QTest::newRow("provider last")
            << std::optional<QString>(QStringLiteral("youtube"))
            << "status=ACTIVE,PAUSED&limit=100&offset=0&provider=youtube";
    }
    void listQuery()
    {
        QFETCH(std::optional<QString>, provider);
        QFETCH(QString, query);
        m_host->fake.on("GET", "/bios/input-streams", Reply::json(okJson(Json::object())));
        const InputStreamRepository repository;

        (void)TestAwait::awaitTask(
            repository.listStreams(provider, QStringLiteral("ACTIVE,PAUSED")));

        QCOMPARE(m_host->fake.requests().size(), 1);
        QCOMPARE(m_host->fake.requests().first().query.toString(QUrl::FullyDecoded), query);
    }

    void listReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("total");
        // Empty: the list completes without a line; otherwise it raises after this line.
        QTest::addColumn<QString>("line");

        const Json two = Json{{"items", {Json{{"name", "a"}}, Json{{"name", "b"}}}}};
        QTest::newRow("ok with two rows: total is the rows read")
            << 200 << bodyOf(okJson(two)) << 2 << 2 << "";
        QTest::newRow("elements that are not objects are skipped")
            << 200 << bodyOf(okJson(Json{{"items", {Json{{"name", "a"}}, 5}}})) << 1 << 1 << "";
        QTest::newRow("success is not ok here")
            << 200 << bodyOf(Json{{"status", "success"}, {"data", two}}) << 0 << 0 << "";
        QTest::newRow("data not an object is the empty result")
            << 200 << bodyOf(Json{{"status", "ok"}, {"data", Json::array()}}) << 0 << 0 << "";
        QTest::newRow("no body is the empty result") << 200 << QByteArray() << 0 << 0 << "";
        QTest::newRow("a row that fails to read fails the list")
            << 200 << bodyOf(okJson(Json{{"items", {Json{{"name", "a"}, {"schemaTag", 1}}}}})) << 0
            << 0 << "[InputStreamRepository] list failed: JsonReadError: ";
        QTest::newRow("items not a list fails the list")
            << 200 << bodyOf(okJson(Json{{"items", "none"}})) << 0 << 0
            << "[InputStreamRepository] list failed: JsonReadError: ";
        QTest::newRow("total not a number fails the list")
            << 200 << bodyOf(okJson(Json{{"items", Json::array()}, {"total", "3"}})) << 0 << 0
            << "[InputStreamRepository] list failed: JsonReadError: ";
        QTest::newRow("500 is logged and raised")
            << 500 << QByteArray() << 0 << 0
            << "[InputStreamRepository] list failed: DioException [badResponse] status 500";
    }
    void listReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, rows);
        QFETCH(int, total);
        QFETCH(QString, line);
        m_host->fake.on("GET", "/bios/input-streams", replyOf(status, body, "application/json"));
        const InputStreamRepository repository;
        MessageCapture capture;

        InputStreamListResult result;
        const auto list = [&]() -> QCoro::Task<void> {
            result = co_await repository.listStreams(std::nullopt, QStringLiteral("ACTIVE"));
        };
        const auto error = errorOf(list());

        const QStringList lines = linesStartingWith(capture.lines, "[InputStreamRepository]");
        if (line.isEmpty()) {
            QVERIFY2(!error, qPrintable(error.value_or(QString())));
            QVERIFY(lines.isEmpty());
            QCOMPARE(result.rows.size(), rows);
            QCOMPARE(result.total, total);
        } else {
            QVERIFY(error);
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().startsWith(line), qPrintable(lines.first()));
        }
    }

    void patches_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("body");
        QTest::newRow("pause") << "pause"
                               << R"({"status":"PAUSED"})";
        QTest::newRow("resume") << "resume"
                                << R"({"status":"ACTIVE"})";
        QTest::newRow("archive") << "archive"
                                 << R"({"status":"ARCHIVED"})";
        QTest::newRow("cadence alone") << "cadence"
                                       << R"({"cadenceMinutes":90})";
        QTest::newRow("status before cadence") << "both"
                                               << R"({"status":"FAILED","cadenceMinutes":5})";
    }
    void patches()
    {
        QFETCH(QString, operation);
        QFETCH(QString, body);
        m_host->fake.on("PATCH", "/bios/input-streams/s%2F1", Reply::json(okJson(Json::object())));
        const InputStreamRepository repository;
        const QString id = QStringLiteral("s/1");

        bool patched = false;
        if (operation == QLatin1String("pause")) {
            patched = TestAwait::awaitTask(repository.pauseStream(id));
        } else if (operation == QLatin1String("resume")) {
            patched = TestAwait::awaitTask(repository.resumeStream(id));
        } else if (operation == QLatin1String("archive")) {
            patched = TestAwait::awaitTask(repository.archiveStream(id));
        } else if (operation == QLatin1String("cadence")) {
            patched = TestAwait::awaitTask(repository.patchStream(id, std::nullopt, 90));
        } else {
            patched =
                TestAwait::awaitTask(repository.patchStream(id, InputStreamRowStatus::failed, 5));
        }

        QVERIFY(patched);
        QCOMPARE(onlyBody(m_host->fake), body);
    }

    void patchReplies_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("patched");
        QTest::addColumn<QString>("line");
        QTest::newRow("200 with a body")
            << "s1" << 200 << QByteArray(R"({"status":"ok"})") << true << "";
        QTest::newRow("204 is a success too") << "s1" << 204 << QByteArray() << true << "";
        QTest::newRow("a 2xx body that does not decode is still a success")
            << "s1" << 200 << QByteArray("{not json") << true << "";
        QTest::newRow("500 is logged, false")
            << "s1" << 500 << QByteArray() << false
            << "[InputStreamRepository] patch s1 failed: DioException [badResponse] status 500";
        QTest::newRow("an empty id is refused unsent")
            << "" << 200 << QByteArray() << false
            << "[InputStreamRepository] patch  failed: Exception: ";
    }
    void patchReplies()
    {
        QFETCH(QString, id);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, patched);
        QFETCH(QString, line);
        m_host->fake.on("PATCH", "/bios/input-streams/*",
                        replyOf(status, body, "application/json"));
        const InputStreamRepository repository;
        MessageCapture capture;

        QCOMPARE(TestAwait::awaitTask(repository.pauseStream(id)), patched);

        QCOMPARE(m_host->fake.requests().size(), id.isEmpty() ? 0 : 1);
        const QStringList lines = linesStartingWith(capture.lines, "[InputStreamRepository]");
        if (line.isEmpty()) {
            QVERIFY(lines.isEmpty());
        } else {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().startsWith(line), qPrintable(lines.first()));
        }
    }

    void patchWithNothingSendsNothing()
    {
        const InputStreamRepository repository;

        QVERIFY(TestAwait::awaitTask(repository.patchStream(QStringLiteral("s1"))));

        QVERIFY(m_host->fake.requests().isEmpty());
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestInputStreamRepository);
#include "tst_input_stream_repository.moc"

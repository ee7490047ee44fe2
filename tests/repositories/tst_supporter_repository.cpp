#include "support/message_capture.h"
#include "support/test_registry.h"
#include "tst_repository_support.h"

#include "repositories/supporter_repository.h"
#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"

#include <QTest>

#include <memory>

using namespace RepositoryTest;

namespace {

QByteArray supporterRepositorySuccess(const Json& data)
{
    return bodyOf(Json{{"status", "success"}, {"data", data}});
}

template <class T> QString supporterRepositorySummaryOf(const std::optional<T>& value)
{
    return value ? QStringLiteral("value") : QStringLiteral("none");
}

QString flagOf(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

template <class List> QString listOf(const List& list)
{
    return list.isEmpty() ? QStringLiteral("empty") : QStringLiteral("items");
}

// Built outside the coroutine below: GCC 12 rejects braced initializers inside one.
ConfirmSupportRequest someRequest()
{
    return ConfirmSupportRequest({.cardId = QStringLiteral("card1")});
}

QStringList someIds()
{
    return {QStringLiteral("s1")};
}

// Runs one operation by name; its result as "raised", "none", "value", "true", "false",
// "empty" or "items".
QCoro::Task<QString> supporterRepositoryRunOperation(QString operation, QString id)
{
    SupporterRepository repository;
    try {
        if (operation == QLatin1String("getSupporters")) {
            co_return listOf(co_await repository.getSupporters());
        }
        if (operation == QLatin1String("getAllTags")) {
            co_return listOf(co_await repository.getAllTags());
        }
        if (operation == QLatin1String("addTags")) {
            co_return flagOf(co_await repository.addTags(someIds(), someIds()));
        }
        if (operation == QLatin1String("removeTags")) {
            co_return flagOf(co_await repository.removeTags(someIds(), someIds()));
        }
        if (operation == QLatin1String("updateSupporterStatus")) {
            co_return supporterRepositorySummaryOf(co_await repository.updateSupporterStatus(id));
        }
        if (operation == QLatin1String("updateSupporterRelationship")) {
            co_return supporterRepositorySummaryOf(
                co_await repository.updateSupporterRelationship(id, JsonObject()));
        }
        if (operation == QLatin1String("withdrawSupport")) {
            co_return supporterRepositorySummaryOf(co_await repository.withdrawSupport(id));
        }
        if (operation == QLatin1String("confirmSupport")) {
            co_return supporterRepositorySummaryOf(
                co_await repository.confirmSupport(someRequest()));
        }
        if (operation == QLatin1String("getMyLeaders")) {
            co_return listOf(co_await repository.getMyLeaders());
        }
        if (operation == QLatin1String("getMorvestaCard")) {
            co_return supporterRepositorySummaryOf(co_await repository.getMorvestaCard());
        }
        if (operation == QLatin1String("getMorvestaCardById")) {
            co_return supporterRepositorySummaryOf(co_await repository.getMorvestaCardById(id));
        }
        if (operation == QLatin1String("getMorvestaCardBySlug")) {
            co_return supporterRepositorySummaryOf(co_await repository.getMorvestaCardBySlug(id));
        }
        if (operation == QLatin1String("generateMorvestaCard")) {
            co_return supporterRepositorySummaryOf(co_await repository.generateMorvestaCard());
        }
    } catch (const std::exception&) {
        co_return QStringLiteral("raised");
    }
    qFatal("unknown operation");
    co_return QString();
}

struct SupporterRepositoryOperation {
    const char* name;
    const char* method;
    // With the id "s1".
    const char* path;
    const char* line;
    // The result of a reply that is not a success.
    const char* onNoSuccess;
};

const SupporterRepositoryOperation kSupporterRepositoryOperations[] = {
    {"getSupporters", "GET", "/supporters", "Failed to get supporters", "empty"},
    {"getAllTags", "GET", "/supporters/tags", "Failed to get all tags", "empty"},
    {"addTags", "POST", "/supporters/tags/add", "Failed to add tags", "false"},
    {"removeTags", "POST", "/supporters/tags/remove", "Failed to remove tags", "false"},
    {"updateSupporterStatus", "PUT", "/supporters/s1/status", "Failed to update supporter status",
     "none"},
    {"updateSupporterRelationship", "PUT", "/supporters/s1/relationship",
     "Failed to update supporter relationship", "none"},
    {"withdrawSupport", "DELETE", "/supporters/s1/relationship", "Failed to withdraw support",
     "none"},
    {"confirmSupport", "POST", "/supporters/confirm", "Failed to confirm support", "none"},
    {"getMyLeaders", "GET", "/supporters/my-leaders", "Failed to get my leaders", "empty"},
    {"getMorvestaCard", "GET", "/supporters/card", "Failed to get Morvesta Card", "none"},
    {"getMorvestaCardById", "GET", "/supporters/card/s1", "Failed to get Morvesta Card by ID",
     "none"},
    {"getMorvestaCardBySlug", "GET", "/supporters/by-slug/s1",
     "Failed to get Morvesta Card by slug", "none"},
    {"generateMorvestaCard", "POST", "/supporters/generate-card",
     "Failed to generate Morvesta Card", "none"},
};

} // namespace

class TestSupporterRepository final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(startHost(m_host)); }
    void cleanup() { m_host.reset(); }

    void sendsSupporterQuery_data()
    {
        QTest::addColumn<std::optional<PaginationParams>>("request");
        QTest::addColumn<std::optional<SupportLevel>>("level");
        QTest::addColumn<std::optional<QStringList>>("tags");
        QTest::addColumn<QString>("query");

        QTest::newRow("no page request, level full, two tags")
            << std::optional<PaginationParams>() << std::optional(SupportLevel::full)
            << std::optional(QStringList{QStringLiteral("a"), QStringLiteral("b c")})
            << "page=1&limit=20&supportLevel=FULL&tags=a,b c";
        QTest::newRow("empty tag list sends no tags")
            << std::optional(PaginationParams{.page = 3, .limit = 5})
            << std::optional(SupportLevel::sensitive) << std::optional(QStringList{})
            << "page=3&limit=5&supportLevel=SENSITIVE";
        QTest::newRow("no level, no tags")
            << std::optional<PaginationParams>() << std::optional<SupportLevel>()
            << std::optional<QStringList>() << "page=1&limit=20";
    }
    void sendsSupporterQuery()
    {
        QFETCH(std::optional<PaginationParams>, request);
        QFETCH(std::optional<SupportLevel>, level);
        QFETCH(std::optional<QStringList>, tags);
        QFETCH(QString, query);
        m_host->fake.on("GET", "/supporters",
                        Reply::bytes(supporterRepositorySuccess(Json{{"items", Json::array()},
                                                                     {"pagination",
                                                                      {{"page", 2},
                                                                       {"limit", 10},
                                                                       {"total", 25},
                                                                       {"totalPages", 3},
                                                                       {"hasMore", true}}}}),
                                     200, "application/json"));

        const auto page =
            TestAwait::awaitTask(SupporterRepository().getSupporters(request, level, tags));

        QCOMPARE(m_host->fake.requests().first().query.toString(QUrl::FullyDecoded), query);
        QCOMPARE(page.pagination(), PaginationMeta({.page = 2,
                                                    .limit = 10,
                                                    .total = 25,
                                                    .totalPages = 3,
                                                    .hasNext = true,
                                                    .hasPrevious = true}));
    }

    void readsLeaders_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("entries");

        QTest::newRow("leaders list under data")
            << supporterRepositorySuccess(Json{{"leaders", {{{"id", "l1"}}}}}) << 1;
        QTest::newRow("data object without leaders")
            << supporterRepositorySuccess(Json{{"items", Json::array()}}) << 0;
        QTest::newRow("data a list")
            << supporterRepositorySuccess(Json{{{"id", "l1"}}, {{"id", "l2"}}}) << 2;
        QTest::newRow("data null") << supporterRepositorySuccess(nullptr) << 0;
        QTest::newRow("leaders no list") << supporterRepositorySuccess(Json{{"leaders", "x"}}) << 0;
    }
    void readsLeaders()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, entries);
        m_host->fake.on("GET", "/supporters/my-leaders",
                        Reply::bytes(body, 200, "application/json"));

        QCOMPARE(TestAwait::awaitTask(SupporterRepository().getMyLeaders()).size(), entries);
    }

    void leaderThatIsNoObjectFails()
    {
        m_host->fake.on("GET", "/supporters/my-leaders",
                        Reply::bytes(supporterRepositorySuccess(Json{{"leaders", {1}}}), 200,
                                     "application/json"));
        MessageCapture capture;

        QVERIFY(errorOf(SupporterRepository().getMyLeaders()));
        QCOMPARE(
            linesStartingWith(capture.lines,
                              QStringLiteral("[SupporterRepository] Failed to get my leaders: "))
                .size(),
            1);
    }

    void readsTags_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("tags");

        QTest::newRow("data without tags")
            << supporterRepositorySuccess(Json::object()) << QStringList();
        QTest::newRow("no data") << bodyOf(Json{{"status", "success"}}) << QStringList();
        QTest::newRow("tags") << supporterRepositorySuccess(Json{{"tags", {"a", "b"}}})
                              << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    }
    void readsTags()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, tags);
        m_host->fake.on("GET", "/supporters/tags", Reply::bytes(body, 200, "application/json"));

        QCOMPARE(TestAwait::awaitTask(SupporterRepository().getAllTags()), tags);
    }

    void writesBodiesInOrder_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");

        QTest::newRow("addTags") << "addTags" << QByteArray("POST") << "/supporters/tags/add"
                                 << dumpOf(Json{{"supporterIds", {"s1"}}, {"tags", {"s1"}}});
        QTest::newRow("removeTags")
            << "removeTags" << QByteArray("POST") << "/supporters/tags/remove"
            << dumpOf(Json{{"supporterIds", {"s1"}}, {"tags", {"s1"}}});
        QTest::newRow("status always terminated")
            << "updateSupporterStatus" << QByteArray("PUT") << "/supporters/s1/status"
            << dumpOf(Json{{"status", "TERMINATED"}});
        QTest::newRow("confirm: all six keys, message null")
            << "confirmSupport" << QByteArray("POST") << "/supporters/confirm"
            << dumpOf(Json{{"cardId", "card1"},
                           {"supportLevel", "REGULAR"},
                           {"subcategory", nullptr},
                           {"message", nullptr},
                           {"skills", nullptr},
                           {"availability", nullptr}});
    }
    void writesBodiesInOrder()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, body);
        m_host->fake.on(
            method, path,
            Reply::bytes(supporterRepositorySuccess(Json{{"id", "r1"}}), 200, "application/json"));

        const QString result =
            TestAwait::awaitTask(supporterRepositoryRunOperation(operation, QStringLiteral("s1")));

        QVERIFY2(result == QLatin1String("value") || result == QLatin1String("true"),
                 qPrintable(result));
        QCOMPARE(onlyBody(m_host->fake), body);
    }

    void readsSuccessReplies_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("result");

        QTest::newRow("addTags answered ok is no success")
            << "addTags" << bodyOf(Json{{"status", "ok"}}) << "false";
        QTest::newRow("addTags answered success")
            << "addTags" << bodyOf(Json{{"status", "success"}}) << "true";
        QTest::newRow("status change with data null")
            << "updateSupporterStatus" << supporterRepositorySuccess(nullptr) << "none";
        QTest::newRow("status change with data")
            << "updateSupporterStatus" << supporterRepositorySuccess(Json{{"id", "r1"}}) << "value";
        QTest::newRow("status change with data a list")
            << "updateSupporterStatus" << supporterRepositorySuccess(Json::array()) << "raised";
        QTest::newRow("card with data null fails")
            << "getMorvestaCard" << supporterRepositorySuccess(nullptr) << "raised";
        QTest::newRow("card") << "getMorvestaCard"
                              << supporterRepositorySuccess(Json{{"cardId", "c"}}) << "value";
        QTest::newRow("generated card")
            << "generateMorvestaCard" << supporterRepositorySuccess(Json{{"cardId", "c"}})
            << "value";
    }
    void readsSuccessReplies()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, body);
        QFETCH(QString, result);
        m_host->fake.on([](const FakeService::RecordedRequest&) { return true; },
                        [body](const FakeService::RecordedRequest&) {
                            return Reply::bytes(body, 200, "application/json");
                        });

        QCOMPARE(
            TestAwait::awaitTask(supporterRepositoryRunOperation(operation, QStringLiteral("s1"))),
            result);
    }

    void slugNotFoundRaisesClientError()
    {
        m_host->fake.on("GET", "/supporters/by-slug/jane", Reply::empty(404));
        MessageCapture capture;

        const std::optional<int> status =
            statusOf(SupporterRepository().getMorvestaCardBySlug(QStringLiteral("jane")));

        QCOMPARE(status, std::optional<int>(404));
        QCOMPARE(linesStartingWith(capture.lines,
                                   QStringLiteral("[SupporterRepository] Failed to get Morvesta "
                                                  "Card by slug: DioException"))
                     .size(),
                 1);
    }

    void encodesIdsInPaths_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");

        QTest::newRow("status") << "updateSupporterStatus" << QByteArray("PUT")
                                << "/supporters/a%2Fb%20c/status";
        QTest::newRow("relationship") << "updateSupporterRelationship" << QByteArray("PUT")
                                      << "/supporters/a%2Fb%20c/relationship";
        QTest::newRow("withdraw") << "withdrawSupport" << QByteArray("DELETE")
                                  << "/supporters/a%2Fb%20c/relationship";
        QTest::newRow("card by id")
            << "getMorvestaCardById" << QByteArray("GET") << "/supporters/card/a%2Fb%20c";
        QTest::newRow("card by slug")
            << "getMorvestaCardBySlug" << QByteArray("GET") << "/supporters/by-slug/a%2Fb%20c";
    }
    void encodesIdsInPaths()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        m_host->fake.on(
            method, "/supporters/*",
            Reply::bytes(supporterRepositorySuccess(Json::object()), 200, "application/json"));

        QCOMPARE(TestAwait::awaitTask(
                     supporterRepositoryRunOperation(operation, QStringLiteral("a/b c"))),
                 QStringLiteral("value"));

        QCOMPARE(m_host->fake.requests().size(), 1);
        QCOMPARE(m_host->fake.requests().first().method, method);
        QCOMPARE(m_host->fake.requests().first().path, path);
    }

    void refusesEmptyIds_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("line");

        for (const SupporterRepositoryOperation& op : kSupporterRepositoryOperations) {
            if (QByteArray(op.path).contains("s1")) {
                QTest::newRow(op.name)
                    << op.name
                    << QStringLiteral("[SupporterRepository] ") + QLatin1String(op.line) +
                           QStringLiteral(": Exception: Not a usable id for a request path");
            }
        }
    }
    void refusesEmptyIds()
    {
        QFETCH(QString, operation);
        QFETCH(QString, line);
        m_host->fake.on([](const FakeService::RecordedRequest&) { return true; },
                        [](const FakeService::RecordedRequest&) { return Reply::empty(204); });
        MessageCapture capture;

        QCOMPARE(TestAwait::awaitTask(supporterRepositoryRunOperation(operation, QString())),
                 QStringLiteral("raised"));
        QCOMPARE(m_host->fake.requests().size(), 0);
        QCOMPARE(linesStartingWith(capture.lines, QStringLiteral("[SupporterRepository]")),
                 QStringList{line});
    }

    void handlesFailures_data()
    {
        addFailureColumns<QString>("result");

        const QByteArray malformed("{\"status\": \"success\", \"data\"");
        const QByteArray notSuccess("{\"success\": false, \"data\": {}}");
        const QByteArray text("plain words");
        for (const SupporterRepositoryOperation& op : kSupporterRepositoryOperations) {
            const QString line = QStringLiteral("[SupporterRepository] ") + QLatin1String(op.line) +
                                 QStringLiteral(": ");
            QTest::addRow("%s: 500", op.name) << op.name << QByteArray(op.method) << op.path << 500
                                              << QByteArray("{}") << "raised" << line;
            QTest::addRow("%s: 404", op.name) << op.name << QByteArray(op.method) << op.path << 404
                                              << QByteArray() << "raised" << line;
            QTest::addRow("%s: malformed JSON", op.name)
                << op.name << QByteArray(op.method) << op.path << 200 << malformed << "raised"
                << line;
            QTest::addRow("%s: success false", op.name)
                << op.name << QByteArray(op.method) << op.path << 200 << notSuccess
                << op.onNoSuccess << QString();
            QTest::addRow("%s: a text body", op.name)
                << op.name << QByteArray(op.method) << op.path << 200 << text << "raised" << line;
        }
    }
    void handlesFailures()
    {
        const FailureRow row = fetchFailureRow();
        QFETCH(QString, result);
        const QByteArray type = row.body.startsWith("plain") ? QByteArray("text/plain")
                                                             : QByteArray("application/json");
        m_host->fake.on(row.method, row.path, replyOf(row.status, row.body, type));
        MessageCapture capture;

        QCOMPARE(TestAwait::awaitTask(
                     supporterRepositoryRunOperation(row.operation, QStringLiteral("s1"))),
                 result);

        QCOMPARE(m_host->fake.count(row.method, row.path), 1);
        const QString logged = loggedLinePrefixMismatch(
            capture.lines, QStringLiteral("[SupporterRepository]"), row.line);
        QVERIFY2(logged.isEmpty(), qPrintable(logged));
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestSupporterRepository);
#include "tst_supporter_repository.moc"

#include "support/message_capture.h"
#include "support/test_registry.h"
#include "tst_repository_support.h"

#include "repositories/document_repository.h"

#include <QTest>

#include <memory>

using namespace RepositoryTest;

namespace {

Json documentJson(const char* id)
{
    return Json{{"id", id}, {"fileName", "brief.pdf"}, {"createdAt", "2026-03-01T10:00:00Z"}};
}

QCoro::Task<QString> documentOutcome(const DocumentRepository& repository, QString id)
{
    try {
        const std::optional<Document> document = co_await repository.getDocumentById(id);
        co_return document ? QStringLiteral("document ") + document->id() : QStringLiteral("none");
    } catch (const std::exception&) {
        co_return QStringLiteral("raises");
    }
}

QCoro::Task<QString> pageOutcome(const DocumentRepository& repository)
{
    try {
        // Built before the await: GCC 12 miscompiles braced lists inside a co_await.
        std::optional<QStringList> formats;
        formats.emplace().append(QStringLiteral("images"));
        PaginationParams request;
        request.page = 2;
        request.limit = 100;
        const auto page = co_await repository.getAvailableDocuments(formats, request);
        QStringList ids;
        for (const Document& document : page.items()) {
            ids.append(document.id());
        }
        co_return QStringLiteral("[%1] page %2 limit %3 total %4")
            .arg(ids.join(','))
            .arg(page.pagination().page())
            .arg(page.pagination().limit())
            .arg(page.pagination().total());
    } catch (const std::exception&) {
        co_return QStringLiteral("raises");
    }
}

} // namespace

class TestDocumentRepository final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(startHost(m_host)); }
    void cleanup() { m_host.reset(); }

    void documentById_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("line");

        QTest::newRow("success flag")
            << "doc1"
            << "/documents/doc1" << 200
            << bodyOf(Json{{"success", true}, {"data", documentJson("doc1")}}) << "document doc1"
            << "";
        QTest::newRow("status envelope")
            << "doc1"
            << "/documents/doc1" << 200
            << bodyOf(Json{{"status", "success"}, {"data", documentJson("doc1")}})
            << "document doc1"
            << "";
        QTest::newRow("id read from documentId, id encoded")
            << "d/1"
            << "/documents/d%2F1" << 200
            << bodyOf(
                   Json{{"success", true},
                        {"data", {{"documentId", "d/1"}, {"createdAt", "2026-03-01T10:00:00Z"}}}})
            << "document d/1"
            << "";
        QTest::newRow("a list gives none")
            << "doc1"
            << "/documents/doc1" << 200 << bodyOf(Json::array({documentJson("doc1")})) << "none"
            << "";
        QTest::newRow("no body gives none") << "doc1"
                                            << "/documents/doc1" << 200 << QByteArray() << "none"
                                            << "";
        QTest::newRow("data a list gives none")
            << "doc1"
            << "/documents/doc1" << 200 << bodyOf(Json{{"success", true}, {"data", Json::array()}})
            << "none"
            << "";
        QTest::newRow("no success gives none")
            << "doc1"
            << "/documents/doc1" << 200
            << bodyOf(Json{{"success", false}, {"data", documentJson("doc1")}}) << "none"
            << "";
        QTest::newRow("a document without createdAt fails, raised")
            << "doc1"
            << "/documents/doc1" << 200
            << bodyOf(Json{{"success", true}, {"data", {{"id", "doc1"}}}}) << "raises"
            << "[DocumentRepository] Failed to fetch document doc1: JsonReadError: createdAt";
        QTest::newRow("404 is logged and raised")
            << "doc1"
            << "/documents/doc1" << 404 << QByteArray() << "raises"
            << "[DocumentRepository] Failed to fetch document doc1: DioException [badResponse] "
               "status 404";
        QTest::newRow("an empty id is refused unsent, raised")
            << ""
            << "/documents/" << 200 << QByteArray() << "raises"
            << "[DocumentRepository] Failed to fetch document : Exception: ";
    }
    void documentById()
    {
        QFETCH(QString, id);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(QString, line);
        m_host->fake.on("GET", path, replyOf(status, body, contentTypeOf(body)));
        const DocumentRepository repository;
        MessageCapture capture;

        QCOMPARE(TestAwait::awaitTask(documentOutcome(repository, id)), outcome);

        QCOMPARE(m_host->fake.requests().size(), id.isEmpty() ? 0 : 1);
        const QString logged =
            loggedLinePrefixMismatch(capture.lines, QStringLiteral("[DocumentRepository]"), line);
        QVERIFY2(logged.isEmpty(), qPrintable(logged));
    }

    void availableQuery_data()
    {
        QTest::addColumn<std::optional<QStringList>>("formats");
        QTest::addColumn<QString>("query");
        QTest::newRow("no groups") << std::optional<QStringList>() << "page=1&limit=100";
        QTest::newRow("an empty list sends no formats")
            << std::optional<QStringList>(QStringList{}) << "page=1&limit=100";
        QTest::newRow("groups joined with commas")
            << std::optional<QStringList>(QStringList{"documents", "data"})
            << "page=1&limit=100&formats=documents,data";
    }
    void availableQuery()
    {
        QFETCH(std::optional<QStringList>, formats);
        QFETCH(QString, query);
        m_host->fake.on("GET", "/documents/available", Reply::empty(200));
        const DocumentRepository repository;

        (void)TestAwait::awaitTask(
            repository.getAvailableDocuments(formats, PaginationParams{.page = 1, .limit = 100}));

        QCOMPARE(m_host->fake.requests().size(), 1);
        QCOMPARE(m_host->fake.requests().first().query.toString(QUrl::FullyDecoded), query);
    }

    void availableReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("line");

        QTest::newRow("page read from the object under data")
            << 200
            << bodyOf(Json{{"status", "success"},
                           {"data",
                            {{"items", {documentJson("a"), documentJson("b")}},
                             {"pagination",
                              {{"page", 2}, {"limit", 100}, {"total", 102}, {"totalPages", 2}}}}}})
            << "[a,b] page 2 limit 100 total 102"
            << "";
        QTest::newRow("no success: the empty page of the request")
            << 200 << bodyOf(Json{{"success", true}, {"data", {{"items", {documentJson("a")}}}}})
            << "[] page 2 limit 100 total 0"
            << "";
        QTest::newRow("no body: the empty page")
            << 200 << QByteArray() << "[] page 2 limit 100 total 0"
            << "";
        QTest::newRow("data a list is a failure, raised")
            << 200 << bodyOf(Json{{"status", "success"}, {"data", Json::array()}}) << "raises"
            << "[DocumentRepository] Failed to fetch documents: JsonReadError: ";
        QTest::newRow("500 is logged and raised")
            << 500 << QByteArray() << "raises"
            << "[DocumentRepository] Failed to fetch documents: DioException [badResponse] "
               "status 500";
    }
    void availableReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(QString, line);
        m_host->fake.on("GET", "/documents/available", replyOf(status, body, contentTypeOf(body)));
        const DocumentRepository repository;
        MessageCapture capture;

        QCOMPARE(TestAwait::awaitTask(pageOutcome(repository)), outcome);

        const QString logged =
            loggedLinePrefixMismatch(capture.lines, QStringLiteral("[DocumentRepository]"), line);
        QVERIFY2(logged.isEmpty(), qPrintable(logged));
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestDocumentRepository);
#include "tst_document_repository.moc"

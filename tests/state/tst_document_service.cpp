#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "state/domain_services/document_service.h"
#include "utils/clock.h"

#include <QTest>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

Json documentJson(const char* id)
{
    return Json{{"id", id}, {"fileName", "notes.md"}, {"createdAt", "2026-03-01T10:00:00Z"}};
}

QCoro::Task<QString> availableIds(QStringList formats)
{
    const DocumentService service;
    PaginationParams page;
    page.page = 1;
    page.limit = 100;
    const QList<Document> documents = co_await service.getAvailableDocuments(formats, page);
    QStringList ids;
    for (const Document& document : documents) {
        ids.append(document.id());
    }
    co_return ids.join(u',');
}

QCoro::Task<QString> documentOutcome(QString id)
{
    const DocumentService service;
    const std::optional<Document> document = co_await service.getDocumentById(id);
    co_return document ? document->documentUrl().value_or(QStringLiteral("no url"))
                       : QStringLiteral("none");
}

} // namespace

class TestDocumentService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_host->isListening());
    }
    void cleanup()
    {
        m_host.reset();
        Clock::setOverride({});
    }

    void availableSendsPageLimitAndFormats()
    {
        m_host->fake.on("GET", "/documents/available", Reply::empty(200));
        QStringList groups{QStringLiteral("documents"), QStringLiteral("data")};
        QCOMPARE(TestAwait::awaitTask(availableIds(groups)), QString());
        QCOMPARE(m_host->fake.requests().size(), 1);
        QCOMPARE(m_host->fake.requests().first().query.toString(QUrl::FullyDecoded),
                 QStringLiteral("page=1&limit=100&formats=documents,data"));
    }

    // Every reply that is no success, and every failure, gives an empty list (never raised).
    void availableReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("ids");
        const auto body = [](const Json& json) { return QByteArray::fromStdString(json.dump()); };
        QTest::newRow("success") << 200
                                 << body({{"status", "success"},
                                          {"data",
                                           {{"items", {documentJson("a"), documentJson("b")}}}}})
                                 << "a,b";
        QTest::newRow("no success status")
            << 200 << body({{"status", "error"}, {"data", {{"items", {documentJson("a")}}}}}) << "";
        QTest::newRow("malformed JSON") << 200 << QByteArray("{\"status\": \"succ") << "";
        QTest::newRow("document without createdAt")
            << 200 << body({{"status", "success"}, {"data", {{"items", {{{"id", "x"}}}}}}}) << "";
        QTest::newRow("500") << 500 << QByteArray() << "";
        QTest::newRow("401") << 401 << body({{"message", "expired"}}) << "";
    }
    void availableReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, ids);
        m_host->fake.on("GET", "/documents/available",
                        Reply::bytes(body, status, "application/json"));
        QCOMPARE(TestAwait::awaitTask(availableIds({})), ids);
    }

    void documentById_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        Json withUrl = documentJson("d1");
        withUrl["url"] = "https://files.example/d1.md";
        const auto body = [](const Json& json) { return QByteArray::fromStdString(json.dump()); };
        QTest::newRow("status success, url fallback")
            << 200 << body({{"status", "success"}, {"data", withUrl}})
            << "https://files.example/d1.md";
        QTest::newRow("success flag")
            << 200 << body({{"success", true}, {"data", documentJson("d1")}}) << "no url";
        QTest::newRow("no data object") << 200 << body({{"status", "success"}}) << "none";
        QTest::newRow("404") << 404 << body({{"message", "gone"}}) << "none";
        QTest::newRow("500") << 500 << QByteArray() << "none";
        QTest::newRow("malformed") << 200 << QByteArray("[1,") << "none";
    }
    void documentById()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        m_host->fake.on("GET", "/documents/d1", Reply::bytes(body, status, "application/json"));
        QCOMPARE(TestAwait::awaitTask(documentOutcome(QStringLiteral("d1"))), outcome);
    }

    void formattedAge_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds") << qint64(59) << "Just now";
        QTest::newRow("in the future") << qint64(-300) << "Just now";
        QTest::newRow("one minute") << qint64(60) << "1m ago";
        QTest::newRow("just under an hour") << qint64(3599) << "59m ago";
        QTest::newRow("one hour") << qint64(3600) << "1h ago";
        QTest::newRow("just under a day") << qint64(86399) << "23h ago";
        QTest::newRow("one day") << qint64(86400) << "1d ago";
        QTest::newRow("a month: still days") << qint64(40 * 86400) << "40d ago";
    }
    void formattedAge()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        const qint64 created =
            Timestamp::parseIso8601(QStringLiteral("2026-03-01T10:00:00Z"))->toMicrosSinceEpoch();
        Clock::setOverride([=] { return created + secondsAgo * 1000000; });
        const Document document = Document::fromJson(documentJson("a"));
        QCOMPARE(document.formattedCreatedAt(), text);
    }

private:
    std::unique_ptr<LoopbackServiceHost> m_host;
};

KELD_TEST(TestDocumentService);
#include "tst_document_service.moc"

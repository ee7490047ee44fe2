#include "support/test_registry.h"

#include "services/domain_service_support.h"

#include "services/net/dio_client.h"
#include "services/rest/knowledge/mentions_dossier_service.h"
#include "services/rest/messaging/reviews_inbox_service.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace DomainServiceTest;

// The mentions dossier client, the reviews and the e-mail inbox.
class TestDomainDossierReviewsInbox final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dossierRequests_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("success") << bodyOf({{"status", "success"}})
                                 << QByteArray("application/json") << "done";
        QTest::newRow("rejected without message")
            << bodyOf({{"status", "error"}}) << QByteArray("application/json")
            << "raised: Unknown error";
        QTest::newRow("rejected with a number") << bodyOf({{"status", "error"}, {"message", 42}})
                                                << QByteArray("application/json") << "raised: 42";
        // A reply that is not JSON is no success.
        QTest::newRow("plain text")
            << QByteArray("queued") << QByteArray("text/plain") << "raised: Unknown error";
        QTest::newRow("empty") << QByteArray() << QByteArray("text/plain")
                               << "raised: Unknown error";
    }

    void dossierRequests()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("POST", QStringLiteral("/dossier/mentions"),
                             reply.isEmpty() ? Reply::empty(200)
                                             : Reply::bytes(reply, 200, contentType));
        MessageCapture capture;
        const QString got = outcomeOf([]() -> QCoro::Task<QString> {
            MentionsDossierService service(DioClient::instance());
            MentionsDossierService::DossierRequest request;
            request.subjectName = QStringLiteral("Olivo");
            request.recipientEmail = QStringLiteral("a@b.co");
            request.linkedinHandle = QStringLiteral("olivo");
            request.twitterHandle = QString();
            request.languages = QStringList{QStringLiteral("en")};
            request.period = QStringLiteral("7d");
            co_await service.requestDossier(request);
            co_return QStringLiteral("done");
        });
        QCOMPARE(got, outcome);
        QCOMPARE(onlyBody(fixture.host.fake, "POST", QStringLiteral("/dossier/mentions")),
                 QByteArray(
                     R"({"subjectName":"Olivo","recipientEmail":"a@b.co",)"
                     R"("socialHandles":{"linkedin":"olivo"},"languages":["en"],"period":"7d"})"));
        QCOMPARE(
            logged(capture.lines, QStringLiteral("[MentionsDossierService] Backend rejected: ")),
            got != QLatin1String("done"));
    }

    void selfDossier_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("bare success") << bodyOf({{"status", "success"}}) << "false|I'm on it.|";
        QTest::newRow("number id, text flag")
            << bodyOf({{"status", "success"}, {"data", {{"reportId", 17}, {"dispatched", "yes"}}}})
            << "false|I'm on it.|17";
        QTest::newRow("dispatched")
            << bodyOf({{"status", "success"},
                       {"message", "Soon"},
                       {"data", {{"reportId", "r1"}, {"dispatched", true}}}})
            << "true|Soon|r1";
        QTest::newRow("rejected")
            << bodyOf({{"status", "error"}})
            << "raised: I couldn't start your dossier just now. Please try again.";
    }

    void selfDossier()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("POST", QStringLiteral("/dossier/mentions/self"),
                             Reply::bytes(reply, 200, "application/json"));
        const QString got = outcomeOf([]() -> QCoro::Task<QString> {
            MentionsDossierService service(DioClient::instance());
            const auto result = co_await service.requestSelfDossier(QStringLiteral("1y"));
            co_return (result.dispatched ? QStringLiteral("true") : QStringLiteral("false")) +
                QLatin1Char('|') + result.message + QLatin1Char('|') + result.reportId;
        });
        QCOMPARE(got, outcome);
        QCOMPARE(onlyBody(fixture.host.fake, "POST", QStringLiteral("/dossier/mentions/self")),
                 QByteArray(R"({"period":"1y"})"));
    }

    void dossierReads_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("current without the flag")
            << "current"
            << "/dossier/mentions/current"
            << bodyOf({{"status", "success"}, {"data", Json::object()}}) << "raised: Unknown error";
        QTest::newRow("current") << "current"
                                 << "/dossier/mentions/current"
                                 << bodyOf({{"success", true}, {"data", {{"n", 1}}}})
                                 << "{\"n\":1}";
        QTest::newRow("report encoded")
            << "report"
            << "/dossier/mentions/reports/r%2F1"
            << bodyOf({{"status", "success"}, {"data", {{"id", "r/1"}}}}) << "{\"id\":\"r/1\"}";
        QTest::newRow("report refused")
            << "report"
            << "/dossier/mentions/reports/r%2F1"
            << bodyOf({{"status", "error"}, {"message", "Gone"}}) << "raised: Gone";
        QTest::newRow("pdf url") << "pdf"
                                 << "/dossier/mentions/reports/r%2F1/pdf"
                                 << bodyOf({{"status", "success"},
                                            {"data", {{"signedUrl", "https://x"}}}})
                                 << "https://x";
        QTest::newRow("pdf url a number")
            << "pdf"
            << "/dossier/mentions/reports/r%2F1/pdf"
            << bodyOf({{"status", "success"}, {"data", {{"signedUrl", 4}}}}) << "none";
    }

    void dossierReads()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", path, Reply::bytes(reply, 200, "application/json"));
        const QString got = outcomeOf([operation]() -> QCoro::Task<QString> {
            MentionsDossierService service(DioClient::instance());
            if (operation == QLatin1String("current")) {
                const JsonObject data = co_await service.getCurrentMentions();
                co_return QString::fromStdString(data.json().dump());
            }
            if (operation == QLatin1String("report")) {
                const JsonObject data = co_await service.getReport(QStringLiteral("r/1"));
                co_return QString::fromStdString(data.json().dump());
            }
            const auto url = co_await service.getReportPdfUrl(QStringLiteral("r/1"));
            co_return url.value_or(QStringLiteral("none"));
        });
        QCOMPARE(got, outcome);
        QCOMPARE(fixture.host.fake.count("GET", path), 1);
    }

    void reviewPages_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("page");
        QTest::newRow("total as text") << bodyOf({{"items", Json::array({Json::object(), 1})},
                                                  {"nextCursor", ""},
                                                  {"totalApprox", "120"}})
                                       << "1|none|120";
        QTest::newRow("total from items")
            << bodyOf(
                   {{"items", Json::array({Json::object(), Json::object()})}, {"nextCursor", "c2"}})
            << "2|c2|2";
        QTest::newRow("a list") << QByteArray("[]") << "0|none|0";
    }

    void reviewPages()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, page);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/reviews"),
                             Reply::bytes(reply, 200, "application/json"));
        const ReviewsCursorPage got = TestAwait::awaitTask(
            ReviewsService::listReviews(QStringLiteral("app_store_connect"), 4,
                                        QStringLiteral("new"), QString(), QStringLiteral("c1")));
        QCOMPARE(QString::number(got.items.size()) + QLatin1Char('|') +
                     got.nextCursor.value_or(QStringLiteral("none")) + QLatin1Char('|') +
                     QString::number(got.totalApprox),
                 page);
        const auto requests = fixture.host.fake.requestsTo("GET", QStringLiteral("/reviews"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(
            requests.first().query.toString(),
            QStringLiteral("state=new&limit=20&provider=app_store_connect&rating=4&cursor=c1"));
    }

    void encodedSegments()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/reviews/google%20play/a%2Fb"),
                             Reply::json({{"id", "a/b"}}));
        fixture.host.fake.on("GET", QStringLiteral("/inbox/threads/k%2F1%20x"),
                             Reply::json(Json::object()));
        QVERIFY(TestAwait::awaitTask(
            ReviewsService::getReview(QStringLiteral("google play"), QStringLiteral("a/b"))));
        TestAwait::awaitTask(InboxService::getThread(QStringLiteral("k/1 x")));
        QCOMPARE(fixture.host.fake.count("GET", QStringLiteral("/reviews/google%20play/a%2Fb")), 1);
        QCOMPARE(fixture.host.fake.count("GET", QStringLiteral("/inbox/threads/k%2F1%20x")), 1);
    }

    void threadPages_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("page");
        QTest::newRow("defaults") << bodyOf({{"items", Json::array()}}) << "30|0|none";
        QTest::newRow("window and cursor")
            << bodyOf({{"hotWindowDays", 14.0}, {"nextCursor", "n"}}) << "14|0|n";
        QTest::newRow("not an object") << QByteArray("[]") << "30|0|none";
        // The older envelope: the page object under "data".
        QTest::newRow("page under data")
            << bodyOf({{"success", true},
                       {"data",
                        {{"items", Json::array({{{"threadKey", "t1"}, {"subject", "Hi"}}, 7})},
                         {"nextCursor", "c2"},
                         {"hotWindowDays", 7}}}})
            << "7|1|c2";
        QTest::newRow("cursor a number fails")
            << bodyOf({{"nextCursor", 3}, {"hotWindowDays", 9}}) << "30|0|none";
    }

    void threadPages()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, page);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/inbox/threads"),
                             Reply::bytes(reply, 200, "application/json"));
        const EmailThreadsPage got =
            TestAwait::awaitTask(InboxService::listThreads(QString(), QStringLiteral("gmail")));
        QCOMPARE(QString::number(got.hotWindowDays) + QLatin1Char('|') +
                     QString::number(got.items.size()) + QLatin1Char('|') +
                     got.nextCursor.value_or(QStringLiteral("none")),
                 page);
        QCOMPARE(fixture.host.fake.requestsTo("GET", QStringLiteral("/inbox/threads"))
                     .first()
                     .query.toString(),
                 QStringLiteral("limit=30&provider=gmail"));
    }
};

KELD_TEST(TestDomainDossierReviewsInbox);
#include "tst_domain_dossier_reviews_inbox.moc"

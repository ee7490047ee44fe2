#include "event_waits.h"
#include "support/fake_service.h"
#include "support/test_registry.h"

#include "utils/http_access.h"

#include <QStringList>
#include <QTest>

#include <memory>

using Reply = FakeService::Reply;

Q_DECLARE_METATYPE(HttpOutgoing)

namespace {

// Sends `request` and waits for its end; null when it did not end in time.
std::unique_ptr<HttpReply> sendAndWait(HttpAccess& access, const HttpOutgoing& request)
{
    std::unique_ptr<HttpReply> reply(access.send(request));
    if (!EventWaits::waitFor([&] { return reply->isFinished(); })) {
        return nullptr;
    }
    return reply;
}

} // namespace

// The network module's access, through which every client reaches the network: what a request
// puts on the wire, how redirects and time-outs apply, and in what order a reply's end is told.
class TestHttpAccess final : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeService> m_fake;
    std::unique_ptr<HttpAccess> m_access;

private Q_SLOTS:
    void init()
    {
        m_fake = std::make_unique<FakeService>();
        QVERIFY(m_fake->listen());
        m_access.reset(HttpAccesses::create(nullptr));
        QVERIFY2(m_access, qPrintable(HttpAccesses::errorText()));
    }

    void cleanup()
    {
        m_access.reset();
        m_fake.reset();
    }

    void sendsTheRequestAsGiven_data()
    {
        QTest::addColumn<HttpOutgoing>("request");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArrayList>("bodyHolds");

        const auto url = [](const char* path) { return QUrl(QString::fromLatin1(path)); };
        QTest::newRow("GET") << HttpOutgoing{.url = url("/a")} << QByteArray("GET") << QByteArray()
                             << QByteArrayList();
        QTest::newRow("POST with its type")
            << HttpOutgoing{.url = url("/a"),
                            .method = "POST",
                            .headers = {{"Content-Type", "application/json"}},
                            .body = R"({"x":1})"}
            << QByteArray("POST") << QByteArray("application/json") << QByteArrayList{R"({"x":1})"};
        QTest::newRow("custom verb with a body")
            << HttpOutgoing{.url = url("/a"),
                            .method = "PATCH",
                            .body = "patch",
                            .customVerb = true}
            << QByteArray("PATCH") << QByteArray() << QByteArrayList{"patch"};
        QTest::newRow("form data")
            << HttpOutgoing{.url = url("/a"),
                            .method = "POST",
                            .multipart = {{"note", "hello"},
                                          {"file", "bytes", QStringLiteral("a\"b.txt"),
                                           "text/plain"}},
                            .customVerb = true}
            << QByteArray("POST") << QByteArray("multipart/form-data; boundary=")
            << QByteArrayList{"form-data; name=\"note\"", "hello",
                              "form-data; name=\"file\"; filename=\"a%22b.txt\"",
                              "Content-Type: text/plain", "bytes"};
    }

    void sendsTheRequestAsGiven()
    {
        QFETCH(HttpOutgoing, request);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArrayList, bodyHolds);
        m_fake->on(method, QStringLiteral("/a"), Reply::bytes("done"));
        request.url = m_fake->url(request.url.path());
        request.headers.append({QByteArray("X-Probe"), QByteArray("1")});

        const std::unique_ptr<HttpReply> reply = sendAndWait(*m_access, request);
        QVERIFY(reply);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(reply->readAll(), QByteArray("done"));
        QCOMPARE(m_fake->requests().size(), 1);
        const FakeService::RecordedRequest& sent = m_fake->requests().first();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.header("X-Probe"), QByteArray("1"));
        QVERIFY2(sent.header("Content-Type").startsWith(contentType),
                 sent.header("Content-Type").constData());
        if (bodyHolds.isEmpty()) {
            QCOMPARE(sent.body, QByteArray());
        }
        for (const QByteArray& part : bodyHolds) {
            QVERIFY2(sent.body.contains(part), part.constData());
        }
    }

    // The access's own policy applies to a request without one; a request's policy wins.
    void followsRedirectsByTheRequestsPolicyElseTheAccesss()
    {
        m_fake->on("GET", QStringLiteral("/moved"),
                   Reply::empty(302).withHeader("Location", m_fake->url("/target").toEncoded()));
        m_fake->on("GET", QStringLiteral("/target"), Reply::bytes("here"));
        m_access->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);

        std::unique_ptr<HttpReply> followed =
            sendAndWait(*m_access, {.url = m_fake->url("/moved")});
        QVERIFY(followed);
        QCOMPARE(followed->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(followed->url().path(), QStringLiteral("/target"));
        QCOMPARE(followed->readAll(), QByteArray("here"));

        std::unique_ptr<HttpReply> kept =
            sendAndWait(*m_access, {.url = m_fake->url("/moved"),
                                    .redirects = QNetworkRequest::ManualRedirectPolicy});
        QVERIFY(kept);
        QCOMPARE(kept->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
        QCOMPARE(kept->url().path(), QStringLiteral("/moved"));
    }

    // The access tells a reply's end just before the reply's own finished(), as Qt's manager
    // does; abort() ends a reply inside the call; a transfer time-out ends a silent one.
    void tellsTheEndsOfRepliesInOrder()
    {
        m_fake->on("GET", QStringLiteral("/quick"), Reply::bytes("ok"));
        m_fake->on("GET", QStringLiteral("/silent"), Reply::hanging());
        QStringList told;
        connect(m_access.get(), &HttpAccess::finished, this, [&told](HttpReply* reply) {
            told.append(QStringLiteral("access ") + reply->url().path());
        });

        std::unique_ptr<HttpReply> quick(m_access->send({.url = m_fake->url("/quick")}));
        connect(quick.get(), &HttpReply::finished, this,
                [&told] { told.append(QStringLiteral("reply /quick")); });
        QVERIFY(EventWaits::waitFor([&] { return quick->isFinished(); }));
        QCOMPARE(told,
                 (QStringList{QStringLiteral("access /quick"), QStringLiteral("reply /quick")}));

        told.clear();
        std::unique_ptr<HttpReply> silent(m_access->send({.url = m_fake->url("/silent")}));
        bool ended = false;
        connect(silent.get(), &HttpReply::finished, this, [&ended] { ended = true; });
        QVERIFY(EventWaits::waitFor([&] { return m_fake->requests().size() == 2; }));
        silent->abort();
        QVERIFY(ended);
        QVERIFY(silent->isFinished());
        QCOMPARE(silent->error(), QNetworkReply::OperationCanceledError);
        QCOMPARE(told, QStringList{QStringLiteral("access /silent")});

        std::unique_ptr<HttpReply> timed(m_access->send(
            {.url = m_fake->url("/silent"), .transferTimeout = std::chrono::milliseconds(200)}));
        QVERIFY(EventWaits::waitFor([&] { return timed->isFinished(); }, 5000));
        QVERIFY2(timed->error() == QNetworkReply::OperationCanceledError ||
                     timed->error() == QNetworkReply::TimeoutError,
                 qPrintable(timed->errorString()));
        QVERIFY(!timed->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    }
};

KELD_TEST(TestHttpAccess);
#include "tst_http_access.moc"

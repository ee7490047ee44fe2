#include "support/await_task.h"
#include "support/test_registry.h"

#include "tst_dio_client_support.h"

#include <QTest>
#include <QUrl>

using namespace DioTestSupport;
using Reply = FakeService::Reply;

namespace {

// The value of `key` as a form-decoding server reads the query as it arrived: "+" is a space,
// then percent escapes are decoded.
QString formDecoded(const QString& wireQuery, const QString& key)
{
    for (const QString& pair : wireQuery.split(QLatin1Char('&'))) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        QString name = pair.left(equals);
        QString value = equals < 0 ? QString() : pair.mid(equals + 1);
        name.replace(QLatin1Char('+'), QLatin1Char(' '));
        value.replace(QLatin1Char('+'), QLatin1Char(' '));
        if (QUrl::fromPercentEncoding(name.toUtf8()) == key) {
            return QUrl::fromPercentEncoding(value.toUtf8());
        }
    }
    return QStringLiteral("<absent>");
}

} // namespace

// Query values reach the service as the caller gave them, whichever way the service decodes.
class TestDioClientQuery final : public QObject {
    Q_OBJECT

private:
    Fixture m;

private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
    }

    void cleanup() { m.tearDown(); }

    void valuesArriveAsGiven_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plus signs are not spaces") << "q"
                                                   << "c++";
        QTest::newRow("plus beside a space") << "q"
                                             << "a+b c";
        QTest::newRow("plus in the key") << "a+b"
                                         << "1";
        QTest::newRow("delimiters in the value") << "q"
                                                 << "x=1&y+z#w";
        QTest::newRow("a lone percent sign") << "q"
                                             << "100%";
        QTest::newRow("non-ASCII around a plus") << "q" << QStringLiteral("é+ü");
        QTest::newRow("plain word") << "q"
                                    << "plain";
    }

    void valuesArriveAsGiven()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        m.fake().on("GET", QStringLiteral("/search"), Reply::empty(204));
        auto request = HttpRequest::get(QStringLiteral("/search"));
        request.query = {{key, value}, {QStringLiteral("page"), QStringLiteral("2")}};
        TestAwait::awaitTask(DioClient::instance().request(request));

        const auto received = m.fake().requestsTo("GET", QStringLiteral("/search"));
        QCOMPARE(received.size(), 1);
        const QString wire = received[0].query.query(QUrl::FullyEncoded);
        QCOMPARE(formDecoded(wire, key), value);
        const QList<std::pair<QString, QString>> decoded = {{key, value},
                                                            {QStringLiteral("page"), "2"}};
        QCOMPARE(received[0].query.queryItems(QUrl::FullyDecoded), decoded);
        QCOMPARE(formDecoded(wire, QStringLiteral("page")), QStringLiteral("2"));
    }
};

KELD_TEST(TestDioClientQuery);
#include "tst_dio_client_query.moc"

#include "support/await_task.h"
#include "support/test_registry.h"

#include "tst_dio_client_support.h"

#include <QTest>

using namespace DioTestSupport;
using Reply = FakeService::Reply;

namespace {

const QChar kQuote(0x22);

// The header block of the first part, lines joined by "|".
QString firstPartHeaders(const QByteArray& body)
{
    const qsizetype start = body.indexOf("Content-Disposition:");
    const qsizetype end = body.indexOf("\r\n\r\n", start);
    if (start < 0 || end < 0) {
        return QStringLiteral("<no part header>");
    }
    return QString::fromUtf8(body.mid(start, end - start)).replace(QStringLiteral("\r\n"), "|");
}

} // namespace

// A file part's name cannot break its part header.
class TestMultipartFileName final : public QObject {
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

    void fileNameIsEscapedInThePartHeader_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain name") << "notes.txt"
                                    << "notes.txt";
        QTest::newRow("quotes") << QStringLiteral("my %1quote%1.txt").arg(kQuote)
                                << "my %22quote%22.txt";
        QTest::newRow("line break") << "two\r\nlines.txt"
                                    << "two%0D%0Alines.txt";
        QTest::newRow("a percent escape stays as written") << "%22.txt"
                                                           << "%22.txt";
        QTest::newRow("non-ASCII stays UTF-8")
            << QStringLiteral("résumé.pdf") << QStringLiteral("résumé.pdf");
    }

    void fileNameIsEscapedInThePartHeader()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, written);
        m.fake().on("POST", QStringLiteral("/upload"), Reply::empty(204));
        auto request = HttpRequest::post(QStringLiteral("/upload"));
        request.multipart = {{"file", "file bytes", fileName, "text/plain"}};
        TestAwait::awaitTask(DioClient::instance().request(request));

        const auto received = m.fake().requestsTo("POST", QStringLiteral("/upload"));
        QCOMPARE(received.size(), 1);
        const QString expected = QStringLiteral("Content-Disposition: form-data; name=%1file%1; "
                                                "filename=%1%2%1|Content-Type: text/plain")
                                     .arg(kQuote)
                                     .arg(written);
        QCOMPARE(firstPartHeaders(received[0].body), expected);
        QVERIFY(received[0].body.contains("\r\n\r\nfile bytes\r\n--"));
    }
};

KELD_TEST(TestMultipartFileName);
#include "tst_multipart_file_name.moc"

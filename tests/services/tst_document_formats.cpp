#include "support/test_registry.h"

#include "services/artifacts/artifact_io.h"
#include "services/artifacts/document_format.h"
#include "services/artifacts/document_format_detector.h"

#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<DocumentFormat>)

namespace {

using Format = std::optional<DocumentFormat>;

QString documentFormatName(const Format& format)
{
    return format ? wireKind(*format) : QStringLiteral("none");
}

} // namespace

// Detection of a document's format by name, address, MIME type and content, and the file names
// offered for saving.
class TestDocumentFormats final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tables()
    {
        QCOMPARE(fileExtension(DocumentFormat::deck), QStringLiteral("sorel.html"));
        QCOMPARE(mimeType(DocumentFormat::csv), QStringLiteral("text/csv"));
        QVERIFY(!isMedia(DocumentFormat::xlsx));
        QVERIFY(isMedia(DocumentFormat::image));
        QVERIFY(isMedia(DocumentFormat::magazine));
        QCOMPARE(attachmentFileType(DocumentFormat::audio), AttachmentFileType::Audio);
        QCOMPARE(attachmentFileType(DocumentFormat::pdf), AttachmentFileType::Document);
    }

    void fromPathAndUrl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("byPath");
        QTest::addColumn<QString>("byUrl");
        QTest::newRow("query dot defeats the path, not the URL") << "https://h/doc.csv?v=a.b"
                                                                 << "none"
                                                                 << "csv";
        QTest::newRow("upper-case extension") << "https://h/files/Report.PDF?x=1"
                                              << "pdf"
                                              << "pdf";
        QTest::newRow("deck by two-part ending") << "https://h/Deck.SOREL.HTML?v=2"
                                                 << "deck"
                                                 << "deck";
        QTest::newRow("magazine") << "/m/issue.magazine.html"
                                  << "magazine"
                                  << "magazine";
        QTest::newRow("format query") << "https://h/demo/pitch-document?format=md"
                                      << "none"
                                      << "markdown";
        QTest::newRow("ext query") << "https://h/demo/x?ext=XLSX"
                                   << "none"
                                   << "xlsx";
        QTest::newRow("format deck is no extension") << "https://h/demo/x?format=deck"
                                                     << "none"
                                                     << "none";
        QTest::newRow("signed pdf link") << "https://h/files/pdf?exp=1&uid=2"
                                         << "none"
                                         << "pdf";
        QTest::newRow("unsigned pdf segment") << "https://h/files/pdf?exp=1"
                                              << "none"
                                              << "none";
        QTest::newRow("trailing dot") << "notes."
                                      << "none"
                                      << "none";
        QTest::newRow("no dot") << "notes"
                                << "none"
                                << "none";
        QTest::newRow("html is none") << "page.html"
                                      << "none"
                                      << "none";
    }
    void fromPathAndUrl()
    {
        QFETCH(QString, text);
        QFETCH(QString, byPath);
        QFETCH(QString, byUrl);
        QCOMPARE(documentFormatName(DocumentFormatDetector::fromPath(text)), byPath);
        QCOMPARE(documentFormatName(DocumentFormatDetector::fromUrl(text)), byUrl);
    }

    void fromBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("format");
        QTest::newRow("none") << QByteArray() << "none";
        QTest::newRow("pdf") << QByteArray("%PDF-1.7") << "pdf";
        QTest::newRow("three bytes of %PD") << QByteArray("%PD") << "markdown";
        QTest::newRow("zip") << QByteArray("PK\x03\x04rest", 8) << "xlsx";
        QTest::newRow("two lines of three values") << QByteArray("a,b,c\n1,2,3") << "csv";
        QTest::newRow("two lines of two values") << QByteArray("a,b\n1,2") << "markdown";
        QTest::newRow("commas without a line feed") << QByteArray("a,b,c,d,e,f") << "markdown";
        QTest::newRow("only the first 1,024 bytes count")
            << QByteArray(1024, 'x') + QByteArray("\n,,,,,,,,") << "markdown";
    }
    void fromBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, format);
        QCOMPARE(documentFormatName(DocumentFormatDetector::fromBytes(bytes)), format);
    }

    void detectAndKindAndMime()
    {
        QCOMPARE(documentFormatName(
                     DocumentFormatDetector::detect(QStringLiteral("x"), QByteArray("%PDF"))),
                 QStringLiteral("pdf"));
        QCOMPARE(documentFormatName(
                     DocumentFormatDetector::detect(QStringLiteral("a.csv"), QByteArray("%PDF"))),
                 QStringLiteral("csv"));
        QCOMPARE(documentFormatName(DocumentFormatDetector::fromKind(QStringLiteral("PDF"))),
                 QStringLiteral("none"));
        QCOMPARE(documentFormatName(DocumentFormatDetector::fromKind(QStringLiteral("magazine"))),
                 QStringLiteral("magazine"));
        QCOMPARE(documentFormatName(DocumentFormatDetector::fromMimeType(
                     QStringLiteral("Text/CSV; charset=utf-8"))),
                 QStringLiteral("csv"));
        QCOMPARE(
            documentFormatName(DocumentFormatDetector::fromMimeType(QStringLiteral("image/jpeg"))),
            QStringLiteral("image"));
        QCOMPARE(
            documentFormatName(DocumentFormatDetector::fromMimeType(QStringLiteral("text/html"))),
            QStringLiteral("none"));
    }

    void documentFilename_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Q3 plan"
                               << "md"
                               << ""
                               << "Q3 plan.md";
        QTest::newRow("own ending in capitals") << "Q3 plan.MD"
                                                << "md"
                                                << ""
                                                << "Q3 plan.md";
        QTest::newRow("dot in the title") << "v1.2 notes"
                                          << "md"
                                          << ""
                                          << "v1.md";
        QTest::newRow("leading dot only") << ".env"
                                          << "md"
                                          << ""
                                          << ".env.md";
        QTest::newRow("unsafe characters") << "a/b:c"
                                           << "md"
                                           << ""
                                           << "a_b_c.md";
        QTest::newRow("deck") << "Deck"
                              << "sorel.html"
                              << ""
                              << "Deck.sorel.html";
        QTest::newRow("copy") << "Brief.md"
                              << "md"
                              << " (copy)"
                              << "Brief (copy).md";
        QTest::newRow("title extension replaced") << "Notes.md"
                                                  << "docx"
                                                  << ""
                                                  << "Notes.docx";
    }
    void documentFilename()
    {
        QFETCH(QString, title);
        QFETCH(QString, extension);
        QFETCH(QString, suffix);
        QFETCH(QString, name);
        QCOMPARE(ArtifactIO::documentFilenameWithExtension(title, extension, suffix), name);
        if (extension == QLatin1String("md") && suffix.isEmpty()) {
            QCOMPARE(ArtifactIO::documentFilename(title, DocumentFormat::markdown), name);
        }
    }

    void addressHelpers_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::newRow("localhost content") << "http://localhost:9999/api/documents/abc123/content"
                                           << "abc123"
                                           << "content";
        QTest::newRow("available is no id") << "https://api.quobel.app/documents/available/x"
                                            << ""
                                            << "x";
        QTest::newRow("other host") << "https://files.example/documents/abc/content"
                                    << ""
                                    << "content";
        QTest::newRow("encoded title kept") << "https://h/files/Q3%20Plan.md?sig=1"
                                            << ""
                                            << "Q3%20Plan.md";
        QTest::newRow("trailing slash") << "https://h/reports/"
                                        << ""
                                        << "reports";
    }
    void addressHelpers()
    {
        QFETCH(QString, url);
        QFETCH(QString, id);
        QFETCH(QString, title);
        QCOMPARE(ArtifactIO::idFromServiceDocumentUrl(url).value_or(QString()), id);
        QCOMPARE(ArtifactIO::titleFromUrl(url), title);
        QCOMPARE(ArtifactIO::titleFromUrl(QStringLiteral("///")), QStringLiteral("Document"));
    }
};

KELD_TEST(TestDocumentFormats);
#include "tst_document_formats.moc"

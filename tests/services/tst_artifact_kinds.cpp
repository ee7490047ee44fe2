#include "support/test_registry.h"

#include "services/artifacts/document_format_detector.h"
#include "state/artifact_panel/csv_buffer.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/artifact_panel/xlsx_buffer.h"
#include "utils/text_controller.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTest>

namespace {

QString kindsSha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

// The byte forms and fingerprints of the artifact kinds, and the icon of a kind text.
class TestArtifactKinds final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void csvSerialisation_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("headers without rows have no line end")
            << QByteArray("a,b") << QByteArray("a,b");
        QTest::newRow("a quote is doubled inside quotes")
            << QByteArray("q\r\n\"He said \"\"hi\"\"\"")
            << QByteArray("q\r\n\"He said \"\"hi\"\"\"");
        QTest::newRow("comma and line break are quoted, plain text is bare")
            << QByteArray("a,b\n\"x,y\",\"1\n2\"\nplain words 3,z")
            << QByteArray("a,b\r\n\"x,y\",\"1\n2\"\r\nplain words 3,z");
    }

    void csvSerialisation()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        const auto buffer = CsvBuffer::fromBytes(input);
        QCOMPARE(buffer->serialize(), written);
        QCOMPARE(buffer->fingerprint(), kindsSha256(written));
    }

    void aTypedQuoteIsEscapedOnce()
    {
        const auto buffer = CsvBuffer::fromBytes("note");
        const CsvRow row = buffer->insertRow(0);
        buffer->setCellById(row.id, 0, QStringLiteral("He said \"hi\""));
        QCOMPARE(buffer->serialize(), QByteArray("note\r\n\"He said \"\"hi\"\"\""));
    }

    // The cell edit ignores a column equal to the number of headers.
    void setCellOutsideTheHeadersChangesNothing()
    {
        const auto buffer = CsvBuffer::fromBytes("a,b\n1,2");
        QSignalSpy changes(buffer.get(), &Artifact::changed);
        buffer->setCellById(buffer->rows().first().id, 2, QStringLiteral("x"));
        QVERIFY(!buffer->isDirty());
        QCOMPARE(changes.count(), 0);
    }

    void sheetExportEndsEveryRowWithCrLf()
    {
        const XlsxBuffer book(QByteArray("book"),
                              {XlsxSheet{QStringLiteral("Q1"),
                                         {{QStringLiteral("name"), QStringLiteral("note")},
                                          {QStringLiteral("Ana"), QStringLiteral("a,b")}}}});
        QCOMPARE(book.exportSheetAsCsv(QStringLiteral("Q1")),
                 QByteArray("name,note\r\nAna,\"a,b\"\r\n"));
        QCOMPARE(book.exportSheetAsCsv(QStringLiteral("missing")), QByteArray());
        // The workbook is never edited: its fingerprint is that of the file it came from.
        QCOMPARE(book.fingerprint(), kindsSha256("book"));
    }

    void markdownFingerprintFollowsEveryKeystroke()
    {
        const auto buffer = MarkdownBuffer::fromBytes(QByteArray());
        QCOMPARE(buffer->serialize(), QByteArray());
        QCOMPARE(buffer->fingerprint(), kindsSha256(QByteArray()));
        QString typed;
        QString previous = buffer->fingerprint();
        for (const QChar c : QStringLiteral("Hé!")) {
            typed += c;
            buffer->textController().setText(typed);
            QCOMPARE(buffer->fingerprint(), kindsSha256(typed.toUtf8()));
            QVERIFY(buffer->fingerprint() != previous);
            previous = buffer->fingerprint();
        }
        QCOMPARE(buffer->fingerprint().size(), 64);
    }

    void viewerFingerprints_data()
    {
        QTest::addColumn<QString>("fingerprint");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a hashless deck ends unknown")
            << DeckArtifact(QStringLiteral("d1"), QStringLiteral("Deck"), QStringLiteral("u"),
                            std::nullopt)
                   .fingerprint()
            << "deck:d1:unknown";
        QTest::newRow("a magazine with its hash")
            << MagazineArtifact(QStringLiteral("m1"), QStringLiteral("M"), QStringLiteral("u"),
                                QStringLiteral("h9"))
                   .fingerprint()
            << "magazine:m1:h9";
        QTest::newRow("a video is its URL")
            << VideoArtifact(QStringLiteral("https://x/v.mp4")).fingerprint()
            << "video:https://x/v.mp4";
        QTest::newRow("a pdf is its URL")
            << PdfArtifact(QStringLiteral("https://x/a.pdf")).fingerprint()
            << "pdf:https://x/a.pdf";
    }

    void viewerFingerprints()
    {
        QFETCH(QString, fingerprint);
        QFETCH(QString, expected);
        QCOMPARE(fingerprint, expected);
    }

    void iconForKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("codePoint");
        QTest::newRow("csv") << "csv" << 0xE326;
        QTest::newRow("xlsx") << "xlsx" << 0xE157;
        QTest::newRow("PDF in capitals is a document") << "PDF" << 0xE0CC;
        QTest::newRow("txt is a document") << "txt" << 0xE0CC;
        QTest::newRow("deck") << "deck" << 0xE4AE;
        QTest::newRow("magazine") << "magazine" << 0xE348;
        QTest::newRow("zip is a generic file") << "zip" << 0xE0C0;
    }

    void iconForKind()
    {
        QFETCH(QString, kind);
        QFETCH(int, codePoint);
        QCOMPARE(int(DocumentFormatDetector::iconForKind(kind)), codePoint);
    }
};

KELD_TEST(TestArtifactKinds);
#include "tst_artifact_kinds.moc"

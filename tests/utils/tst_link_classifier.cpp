#include "support/test_registry.h"

#include "services/artifacts/document_format_detector.h"
#include "utils/link_classifier.h"

#include <QTest>

Q_DECLARE_METATYPE(LinkKind)

class TestLinkClassifier final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void classifies_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<LinkKind>("kind");
        QTest::addColumn<QString>("entityId");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("extension");
        QTest::newRow("task id before its query")
            << "/tasks/t-1?tab=steps" << LinkKind::task << "t-1"
            << ""
            << "";
        QTest::newRow("task without id is external") << "/tasks/" << LinkKind::external << ""
                                                     << ""
                                                     << "";
        QTest::newRow("team member with a further segment")
            << "/team/member/m9/permissions" << LinkKind::teamMember << "m9"
            << ""
            << "";
        QTest::newRow("calendar event") << " /calendar/e7 " << LinkKind::calendarEvent << "e7"
                                        << ""
                                        << "";
        QTest::newRow("web address with a record path is not a record")
            << "https://example.com/tasks/1" << LinkKind::external << ""
            << ""
            << "";
        QTest::newRow("upper-case PDF extension")
            << "https://x.io/a/Report.PDF" << LinkKind::pdf << ""
            << "Report.PDF"
            << "pdf";
        QTest::newRow("dot in a folder only")
            << "https://x.io/v1.2/report" << LinkKind::external << ""
            << ""
            << "";
        QTest::newRow("signed pdf segment")
            << "https://x.io/doc/pdf/?sig=abc" << LinkKind::pdf << ""
            << ""
            << "pdf";
        QTest::newRow("signed pdf segment without trailing slash, exp and uid")
            << "https://x.io/doc/PDF?exp=9&uid=u" << LinkKind::pdf << ""
            << ""
            << "pdf";
        QTest::newRow("pdf segment with exp alone")
            << "https://x.io/doc/pdf?exp=9" << LinkKind::external << ""
            << ""
            << "";
        QTest::newRow("record prefixes are case-sensitive")
            << "/Tasks/t-1" << LinkKind::external << ""
            << ""
            << "";
        QTest::newRow("first matching prefix decides, id trimmed")
            << "/broadcast/ b-2 #top" << LinkKind::broadcast << "b-2"
            << ""
            << "";
        QTest::newRow("unsigned pdf segment") << "https://x.io/doc/pdf" << LinkKind::external << ""
                                              << ""
                                              << "";
        QTest::newRow("spreadsheet") << "https://x.io/q3.xlsx" << LinkKind::spreadsheet << ""
                                     << "q3.xlsx"
                                     << "xlsx";
        QTest::newRow("blanks") << "   " << LinkKind::external << ""
                                << ""
                                << "";
    }

    void classifies()
    {
        QFETCH(QString, link);
        QFETCH(LinkKind, kind);
        QFETCH(QString, entityId);
        QFETCH(QString, fileName);
        QFETCH(QString, extension);
        const LinkClassification result = classifyLink(link);
        QCOMPARE(toString(result.kind), toString(kind));
        QCOMPARE(result.entityId.value_or(QString()), entityId);
        QCOMPARE(result.fileName.value_or(QString()), fileName);
        QCOMPARE(result.extension.value_or(QString()), extension);
    }

    void signedLinks()
    {
        QVERIFY(isSignedExpiringUrl(QStringLiteral("https://x.io/f?sig=1")));
        QVERIFY(isSignedExpiringUrl(QStringLiteral("https://x.io/f?exp=1&uid=2")));
        QVERIFY(!isSignedExpiringUrl(QStringLiteral("https://x.io/f?exp=1")));
        QVERIFY(!isSignedExpiringUrl(QStringLiteral("https://x.io/f?uid=2")));
    }

    void detectsPanelFormats()
    {
        QCOMPARE(DocumentFormatDetector::fromUrl(QStringLiteral("https://x.io/a/deck.sorel.html")),
                 DocumentFormat::deck);
        QCOMPARE(DocumentFormatDetector::fromUrl(QStringLiteral("https://x.io/dl?format=MD")),
                 DocumentFormat::markdown);
        QCOMPARE(DocumentFormatDetector::fromUrl(QStringLiteral("https://x.io/f/pdf?sig=s")),
                 DocumentFormat::pdf);
        QVERIFY(!DocumentFormatDetector::fromUrl(QStringLiteral("https://x.io/watch?v=1")));
    }
};

KELD_TEST(TestLinkClassifier);
#include "tst_link_classifier.moc"

#include "support/test_registry.h"

#include "utils/content_extraction.h"

#include <QTest>

namespace {

QString orNone(const std::optional<QString>& value)
{
    return value ? QStringLiteral("<") + *value + QStringLiteral(">") : QStringLiteral("none");
}

} // namespace

class TestContentExtraction final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void extracts_data();
    void extracts();
    void scanAgreesWithExtraction_data() { extracts_data(); }
    void scanAgreesWithExtraction();
    void firstMeaningfulLine_data();
    void firstMeaningfulLine();
    void legacyTweet_data();
    void legacyTweet();
};

void TestContentExtraction::extracts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("reason");
    const QString none = QStringLiteral("none");

    QTest::newRow("no labels: trimmed, trailing blanks gone")
        << "\n  Plain text\n  indented\n\n  \n"
        << "Plain text\n  indented" << none << none << none;
    QTest::newRow("bare URL on the last line leaves the body")
        << "Body\nhttps://x.io/a"
        << "Body" << none << "<https://x.io/a>" << none;
    QTest::newRow("bare URL earlier stays; second bare URL is dropped, first kept")
        << "https://x.io/early\nBody\nhttps://x.io/one\nhttps://x.io/two"
        << "https://x.io/early\nBody" << none << "<https://x.io/one>" << none;
    QTest::newRow("relevance score without dash gives no reason") << "**Relevance**: 8/10\nBody"
                                                                  << "Body" << none << none << none;
    QTest::newRow("relevance with a word is a body line")
        << "**Relevance**: high\nBody"
        << "**Relevance**: high\nBody" << none << none << none;
    QTest::newRow("relevance with a word continues an open reason")
        << "**Why This Matters**: A\n**Relevance**: high"
        << "" << none << none << "<A **Relevance**: high>";
    QTest::newRow("why block: continuation then blank closes")
        << "**Why This Matters**: A\nB\n\nBody"
        << "Body" << none << none << "<A B>";
    QTest::newRow("relevance after why adds nothing")
        << "**Why This Matters**: A\n**Relevance**: 9/10 - late"
        << "" << none << none << "<A>";
    QTest::newRow("relevance before why comes first")
        << QStringLiteral("**Relevance**: 9 / 10 \u2014 first\n**Context** second") << "" << none
        << none << "<first second>";
    QTest::newRow("second source wins") << "**Source**: One\n**Source**: Two"
                                        << ""
                                        << "<Two>" << none << none;
    QTest::newRow("source after author replaces the handle")
        << "**Tweet from @chef_1** (pinned)\n**source** Kitchen Daily"
        << ""
        << "<Kitchen Daily>" << none << none;
    QTest::newRow("author after source changes nothing")
        << "**Source**: Paper\n**Tweet from @chef**"
        << ""
        << "<Paper>" << none << none;
    QTest::newRow("author alone gives the handle") << "**Tweet from @a.b-c**\nHello"
                                                   << "Hello"
                                                   << "<@a.b-c>" << none << none;
    QTest::newRow("link line inside a reason block ends it and sets the link")
        << "**Why This Matters**: A\n**URL**: https://x.io/p\nBody"
        << "Body" << none << "<https://x.io/p>"
        << "<A>";
    QTest::newRow("bare link inside a reason block at the end")
        << "**Context**: A\nhttps://x.io/end"
        << "" << none << "<https://x.io/end>"
        << "<A>";
    QTest::newRow("later URL line replaces an earlier one")
        << "**URL** https://x.io/1\n**url**: https://x.io/2\nBody"
        << "Body" << none << "<https://x.io/2>" << none;
    QTest::newRow("heading removed with following white space")
        << "**News Article Added**\n\n  Prices rise\n**Source**: Wire"
        << "Prices rise"
        << "<Wire>" << none << none;
    QTest::newRow("lower-case heading stays")
        << "**news article added**\nText"
        << "**news article added**\nText" << none << none << none;
    QTest::newRow("heading not at the very start stays")
        << " **Tweet Added**\nText"
        << "**Tweet Added**\nText" << none << none << none;
    QTest::newRow("carriage returns are trimmed for matching") << "**Source**: Wire\r\nBody\r\n"
                                                               << "Body"
                                                               << "<Wire>" << none << none;
    QTest::newRow("empty text") << ""
                                << "" << none << none << none;
}

void TestContentExtraction::extracts()
{
    QFETCH(QString, text);
    QFETCH(QString, content);
    QFETCH(QString, source);
    QFETCH(QString, url);
    QFETCH(QString, reason);
    const ExtractedContentData data = extractContentFromText(text);
    QCOMPARE(data.content, content);
    QCOMPARE(orNone(data.sourceName), source);
    QCOMPARE(orNone(data.sourceUrl), url);
    QCOMPARE(orNone(data.relevanceReason), reason);
}

// Fed the text a character at a time (a streamed reply), the scan answers at every step what the
// whole extraction finds; a text that changes before its end is looked at afresh.
void TestContentExtraction::scanAgreesWithExtraction()
{
    QFETCH(QString, text);
    ContentExtractionScan scan;
    for (qsizetype length = 0; length <= text.size(); ++length) {
        const QString prefix = text.left(length);
        const ExtractedContentData data = extractContentFromText(prefix);
        QCOMPARE(scan.findsSourceOrReason(prefix),
                 data.sourceName.has_value() || data.relevanceReason.has_value());
    }
    const QString replaced = QStringLiteral("Plain text\nno labels");
    QCOMPARE(scan.findsSourceOrReason(replaced), false);
    const QString labelled = QStringLiteral("**Source**: Wire\n");
    QCOMPARE(scan.findsSourceOrReason(labelled), true);
}

void TestContentExtraction::firstMeaningfulLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("marks and label in order") << "\n## **Article: Markets rally**\nmore"
                                              << "<Markets rally>";
    QTest::newRow("label in any case, once") << "news: video: clip"
                                             << "<video: clip>";
    QTest::newRow("only marks and bare labels") << "\n  \n###\n**News:**\nVideo :"
                                                << "none";
    QTest::newRow("skips to the first line with text") << "#\nSecond"
                                                       << "<Second>";
}

void TestContentExtraction::firstMeaningfulLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(orNone(::firstMeaningfulLine(text)), line);
    QVERIFY(!::firstMeaningfulLine(std::nullopt));
}

void TestContentExtraction::legacyTweet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("body");
    QTest::newRow("author, note, body over lines")
        << "**tweet from @chef** (2h ago)\n\nFirst line\nSecond  "
        << "<First line\nSecond>";
    QTest::newRow("no line break after the author") << "**Tweet from @chef** Hello"
                                                    << "none";
    QTest::newRow("nothing after the author") << "**Tweet from @chef**\n \n"
                                              << "none";
    QTest::newRow("not at the start") << "Hi\n**Tweet from @chef**\nBody"
                                      << "none";
    QTest::newRow("empty") << ""
                           << "none";
}

void TestContentExtraction::legacyTweet()
{
    QFETCH(QString, text);
    QFETCH(QString, body);
    QCOMPARE(orNone(legacyTweetText(text)), body);
}

KELD_TEST(TestContentExtraction);
#include "tst_content_extraction.moc"

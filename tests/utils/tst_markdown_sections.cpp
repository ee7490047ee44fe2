#include "support/test_registry.h"

#include "utils/markdown_sections.h"

#include <QTest>

namespace {

using Kind = MarkdownBlock::Kind;

QString kinds(const ProcessedMarkdown& processed)
{
    QStringList out;
    for (const MarkdownBlock& block : processed.blocks) {
        switch (block.kind) {
        case Kind::markdown:
            out << QStringLiteral("md");
            break;
        case Kind::relevanceBox:
            out << QStringLiteral("relevance");
            break;
        case Kind::whyThisMattersBox:
            out << QStringLiteral("why");
            break;
        case Kind::linkCard:
            out << QStringLiteral("card");
            break;
        case Kind::urlBox:
            out << QStringLiteral("url");
            break;
        }
    }
    return out.join(QLatin1Char(','));
}

} // namespace

class TestMarkdownSections final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void plainTextStaysOneViewAsGiven()
    {
        const QString text = QStringLiteral("# Title\u200B\n\nSome **bold** text\n\n- a\n- b\n");
        const ProcessedMarkdown processed = MarkdownSections::process(text);
        QVERIFY(!processed.hasSpecialSections);
        QCOMPARE(processed.blocks.size(), 1);
        QCOMPARE(processed.blocks.first().text, text);
        QVERIFY(MarkdownSections::process(QStringLiteral(" \n\t\n")).blocks.isEmpty());
    }

    void splitsSpecialLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kinds");
        QTest::newRow("relevance inside a fence stays code") << "```\n**Relevance**: 8/10\n```"
                                                             << "md";
        QTest::newRow("four-space fence is no fence") << "    ```\n**Relevance**: 8/10"
                                                      << "md,relevance";
        QTest::newRow("zero-width space before a fence still fences")
            << "\u200B```\n**Relevance**: 8/10\n```"
            << "md";
        QTest::newRow("mixed fences: backticks open, tildes close")
            << "```python\n**Source**: x\n~~~\nafter"
            << "md";
        QTest::newRow("bold source line is a blue box") << "intro\n**Source**: Reuters\nend"
                                                        << "md,relevance,md";
        QTest::newRow("lower-case why label opens a box")
            << "**why this matters**: it does\nstill the box\n\nafter"
            << "why,md";
        QTest::newRow("why box ends before a relevance line")
            << "**Why This Matters** one\n**Relevance**: 7"
            << "why,relevance";
        QTest::newRow("next why line opens its own box")
            << "**Why This Matters** one\n**Why This Matters** two"
            << "why,why";
        QTest::newRow("task link alone between blank lines is a card")
            << "Intro\n\n[Fix the site](/tasks/42)\n\nOutro"
            << "md,card,md";
        QTest::newRow("task link under a line of text stays inline")
            << "Intro\n[Fix the site](/tasks/42)\n\nOutro"
            << "md";
        QTest::newRow("outside link alone is a URL box") << "[Read](https://example.com/a)"
                                                         << "url";
        QTest::newRow("bare address is a URL box") << "See:\n\nhttps://example.com/x.\n"
                                                   << "md,url";
        QTest::newRow("labelled URL line") << "**URL**: https://example.com"
                                           << "url";
        QTest::newRow("other schemes are no boxes") << "javascript:alert(1)"
                                                    << "md";
    }

    void splitsSpecialLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, kinds);
        QCOMPARE(::kinds(MarkdownSections::process(text)), kinds);
    }

    void blocksCarryTheirText()
    {
        const ProcessedMarkdown processed = MarkdownSections::process(
            QStringLiteral("**Why This Matters** one\nline two\n\n[ Plan ]( /goals/g1 )\n\n"
                           "[Guide](https://example.com/guide)"));
        QVERIFY(processed.hasSpecialSections);
        QCOMPARE(processed.blocks.size(), 3);
        QCOMPARE(processed.blocks.at(0).text,
                 QStringLiteral("**Why This Matters** one\nline two\n"));
        QCOMPARE(processed.blocks.at(1).url, QStringLiteral("/goals/g1"));
        QCOMPARE(processed.blocks.at(1).label, QStringLiteral("Plan"));
        // The box shows the address and drops the link's label.
        QCOMPARE(processed.blocks.at(2).url, QStringLiteral("https://example.com/guide"));
    }

    void suppressedUrlStaysInline()
    {
        // A file on another host is a file card, not a web page.
        const QString text = QStringLiteral("[Report](https://cdn.example.com/r.pdf)\n");
        QCOMPARE(::kinds(MarkdownSections::process(text)), QStringLiteral("card"));
        const QString file = QStringLiteral("Before\n\n[Report](/files/report.pdf)\n\nAfter");
        QCOMPARE(::kinds(MarkdownSections::process(file)), QStringLiteral("md,card,md"));
        QCOMPARE(::kinds(MarkdownSections::process(file, {QStringLiteral("/files/report.pdf")})),
                 QStringLiteral("md"));
    }

    void formatsLongAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        const QString sixty =
            QStringLiteral("https://example.com/") + QString(40, QLatin1Char('a'));
        QTest::newRow("60 characters cut as 27 ... 20")
            << sixty << sixty.left(27) + QStringLiteral("...") + sixty.right(20);
        const QString fifty =
            QStringLiteral("https://example.com/") + QString(30, QLatin1Char('b'));
        QTest::newRow("50 characters kept") << fifty << fifty;
    }

    void formatsLongAddresses()
    {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        QCOMPARE(MarkdownSections::formatDisplayUrl(url), shown);
        QCOMPARE(MarkdownSections::formatDisplayUrl(url).size(),
                 std::min<qsizetype>(url.size(), 50));
    }
};

KELD_TEST(TestMarkdownSections);
#include "tst_markdown_sections.moc"

#include "support/test_registry.h"

#include "utils/playbook_parser.h"

#include <QTest>

namespace {
using Chapter = PlaybookParser::Chapter;
using Chapters = QList<Chapter>;

QString lines(const QStringList& parts, const QString& end = QStringLiteral("\n"))
{
    return parts.join(end);
}

const QStringList kSixLines{QStringLiteral("# Playbook"), QStringLiteral("Intro text"),
                            QStringLiteral("## One"),     QStringLiteral("a"),
                            QStringLiteral("## Two"),     QStringLiteral("b")};
} // namespace

Q_DECLARE_METATYPE(PlaybookParser::Chapter)

class TestPlaybookParser final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("intro");
        QTest::addColumn<Chapters>("chapters");

        const Chapters oneTwo{{QStringLiteral("One"), QStringLiteral("a")},
                              {QStringLiteral("Two"), QStringLiteral("b")}};
        QTest::newRow("six lines: heading removed, two chapters")
            << lines(kSixLines) << QStringLiteral("Intro text") << oneTwo;
        QTest::newRow("windows line ends")
            << lines(kSixLines, QStringLiteral("\r\n")) << QStringLiteral("Intro text") << oneTwo;
        QTest::newRow("old mac line ends")
            << lines(kSixLines, QStringLiteral("\r")) << QStringLiteral("Intro text") << oneTwo;
        QTest::newRow("only a first-level heading")
            << QStringLiteral("# Title only") << QString() << Chapters{};
        QTest::newRow("no headings at all")
            << QStringLiteral("  Just advice.\n") << QStringLiteral("Just advice.") << Chapters{};
        QTest::newRow("empty chapter title") << QStringLiteral("## \nbody") << QString()
                                             << Chapters{{QString(), QStringLiteral("body")}};
        QTest::newRow("no blank after the signs, or three signs: no chapter")
            << QStringLiteral("##Tight\n### Deeper\ntext")
            << QStringLiteral("##Tight\n### Deeper\ntext") << Chapters{};
        QTest::newRow("indented heading is no chapter")
            << QStringLiteral("  ## Indented\nx") << QStringLiteral("## Indented\nx") << Chapters{};
        QTest::newRow("heading inside a fence still splits")
            << QStringLiteral("```\n## Inside\n```") << QStringLiteral("```")
            << Chapters{{QStringLiteral("Inside"), QStringLiteral("```")}};
        QTest::newRow("blank lines and indentation trimmed")
            << QStringLiteral("##   Spaced  \n\n\n    first line\nsecond\n\n") << QString()
            << Chapters{{QStringLiteral("Spaced"), QStringLiteral("first line\nsecond")}};
        QTest::newRow("only the first non-blank intro line is examined")
            << QStringLiteral("\n\nIntro\n# Later heading\n## C\n# Inside chapter")
            << QStringLiteral("Intro\n# Later heading")
            << Chapters{{QStringLiteral("C"), QStringLiteral("# Inside chapter")}};
        QTest::newRow("indented first-level heading stays")
            << QStringLiteral("  # Not stripped\nrest") << QStringLiteral("# Not stripped\nrest")
            << Chapters{};
    }

    void parse()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, intro);
        QFETCH(Chapters, chapters);
        const PlaybookParser::Parsed parsed = PlaybookParser::parse(markdown);
        QCOMPARE(parsed.intro, intro);
        QCOMPARE(parsed.chapters.size(), chapters.size());
        for (qsizetype i = 0; i < chapters.size(); ++i) {
            QCOMPARE(parsed.chapters.at(i).title, chapters.at(i).title);
            QCOMPARE(parsed.chapters.at(i).body, chapters.at(i).body);
        }
    }

    void hasChapters_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<bool>("expected");
        QTest::newRow("third level only") << QStringLiteral("# A\n### B\n#### C") << false;
        QTest::newRow("second level on a later line") << QStringLiteral("text\n## B") << true;
        QTest::newRow("second level after a lone carriage return")
            << QStringLiteral("text\r## B") << true;
        QTest::newRow("signs without the blank") << QStringLiteral("##B") << false;
        QTest::newRow("indented") << QStringLiteral(" ## B") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void hasChapters()
    {
        QFETCH(QString, markdown);
        QFETCH(bool, expected);
        QCOMPARE(PlaybookParser::hasChapters(markdown), expected);
    }
};

KELD_TEST(TestPlaybookParser);
#include "tst_playbook_parser.moc"

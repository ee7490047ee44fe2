#include "support/test_registry.h"

#include "widgets/markdown/markdown_text_view.h"
#include "widgets/unified_markdown_widget.h"

#include <QTest>
#include <QTextDocument>

#include <memory>

namespace {

constexpr int kStreamWidth = 520;

// Everything a view shows of its text: per block the kind, heading level, code, source lines and
// the document (text and every format, as HTML), then the height for one width.
QStringList renderingOf(MarkdownTextView* view)
{
    QStringList out;
    for (const MarkdownSegment& segment : view->segments()) {
        out << QStringLiteral("%1 h%2 lines %3-%4 code[%5]")
                   .arg(int(segment.kind))
                   .arg(segment.headingLevel)
                   .arg(segment.firstLine)
                   .arg(segment.lastLine)
                   .arg(segment.code);
        out << (segment.document ? segment.document->toHtml() : QStringLiteral("(no document)"));
    }
    out << QStringLiteral("height %1").arg(view->heightForWidth(kStreamWidth));
    return out;
}

QStringList renderingOf(const UnifiedMarkdownWidget& widget)
{
    QStringList out;
    const ProcessedMarkdown& processed = widget.processed();
    out << QStringLiteral("special %1").arg(processed.hasSpecialSections);
    for (const MarkdownBlock& block : processed.blocks) {
        out << QStringLiteral("block %1 [%2] %3 %4")
                   .arg(int(block.kind))
                   .arg(block.text, block.url, block.label);
    }
    for (QWidget* block : widget.blockWidgets()) {
        auto* view = qobject_cast<MarkdownTextView*>(block);
        if (!view && block) {
            view = block->findChild<MarkdownTextView*>();
        }
        out << (view ? renderingOf(view) : QStringList{QStringLiteral("(card)")});
    }
    return out;
}

void compareRenderings(const QStringList& streamed, const QStringList& full, int at)
{
    if (streamed == full) {
        return;
    }
    for (qsizetype i = 0; i < std::max(streamed.size(), full.size()); ++i) {
        const QString a = streamed.value(i);
        const QString b = full.value(i);
        if (a != b) {
            QFAIL(qPrintable(QStringLiteral("after %1 characters, line %2 differs:\nstreamed: %3\n"
                                            "full:     %4")
                                 .arg(at)
                                 .arg(i)
                                 .arg(a, b)));
        }
    }
}

} // namespace

// A reply streamed in pieces renders, at every step and at its end, exactly as the whole text
// rendered at once, while the blocks that settled keep their documents.
class TestMarkdownStreaming final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void streamedEqualsFullRender_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::newRow("lists") << QStringLiteral(
            "- one\n- two\n  - nested\n    more nested\n- three\n\nAfter the list.\n\n1. first\n"
            "2. second\n\n   loose paragraph\n3. third\n\n* star\n+ plus\n");
        QTest::newRow("code fences across tokens") << QStringLiteral(
            "Intro text.\n\n```python\ndef per_seat(covers, seats):\n\n    return covers\n```\n\n"
            "After the code.\n\n````\n```\nnested fence\n````\n\n~~~\nnever closed\n\nstill code");
        QTest::newRow("tables") << QStringLiteral(
            "| Site | Covers | Change |\n|:--|--:|--:|\n| Harbour | 1,240 | +12% |\n| Riverside "
            "| 655 | -3% |\n\nline one\nline two\n| a | b |\n|---|---|\n| 1 | 2 |\n\n| x |\n|--|--|"
            "\nnot a table\n");
        QTest::newRow("headings") << QStringLiteral(
            "# One\n\nSetext one\n===\n\n## Two ##\n\nA paragraph\n---\n\n---\n\n### Three\n####"
            "#not a heading\n\n> q\n#foo\n");
        QTest::newRow("block quotes") << QStringLiteral(
            "> quote one\n> still quoted\nlazy line\n\n> second\n>\n> - in a list\n> - again\n\n"
            ">> nested\n> back\n\nafter the quotes\n");
        QTest::newRow("lazy continuation") << QStringLiteral(
            "A paragraph\nthat continues\nlazily here.\n- item\ncontinued lazily\n\n  indented "
            "continuation\n\nEnd.\n\n    indented code\n\n    more code\nback to text\n2. not a "
            "list\n");
        QTest::newRow("inline and html") << QStringLiteral(
            "Some **bold** and *em* and `code` and ~~gone~~ and https://example.com/x.\n\n<div>\n"
            "raw html\n</div>\n\n- [ ] todo\n- [x] done\n\nLine with  \nhard break\n");
        QTest::newRow("link reference definitions") << QStringLiteral(
            "See [the report] and [x].\n\n- item\n\n[the report]: https://example.com/r\n\n> [x]: "
            "/local\n\nEnd [x].\n");
        QTest::newRow("special lines") << QStringLiteral(
            "Intro paragraph.\n\n**Relevance**: 8/10 - fits the plan\n\n**Why This Matters**: "
            "because covers fell\nand rent rose\n\nhttps://example.com/"
            "page\n\n```\n**Why This Matters** inside code\n```\n\n## Next\n\nText.\n");
    }

    void streamedEqualsFullRender()
    {
        QFETCH(QString, markdown);
        const UnifiedMarkdownWidget::Options options{MarkdownWidgetVariant::conversation};
        for (const int step : {1, 2, 5, 11}) {
            UnifiedMarkdownWidget streamed(QString(), options);
            streamed.resize(kStreamWidth, 400);
            for (int at = step;; at += step) {
                const int length = std::min<int>(at, int(markdown.size()));
                const QString text = markdown.left(length);
                streamed.setData(text);
                const UnifiedMarkdownWidget full(text, options);
                compareRenderings(renderingOf(streamed), renderingOf(full), length);
                if (QTest::currentTestFailed() || length == markdown.size()) {
                    break;
                }
            }
            if (QTest::currentTestFailed()) {
                QFAIL(qPrintable(QStringLiteral("in steps of %1").arg(step)));
            }
        }
    }

    void settledBlocksKeepTheirDocuments()
    {
        const UnifiedMarkdownWidget::Options options{MarkdownWidgetVariant::conversation};
        UnifiedMarkdownWidget widget(QStringLiteral("# Head\n\nPara one.\n\n- a\n- b\n\nPara t"),
                                     options);
        auto* view = widget.findChild<MarkdownTextView*>();
        QVERIFY(view);
        QCOMPARE(view->settledSegments(), 2);
        QList<const QTextDocument*> before;
        for (const MarkdownSegment& segment : view->segments()) {
            before << segment.document.get();
        }
        widget.setData(QStringLiteral("# Head\n\nPara one.\n\n- a\n- b\n\nPara two.\n\nMore"));
        QCOMPARE(widget.findChild<MarkdownTextView*>(), view);
        QCOMPARE(view->segments().at(0).document.get(), before.at(0));
        QCOMPARE(view->segments().at(1).document.get(), before.at(1));
        QCOMPARE(view->segments().at(2).document.get(), before.at(2));
        QCOMPARE(view->settledSegments(), 3);

        // A text that no longer begins with the settled lines is built from its start.
        widget.setData(QStringLiteral("# Other\n\nPara one."));
        QCOMPARE(view->segments().size(), 2);
        QVERIFY(view->plainText().startsWith(QStringLiteral("Other")));
        QVERIFY(view->segments().at(0).document.get() != before.at(0));
    }

    void replacedTextRendersAsItsFullRender()
    {
        const UnifiedMarkdownWidget::Options options{MarkdownWidgetVariant::conversation};
        const QString first = QStringLiteral("# Head\n\nOne.\n\nTwo.\n\n```\ncode\n```\n\nThree");
        const QString second = QStringLiteral("# Head\n\nOne.\n\nTwo changed.\n\nThree");
        UnifiedMarkdownWidget widget(first, options);
        widget.setData(second);
        const UnifiedMarkdownWidget full(second, options);
        compareRenderings(renderingOf(widget), renderingOf(full), int(second.size()));
    }
};

KELD_TEST(TestMarkdownStreaming);
#include "tst_markdown_streaming.moc"

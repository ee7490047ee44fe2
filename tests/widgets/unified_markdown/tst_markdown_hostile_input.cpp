#include "support/test_registry.h"

#include "widgets/markdown/module/markdown_document_builder.h"
#include "widgets/markdown/markdown_style.h"
#include "widgets/unified_markdown_widget.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QThread>
#include <QWidget>

#include <memory>

namespace {

constexpr int kDeepNesting = 100000;
// The stack Windows gives a program's main thread.
constexpr uint kSmallStack = 1024 * 1024;

// What the built documents show of the innermost content: read where they were built, since
// the documents belong to that thread.
struct DeepDocument {
    qsizetype segments = 0;
    QString textTail;
    double leftMargin = 0;
    int listIndent = 0;
    bool italic = false;
    bool bold = false;
};

DeepDocument buildOnSmallStack(const MarkdownStyle& style, const QString& markdown,
                               qsizetype tailLength)
{
    DeepDocument out;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        const QList<MarkdownSegment> segments = MarkdownDocumentBuilder(style).build(markdown);
        out.segments = segments.size();
        if (segments.isEmpty() || !segments.last().document) {
            return;
        }
        QTextDocument* document = segments.last().document.get();
        out.textTail = document->toPlainText().right(tailLength);
        const QTextBlock last = document->lastBlock();
        out.leftMargin = last.blockFormat().leftMargin();
        out.listIndent = last.textList() ? last.textList()->format().indent() : 0;
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        out.italic = cursor.charFormat().fontItalic();
        out.bold = cursor.charFormat().fontWeight() >= QFont::Bold;
    }));
    thread->setStackSize(kSmallStack);
    thread->start();
    thread->wait();
    return out;
}

} // namespace

// Markdown a reply may hold that once took the client down. Quotes, lists or emphasis nested as
// deep as the text allows: building the documents must cost the stack nothing per level
// (100,000 levels crashed it on an 8 MB stack, 2,000 on a 1 MB one), and the nesting still
// shows. And a list that loses its only block to the next item.
class TestMarkdownHostileInput final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aDeepReplyBuildsOnASmallStack_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<double>("leftMargin");
        QTest::addColumn<int>("listIndent");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("bold");

        const int n = kDeepNesting;
        const QString deep = QStringLiteral("deep");
        QTest::newRow("quotes on one line")
            << QString(n, QLatin1Char('>')) + QLatin1Char(' ') + deep << deep << 16.0 * n << 0
            << false << false;
        QTest::newRow("quotes with blanks")
            << QStringLiteral("> ").repeated(n) + deep << deep << 16.0 * n << 0 << false << false;
        QTest::newRow("bullet lists")
            << QStringLiteral("- ").repeated(n) + deep << deep << 0.0 << n << false << false;
        QTest::newRow("ordered lists")
            << QStringLiteral("1. ").repeated(n) + deep << deep << 0.0 << n << false << false;
        // Each item holds a quote, whose block marks every enclosing item in turn: the
        // outermost list keeps it.
        QTest::newRow("quotes in lists") << QStringLiteral("- > ").repeated(n / 2) + deep << deep
                                         << 16.0 * (n / 2) << 1 << false << false;
        QTest::newRow("strong emphasis")
            << QString(n, QLatin1Char('*')) + deep + QString(n, QLatin1Char('*')) << deep << 0.0
            << 0 << false << true;
    }

    void aDeepReplyBuildsOnASmallStack()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, tail);
        QFETCH(double, leftMargin);
        QFETCH(int, listIndent);
        QFETCH(bool, italic);
        QFETCH(bool, bold);

        // The style reads the theme through a widget, on this thread.
        QWidget context;
        const MarkdownStyle style =
            MarkdownStyle::build(&context, MarkdownWidgetVariant::standard, false, std::nullopt);
        const DeepDocument built = buildOnSmallStack(style, markdown, tail.size());
        QCOMPARE(built.segments, 1);
        QCOMPARE(built.textTail, tail);
        QCOMPARE(built.leftMargin, leftMargin * style.zoom);
        QCOMPARE(built.listIndent, listIndent);
        QCOMPARE(built.italic, italic);
        QCOMPARE(built.bold, bold);
    }

    // The block after a table is taken over by the text that follows: a list whose item ends
    // in a table loses that block to the next item, and the document deletes the emptied list.
    void aListThatLosesItsOnlyBlockGoesOn_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::newRow("bullets") << QStringLiteral("- | a |\n  |---|\n  | b |\n- x\n- y\n");
        QTest::newRow("numbers") << QStringLiteral("1. | a |\n   |---|\n   | b |\n2. x\n3. y\n");
        QTest::newRow("nested") << QStringLiteral("- - | a |\n    |---|\n  - x\n  - y\n- z\n");
    }

    void aListThatLosesItsOnlyBlockGoesOn()
    {
        QFETCH(QString, markdown);
        QWidget context;
        const MarkdownStyle style =
            MarkdownStyle::build(&context, MarkdownWidgetVariant::standard, false, std::nullopt);
        const QList<MarkdownSegment> segments = MarkdownDocumentBuilder(style).build(markdown);
        QCOMPARE(segments.size(), 1);
        QTextDocument* document = segments.first().document.get();
        QVERIFY(document);
        const QTextBlock x = document->find(QStringLiteral("x")).block();
        const QTextBlock y = document->find(QStringLiteral("y")).block();
        QVERIFY(x.isValid() && y.isValid());
        // The items after the table are one list, counted from its first item.
        QVERIFY(x.textList());
        QCOMPARE(y.textList(), x.textList());
        QCOMPARE(x.textList()->itemNumber(x), 0);
        QCOMPARE(x.textList()->itemNumber(y), 1);
    }
};

KELD_TEST(TestMarkdownHostileInput);
#include "tst_markdown_hostile_input.moc"

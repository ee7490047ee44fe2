#include "support/test_registry.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/link_cards/entity_link_card.h"
#include "widgets/markdown/code_block_copy_wrapper.h"
#include "widgets/markdown/markdown_callout_box.h"
#include "widgets/markdown/markdown_text_view.h"
#include "widgets/markdown/markdown_url_box.h"
#include "widgets/unified_markdown_widget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QVBoxLayout>

namespace {

struct Recorder {
    QStringList pushed;
    QList<QUrl> launched;
};

} // namespace

class TestUnifiedMarkdownWidget final : public QObject {
    Q_OBJECT

private:
    Recorder m_record;
    bool m_expanded = true;
    std::unique_ptr<ArtifactPanelController> m_panel;

private Q_SLOTS:
    void init()
    {
        m_record = {};
        m_expanded = true;
        m_panel = std::make_unique<ArtifactPanelController>();
        auto& environment = ChatLinkEnvironment::current();
        environment.push = [this](const QString& location) { m_record.pushed << location; };
        environment.launch = [this](const QUrl& url) {
            m_record.launched << url;
            return true;
        };
        environment.isExpanded = [this](const QWidget*) { return m_expanded; };
        environment.panel = [this] { return m_panel.get(); };
        // The cards stay off the network here; their fetches have tests of their own.
        EntityLinkCard::setFetcher(
            [](LinkKind, QString) -> QCoro::Task<std::optional<EntityDisplay>> {
                co_return std::nullopt;
            });
    }

    void cleanup()
    {
        ChatLinkEnvironment::current() = ChatLinkEnvironment::defaults();
        EntityLinkCard::setFetcher({});
        m_panel.reset();
    }

    void blankTextTakesNoSpace()
    {
        UnifiedMarkdownWidget widget(QStringLiteral("  \n\t "), UnifiedMarkdownWidget::Options{});
        QVERIFY(widget.blockWidgets().isEmpty());
        QCOMPARE(widget.sizeHint(), QSize(0, 0));
        QCOMPARE(toString(MarkdownWidgetVariant::conversation),
                 QStringLiteral("MarkdownWidgetVariant.conversation"));
    }

    // Before a view has a width of its own, its hints are for the room that the nearest sized
    // ancestor leaves inside the margins around it: the layouts ask for the height at the hint's
    // width first, and then the text need not be laid out again for the width it gets.
    void hintsBeforeAWidthAreForTheRoomAround()
    {
        QWidget host;
        host.resize(640, 400);
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(12, 0, 8, 0);
        auto* inner = new QWidget;
        column->addWidget(inner);
        auto* innerColumn = new QVBoxLayout(inner);
        innerColumn->setContentsMargins(20, 0, 0, 0);
        auto* widget = new UnifiedMarkdownWidget(
            QStringLiteral("A reply long enough to wrap at several widths, with **bold** words "
                           "and a second sentence that runs on for a while longer."),
            UnifiedMarkdownWidget::Options{});
        innerColumn->addWidget(widget);
        auto* view = widget->findChild<MarkdownTextView*>();
        QVERIFY(view);
        const int room = 640 - 12 - 8 - 20;
        QCOMPARE(view->sizeHint(), QSize(room, view->heightForWidth(room)));
        QCOMPARE(view->minimumSizeHint().height(), view->heightForWidth(room));
        // Once it has a width, the hints are for that width.
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        host.resize(400, 400);
        QTRY_COMPARE(view->width(), 400 - 12 - 8 - 20);
        QCOMPARE(view->sizeHint(), QSize(view->width(), view->heightForWidth(view->width())));
    }

    void plainReplyIsOneViewWithoutSpacing()
    {
        const QString text = QStringLiteral("# Plan\n\nA **bold** start.\n\n1. one\n2. two\n");
        UnifiedMarkdownWidget widget(text, {MarkdownWidgetVariant::conversation});
        const QList<QWidget*> blocks = widget.blockWidgets();
        QCOMPARE(blocks.size(), 1);
        auto* view = qobject_cast<MarkdownTextView*>(blocks.first());
        QVERIFY2(view, "the whole text is one markdown view, not wrapped in spacing");
        QCOMPARE(view->markdown(), text);
        QCOMPARE(view->segments().size(), 3);
        QCOMPARE(view->segments().first().headingLevel, 1);
        QVERIFY(widget.plainText().contains(QStringLiteral("A bold start.")));
    }

    void buildsSpecialBlocks()
    {
        const QString text = QStringLiteral(
            "Intro line\n\n**Relevance**: 9/10 for you\n\n**Why This Matters**: money\nmore\n\n"
            "[Fix the site](/tasks/42)\n\nhttps://example.com/a/very/long/path/that/keeps/going/on/"
            "and/on/index.html\n");
        UnifiedMarkdownWidget widget(text, {MarkdownWidgetVariant::conversation});
        const QList<QWidget*> blocks = widget.blockWidgets();
        QCOMPARE(blocks.size(), 5);
        QVERIFY(blocks.at(0)->findChild<MarkdownTextView*>());
        auto* relevance = qobject_cast<MarkdownCalloutBox*>(blocks.at(1));
        QVERIFY(relevance);
        QCOMPARE(relevance->role(), MarkdownCalloutBox::Role::relevance);
        QCOMPARE(relevance->fill().rgba(), 0x0A4A7FBFu);
        auto* why = qobject_cast<MarkdownCalloutBox*>(blocks.at(2));
        QVERIFY(why);
        QCOMPARE(why->border().rgba(), 0x1F2D8B3Du);
        QVERIFY(blocks.at(3)->findChild<EntityLinkCard*>());
        auto* urlBox = qobject_cast<MarkdownUrlBox*>(blocks.at(4));
        QVERIFY(urlBox);
        QCOMPARE(urlBox->displayText().size(), 50);
        QVERIFY(urlBox->displayText().contains(QStringLiteral("...")));
    }

    void rendersTablesAndNeverRawHtml()
    {
        const QString text = QStringLiteral(
            "| Name | Score |\n|:-----|------:|\n| Ada | 9 |\n| Bob | 7 |\n\n"
            "<img src=\"https://tracker.example/pixel.png\" onerror=\"alert(1)\">\n\n"
            "Inline <b>bold</b> and ![logo](https://example.com/logo.png)\n");
        UnifiedMarkdownWidget widget(text, {MarkdownWidgetVariant::conversation});
        auto* view = widget.findChild<MarkdownTextView*>();
        QVERIFY(view);
        QCOMPARE(view->segments().size(), 3);
        QTextDocument* table = view->segments().at(0).document.get();
        QTextTable* textTable = nullptr;
        for (QTextFrame* frame : table->rootFrame()->childFrames()) {
            textTable = textTable ? textTable : qobject_cast<QTextTable*>(frame);
        }
        QVERIFY(textTable);
        QCOMPARE(textTable->rows(), 3);
        QCOMPARE(textTable->columns(), 2);
        QCOMPARE(textTable->cellAt(1, 1).firstCursorPosition().blockFormat().alignment() &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        // Raw HTML stays literal text; the picture is a link, never fetched or drawn.
        const QString html = view->segments().at(1).document->toPlainText();
        QVERIFY(html.contains(QStringLiteral("<img src=")));
        QTextDocument* inlineDoc = view->segments().at(2).document.get();
        QVERIFY(inlineDoc->toPlainText().contains(QStringLiteral("<b>bold</b>")));
        QVERIFY(inlineDoc->allFormats().size() > 0);
        QVERIFY(
            inlineDoc->toHtml().contains(QStringLiteral("href=\"https://example.com/logo.png\"")));
        QVERIFY(!inlineDoc->toHtml().contains(QStringLiteral("<img")));
    }

    void copyStripsTrailingBlankLinesAndResets()
    {
        UnifiedMarkdownWidget widget(QStringLiteral("```cpp\nint main() { return 0; }\n\n\n```\n"),
                                     {MarkdownWidgetVariant::conversation});
        widget.resize(500, 200);
        widget.show();
        const QList<CodeBlockCopyWrapper*> buttons =
            widget.findChild<MarkdownTextView*>()->copyButtons();
        QCOMPARE(buttons.size(), 1);
        CodeBlockCopyWrapper* button = buttons.first();
        QCOMPARE(button->toolTip(), QStringLiteral("Copy"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("int main() { return 0; }"));
        QVERIFY(button->isCopied());
        QCOMPARE(button->toolTip(), QStringLiteral("Copied"));
        // A second copy 1 s later keeps "Copied" until 1.5 s after it. What is checked is the
        // button's own reset timer restarting: it runs on real time and cannot be driven from
        // here, so the two waits stay.
        QTest::qWait(1000);
        button->handleCopy();
        QTest::qWait(1000);
        QVERIFY(button->isCopied());
        QTRY_VERIFY_WITH_TIMEOUT(!button->isCopied(), 1500);
        QCOMPARE(button->toolTip(), QStringLiteral("Copy"));
    }

    void selectionSpansBodyAndCards()
    {
        UnifiedMarkdownWidget widget(
            QStringLiteral("First paragraph.\n\n[Quarterly plan](/goals/g1)\n\nLast words."),
            {MarkdownWidgetVariant::conversation});
        widget.resize(600, 400);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // A drag from the first text to the last.
        const QList<QWidget*> blocks = widget.blockWidgets();
        auto* first = blocks.first()->findChild<MarkdownTextView*>();
        auto* last = blocks.last()->findChild<MarkdownTextView*>();
        QVERIFY(first && last);
        QTest::mousePress(first, Qt::LeftButton, {}, QPoint(1, 5));
        // Moves and the release reach the view that took the press.
        const QPoint end =
            first->mapFromGlobal(last->mapToGlobal(QPoint(last->width() - 1, last->height() - 2)));
        QMouseEvent move(QEvent::MouseMove, QPointF(end), QPointF(first->mapToGlobal(end)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(first, &move);
        QTest::mouseRelease(first, Qt::LeftButton, {}, end);
        const QString selected = widget.selectedText();
        QVERIFY2(selected.startsWith(QStringLiteral("First paragraph.")), qPrintable(selected));
        QVERIFY2(selected.contains(QStringLiteral("Quarterly plan (/goals/g1)")),
                 qPrintable(selected));
        QVERIFY2(selected.endsWith(QStringLiteral("Last words.")), qPrintable(selected));
        QVERIFY(widget.findChild<QWidget*>(QStringLiteral("markdownSelectionTint")));
        widget.setFocus();
        QTest::keyClick(&widget, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), selected);
        widget.clearSelection();
        QVERIFY(widget.selectedText().isEmpty());
    }

    void streamingKeepsUnchangedBlocks()
    {
        UnifiedMarkdownWidget widget(QStringLiteral("# Head\n\nPara one.\n\nPara t"),
                                     {MarkdownWidgetVariant::conversation});
        auto* view = widget.findChild<MarkdownTextView*>();
        const auto headDoc = view->segments().at(0).document;
        const auto paraDoc = view->segments().at(1).document;
        widget.setData(QStringLiteral("# Head\n\nPara one.\n\nPara two is longer"));
        QCOMPARE(widget.findChild<MarkdownTextView*>(), view);
        QCOMPARE(view->segments().at(0).document, headDoc);
        QCOMPARE(view->segments().at(1).document, paraDoc);
        QVERIFY(view->plainText().endsWith(QStringLiteral("Para two is longer")));
    }

    void linkTaps_data()
    {
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("pushed");
        QTest::addColumn<QString>("launched");
        QTest::addColumn<QString>("panel");
        QTest::newRow("in-app path is pushed") << true << "/tasks/7"
                                               << "/tasks/7"
                                               << ""
                                               << "";
        QTest::newRow("desktop pdf opens the panel")
            << true << "https://cdn.example.com/files/Q3%20report.pdf"
            << ""
            << ""
            << "https://cdn.example.com/files/Q3%20report.pdf";
        QTest::newRow("narrow pdf goes to the browser")
            << false << "https://cdn.example.com/files/report.pdf"
            << ""
            << "https://cdn.example.com/files/report.pdf"
            << "";
        QTest::newRow("web page goes to the browser") << true << "https://example.com/about"
                                                      << ""
                                                      << "https://example.com/about"
                                                      << "";
        QTest::newRow("mailto goes to the mail app") << true << "mailto:team@example.com"
                                                     << ""
                                                     << "mailto:team@example.com"
                                                     << "";
        QTest::newRow("javascript is refused") << true << "javascript:alert(1)"
                                               << ""
                                               << ""
                                               << "";
        QTest::newRow("local file is refused, even as a pdf") << true << "file:///etc/passwd.pdf"
                                                              << ""
                                                              << ""
                                                              << "";
    }

    void linkTaps()
    {
        QFETCH(bool, expanded);
        QFETCH(QString, url);
        QFETCH(QString, pushed);
        QFETCH(QString, launched);
        QFETCH(QString, panel);
        m_expanded = expanded;
        QWidget context;
        UnifiedMarkdownWidget::handleLinkTap(&context, url);
        QCOMPARE(m_record.pushed.join(QLatin1Char(',')), pushed);
        QStringList urls;
        for (const QUrl& u : m_record.launched) {
            urls << u.toString(QUrl::FullyEncoded);
        }
        QCOMPARE(urls.join(QLatin1Char(',')), launched);
        QCOMPARE(m_panel->openArtifact().value_or(QString()), panel);
    }

    void panelTitles()
    {
        QCOMPARE(
            UnifiedMarkdownWidget::filenameFromUri(QStringLiteral("https://x.io/a/b/report.pdf")),
            QStringLiteral("report.pdf"));
        QCOMPARE(UnifiedMarkdownWidget::filenameFromUri(QStringLiteral("https://x.io/s/pdf?sig=1")),
                 QStringLiteral("PDF document"));
        QVERIFY(!UnifiedMarkdownWidget::filenameFromUri(QStringLiteral("https://x.io/")));
    }

    void failedPushIsCaught()
    {
        ChatLinkEnvironment::current().push = [](const QString&) {
            throw std::runtime_error("no route");
        };
        QWidget context;
        UnifiedMarkdownWidget::handleLinkTap(&context, QStringLiteral("/goals/1"));
        QVERIFY(m_record.launched.isEmpty());
    }
};

KELD_TEST(TestUnifiedMarkdownWidget);
#include "tst_unified_markdown_widget.moc"

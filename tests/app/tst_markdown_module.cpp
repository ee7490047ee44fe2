#include "support/test_registry.h"

#include "support/mapped_libraries.h"
#include "widgets/markdown/markdown_module.h"
#include "widgets/markdown/markdown_style.h"
#include "widgets/markdown/markdown_text_view.h"
#include "widgets/markdown/markdown_widget_variant.h"

#include <QTest>

#include <optional>

class TestMarkdownModule final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The parser's libraries are mapped with the module, on the first text a view shows, and the
    // text is parsed there: its heading, paragraph and code block come apart and lose their
    // marks.
    void loadsOnTheFirstTextOnly()
    {
#if defined(Q_OS_LINUX)
        if (!MarkdownModule::isLoaded()) {
            QVERIFY2(!isMappedInThisProcess("libcmark-gfm"), "cmark-gfm is mapped before any text");
            // A view on screen without a text parses nothing.
            MarkdownTextView empty;
            empty.show();
            QVERIFY(!MarkdownModule::isLoaded());
            QVERIFY(!isMappedInThisProcess("libcmark-gfm"));
        }
#endif
        MarkdownTextView view;
        view.setContent(
            QStringLiteral("# Plan\n\n**Ship** the [draft](https://example.com)\n\n"
                           "```\nmake release\n```\n"),
            MarkdownStyle::build(&view, MarkdownWidgetVariant::standard, false, std::nullopt));
        QVERIFY2(MarkdownModule::isLoaded(), qPrintable(MarkdownModule::errorText()));
        QCOMPARE(MarkdownModule::errorText(), QString());
#if defined(Q_OS_LINUX)
        QVERIFY(isMappedInThisProcess("libcmark-gfm"));
#endif
        QCOMPARE(view.segments().size(), 3);
        QCOMPARE(view.segments().at(2).kind, MarkdownSegment::Kind::code);
        QCOMPARE(view.segments().at(2).code, QStringLiteral("make release\n"));
        const QString shown = view.plainText();
        QVERIFY2(shown.contains(QStringLiteral("Ship the draft")), qPrintable(shown));
        QVERIFY2(!shown.contains(QLatin1Char('*')) && !shown.contains(QLatin1Char('#')),
                 qPrintable(shown));
    }
};

KELD_TEST(TestMarkdownModule);
#include "tst_markdown_module.moc"

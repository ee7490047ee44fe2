#include "support/test_registry.h"

#include "theme/ui/elegant/elegant_accordion.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/unified_markdown_widget.h"
#include "widgets/playbook_chapters_view.h"

#include <QTest>

class TestPlaybookChaptersView final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsChapters_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("intro");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("six lines: intro and two chapters, the first open")
            << QStringLiteral("# Playbook\nIntro text\n## One\na\n## Two\nb")
            << QStringLiteral("Intro text") << QStringList{"One", "Two"};
        QTest::newRow("chapters without an intro")
            << QStringLiteral("# Playbook\n## Only\nbody") << QString() << QStringList{"Only"};
        QTest::newRow("a lone first-level heading shows the whole text")
            << QStringLiteral("# Title only\n") << QStringLiteral("# Title only") << QStringList{};
        QTest::newRow("no chapters: the intro") << QStringLiteral("# T\nJust advice.")
                                                << QStringLiteral("Just advice.") << QStringList{};
    }

    void showsChapters()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, intro);
        QFETCH(QStringList, titles);
        PlaybookChaptersView view(markdown);
        view.resize(600, 800);
        view.show();
        auto* introWidget = view.findChild<UnifiedMarkdownWidget*>(QStringLiteral("playbookIntro"));
        QCOMPARE(introWidget != nullptr, !intro.isEmpty());
        if (introWidget) {
            QCOMPARE(introWidget->markdown(), intro);
        }
        QStringList shown;
        for (ElegantAccordion* chapter : view.chapters()) {
            shown.append(static_cast<StyledTextLabel*>(chapter->headerContent())->text());
        }
        QCOMPARE(shown, titles);
        for (qsizetype i = 0; i < view.chapters().size(); ++i) {
            QCOMPARE(view.chapters().at(i)->isExpanded(), i == 0);
        }
        QCOMPARE(PlaybookChaptersView::hasChapters(markdown), !titles.isEmpty());
    }

    void blankMarkdownTakesNoSpace()
    {
        const UnifiedMarkdownWidget blank(QStringLiteral("  \n "));
        QCOMPARE(blank.heightForWidth(300), 0);
        const UnifiedMarkdownWidget text(QStringLiteral("**bold** words"));
        QVERIFY(text.heightForWidth(300) > 0);
        QCOMPARE(text.plainText(), QStringLiteral("bold words"));
    }
};

KELD_TEST(TestPlaybookChaptersView);
#include "tst_playbook_chapters_view.moc"

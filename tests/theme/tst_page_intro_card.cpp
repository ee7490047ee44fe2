#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "services/stores/preferences_store.h"
#include "state/page_intro_dismissals.h"
#include "theme/app_fonts.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/shell/page_intro_card.h"

#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {
PageIntroCard::Params calendar(bool inSheet = false)
{
    PageIntroCard::Params params;
    params.pageId = QStringLiteral("calendar");
    params.title = QStringLiteral("Calendar");
    params.description = QStringLiteral("Dates, deadlines and events your team tracks.");
    params.eyebrow = QStringLiteral("What is on your");
    params.example = QStringLiteral("the launch review on Friday");
    params.inSheet = inSheet;
    return params;
}

struct PageIntroCardStage {
    QWidget window;

    explicit PageIntroCardStage(QWidget* card, int width = 1000)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(card);
        layout->addStretch(1);
        window.resize(width, 400);
        window.show();
    }
};

QString textOf(const QWidget* card, const char* name)
{
    const auto* label = card->findChild<ClampedTextLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}
} // namespace

class TestPageIntroCard final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
        PreferencesStore::instance().clear();
    }

    void dismissalStaysAfterRestart()
    {
        {
            auto* card = new PageIntroCard(calendar());
            PageIntroCardStage stage(card);
            QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
            QVERIFY(card->isShowingContent());
            QVERIFY(card->height() > 0);
            QTest::mouseClick(card->dismissButton(), Qt::LeftButton);
            QVERIFY(!card->isShowingContent());
            QTRY_COMPARE_WITH_TIMEOUT(card->height(), 0, 1000);
        }
        QCOMPARE(PreferencesStore::instance().getBool(
                     QStringLiteral("pageIntroCard.dismissed.calendar")),
                 std::optional<bool>(true));

        // A new run reads the file afresh.
        PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
        auto* again = new PageIntroCard(calendar());
        auto* other = new PageIntroCard({QStringLiteral("reports"), QStringLiteral("Reports"),
                                         QStringLiteral("Every report.")});
        QWidget holder;
        auto* layout = new QVBoxLayout(&holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(again);
        layout->addWidget(other);
        holder.resize(1000, 400);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QVERIFY(!again->isShowingContent());
        QCOMPARE(again->sizeHint(), QSize(0, 0));
        QCOMPARE(again->height(), 0);
        QVERIFY2(other->isShowingContent(), "another page's card is not affected");

        // The sheet form shows whatever the stored choice, without a dismiss button.
        auto* sheet = new PageIntroCard(calendar(true));
        PageIntroCardStage sheetStage(sheet, 500);
        QVERIFY(sheet->isShowingContent());
        QVERIFY(!sheet->dismissButton());
        QVERIFY(!sheet->isWideLayout());
        QVERIFY(sheet->height() > 0);
    }

    void layoutFollowsTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("839: compact") << 839 << false;
        QTest::newRow("840: wide") << 840 << true;
    }

    void layoutFollowsTheWindow()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        auto* card = new PageIntroCard(calendar());
        PageIntroCardStage stage(card, width);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QCOMPARE(card->isWideLayout(), wide);
        QVERIFY(card->dismissButton());
        // Crossing the width switches the layout.
        stage.window.resize(wide ? 839 : 840, 400);
        QTRY_COMPARE_WITH_TIMEOUT(card->isWideLayout(), !wide, 1000);
    }

    void texts_data()
    {
        QTest::addColumn<std::optional<QString>>("eyebrow");
        QTest::addColumn<std::optional<QString>>("example");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shownEyebrow");
        QTest::addColumn<QString>("shownExample");
        QTest::newRow("eyebrow: title in upper case, example after e.g.")
            << std::optional<QString>(" What is on your ")
            << std::optional<QString>(" the Friday review ") << "CALENDAR"
            << "What is on your"
            << "e.g., the Friday review";
        QTest::newRow("blank eyebrow counts as none: title unchanged")
            << std::optional<QString>("   ") << std::optional<QString>() << "Calendar"
            << "<none>"
            << "<none>";
        QTest::newRow("blank example shows no example line")
            << std::optional<QString>() << std::optional<QString>("  ") << "Calendar"
            << "<none>"
            << "<none>";
    }

    void texts()
    {
        QFETCH(std::optional<QString>, eyebrow);
        QFETCH(std::optional<QString>, example);
        QFETCH(QString, title);
        QFETCH(QString, shownEyebrow);
        QFETCH(QString, shownExample);
        PageIntroCard::Params params = calendar();
        params.eyebrow = eyebrow;
        params.example = example;
        auto* card = new PageIntroCard(params);
        PageIntroCardStage stage(card);
        QCOMPARE(textOf(card, "title"), title);
        QCOMPARE(textOf(card, "eyebrow"), shownEyebrow);
        QCOMPARE(textOf(card, "example"), shownExample);
        const auto* titleLabel = card->findChild<ClampedTextLabel*>(QStringLiteral("title"));
        QCOMPARE(titleLabel->maxLines(), std::optional<int>(shownEyebrow == "<none>" ? 2 : 1));
        if (shownExample != "<none>") {
            QVERIFY(card->findChild<ClampedTextLabel*>(QStringLiteral("example"))->isItalic());
        }
    }

    void keyOfAPage()
    {
        QCOMPARE(PageIntroDismissals::key(QStringLiteral("ads")),
                 QStringLiteral("pageIntroCard.dismissed.ads"));
        QVERIFY(!PageIntroDismissals::isDismissed(QStringLiteral("ads")));
        PreferencesStore::instance().setString(PageIntroDismissals::key(QStringLiteral("ads")),
                                               QStringLiteral("true"));
        QVERIFY2(!PageIntroDismissals::isDismissed(QStringLiteral("ads")),
                 "only a stored boolean true dismisses");
    }

private:
    QTemporaryDir m_dir;
};

KELD_TEST(TestPageIntroCard);
#include "tst_page_intro_card.moc"

#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "animation_clock.h"

#include "theme/ui/mobile_rail.h"
#include "theme/ui/mobile_rail_tile.h"
#include "theme/ui/overlay_host.h"

#include <QPointer>
#include <QTest>

namespace {
MobileRailItem item(const QString& label, std::function<void()> onTap = {},
                    std::optional<QString> asset = QStringLiteral("assets/icons/target.svg"))
{
    return MobileRailItem{label, std::move(asset), AppIcons::star, std::move(onTap)};
}

QStringList labelsOf(const MobileRailPanel* panel)
{
    QStringList labels;
    for (const auto* tile : panel->tiles()) {
        labels.append(tile->label());
    }
    return labels;
}
} // namespace

class TestMobileRail final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

    OverlayHost* m_host = nullptr;

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void init()
    {
        m_host = openOverlayWindow(new QWidget, QSize(420, 860));
        QVERIFY(m_host);
    }
    void cleanup()
    {
        delete m_host;
        m_host = nullptr;
    }

    void listsTilesDividersAndMore_data()
    {
        QTest::addColumn<bool>("fromLeft");
        QTest::addColumn<int>("primary");
        QTest::addColumn<int>("secondary");
        QTest::addColumn<int>("dividers");
        QTest::newRow("left, four primary") << true << 4 << 0 << 1;
        QTest::newRow("right, five primary and one secondary") << false << 5 << 1 << 2;
    }
    void listsTilesDividersAndMore()
    {
        QFETCH(bool, fromLeft);
        QFETCH(int, primary);
        QFETCH(int, secondary);
        QFETCH(int, dividers);
        QList<MobileRailItem> first;
        QStringList expected;
        for (int i = 0; i < primary; ++i) {
            first.append(item(QStringLiteral("P%1").arg(i)));
            expected.append(QStringLiteral("P%1").arg(i));
        }
        QList<MobileRailItem> second;
        for (int i = 0; i < secondary; ++i) {
            second.append(item(QStringLiteral("S%1").arg(i)));
            expected.append(QStringLiteral("S%1").arg(i));
        }
        expected.append(QStringLiteral("More"));
        QPointer<MobileRailPanel> panel = showMobileRail(
            m_host->page(), fromLeft, first, [] {}, second);
        QVERIFY(panel);
        QCOMPARE(labelsOf(panel), expected);
        QCOMPARE(panel->dividerCount(), dividers);
        QVERIFY(panel->tiles().last()->isMuted());
        QVERIFY(!panel->tiles().first()->isMuted());
        // Slides in from its own edge and ends flush with it.
        QTRY_COMPARE_WITH_TIMEOUT(panel->progress(), 1.0, 1000);
        const QRect rect = panel->panelRect();
        QCOMPARE(rect.width(), 96);
        QCOMPARE(fromLeft ? rect.left() : rect.right(), fromLeft ? 0 : m_host->width() - 1);
    }

    void assetWinsOverGlyphAndLabelsClampToTwoLines()
    {
        QPointer<MobileRailPanel> panel = showMobileRail(
            m_host->page(), true,
            {item(QStringLiteral("Goals")),
             item(QStringLiteral("A very long destination label that keeps on going"), {},
                  std::nullopt)},
            [] {});
        QVERIFY(panel);
        QTRY_COMPARE_WITH_TIMEOUT(panel->progress(), 1.0, 1000);
        QCOMPARE(panel->tiles().at(0)->shownAsset(), QStringLiteral("assets/icons/target.svg"));
        QVERIFY(panel->tiles().at(1)->shownAsset().isEmpty());
        const QStringList lines = panel->tiles().at(1)->shownLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
        QCOMPARE(panel->tiles().at(0)->accessibleName(), QStringLiteral("Goals"));
    }

    // A tile's action runs only after the rail has slid out and left the overlay.
    void tileActionRunsAfterTheSlideOut()
    {
        int runs = 0;
        bool railGoneWhenRun = false;
        OverlayHost* host = m_host;
        QPointer<MobileRailPanel> panel =
            showMobileRail(m_host->page(), true,
                           {item(QStringLiteral("Goals"),
                                 [&] {
                                     ++runs;
                                     railGoneWhenRun = host->entries().isEmpty() && panel &&
                                                       panel->progress() == 0.0;
                                 })},
                           [] {});
        QVERIFY(panel);
        QTRY_COMPARE_WITH_TIMEOUT(panel->progress(), 1.0, 1000);
        QTest::mouseClick(panel->tiles().first(), Qt::LeftButton);
        QVERIFY(panel->isClosing());
        QCOMPARE(runs, 0);
        QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 1000);
        QVERIFY(railGoneWhenRun);
    }

    void scrimClosesWithoutAction()
    {
        int runs = 0;
        QPointer<MobileRailPanel> panel =
            showMobileRail(m_host->page(), true, {item(QStringLiteral("Goals"), [&] { ++runs; })},
                           [&] { ++runs; });
        QVERIFY(panel);
        QTRY_COMPARE_WITH_TIMEOUT(panel->progress(), 1.0, 1000);
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(300, 400));
        QTRY_VERIFY_WITH_TIMEOUT(panel.isNull(), 1000);
        QCOMPARE(runs, 0);
    }
};

KELD_TEST(TestMobileRail);
#include "tst_mobile_rail.moc"

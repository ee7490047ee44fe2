#include "support/test_registry.h"
#include "../animation_clock.h"

#include "support/await_task.h"
#include "support/overlay_window.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/environment/environment_fullscreen_stage.h"
#include "theme/ui/environment/environment_rail_chip.h"
#include "theme/ui/environment/environment_rail_row.h"
#include "theme/ui/environment/environment_tone_mark.h"
#include "theme/ui/environment/view_environment_scaffold.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// A stand-in for the host's controls: a box of a fixed height.
QWidget* block(const QString& name, int height)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    w->setMinimumHeight(height);
    return w;
}

QList<EnvironmentRailItem> items(int count)
{
    const QList<EnvironmentRailItem> all = {
        {QStringLiteral("dock"), QStringLiteral("Loading dock"), QStringLiteral("Warehouse"),
         ElegantTone::success, std::nullopt},
        {QStringLiteral("floor"), QStringLiteral("Shop floor"), QStringLiteral("Warehouse"),
         ElegantTone::critical, QStringLiteral("3")},
        {QStringLiteral("gate"), QStringLiteral("North gate"), QStringLiteral("Yard"),
         ElegantTone::warning, std::nullopt},
    };
    return all.mid(0, count);
}

ViewEnvironmentScaffold::Params paramsFor(int count, EnvironmentViewMode mode, bool compact,
                                          QStringList* picked = nullptr)
{
    ViewEnvironmentScaffold::Params p;
    p.title = QStringLiteral("Cameras");
    p.subtitle = QStringLiteral("3 cameras across 2 areas");
    p.statusChip = new ElegantToneChip(QStringLiteral("LIVE"), ElegantTone::success, true);
    p.railItems = items(count);
    p.selectedId = QStringLiteral("floor");
    if (picked) {
        p.onSelect = [picked](const QString& id) { picked->append(id); };
    }
    p.stage = block(QStringLiteral("stage"), 300);
    p.stageFooter = block(QStringLiteral("footer"), 80);
    p.inspector = block(QStringLiteral("inspector"), 200);
    p.viewMode = mode;
    p.compact = compact;
    return p;
}

QRect boxIn(const QWidget* root, const QWidget* w)
{
    return {w->mapTo(root, QPoint(0, 0)), w->size()};
}

void settle(QWidget* w)
{
    QCoreApplication::processEvents();
    if (w->layout()) {
        w->layout()->activate();
    }
    QCoreApplication::processEvents();
}

} // namespace

class TestViewEnvironmentScaffold final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void regularLayout_data();
    void regularLayout();
    void compactLayout_data();
    void compactLayout();
    void tapsReportIdsAndSelectionFollowsTheHost();
    void badgeReplacesTheDotOnlyInTheRail();
    void viewModeSwitchKeepsRailHeaderAndControls();
    void controlsNoLongerGivenAreDeleted();
    void fullscreenStage_data();
    void fullscreenStage();
};
KELD_TEST(TestViewEnvironmentScaffold);

void TestViewEnvironmentScaffold::regularLayout_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("actions");
    QTest::newRow("standard, three items, actions") << 3 << false << true;
    QTest::newRow("wide, three items") << 3 << true << false;
    QTest::newRow("one item: a one-row rail") << 1 << false << false;
    QTest::newRow("no items: no rail and no room for it") << 0 << false << false;
}

void TestViewEnvironmentScaffold::regularLayout()
{
    QFETCH(int, count);
    QFETCH(bool, wide);
    QFETCH(bool, actions);
    ViewEnvironmentScaffold::Params p =
        paramsFor(count, wide ? EnvironmentViewMode::wide : EnvironmentViewMode::standard, false);
    if (actions) {
        p.headerActions = {block(QStringLiteral("toggle"), 30)};
        p.headerActions.first()->setFixedWidth(60);
    }
    QWidget* stage = p.stage;
    QWidget* footer = p.stageFooter;
    QWidget* inspector = p.inspector;
    ViewEnvironmentScaffold scaffold(p);
    scaffold.resize(1400, 900);
    scaffold.show();
    settle(&scaffold);

    QVERIFY(scaffold.titleLabel());
    QCOMPARE(scaffold.titleLabel()->text(), QStringLiteral("Cameras"));
    QCOMPARE(scaffold.subtitleLabel()->text(), QStringLiteral("3 cameras across 2 areas"));
    QCOMPARE(scaffold.actionsRow() != nullptr, actions);
    if (!actions) {
        // The status chip ends the header: nothing after it.
        const QRect chip = boxIn(&scaffold, scaffold.statusChip());
        QCOMPARE(chip.right() + 1, scaffold.width());
    }
    QCOMPARE(scaffold.railRows().size(), count);
    QCOMPARE(scaffold.rail() != nullptr, count > 0);
    const QRect stageBox = boxIn(&scaffold, stage);
    if (count > 0) {
        QCOMPARE(scaffold.rail()->width(), 244);
        QCOMPARE(stageBox.left(), 244 + 20);
        for (qsizetype i = 1; i < scaffold.railRows().size(); ++i) {
            QCOMPARE(scaffold.railRows().at(i)->y(),
                     scaffold.railRows().at(i - 1)->geometry().bottom() + 1 + 8);
        }
    } else {
        QCOMPARE(stageBox.left(), 0);
    }
    const QRect footerBox = boxIn(&scaffold, footer);
    const QRect inspectorBox = boxIn(&scaffold, inspector);
    QVERIFY(footerBox.top() > stageBox.bottom());
    QCOMPARE(footerBox.left(), stageBox.left());
    if (wide) {
        QCOMPARE(inspectorBox.left(), stageBox.left());
        QCOMPARE(inspectorBox.width(), stageBox.width());
        QVERIFY(inspectorBox.top() > footerBox.bottom());
    } else {
        QCOMPARE(inspectorBox.width(), 340);
        QCOMPARE(inspectorBox.top(), stageBox.top());
        QCOMPARE(inspectorBox.left(), stageBox.right() + 1 + 20);
    }
}

void TestViewEnvironmentScaffold::compactLayout_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("chips");
    QTest::newRow("no items: no chips") << 0 << 0;
    QTest::newRow("one item: no chip strip") << 1 << 0;
    QTest::newRow("three items: a chip each") << 3 << 3;
}

void TestViewEnvironmentScaffold::compactLayout()
{
    QFETCH(int, count);
    QFETCH(int, chips);
    ViewEnvironmentScaffold::Params p = paramsFor(count, EnvironmentViewMode::wide, true);
    p.headerActions = {block(QStringLiteral("toggle"), 30)};
    QPointer<QWidget> action = p.headerActions.first();
    QWidget* stage = p.stage;
    QWidget* footer = p.stageFooter;
    QWidget* inspector = p.inspector;
    ViewEnvironmentScaffold scaffold(p);
    scaffold.resize(420, 1400);
    scaffold.show();
    settle(&scaffold);

    // No title, no actions, no rail; the subtitle is the status line, one line.
    QVERIFY(!scaffold.titleLabel());
    QVERIFY(!scaffold.actionsRow());
    QVERIFY(action && !action->isVisibleTo(&scaffold));
    QVERIFY(!scaffold.rail());
    QVERIFY(scaffold.railRows().isEmpty());
    QCOMPARE(scaffold.subtitleLabel()->text(), QStringLiteral("3 cameras across 2 areas"));
    QCOMPARE(scaffold.railChips().size(), chips);
    QCOMPARE(scaffold.chipStrip() != nullptr, chips > 0);

    // Top to bottom: status line, stage, chips, footer, inspector; all at the full width.
    const QRect stageBox = boxIn(&scaffold, stage);
    QVERIFY(boxIn(&scaffold, scaffold.subtitleLabel()).bottom() < stageBox.top());
    QCOMPARE(stageBox.width(), boxIn(&scaffold, inspector).width());
    int below = stageBox.bottom();
    if (chips > 0) {
        const QRect strip = boxIn(&scaffold, scaffold.chipStrip());
        QCOMPARE(strip.height(), 62);
        QVERIFY(strip.top() > below);
        below = strip.bottom();
        for (qsizetype i = 1; i < scaffold.railChips().size(); ++i) {
            QCOMPARE(scaffold.railChips().at(i)->x(),
                     scaffold.railChips().at(i - 1)->geometry().right() + 1 + 8);
        }
    }
    QVERIFY(boxIn(&scaffold, footer).top() > below);
    QVERIFY(boxIn(&scaffold, inspector).top() > boxIn(&scaffold, footer).bottom());
}

void TestViewEnvironmentScaffold::tapsReportIdsAndSelectionFollowsTheHost()
{
    for (const bool compact : {false, true}) {
        QStringList picked;
        ViewEnvironmentScaffold::Params p =
            paramsFor(3, EnvironmentViewMode::standard, compact, &picked);
        QWidget* stage = p.stage;
        ViewEnvironmentScaffold scaffold(p);
        scaffold.resize(compact ? 420 : 1400, 900);
        scaffold.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scaffold));
        settle(&scaffold);
        QList<EnvironmentSelectionSurface*> tiles;
        if (compact) {
            for (auto* chip : scaffold.railChips()) {
                tiles.append(chip);
            }
        } else {
            for (auto* row : scaffold.railRows()) {
                tiles.append(row);
            }
        }
        QCOMPARE(tiles.size(), 3);
        const auto selectedFlags = [&tiles] {
            QList<bool> flags;
            for (auto* tile : tiles) {
                flags.append(tile->isSelected());
            }
            return flags;
        };
        QCOMPARE(selectedFlags(), QList<bool>({false, true, false}));

        // A tap only reports; the selected one reports too.
        QTest::mouseClick(tiles.at(2), Qt::LeftButton);
        QTest::mouseClick(tiles.at(1), Qt::LeftButton);
        tiles.at(0)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tiles.at(0), Qt::Key_Return);
        QCOMPARE(picked, QStringList({QStringLiteral("gate"), QStringLiteral("floor"),
                                      QStringLiteral("dock")}));
        QCOMPARE(selectedFlags(), QList<bool>({false, true, false}));

        // The host rebuilds with the new id: same tiles, same stage, new selection.
        p = paramsFor(3, EnvironmentViewMode::standard, compact, &picked);
        delete p.stage;
        delete p.statusChip;
        delete p.stageFooter;
        delete p.inspector;
        p.stage = stage;
        p.statusChip = scaffold.statusChip();
        p.stageFooter = scaffold.stageFooter();
        p.inspector = scaffold.inspector();
        p.selectedId = QStringLiteral("gate");
        scaffold.setParams(p);
        settle(&scaffold);
        QCOMPARE(scaffold.stage(), stage);
        QVERIFY(stage->isVisibleTo(&scaffold));
        const QList<EnvironmentRailChip*> chips = scaffold.railChips();
        const QList<EnvironmentRailRow*> rows = scaffold.railRows();
        QCOMPARE(compact ? QList<EnvironmentSelectionSurface*>(chips.begin(), chips.end())
                         : QList<EnvironmentSelectionSurface*>(rows.begin(), rows.end()),
                 tiles);
        QCOMPARE(selectedFlags(), QList<bool>({false, false, true}));
        QTRY_COMPARE_WITH_TIMEOUT(tiles.at(2)->selection(), 1.0, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(tiles.at(1)->selection(), 0.0, 1000);
        QCOMPARE(tiles.at(2)->fillColor().rgba(), AppTheme::bgCard(tiles.at(2)).rgba());

        // An id that matches nothing highlights nothing.
        p.selectedId = QStringLiteral("missing");
        scaffold.setParams(p);
        QCOMPARE(selectedFlags(), QList<bool>({false, false, false}));
    }
}

void TestViewEnvironmentScaffold::badgeReplacesTheDotOnlyInTheRail()
{
    ViewEnvironmentScaffold rail(paramsFor(3, EnvironmentViewMode::standard, false));
    rail.resize(1200, 800);
    rail.show();
    settle(&rail);
    EnvironmentRailRow* plain = rail.railRows().at(0);
    EnvironmentRailRow* badged = rail.railRows().at(1);
    QVERIFY(plain->dot() && !plain->badgeLabel());
    QVERIFY(badged->badgeLabel() && !badged->dot());
    QCOMPARE(badged->badgeLabel()->text(), QStringLiteral("3"));
    QCOMPARE(badged->badgeLabel()->textColor(), elegantToneColor(ElegantTone::critical));
    QCOMPARE(plain->dot()->color(), elegantToneColor(ElegantTone::success));
    // The selected row's bar is in its tone; the others' bars are transparent.
    QCOMPARE(badged->selectionBar()->color(), elegantToneColor(ElegantTone::critical));
    QCOMPARE(plain->selectionBar()->color().alpha(), 0);
    QCOMPARE(badged->titleLabel()->textStyle().weight, 600);
    QCOMPARE(plain->titleLabel()->textStyle().weight, 500);

    ViewEnvironmentScaffold strip(paramsFor(3, EnvironmentViewMode::standard, true));
    strip.resize(420, 900);
    strip.show();
    settle(&strip);
    EnvironmentRailChip* chip = strip.railChips().at(1);
    QVERIFY(chip->dot()->isVisibleTo(chip));
    QCOMPARE(chip->dot()->color(), elegantToneColor(ElegantTone::critical));
    for (const auto* label : chip->findChildren<StyledTextLabel*>()) {
        QVERIFY(label->text() != QStringLiteral("3"));
    }
}

void TestViewEnvironmentScaffold::viewModeSwitchKeepsRailHeaderAndControls()
{
    ViewEnvironmentScaffold::Params p = paramsFor(3, EnvironmentViewMode::standard, false);
    p.headerActions = {block(QStringLiteral("toggle"), 30)};
    const ViewEnvironmentScaffold::Params given = p;
    ViewEnvironmentScaffold scaffold(p);
    scaffold.resize(1400, 900);
    scaffold.show();
    settle(&scaffold);
    const QList<EnvironmentRailRow*> rows = scaffold.railRows();
    const QRect railBox = boxIn(&scaffold, scaffold.rail());
    const QRect chipBox = boxIn(&scaffold, scaffold.statusChip());
    const int inspectorTop = boxIn(&scaffold, given.inspector).top();

    p.viewMode = EnvironmentViewMode::wide;
    scaffold.setParams(p);
    settle(&scaffold);
    QCOMPARE(scaffold.railRows(), rows);
    QCOMPARE(boxIn(&scaffold, scaffold.rail()), railBox);
    QCOMPARE(boxIn(&scaffold, scaffold.statusChip()), chipBox);
    QCOMPARE(scaffold.titleLabel()->text(), QStringLiteral("Cameras"));
    QCOMPARE(scaffold.stage(), given.stage);
    QCOMPARE(scaffold.inspector(), given.inspector);
    QVERIFY(given.headerActions.first()->isVisibleTo(&scaffold));
    QVERIFY(boxIn(&scaffold, given.inspector).top() > inspectorTop);
    QVERIFY(given.stage->isVisibleTo(&scaffold) && given.inspector->isVisibleTo(&scaffold));

    p.viewMode = EnvironmentViewMode::standard;
    scaffold.setParams(p);
    settle(&scaffold);
    QCOMPARE(boxIn(&scaffold, given.inspector).top(), inspectorTop);
    QCOMPARE(given.inspector->width(), 340);
}

void TestViewEnvironmentScaffold::controlsNoLongerGivenAreDeleted()
{
    ViewEnvironmentScaffold::Params p = paramsFor(2, EnvironmentViewMode::standard, false);
    QPointer<QWidget> oldStage = p.stage;
    QPointer<QWidget> oldInspector = p.inspector;
    QPointer<QWidget> footer = p.stageFooter;
    ViewEnvironmentScaffold scaffold(p);
    scaffold.resize(1200, 800);
    scaffold.show();
    settle(&scaffold);

    p.stage = block(QStringLiteral("next stage"), 300);
    p.inspector = nullptr;
    scaffold.setParams(p);
    settle(&scaffold);
    QTRY_VERIFY_WITH_TIMEOUT(!oldStage && !oldInspector, 1000);
    QVERIFY(footer);
    QCOMPARE(scaffold.stage(), p.stage);
    QVERIFY(p.stage->isVisibleTo(&scaffold));
}

void TestViewEnvironmentScaffold::fullscreenStage_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Escape right after opening") << true;
    QTest::newRow("close button") << false;
}

void TestViewEnvironmentScaffold::fullscreenStage()
{
    QFETCH(bool, byEscape);
    auto* page = new QWidget;
    std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1200, 800)));
    QVERIFY(host);
    host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host.get()));

    auto* tile = new QWidget;
    QPointer<QWidget> tileAlive(tile);
    QCoro::Task<void> open =
        openEnvironmentFullscreen(page, QStringLiteral("Warehouse · Loading dock"), tile);
    auto* stage = host->findChild<EnvironmentFullscreenStage*>();
    QVERIFY(stage);
    QVERIFY(stage->isVisible());
    QCOMPARE(boxIn(host.get(), stage), host->rect());
    QCOMPARE(stage->tile(), tile);
    QCOMPARE(stage->labelWidget()->text(), QStringLiteral("Warehouse · Loading dock"));
    QCOMPARE(stage->closeButton()->toolTip(), QStringLiteral("Exit full screen (Esc)"));
    QVERIFY(!stage->closeButton()->accessibleName().isEmpty());
    // The tile is centred.
    QCOMPARE(tile->geometry().center().x(), stage->rect().center().x());
    // The stage holds the keyboard focus at once.
    QVERIFY(stage->hasFocus());
    QCOMPARE(QApplication::focusWidget(), stage);

    if (byEscape) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        QTest::mouseClick(stage->closeButton(), Qt::LeftButton);
    }
    TestAwait::awaitTask(std::move(open), std::chrono::seconds(2));
    QTRY_VERIFY_WITH_TIMEOUT(!host->findChild<EnvironmentFullscreenStage*>(), 1000);
    QTRY_VERIFY_WITH_TIMEOUT(!tileAlive, 1000);
}

#include "tst_view_environment_scaffold.moc"

#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/skeleton_reading.h"
#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "../services/event_waits.h"
#include "../theme/animation_clock.h"

#include "services/stores/preferences_store.h"
#include "state/root_state_holders.h"
#include "state/scope_context_view_model.h"
#include "theme/motion.h"
#include "theme/ui/clean_container.h"
#include "support/await_task.h"
#include "widgets/home_v2/mobile_widget_carousel.h"
#include "widgets/home_v2/widget_tile.h"

#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace {
namespace CarouselTest {

HomeWidget card(const QString& id, int rows, bool visual = false, bool actions = false)
{
    ordered_json items = ordered_json::array();
    for (int i = 1; i <= rows; ++i) {
        items.push_back({{"id", id.toStdString() + "-" + std::to_string(i)},
                         {"title", "Row " + std::to_string(i)},
                         {"subtitle", "Today"}});
    }
    ordered_json metadata{{"previewItems", items},
                          {"supportedSizes", {"small", "medium", "large"}}};
    if (visual) {
        metadata["previewVisual"] = {{"kind", "sparkline"}, {"series", {3, 5, 4, 8, 6}}};
    }
    if (actions) {
        metadata["suggestedActions"] =
            ordered_json::array({{{"id", "a1"}, {"label", "Call back"}, {"route", "/tasks"}}});
    }
    HomeWidget::Fields fields;
    fields.id = id;
    fields.title = QStringLiteral("Card ") + id;
    fields.color = 0xFF3B82F6u;
    fields.metadata = std::make_shared<const ordered_json>(metadata);
    return HomeWidget(std::move(fields));
}

QList<HomeWidget> cards(int count)
{
    QList<HomeWidget> out;
    for (int i = 1; i <= count; ++i) {
        out.append(card(QStringLiteral("c%1").arg(i), 3));
    }
    return out;
}

} // namespace CarouselTest
} // namespace

class TestMobileWidgetCarousel final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LoopbackServiceHost> m_service;
    std::unique_ptr<OverlayHost> m_host;
    MobileWidgetCarousel* m_carousel = nullptr;

    MobileWidgetCarousel* open(MobileWidgetCarousel::Config config, QSize size = QSize(420, 760))
    {
        m_carousel = new MobileWidgetCarousel;
        m_carousel->setConfig(std::move(config));
        m_host.reset(openOverlayWindow(m_carousel, size));
        QCoreApplication::processEvents();
        return m_carousel;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        m_service = std::make_unique<LoopbackServiceHost>();
    }
    void cleanup()
    {
        m_host.reset();
        m_service.reset();
    }

    void rowLimitFitsThePage_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("visual");
        QTest::addColumn<bool>("actions");
        QTest::addColumn<int>("rows");
        QTest::newRow("400 with a visual and actions: negative room, 2")
            << 400.0 << true << true << 2;
        QTest::newRow("900 with neither: 9 fit, capped at 8") << 900.0 << false << false << 8;
        QTest::newRow("600 with a visual") << 600.0 << true << false << 2;
        QTest::newRow("700 with actions") << 700.0 << false << true << 5;
    }
    void rowLimitFitsThePage()
    {
        QFETCH(double, height);
        QFETCH(bool, visual);
        QFETCH(bool, actions);
        QFETCH(int, rows);
        QCOMPARE(MobileWidgetCarousel::capForHeight(CarouselTest::card("x", 10, visual, actions),
                                                    height),
                 rows);
    }

    // The tile of a page shows as many rows as the page leaves room for.
    void pageTileTakesTheRowLimit_data()
    {
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<bool>("rich");
        QTest::addColumn<int>("rows");
        QTest::newRow("400 px page, visual and actions") << 400 << true << 2;
        QTest::newRow("900 px page, neither") << 900 << false << 8;
    }
    void pageTileTakesTheRowLimit()
    {
        QFETCH(int, pageHeight);
        QFETCH(bool, rich);
        QFETCH(int, rows);
        MobileWidgetCarousel::Config config;
        config.cards = {CarouselTest::card("a", 12, rich, rich)};
        MobileWidgetCarousel* carousel = open(config, QSize(420, pageHeight + 200));
        // The pages take the height below the header and its gap.
        QWidget* page = carousel->currentTile()->parentWidget()->parentWidget();
        m_host->resize(420, m_host->height() - page->height() + pageHeight);
        QCoreApplication::processEvents();
        WidgetTile* tile = carousel->currentTile();
        QVERIFY(tile);
        QCOMPARE(tile->height(), pageHeight);
        QCOMPARE(tile->params().maxItems, std::optional<int>(rows));
        QCOMPARE(tile->params().size, WidgetTileSize::large);
        QVERIFY(tile->params().sectioned && tile->params().fillHeight);
        QCOMPARE(tile->shownRowIds().size(), rows);
    }

    // While compiling with no card the page is the skeleton card: a header of a 44 block, a
    // bar and an 18 dot; three rows of a 36 block, two lines (10 high across, 160 x 8) and a
    // trailing bar 36, 48 and 36 wide; two accent lines 9 high (across, 240); and a full-width
    // footer 44 high 20 above the card's foot; every shape painted.
    void skeletonCardSketchesARichCard()
    {
        MobileWidgetCarousel::Config config;
        config.loading = true;
        MobileWidgetCarousel* carousel = open(config);
        QVERIFY(carousel->showsSkeleton());
        auto* card = carousel->findChild<CleanContainer*>();
        QVERIFY(card);
        QList<SkeletonReading::Placed> circles =
            SkeletonReading::shapesOf(carousel, SkeletonShape::Kind::circle);
        QCOMPARE(SkeletonReading::sizes(circles), QList<QSize>{QSize(18, 18)});
        const QList<SkeletonReading::Placed> blocks =
            SkeletonReading::shapesOf(carousel, SkeletonShape::Kind::block);
        // The header's block, the rows' blocks, the two accent lines and the footer.
        QCOMPARE(blocks.size(), 7);
        QCOMPARE(blocks.at(0).rect.size(), QSizeF(44, 44));
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(blocks.at(i).rect.size(), QSizeF(36, 36));
            QCOMPARE(blocks.at(i).rect.top() - blocks.at(i - 1).rect.top(), i == 1 ? 68.0 : 52.0);
        }
        QCOMPARE(blocks.at(4).rect.height(), 9.0);
        QCOMPARE(blocks.at(5).rect.size(), QSizeF(240, 9));
        QCOMPARE(blocks.at(6).rect.height(), 44.0);
        QCOMPARE(blocks.at(4).rect.width(), blocks.at(6).rect.width());
        const QRect cardRect(card->mapTo(carousel, QPoint(0, 0)), card->size());
        QCOMPARE(cardRect.bottom() + 1 - blocks.at(6).rect.bottom(), 20.0);
        QList<double> trailing;
        for (const SkeletonReading::Placed& bar :
             SkeletonReading::shapesOf(carousel, SkeletonShape::Kind::bar)) {
            if (bar.rect.height() == 12) {
                trailing.append(bar.rect.width());
            }
        }
        QCOMPARE(trailing, (QList<double>{36, 48, 36}));
        const QImage painted = carousel->grab().toImage();
        QCOMPARE(SkeletonReading::firstUnpainted(painted, SkeletonReading::shapes(carousel)), -1);
    }

    void headerFollowsTheFlags()
    {
        MobileWidgetCarousel::Config config;
        config.loading = true;
        MobileWidgetCarousel* carousel = open(config);
        QVERIFY(carousel->showsSkeleton());
        QCOMPARE(carousel->positionText(), QStringLiteral("COMPILING INSIGHTS  …"));
        QVERIFY(carousel->isBreathing());
        QVERIFY(!carousel->headerButton(QStringLiteral("Next insight")));
        config.loading = false;
        config.refreshing = true;
        config.cards = CarouselTest::cards(5);
        carousel->setConfig(config);
        QVERIFY(!carousel->showsSkeleton());
        carousel->showIndex(1);
        QTRY_COMPARE(carousel->currentIndex(), 1);
        QCOMPARE(carousel->positionText(), QStringLiteral("REFRESHING  ·  2 / 5"));
        QVERIFY(carousel->isBreathing());
        config.refreshing = false;
        carousel->setConfig(config);
        QCOMPARE(carousel->positionText(), QStringLiteral("INSIGHTS  ·  2 / 5"));
        QVERIFY(!carousel->isBreathing());
        QCOMPARE(carousel->breath(), 1.0);
        config.cards.clear();
        carousel->setConfig(config);
        QVERIFY(carousel->showsNothing());
    }

    // The chevrons show only where there is a card to go to.
    void chevronsOnlyWhereThereIsAWay_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::newRow("one card") << 1 << 0 << false << false;
        QTest::newRow("first of three") << 3 << 0 << false << true;
        QTest::newRow("last of three") << 3 << 2 << true << false;
    }
    void chevronsOnlyWhereThereIsAWay()
    {
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        MobileWidgetCarousel::Config config;
        config.cards = CarouselTest::cards(count);
        MobileWidgetCarousel* carousel = open(config);
        carousel->showIndex(index);
        QTRY_COMPARE(carousel->currentIndex(), index);
        QCOMPARE(carousel->headerButton(QStringLiteral("Previous insight")) != nullptr, previous);
        QCOMPARE(carousel->headerButton(QStringLiteral("Next insight")) != nullptr, next);
        if (next) {
            QTest::mouseClick(carousel->headerButton(QStringLiteral("Next insight")),
                              Qt::LeftButton);
            QTRY_COMPARE(carousel->currentIndex(), index + 1);
        }
    }

    // Moving off the first card fades the previous chevron in over time (the header is drawn
    // anew on each move); with less motion it is there at once.
    void chevronsFadeInAndOut_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion on") << false;
        QTest::newRow("less motion") << true;
    }
    void chevronsFadeInAndOut()
    {
        QFETCH(bool, reduced);
        AnimationClock::Driver clock;
        clock.take();
        MobileWidgetCarousel::Config config;
        config.cards = CarouselTest::cards(3);
        MobileWidgetCarousel* carousel = open(config);
        AnimationClock::finishRunning();
        const auto previous = [carousel] {
            QWidget* button = carousel->headerButton(QStringLiteral("Previous insight"));
            const auto* effect =
                button ? qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect()) : nullptr;
            return effect ? effect->opacity() : 0.0;
        };
        QCOMPARE(previous(), 0.0);
        ReducedMotion::instance().setReducedForTesting(reduced);
        carousel->showIndex(1);
        QList<double> seen;
        for (int step = 0; step < 40 && carousel->currentIndex() != 1; ++step) {
            EventWaits::runQueued();
            clock.jump(20);
        }
        QCOMPARE(carousel->currentIndex(), 1);
        for (int step = 0; step < 20; ++step) {
            EventWaits::runQueued();
            seen.append(previous());
            clock.jump(20);
        }
        ReducedMotion::instance().setReducedForTesting(std::nullopt);
        QCOMPARE(seen.last(), 0.55);
        const bool between =
            std::any_of(seen.cbegin(), seen.cend(), [](double o) { return o > 0.0 && o < 0.55; });
        QCOMPARE(between, !reduced);
    }

    // On the last of seven the host removes two: the last of five is current.
    void shrinkingKeepsTheIndexInRange()
    {
        MobileWidgetCarousel::Config config;
        config.cards = CarouselTest::cards(7);
        MobileWidgetCarousel* carousel = open(config);
        carousel->showIndex(6);
        QTRY_COMPARE(carousel->currentIndex(), 6);
        config.cards = CarouselTest::cards(5);
        carousel->setConfig(config);
        QCOMPARE(carousel->currentIndex(), 4);
        QCOMPARE(carousel->positionText(), QStringLiteral("INSIGHTS  ·  5 / 5"));
        QVERIFY(carousel->currentTile() && carousel->currentTile()->isVisible());
    }

    // The scope button is there only for a user who runs subjects; its tooltip names the focus.
    void scopeButtonFollowsTheSubjects()
    {
        RootStateHolders holders;
        ScopeContextViewModel& scope = holders.scopeContext();
        m_service->fake.on("GET", QStringLiteral("/user/operates-subjects"),
                           Reply::json({{"data", ordered_json::array()}}));
        MobileWidgetCarousel::Config config;
        config.cards = CarouselTest::cards(2);
        config.scope = &scope;
        MobileWidgetCarousel* carousel = open(config);
        TestAwait::awaitTask(scope.loadAvailable());
        QVERIFY(!carousel->scopeButton()->isEnabled());
        QVERIFY(carousel->scopeButton()->accessibleName().isEmpty());
        m_service->fake.on(
            "GET", QStringLiteral("/user/operates-subjects"),
            Reply::json({{"data", ordered_json::array({{{"id", "s1"}, {"name", "Whitefield"}}})}}));
        TestAwait::awaitTask(scope.loadAvailable());
        QVERIFY(carousel->scopeButton()->isEnabled());
        QCOMPARE(carousel->scopeButton()->toolTip(), QStringLiteral("What you run"));
        TestAwait::awaitTask(scope.setCurrent(QStringLiteral("s1")));
        QTRY_COMPARE(carousel->scopeButton()->toolTip(), QStringLiteral("Focused on Whitefield"));
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("height");
        QTest::newRow("light_400") << false << 400;
        QTest::newRow("light_900") << false << 900;
        QTest::newRow("dark_400") << true << 400;
        QTest::newRow("dark_900") << true << 900;
    }
    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(int, height);
        MobileWidgetCarousel::Config config;
        config.cards = {CarouselTest::card("a", 12, height == 400, height == 400),
                        CarouselTest::card("b", 4)};
        MobileWidgetCarousel* carousel = open(config, QSize(420, height + 60));
        Gallery::applyLook(m_host.get(), dark, 1.0);
        QVERIFY(SettleWait::finished(m_host.get()));
        QVERIFY(QFileInfo(Gallery::save(m_host.get(),
                                        QStringLiteral("mobile_carousel_%1_%2")
                                            .arg(height)
                                            .arg(dark ? "dark" : "light"),
                                        QSize(420, height + 60)))
                    .exists());
        MobileWidgetCarousel::Config compiling;
        compiling.loading = true;
        carousel->setConfig(compiling);
        QVERIFY(SettleWait::finished(m_host.get()));
        if (height == 400) {
            QVERIFY(QFileInfo(Gallery::save(m_host.get(),
                                            QStringLiteral("mobile_carousel_compiling_") +
                                                (dark ? "dark" : "light"),
                                            QSize(420, 560)))
                        .exists());
        }
    }
};

KELD_TEST(TestMobileWidgetCarousel);
#include "tst_mobile_widget_carousel.moc"

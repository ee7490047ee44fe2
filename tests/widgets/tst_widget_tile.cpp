#include "support/json_cell.h"
#include "support/test_registry.h"
#include "../theme/animation_clock.h"

#include "models/home_widget.h"
#include "state/widget_providers/module_widget_provider.h"
#include "theme/app_icons.h"
#include "theme/motion.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/shadow_underlay.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/home_v2/bar_breakdown_chart.h"
#include "widgets/home_v2/mini_chart.h"
#include "widgets/home_v2/tile_parts.h"
#include "widgets/home_v2/trend_chart.h"
#include "widgets/home_v2/widget_tile.h"
#include "theme/ui/ink_tap_surface.h"

#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {
namespace WidgetTileTest {

HomeWidget card(const ordered_json& metadata, bool dismissible = true,
                std::optional<QString> subtitle = std::nullopt)
{
    HomeWidget::Fields fields;
    fields.id = QStringLiteral("news_feed");
    fields.title = QStringLiteral("In the news");
    fields.subtitle = std::move(subtitle);
    fields.color = 0xFF3B82F6u;
    fields.isDismissible = dismissible;
    fields.metadata = std::make_shared<const ordered_json>(metadata);
    return HomeWidget(std::move(fields));
}

ordered_json rows(std::initializer_list<const char*> ids)
{
    ordered_json items = ordered_json::array();
    for (const char* id : ids) {
        items.push_back({{"id", id}, {"title", std::string("Row ") + id}});
    }
    return items;
}

// A tile laid out and shown, 420 wide and as tall as it asks.
struct ShownTile {
    explicit ShownTile(WidgetTile::Params params)
        : tile(std::move(params))
    {
        const int height = tile.heightForWidth(420);
        tile.resize(420, height > 0 ? height : tile.sizeHint().height());
        tile.show();
        QCoreApplication::processEvents();
    }
    WidgetTile tile;
};

// A sectioned card with twelve rows, a reading and one suggestion, filling a narrow card as
// the carousel shows it.
WidgetTile::Params sectionedFilling()
{
    WidgetTile::Params p;
    p.card =
        card({{"previewItems", rows({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"})},
              {"analysis", {{"headline", "Reach is up"}}},
              {"suggestedActions", ordered_json::array({{{"title", "Boost it"}}})}});
    p.size = WidgetTileSize::large;
    p.sectioned = true;
    p.fillHeight = true;
    p.maxItems = 12;
    return p;
}

// The child of that name the tile shows (an old body may linger until it is deleted).
template <typename T = QWidget> T* shownChild(const QWidget& tile, const QString& name)
{
    for (T* child : tile.findChildren<T*>(name)) {
        if (child->isVisibleTo(&tile)) {
            return child;
        }
    }
    return nullptr;
}

// The opacity the tile's body is drawn with now.
double shownOpacity(const WidgetTile& tile)
{
    QLayoutItem* item = tile.layout()->itemAt(0);
    QWidget* body = item ? item->widget() : nullptr;
    const auto* effect =
        body ? qobject_cast<QGraphicsOpacityEffect*>(body->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : 1.0;
}

QWidget* segmentOf(const QWidget& header, const QString& label)
{
    for (QWidget* child : header.findChildren<QWidget*>()) {
        if (child->accessibleName() == label) {
            return child;
        }
    }
    return nullptr;
}

// Where `inner` sits inside `outer`.
QPoint offsetIn(const QWidget* inner, const QWidget* outer)
{
    return inner->mapTo(outer, QPoint(0, 0));
}

} // namespace WidgetTileTest
} // namespace

class TestWidgetTile final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The more menu offers each entry under its condition, in order; dismissal only for
    // dismissible cards.
    void moreMenuEntries_data()
    {
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<bool>("sticky");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("dismissible, not pinned")
            << true << false
            << QStringList{"Refresh widget", "Edit widgets", "Keep on dashboard", "Dismiss for now",
                           "Remove from dashboard"};
        QTest::newRow("pinned, not dismissible")
            << false << true
            << QStringList{"Refresh widget", "Edit widgets", "Unpin from dashboard"};
    }
    void moreMenuEntries()
    {
        QFETCH(bool, dismissible);
        QFETCH(bool, sticky);
        QFETCH(QStringList, labels);
        QList<bool> dismissals;
        int refreshed = 0;
        WidgetTile::Params p;
        p.card = WidgetTileTest::card({{"previewItems", WidgetTileTest::rows({"a"})}}, dismissible);
        p.size = WidgetTileSize::medium;
        p.isSticky = sticky;
        p.onRefresh = [&refreshed] { ++refreshed; };
        p.onToggleSticky = [] {};
        p.onOpenWidgetCatalog = [] {};
        p.onDismiss = [&dismissals](bool persistent) { dismissals.append(persistent); };
        WidgetTile tile(p);
        QCOMPARE(tile.moreMenuLabels(), labels);
        QVERIFY(tile.hasMoreButton());
        tile.chooseMoreMenuEntry(QStringLiteral("Refresh widget"));
        QCOMPARE(refreshed, 1);
        tile.chooseMoreMenuEntry(QStringLiteral("Remove from dashboard"));
        tile.chooseMoreMenuEntry(QStringLiteral("Dismiss for now"));
        QCOMPARE(dismissals, dismissible ? (QList<bool>{true, false}) : QList<bool>{});
    }

    // A card that is not dismissible and offers nothing else has no more button.
    void noControlsWithoutActions()
    {
        WidgetTile::Params p;
        p.card = WidgetTileTest::card({}, false);
        p.onDismiss = [](bool) {};
        WidgetTile tile(p);
        QVERIFY(!tile.hasMoreButton());
        QVERIFY(!tile.control(QStringLiteral("More options")));
        QCOMPARE(tile.smallLine(), QStringLiteral("Nothing to report right now."));
    }

    // The small body's one line: the subtitle, or the quiet text without content.
    void smallBodyLine_data()
    {
        QTest::addColumn<JsonCell>("metadata");
        QTest::addColumn<QString>("subtitle"); // empty: none
        QTest::addColumn<QString>("line");
        const ordered_json stats{
            {"kind", "statGrid"},
            {"stats", ordered_json::array({{{"label", "Leads"}, {"value", 3}}})}};
        QTest::newRow("renderable, no subtitle: title only")
            << JsonCell{{{"previewVisual", stats}}} << ""
            << "";
        QTest::newRow("nothing to render") << JsonCell{ordered_json::object()} << ""
                                           << "Nothing to report right now.";
        QTest::newRow("subtitle always shown")
            << JsonCell{{{"previewVisual", stats}}} << "Three leads today"
            << "Three leads today";
    }
    void smallBodyLine()
    {
        QFETCH_JSON(metadata);
        QFETCH(QString, subtitle);
        QFETCH(QString, line);
        WidgetTile::Params p;
        p.card = WidgetTileTest::card(
            metadata, true, subtitle.isEmpty() ? std::nullopt : std::optional<QString>(subtitle));
        p.size = WidgetTileSize::small;
        WidgetTile tile(p);
        QVERIFY(!tile.isRich());
        QCOMPARE(tile.smallLine(), line);
    }

    // The rich body: repeated rows dropped, the footer counting the rest and the remainder.
    void richRowsAndFooter()
    {
        WidgetTile::Params p;
        p.card = WidgetTileTest::card({{"previewItems", WidgetTileTest::rows({"A", "B", "A", "C"})},
                                       {"previewRemainder", 2}});
        p.size = WidgetTileSize::medium;
        p.maxItems = 2;
        p.onTap = [] {};
        WidgetTile tile(p);
        QVERIFY(tile.isRich());
        QCOMPARE(tile.shownRowIds(), (QStringList{"A", "B"}));
        QCOMPARE(tile.footerText(), std::optional<QString>(QStringLiteral("and 3 more")));
        QVERIFY(tile.control(QStringLiteral("and 3 more")));
    }

    // Visuals too thin to chart take no space; the stat grid and the charts draw.
    void visualsDrawOnlyWithEnoughData_data()
    {
        QTest::addColumn<JsonCell>("visual");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("sparkline of one point")
            << JsonCell{{{"kind", "sparkline"}, {"series", {4}}}} << false;
        QTest::newRow("sparkline")
            << JsonCell{{{"kind", "sparkline"}, {"series", {4, 6, 5}}}} << true;
        QTest::newRow("multi-line with one label")
            << JsonCell{{{"kind", "multiLine"},
                         {"multiSeries",
                          ordered_json::array({{{"label", "x"}, {"points", {1, 2}}}})},
                         {"xAxisLabels", {"Mon"}}}}
            << false;
        QTest::newRow("multi-line")
            << JsonCell{{{"kind", "multiLine"},
                         {"multiSeries",
                          ordered_json::array({{{"label", "x"}, {"points", {1, 2}}}})},
                         {"xAxisLabels", {"Mon", "Tue"}}}}
            << true;
        QTest::newRow("bars without labels")
            << JsonCell{{{"kind", "bars"}, {"series", {1, 2}}}} << false;
        QTest::newRow("bars")
            << JsonCell{{{"kind", "bars"}, {"series", {1, 2}}, {"labels", {"a", "b"}}}} << true;
        QTest::newRow("donut never") << JsonCell{{{"kind", "donut"}, {"series", {1, 2}}}} << false;
        QTest::newRow("stream without address") << JsonCell{{{"kind", "stream"}}} << false;
        QTest::newRow("stream") << JsonCell{{{"kind", "stream"},
                                             {"embedUrl", "https://example.com/live"}}}
                                << true;
    }
    void visualsDrawOnlyWithEnoughData()
    {
        QFETCH_JSON(visual);
        QFETCH(bool, drawn);
        WidgetTile::Params p;
        p.card = WidgetTileTest::card(
            {{"previewItems", WidgetTileTest::rows({"a"})}, {"previewVisual", visual}});
        p.size = WidgetTileSize::large;
        WidgetTile tile(p);
        QVERIFY(tile.isRich());
        QCOMPARE(tile.drawnVisual().has_value(), drawn);
    }

    // The stream poster opens web addresses only.
    void streamPosterOpensWebLinksOnly()
    {
        QStringList opened;
        for (const char* address : {"https://example.com/live", "file:///etc/hosts"}) {
            WidgetTile::Params p;
            p.card = WidgetTileTest::card(
                {{"previewItems", WidgetTileTest::rows({"a"})},
                 {"previewVisual", {{"kind", "stream"}, {"embedUrl", address}}}});
            p.size = WidgetTileSize::medium;
            p.openExternal = [&opened](const QString& url) { opened.append(url); };
            WidgetTile tile(p);
            tile.resize(420, 700);
            tile.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tile));
            QWidget* poster = tile.control(QStringLiteral("Open live stream"));
            QVERIFY(poster);
            const QPoint centre = poster->mapTo(&tile, poster->rect().center());
            QWidget* under = tile.childAt(centre);
            QVERIFY2(under == poster || poster->isAncestorOf(under), qPrintable([&] {
                         QString chain;
                         for (QWidget* w = poster; w && w != &tile; w = w->parentWidget()) {
                             chain += QStringLiteral(" %1:%2x%3 hint %4 min %5")
                                          .arg(QString::fromLatin1(w->metaObject()->className()))
                                          .arg(w->width())
                                          .arg(w->height())
                                          .arg(w->sizeHint().height())
                                          .arg(w->minimumSizeHint().height());
                         }
                         return QStringLiteral("poster at %1,%2 under %3;%4")
                             .arg(centre.x())
                             .arg(centre.y())
                             .arg(under ? QString::fromLatin1(under->metaObject()->className())
                                        : QStringLiteral("nothing"))
                             .arg(chain);
                     }()));
            QTest::mouseClick(poster, Qt::LeftButton, {}, poster->rect().center());
        }
        QCOMPARE(opened, QStringList{QStringLiteral("https://example.com/live")});
    }

    // The analysis, the suggestions and the queue's precedence over them.
    void readingAndProposal()
    {
        const ordered_json actions =
            ordered_json::array({{{"title", "Call Ravi"}, {"route", "/contacts/1"}},
                                 {{"title", "Email Mei"}},
                                 {{"title", "Post the recap"}}});
        WidgetTile::Params p;
        p.card = WidgetTileTest::card(
            {{"analysis", {{"headline", "  "}, {"bullets", ordered_json::array()}}},
             {"suggestedActions", actions}});
        p.size = WidgetTileSize::medium;
        QStringList routes;
        p.onOpenRoute = [&routes](const QString& route) { routes.append(route); };
        WidgetTile tile(p);
        tile.resize(420, 700);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        QVERIFY(tile.isRich());
        QVERIFY(!tile.showsAnalysis());
        QCOMPARE(tile.suggestionCount(), 3);
        QVERIFY(tile.control(QStringLiteral("2 more suggestions")));
        auto* button = tile.control(QStringLiteral("Open"));
        QVERIFY(button);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(routes, QStringList{QStringLiteral("/contacts/1")});
        // A queue with items wins: the suggestions are not drawn.
        WidgetTile::Params q = p;
        q.card = WidgetTileTest::card(
            {{"suggestedActions", actions},
             {"actionQueue", {{"items", ordered_json::array({{{"id", "q1"}}})}}}});
        WidgetTile queued(q);
        QCOMPARE(queued.suggestionCount(), 0);
    }

    // Sectioned: one section open, the open later one's header gives the first back.
    void sectionedTile()
    {
        WidgetTile::Params p;
        p.card = WidgetTileTest::card(
            {{"previewItems", WidgetTileTest::rows({"a", "b"})},
             {"analysis", {{"headline", "Reach is up"}}},
             {"suggestedActions", ordered_json::array({{{"title", "Boost it"}}})}});
        p.size = WidgetTileSize::large;
        p.sectioned = true;
        WidgetTile tile(p);
        QCOMPARE(tile.sectionTitles(),
                 (QStringList{"The data", "What I am seeing", "What I would do next"}));
        QCOMPARE(tile.openSection(), std::optional<int>(0));
        tile.tapSection(2);
        QCOMPARE(tile.openSection(), std::optional<int>(2));
        tile.tapSection(2);
        QCOMPARE(tile.openSection(), std::optional<int>(0));
        // Only an analysis: one section, open.
        WidgetTile::Params only = p;
        only.card = WidgetTileTest::card({{"analysis", {{"headline", "Reach is up"}}}});
        WidgetTile single(only);
        QCOMPARE(single.sectionTitles(), QStringList{QStringLiteral("What I am seeing")});
        QCOMPARE(single.openSection(), std::optional<int>(0));
    }

    // In a card that fills its height the open body keeps within its cap and scrolls inside
    // it, and the later sections' headers stay on the card.
    void sectionBodiesAreCappedAndScroll()
    {
        WidgetTile tile(WidgetTileTest::sectionedFilling());
        tile.setFixedSize(360, 420);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        EventWaits::runQueued();
        auto* group = tile.findChild<QWidget*>(QStringLiteral("tile-sections"));
        QVERIFY(group);
        auto* body = WidgetTileTest::shownChild(tile, QStringLiteral("section-body:0"));
        QVERIFY(body);
        QVERIFY(body->height() > 0);
        QVERIFY2(body->height() <= HomeTileRules::sectionBodyCap(group->height(), 3),
                 qPrintable(QString::number(body->height())));
        auto* scroller = body->findChild<QScrollArea*>();
        QVERIFY(scroller);
        QVERIFY(scroller->verticalScrollBar()->maximum() > 0);
        for (const char* title : {"What I am seeing", "What I would do next"}) {
            QWidget* header = tile.control(QString::fromLatin1(title));
            QVERIFY(header);
            QVERIFY2(header->mapTo(&tile, QPoint(0, header->height())).y() <= tile.height(), title);
        }
    }

    // A tapped header opens its body from nothing while the open one shrinks away, both over
    // the fold's time and cut at the bottom, and the chevrons turn; with less motion asked
    // for, the sections change at once.
    void sectionsFoldOverTime()
    {
        AnimationClock::Driver clock;
        clock.take();
        WidgetTile tile(WidgetTileTest::sectionedFilling());
        tile.setFixedSize(360, 420);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        EventWaits::runQueued();
        QPointer<QWidget> closing =
            WidgetTileTest::shownChild(tile, QStringLiteral("section-body:0"));
        QVERIFY(closing);
        const int fullHeight = closing->height();
        QVERIFY(fullHeight > 0);
        tile.tapSection(1);
        EventWaits::runQueued();
        clock.jump(90);
        EventWaits::runQueued();
        closing = WidgetTileTest::shownChild(tile, QStringLiteral("section-body:0"));
        QPointer<QWidget> opening =
            WidgetTileTest::shownChild(tile, QStringLiteral("section-body:1"));
        QVERIFY(closing && opening);
        QVERIFY2(closing->height() > 0 && closing->height() < fullHeight,
                 qPrintable(QString::number(closing->height())));
        QVERIFY(opening->height() > 0);
        auto* scroller = opening->findChild<QScrollArea*>();
        QVERIFY(scroller);
        QCOMPARE(scroller->y(), 0);
        QVERIFY(scroller->height() > opening->height());
        const auto* turning = WidgetTileTest::shownChild<TileParts::TurningChevron>(
            tile, QStringLiteral("section-chevron:1"));
        const auto* returning = WidgetTileTest::shownChild<TileParts::TurningChevron>(
            tile, QStringLiteral("section-chevron:0"));
        QVERIFY(turning && returning);
        QVERIFY(turning->angle() > 0 && turning->angle() < 180);
        QVERIFY(returning->angle() > 0 && returning->angle() < 180);
        const int midHeight = opening->height();
        AnimationClock::finishRunning();
        EventWaits::runQueued();
        QVERIFY(!closing->isVisibleTo(&tile));
        QVERIFY(opening->height() > midHeight);
        QCOMPARE(opening->height(), scroller->height());
        QCOMPARE(turning->angle(), 180.0);
        QCOMPARE(returning->angle(), 0.0);

        ReducedMotion::instance().setReducedForTesting(true);
        tile.tapSection(1);
        EventWaits::runQueued();
        auto* reopened = WidgetTileTest::shownChild(tile, QStringLiteral("section-body:0"));
        QVERIFY(reopened);
        QCOMPARE(reopened->height(), fullHeight);
        QVERIFY(!WidgetTileTest::shownChild(tile, QStringLiteral("section-body:1")));
        QCOMPARE(WidgetTileTest::shownChild<TileParts::TurningChevron>(
                     tile, QStringLiteral("section-chevron:0"))
                     ->angle(),
                 180.0);
        ReducedMotion::instance().setReducedForTesting(std::nullopt);
    }

    // A card that is leaving fades once: a refresh meanwhile carries on from where the fade
    // stands, and a card that stays after all fades back in.
    void dismissingFadesOnceAndBack()
    {
        AnimationClock::Driver clock;
        clock.take();
        WidgetTile::Params p;
        p.card = WidgetTileTest::card({{"previewItems", WidgetTileTest::rows({"a"})}});
        p.size = WidgetTileSize::medium;
        WidgetTile tile(p);
        tile.resize(420, 300);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        QCOMPARE(WidgetTileTest::shownOpacity(tile), 1.0);
        p.isDismissing = true;
        tile.setParams(p);
        EventWaits::runQueued();
        clock.jump(100);
        const double halfway = WidgetTileTest::shownOpacity(tile);
        QVERIFY2(halfway > 0.2 && halfway < 0.8, qPrintable(QString::number(halfway)));
        WidgetTile::Params refreshed = p;
        refreshed.card = WidgetTileTest::card({{"previewItems", WidgetTileTest::rows({"a", "b"})}});
        const int builds = tile.buildCount();
        tile.setParams(refreshed);
        QCOMPARE(tile.buildCount(), builds + 1);
        QCOMPARE(WidgetTileTest::shownOpacity(tile), halfway);
        refreshed.isDismissing = false;
        tile.setParams(refreshed);
        QCOMPARE(WidgetTileTest::shownOpacity(tile), halfway);
        EventWaits::runQueued();
        clock.jump(50);
        const double coming = WidgetTileTest::shownOpacity(tile);
        QVERIFY2(coming > halfway && coming < 1, qPrintable(QString::number(coming)));
        AnimationClock::finishRunning();
        QCOMPARE(WidgetTileTest::shownOpacity(tile), 1.0);
    }

    // The size picker: the selected segment casts its soft shadow, a tap on another selects it
    // at once and the look moves over to it; the selected one's tap does nothing.
    void sizeSegmentsLiftAndMove()
    {
        AnimationClock::Driver clock;
        clock.take();
        QList<WidgetTileSize> picked;
        WidgetTileSizeHeader header(WidgetTileSize::medium,
                                    [&picked](WidgetTileSize size) { picked.append(size); });
        header.resize(240, 70);
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        QCOMPARE(header.emphasis(WidgetTileSize::medium), 1.0);
        QCOMPARE(header.emphasis(WidgetTileSize::large), 0.0);
        const QList<BoxShadow> lifted = header.shadowOf(WidgetTileSize::medium);
        QCOMPARE(lifted.size(), 1);
        QCOMPARE(lifted.first().blur, 4.0);
        QCOMPARE(lifted.first().offset, QPointF(0, 1));
        QVERIFY(qAbs(lifted.first().color.alphaF() - 0.06) < 0.005);
        QVERIFY(header.shadowOf(WidgetTileSize::large).isEmpty());
        // Drawn beneath the segments, outside their boxes.
        QCOMPARE(header.findChildren<ShadowUnderlay*>().size(), 3);
        QTest::keyClick(WidgetTileTest::segmentOf(header, QStringLiteral("Medium")), Qt::Key_Space);
        QVERIFY(picked.isEmpty());
        QTest::keyClick(WidgetTileTest::segmentOf(header, QStringLiteral("Large")), Qt::Key_Space);
        QCOMPARE(picked, QList<WidgetTileSize>{WidgetTileSize::large});
        QCOMPARE(header.selected(), WidgetTileSize::large);
        EventWaits::runQueued();
        clock.jump(WidgetTileSizeHeader::kSelectMs / 4);
        const double rising = header.emphasis(WidgetTileSize::large);
        const double falling = header.emphasis(WidgetTileSize::medium);
        QVERIFY2(rising > 0 && rising < 1, qPrintable(QString::number(rising)));
        QVERIFY2(falling > 0 && falling < 1, qPrintable(QString::number(falling)));
        AnimationClock::finishRunning();
        QCOMPARE(header.emphasis(WidgetTileSize::large), 1.0);
        QCOMPARE(header.emphasis(WidgetTileSize::medium), 0.0);
        QVERIFY(header.shadowOf(WidgetTileSize::medium).isEmpty());
    }

    // The play bar and the audio rows follow the host's state; only the active one shows it.
    void audioControlsFollowTheHostState()
    {
        QList<QString> toggled;
        WidgetTileAudioState audio;
        audio.playingItemId = QStringLiteral("r2");
        audio.isPlaying = true;
        audio.durationMs = 0;
        audio.onToggle = [&toggled](const HomeWidgetPreviewItem& item) {
            toggled.append(item.id());
        };
        WidgetTile::Params p;
        p.card = WidgetTileTest::card(
            {{"playbar", {{"digestId", "dg"}, {"audioReady", false}}},
             {"previewItems",
              ordered_json::array(
                  {{{"id", "r1"}, {"title", "One"}, {"meta", {{"audioPlayable", true}}}},
                   {{"id", "r2"}, {"title", "Two"}, {"meta", {{"audioPlayable", true}}}}})}});
        p.size = WidgetTileSize::medium;
        p.audioState = audio;
        WidgetTile tile(p);
        tile.resize(420, 700);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        QVERIFY(tile.showsPlaybar());
        QVERIFY(tile.showsProgressStrip());
        QVERIFY(tile.control(QStringLiteral("Pause Two")));
        QVERIFY(tile.control(QStringLiteral("Play One")));
        QVERIFY(tile.control(
            QStringLiteral("Play or Read the Audio summary Digest  (audio generating)")));
        QTest::keyClick(tile.control(QStringLiteral("Play")), Qt::Key_Space);
        QCOMPARE(toggled, QList<QString>{QStringLiteral("dg")});
        // A rebuild for another tile's position tick does not rebuild this one.
        const int builds = tile.buildCount();
        WidgetTile::Params same = p;
        same.audioState->playingItemId = QStringLiteral("elsewhere");
        same.audioState->playingItemId.reset();
        WidgetTile::Params other = p;
        other.card = WidgetTileTest::card({{"previewItems", WidgetTileTest::rows({"x"})}});
        WidgetTile plain(other);
        const int plainBuilds = plain.buildCount();
        WidgetTile::Params tick = other;
        tick.audioState->positionMs = 5000;
        plain.setParams(tick);
        QCOMPARE(plain.buildCount(), plainBuilds);
        tile.setParams(same);
        QCOMPARE(tile.buildCount(), builds + 1);
        QVERIFY(!tile.showsProgressStrip());
    }

    // Every glyph a card provider gives its card has its drawing: the icon box shows that icon,
    // never the stand-in dot.
    void everyCardGlyphHasItsIcon_data()
    {
        QTest::addColumn<uint>("glyph");
        const std::pair<const char*, char32_t> glyphs[] = {
            {"activity", WidgetGlyphs::activity},
            {"alarmClock", WidgetGlyphs::alarmClock},
            {"archive", WidgetGlyphs::archive},
            {"atSign", WidgetGlyphs::atSign},
            {"banknote", WidgetGlyphs::banknote},
            {"bookOpen", WidgetGlyphs::bookOpen},
            {"briefcase", WidgetGlyphs::briefcase},
            {"calendar", WidgetGlyphs::calendar},
            {"check", WidgetGlyphs::check},
            {"cloud", WidgetGlyphs::cloud},
            {"inbox", WidgetGlyphs::inbox},
            {"map", WidgetGlyphs::map},
            {"messageCircle", WidgetGlyphs::messageCircle},
            {"messageSquare", WidgetGlyphs::messageSquare},
            {"package", WidgetGlyphs::package},
            {"scissors", WidgetGlyphs::scissors},
            {"share", WidgetGlyphs::share},
            {"shoppingBag", WidgetGlyphs::shoppingBag},
            {"star", WidgetGlyphs::star},
            {"target", WidgetGlyphs::target},
            {"trendingUp", WidgetGlyphs::trendingUp},
            {"userCheck", WidgetGlyphs::userCheck},
            {"users", WidgetGlyphs::users},
            {"listChecks", WidgetGlyphs::listChecks},
            {"wallet", WidgetGlyphs::wallet},
            {"megaphone", WidgetGlyphs::megaphone},
            {"egg", WidgetGlyphs::egg},
            {"chefHat", WidgetGlyphs::chefHat},
            {"calendarDays", WidgetGlyphs::calendarDays},
            {"bed", WidgetGlyphs::bed},
            {"calendarClock", WidgetGlyphs::calendarClock},
            {"newspaper", WidgetGlyphs::newspaper},
            {"heartPulse", WidgetGlyphs::heartPulse},
            {"plug", WidgetGlyphs::plug},
            {"footprints", WidgetGlyphs::footprints},
            {"receipt", WidgetGlyphs::receipt},
            {"warehouse", WidgetGlyphs::warehouse},
            {"workflow", WidgetGlyphs::workflow},
            {"userRound", WidgetGlyphs::userRound},
            {"mapPinned", WidgetGlyphs::mapPinned},
            {"cctv", WidgetGlyphs::cctv},
        };
        for (const auto& [name, glyph] : glyphs) {
            QTest::newRow(name) << uint(glyph);
        }
    }
    void everyCardGlyphHasItsIcon()
    {
        QFETCH(uint, glyph);
        const std::optional<AppIcon> icon = AppIcons::byCodePoint(static_cast<char16_t>(glyph));
        QVERIFY(icon);
        QVERIFY(!AppIcons::pixmap(*icon, 24, Qt::black).isNull());
        for (const WidgetTileSize size : {WidgetTileSize::small, WidgetTileSize::medium}) {
            HomeWidget::Fields fields;
            fields.id = QStringLiteral("card");
            fields.title = QStringLiteral("Card");
            fields.icon = glyph;
            fields.metadata = std::make_shared<const ordered_json>(
                ordered_json{{"previewItems", WidgetTileTest::rows({"a"})}});
            WidgetTile::Params p;
            p.card = HomeWidget(std::move(fields));
            p.size = size;
            WidgetTile tile(p);
            const auto icons = tile.findChildren<LineIconView*>();
            QVERIFY(!icons.isEmpty());
            QCOMPARE(icons.first()->icon().codePoint, static_cast<char16_t>(glyph));
        }
    }

    // The row marks, the header's icon box and the footer keep the body's 16 px side inset
    // once the tile is laid out (a tap surface moving into the body keeps its padding).
    void rowsKeepTheirInsetOnceLaidOut()
    {
        WidgetTile::Params p;
        p.card = WidgetTileTest::card(
            {{"previewItems",
              {{{"id", "a"}, {"title", "Row a"}, {"meta", {{"priority", "HIGH"}}}},
               {{"id", "b"}, {"title", "Row b"}, {"trailing", {{"kind", "count"}, {"value", 3}}}}}},
             {"previewRemainder", 2}});
        p.size = WidgetTileSize::medium;
        p.onTap = [] {};
        p.onItemTap = [](const HomeWidgetPreviewItem&) {};
        WidgetTileTest::ShownTile shown(p);
        WidgetTile& tile = shown.tile;
        for (const char* id : {"row:a", "row:b"}) {
            auto* holder = tile.findChild<QWidget*>(QString::fromLatin1(id));
            QVERIFY(holder);
            auto* line = holder->findChild<InkTapSurface*>();
            QVERIFY(line);
            QCOMPARE(line->padding(), QMarginsF(16, 8, 16, 8));
            // The leading mark is the line's first child widget in the layout.
            QWidget* mark = line->layout()->itemAt(0)->widget();
            QVERIFY(mark);
            QCOMPARE(WidgetTileTest::offsetIn(mark, line).x(), 16);
        }
        // The header's icon box: the card's glyph in its tinted box, 16 px in from the left and
        // top.
        auto* glyph = tile.findChildren<LineIconView*>().value(0);
        QVERIFY(glyph && glyph->parentWidget() && glyph->parentWidget()->parentWidget());
        QWidget* box = glyph->parentWidget();
        QCOMPARE(WidgetTileTest::offsetIn(box, box->parentWidget()), QPoint(16, 16));
        QCOMPARE(tile.footerText(), QStringLiteral("and 2 more"));
    }

    // A stat's delta badge is as wide as its text.
    void statBadgesShowTheirText()
    {
        WidgetTile::Params p;
        p.card = WidgetTileTest::card(
            {{"previewVisual",
              {{"kind", "statGrid"},
               {"stats",
                {{{"label", "Revenue"}, {"value", "2.4L"}, {"delta", "+12%"}, {"tone", "success"}},
                 {{"label", "Voids"}, {"value", 7}, {"delta", "+3"}}}}}}});
        p.size = WidgetTileSize::medium;
        WidgetTileTest::ShownTile shown(p);
        for (const QString& delta : {QStringLiteral("+12%"), QStringLiteral("+3")}) {
            StyledTextLabel* label = nullptr;
            for (auto* candidate : shown.tile.findChildren<StyledTextLabel*>()) {
                if (candidate->text() == delta) {
                    label = candidate;
                }
            }
            QVERIFY2(label, qPrintable(delta));
            QVERIFY(label->isVisible());
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(delta));
            QVERIFY(label->sizeHint().width() > 0);
        }
    }

    // The charts of the visuals, at the widget level.
    void chartsKeepTheirBoxes()
    {
        MiniChart thin({3}, QColor(Qt::transparent), 64);
        QVERIFY(!thin.drawsLine());
        QCOMPARE(thin.sizeHint().height(), 64);
        TrendChart empty({{QStringLiteral("x"), {0, 0}}},
                         {QStringLiteral("a"), QStringLiteral("b")}, 120);
        QVERIFY(empty.isEmptyBox());
        QCOMPARE(empty.heightForWidth(300), 120);
        BarBreakdownChart bars({{QStringLiteral("Mon")},
                                {},
                                {{QStringLiteral("A"), {7}},
                                 {QStringLiteral("B"), {0}},
                                 {QStringLiteral("C"), {5}},
                                 {QStringLiteral("D"), {1}}},
                                std::nullopt},
                               QColor(Qt::transparent), 168);
        QVERIFY(bars.showsLegend());
        QCOMPARE(bars.tooltipAt(0), QStringLiteral("Mon — 13\nA: 7.00\nC: 5.00\nD: 1.00"));
        QCOMPARE(bars.segmentColour(3), bars.segmentColour(0));
    }
};

KELD_TEST(TestWidgetTile);
#include "tst_widget_tile.moc"

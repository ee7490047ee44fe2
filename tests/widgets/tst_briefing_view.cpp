#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "models/home_widget.h"
#include "state/dashboard_config_view_model.h"
#include "theme/strip_palette.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/dashboard/briefing_rules.h"
#include "widgets/dashboard/briefing_view.h"

#include <QDateTime>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <nlohmann/json.hpp>

Q_DECLARE_METATYPE(QList<HomeWidget>)

using nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace {
namespace BriefingViewTest {

constexpr int kWaitMs = 5000;

HomeWidget card(const QString& id, ordered_json metadata,
                const QString& title = QStringLiteral("Card"))
{
    HomeWidget::Fields fields;
    fields.id = id;
    fields.title = title;
    fields.metadata = std::make_shared<const ordered_json>(std::move(metadata));
    return HomeWidget(std::move(fields));
}

ordered_json items(int count)
{
    ordered_json list = ordered_json::array();
    for (int i = 1; i <= count; ++i) {
        list.push_back({{"id", "i" + std::to_string(i)}, {"title", "Item " + std::to_string(i)}});
    }
    return list;
}

ordered_json withAction(const char* tone, const char* title, bool content = true)
{
    ordered_json meta{
        {"suggestedActions",
         {{{"title", title}, {"tone", tone}, {"actionLabel", "Open"}, {"route", "/x"}}}}};
    if (content) {
        meta["previewItems"] = items(1);
    }
    return meta;
}

// Cards of two items each from "<card id>:<area>" specs (no area after an empty one).
QList<HomeWidget> cardsOf(const QStringList& specs)
{
    QList<HomeWidget> cards;
    for (const QString& spec : specs) {
        const QStringList parts = spec.split(QLatin1Char(':'));
        ordered_json meta{{"previewItems", items(2)}};
        if (!parts.at(1).isEmpty()) {
            meta["area"] = parts.at(1).toStdString();
        }
        cards.append(card(parts.at(0), meta, parts.at(0).toUpper()));
    }
    return cards;
}

QString iso(qint64 micros)
{
    return Timestamp::fromMicrosSinceEpoch(micros, true).toIso8601();
}

// The query of a recorded request, decoded, in its order.
QString queryOf(const FakeService::RecordedRequest& request)
{
    return request.query.toString(QUrl::FullyDecoded);
}

} // namespace BriefingViewTest
} // namespace

class TestBriefingView final : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackServiceHost> m_service;
    FakeService& fake() { return m_service->fake; }

private Q_SLOTS:
    void init()
    {
        m_service = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_service->isListening());
    }
    void cleanup() { m_service.reset(); }

    // The hero: critical at once, else the first warning, else analysis, else a queue; a card
    // without content never.
    void heroPick_data()
    {
        QTest::addColumn<QList<HomeWidget>>("cards");
        QTest::addColumn<QString>("hero");
        using namespace BriefingViewTest;
        const ordered_json analysed{{"analysis", {{"headline", "Up"}}}, {"previewItems", items(1)}};
        const ordered_json queued{
            {"actionQueue", {{"items", {{{"id", "q1"}, {"source", "Ana"}}}}}}};
        QTest::newRow("a later critical beats an earlier warning")
            << QList<HomeWidget>{card("warn", withAction("warning", "W")),
                                 card("crit", withAction("critical", "C"))}
            << "crit";
        QTest::newRow("critical without content is never the hero")
            << QList<HomeWidget>{card("warn", withAction("warning", "W")),
                                 card("crit", withAction("critical", "C", false))}
            << "warn";
        QTest::newRow("the earlier analysis wins without tones")
            << QList<HomeWidget>{card("queue", queued), card("a1", analysed), card("a2", analysed)}
            << "a1";
        QTest::newRow("a queue only when nothing else qualifies")
            << QList<HomeWidget>{card("plain", {{"previewItems", items(1)}}), card("queue", queued)}
            << "queue";
        QTest::newRow("no cards, no hero") << QList<HomeWidget>{} << "";
    }
    void heroPick()
    {
        QFETCH(QList<HomeWidget>, cards);
        QFETCH(QString, hero);
        const std::optional<qsizetype> at = BriefingRules::pickHero(cards);
        QCOMPARE(at ? cards.at(*at).id() : QString(), hero);
    }

    // Twelve modules get twelve colours; the thirteenth differs from the twelfth; an unknown
    // module falls back to its hash without probing.
    void moduleColours()
    {
        using namespace BriefingViewTest;
        QList<HomeWidget> cards;
        for (int i = 0; i < 13; ++i) {
            cards.append(card(QStringLiteral("module_%1").arg(i), ordered_json::object()));
        }
        const QHash<QString, int> colours = BriefingRules::assignModuleColors(cards);
        QSet<int> firstTwelve;
        for (int i = 0; i < 12; ++i) {
            firstTwelve.insert(colours.value(QStringLiteral("module_%1").arg(i)));
        }
        QCOMPARE(firstTwelve.size(), 12);
        QVERIFY(colours.value(QStringLiteral("module_12")) !=
                colours.value(QStringLiteral("module_11")));
        QCOMPARE(BriefingRules::colorForModule(QStringLiteral("elsewhere"), colours),
                 stripColorFor(QStringLiteral("elsewhere")));
        // The module id: after the last dot of the shape id, hyphens as underscores.
        QCOMPARE(BriefingRules::moduleIdOf(card("c", {{"shapeId", "a.b.messaging-queue"}})),
                 QStringLiteral("messaging_queue"));
        QCOMPARE(BriefingRules::moduleIdOf(card("c", {{"shapeId", ""}})), QStringLiteral("c"));
    }

    void goalHorizon_data()
    {
        QTest::addColumn<qint64>("offsetSeconds");
        QTest::addColumn<QString>("label");
        // From 10:00 local time, by calendar days.
        QTest::newRow("+10 h is today") << qint64(10 * 3600) << "today";
        QTest::newRow("+20 h is tomorrow, one day to go") << qint64(20 * 3600) << "1d to go";
        QTest::newRow("+30 h is one day to go") << qint64(30 * 3600) << "1d to go";
        QTest::newRow("+40 h is two days to go") << qint64(40 * 3600) << "2d to go";
        QTest::newRow("-11 h, late yesterday, is one day overdue")
            << qint64(-11 * 3600) << "overdue 1d";
        QTest::newRow("-30 h is one day overdue") << qint64(-30 * 3600) << "overdue 1d";
    }
    void goalHorizon()
    {
        QFETCH(qint64, offsetSeconds);
        QFETCH(QString, label);
        TestClock clock(
            QDateTime(QDate(2024, 1, 10), QTime(10, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
        const HomeWidgetPreviewItem item = HomeWidgetPreviewItem::fromJson(
            {{"id", "g1"},
             {"title", "Goal"},
             {"meta",
              {{"horizonEnd", BriefingViewTest::iso(clock.nowMicros() + offsetSeconds * 1000000)
                                  .toStdString()}}}});
        QCOMPARE(BriefingRules::daysToHorizonLabel(item, Timestamp::now()).value_or(QString()),
                 label);
    }

    // A goal with an anchor asks "/reports" once and opens its subject's weekly report; a goal
    // whose subject has none opens its own route.
    void goalOpensTheLatestReport()
    {
        using namespace BriefingViewTest;
        fake().on("GET", QStringLiteral("/reports"),
                  Reply::json({{"data",
                                {{"subjectGroups",
                                  {{{"subjectId", "s-1"},
                                    {"reports",
                                     {{{"id", "r-day"}, {"period", "daily"}},
                                      {{"id", "r-week"}, {"period", "weekly"}}}}}}}}}}));
        const ordered_json goals{{"previewItems",
                                  {{{"id", "g1"},
                                    {"title", "Grow"},
                                    {"route", "/goals/g1"},
                                    {"meta", {{"anchorSubjectId", "s-1"}, {"status", "on_pace"}}}},
                                   {{"id", "g2"},
                                    {"title", "Hire"},
                                    {"route", "/goals/g2"},
                                    {"meta", {{"anchorSubjectId", "s-9"}}}},
                                   {{"id", "g3"}, {"title", "Quiet"}}}}};
        QStringList opened;
        DashboardBriefingView::Params params;
        params.requests = HomeCardRequests::overServices();
        params.cards = {card("goals", goals, "Goals")};
        params.onOpenRoute = [&opened](const QString& route) { opened.append(route); };
        DashboardBriefingView view(std::move(params));
        QCOMPARE(view.goalLabels().first(), QStringLiteral("Grow|On track|"));
        // The goals card has no rail row.
        QVERIFY(view.railCardIds().isEmpty());
        TestAwait::awaitTask(view.openGoal(0));
        QCOMPARE(opened, QStringList{QStringLiteral("/reports/r-week")});
        QCOMPARE(fake().count("GET", QStringLiteral("/reports")), 1);
        TestAwait::awaitTask(view.openGoal(1));
        TestAwait::awaitTask(view.openGoal(2));
        QCOMPARE(opened,
                 (QStringList{QStringLiteral("/reports/r-week"), QStringLiteral("/goals/g2")}));
    }

    // The hero is listed faded in its band; a pressed hero action opens its route, an empty
    // route does nothing; rows expand one at a time.
    void railAndExpansion()
    {
        using namespace BriefingViewTest;
        ordered_json hero = withAction("critical", "Cash is short");
        hero["suggestedActions"].push_back(
            {{"title", "Later"}, {"route", ""}, {"actionLabel", "Later"}});
        hero["area"] = "money";
        QStringList opened;
        DashboardBriefingView::Params params;
        params.requests = HomeCardRequests::overServices();
        params.cards = {card("cash", hero, "Cash"),
                        card("news_watch", {{"previewItems", items(2)}}, "News")};
        params.onOpenRoute = [&opened](const QString& route) { opened.append(route); };
        params.buildTile = [](const HomeWidget&) { return new QWidget; };
        DashboardBriefingView view(std::move(params));
        QCOMPARE(view.heroCardId().value_or(QString()), QStringLiteral("cash"));
        QCOMPARE(view.hero().title, QStringLiteral("Cash is short"));
        QCOMPARE(view.bandLabels(), (QStringList{QString(), QStringLiteral("Money")}));
        const QList<BriefingRules::RailEntry> entries = view.railEntries();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).label, QStringLiteral("Stories to watch"));
        QCOMPARE(entries.at(0).count, 2);
        QVERIFY(!entries.at(0).quiet);
        QVERIFY(entries.at(1).quiet);
        view.pressHeroAction(0);
        view.pressHeroAction(1);
        QCOMPARE(opened, QStringList{QStringLiteral("/x")});
        view.toggleExpanded(QStringLiteral("cash"));
        QVERIFY(view.expandedView());
        view.toggleExpanded(QStringLiteral("news_watch"));
        QCOMPARE(view.expandedView()->cardId(), QStringLiteral("news_watch"));
        view.toggleExpanded(QStringLiteral("news_watch"));
        QVERIFY(!view.expandedView());
    }

    // An update of one card draws that card's row again and keeps the others as they were; a
    // row whose card changed what it shows is made anew, and one that left goes.
    void anUpdateRedrawsOnlyItsRow()
    {
        using namespace BriefingViewTest;
        DashboardBriefingView::Params params;
        params.requests = HomeCardRequests::overServices();
        params.cards = {card("news_watch", {{"previewItems", items(2)}}, "News"),
                        card("reviews", {{"previewItems", items(3)}}, "Reviews"),
                        card("inventory", {{"previewItems", items(1)}}, "Stock")};
        params.buildTile = [](const HomeWidget&) { return new QWidget; };
        DashboardBriefingView view(params);
        const auto rowOf = [&view](const char* id) {
            return view.findChild<QWidget*>(QStringLiteral("railRow:") + QLatin1String(id));
        };
        QPointer<QWidget> news = rowOf("news_watch");
        QPointer<QWidget> reviews = rowOf("reviews");
        QPointer<QWidget> stock = rowOf("inventory");
        QVERIFY(news && reviews && stock);

        QPointer<QWidget> content = view.scrollArea()->widget();
        DashboardBriefingView::Params next = view.params();
        next.cards[1] = card("reviews", {{"previewItems", items(5)}}, "Reviews");
        view.setParams(next);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only the row is replaced, in place: the rail around it is not laid out anew.
        QCOMPARE(view.scrollArea()->widget(), content.data());
        QCOMPARE(rowOf("news_watch"), news.data());
        QCOMPARE(rowOf("inventory"), stock.data());
        QVERIFY(rowOf("reviews") && rowOf("reviews") != reviews.data());
        QVERIFY(!reviews);
        QCOMPARE(view.railEntries().at(1).count, 5);
        // A card that leaves changes the rail itself: drawn again, keeping the unchanged rows.
        next.cards.removeAt(2);
        view.setParams(std::move(next));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(rowOf("news_watch"), news.data());
        QVERIFY(!rowOf("inventory"));
        QVERIFY(!stock);
        // Opening a row draws it (and only it) again, with its chevron turning.
        view.toggleExpanded(QStringLiteral("news_watch"));
        QVERIFY(rowOf("news_watch") != news.data());
    }

    // A card that arrives while the rail is shown has its row placed, and the content grown to
    // hold it, as soon as the update returns: the next frame paints the rail where it ends up.
    void aNewRowIsPlacedBeforeTheNextFrame()
    {
        using namespace BriefingViewTest;
        DashboardBriefingView::Params params;
        params.requests = HomeCardRequests::overServices();
        params.cards = {card("news_watch", {{"previewItems", items(2)}}, "News"),
                        card("reviews", {{"previewItems", items(3)}}, "Reviews")};
        params.buildTile = [](const HomeWidget&) { return new QWidget; };
        DashboardBriefingView view(params);
        view.resize(800, 300);
        view.show();
        QCoreApplication::processEvents();
        const auto rowOf = [&view](const char* id) {
            return view.findChild<QWidget*>(QStringLiteral("railRow:") + QLatin1String(id));
        };
        QWidget* content = view.scrollArea()->widget();
        const int heightBefore = content->height();

        DashboardBriefingView::Params next = view.params();
        next.cards.append(card("inventory", {{"previewItems", items(1)}}, "Stock"));
        view.setParams(std::move(next));
        // No event is processed in between.
        QWidget* reviews = rowOf("reviews");
        QWidget* stock = rowOf("inventory");
        QVERIFY(reviews && stock);
        QCOMPARE(stock->parentWidget(), reviews->parentWidget());
        QVERIFY(stock->height() > 0);
        QVERIFY(stock->y() > reviews->geometry().bottom());
        QVERIFY(content->height() >= content->sizeHint().height());
        QVERIFY(content->height() > heightBefore ||
                content->height() == view.scrollArea()->viewport()->height());
    }

    // A card that arrives on the shown rail moves only what comes after it: the hero and the
    // rows above it are neither moved nor resized, not even for a moment (the column once
    // squeezed every row into its old height and put them back, so the whole rail was painted
    // again for each card that came).
    void aNewRowMovesOnlyWhatFollowsIt_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("arriving");
        // Still: the rows that stay where they are. "<card id>:<area>".
        QTest::addColumn<QStringList>("still");
        QTest::newRow("last of the only area") << QStringList{"a:money", "b:money", "c:money"}
                                               << "d:money" << QStringList{"hero", "a", "b", "c"};
        QTest::newRow("last of the first area, above another")
            << QStringList{"a:money", "b:money", "c:people"} << "d:money"
            << QStringList{"hero", "a", "b"};
        QTest::newRow("in a new area at the end") << QStringList{"a:money", "b:operations"}
                                                  << "d:people" << QStringList{"hero", "a", "b"};
    }
    void aNewRowMovesOnlyWhatFollowsIt()
    {
        using namespace BriefingViewTest;
        QFETCH(QStringList, before);
        QFETCH(QString, arriving);
        QFETCH(QStringList, still);
        const auto withHero = [](const QStringList& specs) {
            return QList<HomeWidget>{card("hero", withAction("critical", "Look at this now"))} +
                   cardsOf(specs);
        };
        DashboardBriefingView::Params params;
        params.requests = HomeCardRequests::overServices();
        params.cards = withHero(before);
        params.buildTile = [](const HomeWidget&) { return new QWidget; };
        DashboardBriefingView view(params);
        // Shorter than the rail, which grows with each row.
        view.resize(900, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.heroCardId(), std::optional<QString>(QStringLiteral("hero")));
        QCoreApplication::processEvents();
        QWidget* heroCard = view.findChild<QWidget*>(QStringLiteral("briefingHero"));
        QVERIFY(heroCard);

        // Every move and resize of the hero and the rows, as it happens.
        struct Watch final : QObject {
            QStringList seen;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
                    seen.append(watched->objectName());
                }
                return false;
            }
        } watch;
        QHash<QString, QString> names{{QStringLiteral("briefingHero"), QStringLiteral("hero")}};
        QHash<QString, QRect> placed{{QStringLiteral("hero"), heroCard->geometry()}};
        heroCard->installEventFilter(&watch);
        for (const QString& spec : before) {
            const QString id = spec.section(QLatin1Char(':'), 0, 0);
            QWidget* row = view.findChild<QWidget*>(QStringLiteral("railRow:") + id);
            QVERIFY(row);
            names.insert(row->objectName(), id);
            placed.insert(id, row->geometry());
            row->installEventFilter(&watch);
        }
        DashboardBriefingView::Params next = view.params();
        next.cards = withHero(before + QStringList{arriving});
        view.setParams(std::move(next));
        QCoreApplication::processEvents();

        QStringList moved;
        for (const QString& name : std::as_const(watch.seen)) {
            moved.append(names.value(name));
        }
        for (const QString& id : std::as_const(still)) {
            QVERIFY2(!moved.contains(id),
                     qPrintable(id + QStringLiteral(" moved: ") + moved.join(QLatin1Char(' '))));
        }
        const QString arrivingId = arriving.section(QLatin1Char(':'), 0, 0);
        QWidget* row = view.findChild<QWidget*>(QStringLiteral("railRow:") + arrivingId);
        QVERIFY(row && row->isVisible());
        QVERIFY(row->y() > placed.value(still.last()).bottom());
    }

    // An update of a card whose row lies below the visible part of the rail is applied all the
    // same: scrolled into view, the row shows the new figure; and again for a second update
    // made while the reader is back at the top.
    void anUpdateOffScreenShowsWhenScrolledIn()
    {
        using namespace BriefingViewTest;
        const auto cardsWith = [](int lastCount) {
            QList<HomeWidget> cards;
            for (int i = 0; i < 30; ++i) {
                const QString id = QStringLiteral("offscreen_%1").arg(i);
                cards.append(
                    card(id, {{"previewItems", items(i == 29 ? lastCount : 2)}}, id.toUpper()));
            }
            return cards;
        };
        DashboardBriefingView::Params params;
        params.requests = HomeCardRequests::overServices();
        params.cards = cardsWith(3);
        params.buildTile = [](const HomeWidget&) { return new QWidget; };
        DashboardBriefingView view(params);
        view.resize(700, 360);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QScrollArea* scroll = view.scrollArea();
        const auto lastRow = [&view] {
            return view.findChild<QWidget*>(QStringLiteral("railRow:offscreen_29"));
        };
        const auto texts = [](const QWidget* row) {
            QStringList out;
            for (const auto* label : row->findChildren<StyledTextLabel*>()) {
                out.append(label->text());
            }
            return out;
        };
        QVERIFY(lastRow());
        QTRY_VERIFY_WITH_TIMEOUT(scroll->verticalScrollBar()->maximum() > 0, kWaitMs);
        // Below what the rail shows.
        const auto onScreen = [scroll](const QWidget* row) {
            const QRect inViewport(row->mapTo(scroll->viewport(), QPoint()), row->size());
            return scroll->viewport()->rect().intersects(inViewport);
        };
        QVERIFY(!onScreen(lastRow()));
        QVERIFY(texts(lastRow()).contains(QStringLiteral("3")));

        DashboardBriefingView::Params next = view.params();
        next.cards = cardsWith(7);
        view.setParams(next);
        // The replaced row goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(lastRow());
        QVERIFY(onScreen(lastRow()));
        QCOMPARE(view.railEntries().last().count, 7);
        QVERIFY2(texts(lastRow()).contains(QStringLiteral("7")),
                 qPrintable(texts(lastRow()).join(u'|')));
        QVERIFY(!texts(lastRow()).contains(QStringLiteral("3")));

        // Back at the top, the row off screen again: a second update.
        scroll->verticalScrollBar()->setValue(0);
        next.cards = cardsWith(9);
        view.setParams(std::move(next));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(texts(lastRow()).contains(QStringLiteral("9")));
    }

    // Cards that arrive, leave or move change their own rows: the rail keeps its content and the
    // rows of the cards that stay (whose colour and figures stay), and draws the rows and the
    // area headings top to bottom in the rail's order, the open row's tabs under it.
    void cardsInOrOutKeepTheOtherRows_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // "<card id>:<area>", no area after an empty one.
        QTest::newRow("one arrives last")
            << QStringList{"a:money", "b:money"} << QStringList{"a:money", "b:money", "c:money"};
        QTest::newRow("one arrives first")
            << QStringList{"a:money", "b:money"} << QStringList{"c:money", "a:money", "b:money"};
        QTest::newRow("one arrives in a new area between two")
            << QStringList{"a:money", "b:people"}
            << QStringList{"a:money", "b:people", "c:operations"};
        QTest::newRow("one without an area arrives")
            << QStringList{"a:money", "b:people"} << QStringList{"a:money", "c:", "b:people"};
        QTest::newRow("one leaves the middle")
            << QStringList{"a:money", "b:money", "c:money"} << QStringList{"a:money", "c:money"};
        QTest::newRow("the last of an area leaves")
            << QStringList{"a:money", "b:operations", "c:people"}
            << QStringList{"a:money", "c:people"};
        QTest::newRow("the open one leaves")
            << QStringList{"a:money", "b:money", "c:money"} << QStringList{"a:money", "c:money"};
        QTest::newRow("three change places") << QStringList{"a:money", "b:money", "c:money"}
                                             << QStringList{"c:money", "a:money", "b:money"};
        QTest::newRow("one moves to another area")
            << QStringList{"a:money", "b:money", "c:people"}
            << QStringList{"a:money", "b:people", "c:people"};
    }
    void cardsInOrOutKeepTheOtherRows()
    {
        using namespace BriefingViewTest;
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        DashboardBriefingView::Params params;
        params.requests = HomeCardRequests::overServices();
        params.cards = cardsOf(before);
        params.buildTile = [](const HomeWidget&) { return new QWidget; };
        DashboardBriefingView view(params);
        view.resize(900, 1400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // "b" is open, so its tabs follow it wherever it goes.
        view.toggleExpanded(QStringLiteral("b"));
        const auto rowOf = [&view](const QString& id) {
            return view.findChild<QWidget*>(QStringLiteral("railRow:") + id);
        };
        QHash<QString, QPointer<QWidget>> rows;
        QHash<QString, QRgb> colours;
        QHash<QString, QString> areas;
        for (const QString& spec : before) {
            const QString id = spec.section(QLatin1Char(':'), 0, 0);
            rows.insert(id, rowOf(id));
            colours.insert(id, view.moduleColor(id).rgba());
            areas.insert(id, spec.section(QLatin1Char(':'), 1));
            QVERIFY(rows.value(id));
        }
        QPointer<QWidget> content = view.scrollArea()->widget();
        QPointer<ExpandedTabbedView> open = view.expandedView();
        QVERIFY(open);

        DashboardBriefingView::Params next = view.params();
        next.cards = cardsOf(after);
        view.setParams(next);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(view.scrollArea()->widget(), content.data());
        bool openListed = false;
        for (const QString& spec : after) {
            const QString id = spec.section(QLatin1Char(':'), 0, 0);
            openListed = openListed || id == u"b";
            if (rows.contains(id) && colours.value(id) == view.moduleColor(id).rgba() &&
                areas.value(id) == spec.section(QLatin1Char(':'), 1)) {
                QCOMPARE(rowOf(id), rows.value(id).data());
            }
        }
        QCOMPARE(view.expandedView() && view.expandedView() == open.data(), openListed);

        // What is drawn, top to bottom: the headings and rows of the bands, the open row's tabs.
        QWidget* rail = rowOf(QStringLiteral("a"))->parentWidget();
        const auto drawn = [&view, rail] {
            QList<std::pair<int, QString>> placed;
            for (QWidget* child : rail->findChildren<QWidget*>()) {
                if (!child->isVisibleTo(rail)) {
                    continue;
                }
                const int y = child->mapTo(rail, QPoint(0, 0)).y();
                const QString name = child->objectName();
                if (name.startsWith(QLatin1String("railRow:"))) {
                    placed.append({y, name.mid(8)});
                } else if (name.startsWith(QLatin1String("expanded:"))) {
                    placed.append({y, QStringLiteral("open ") + name.mid(9)});
                } else if (auto* label = qobject_cast<StyledTextLabel*>(child);
                           label && label->parentWidget() == rail &&
                           view.bandLabels().contains(label->accessibleName())) {
                    placed.append({y, QStringLiteral("band ") + label->accessibleName()});
                }
            }
            std::stable_sort(placed.begin(), placed.end(),
                             [](const auto& l, const auto& r) { return l.first < r.first; });
            QStringList names;
            for (const auto& [y, name] : placed) {
                names.append(name);
            }
            return names;
        };
        QStringList expected;
        for (const BriefingRules::RailBand& band : BriefingRules::railBands(view.railEntries())) {
            if (band.label) {
                expected.append(QStringLiteral("band ") + *band.label);
            }
            for (const BriefingRules::RailEntry& entry : band.entries) {
                expected.append(entry.card.id());
                if (entry.card.id() == u"b") {
                    expected.append(QStringLiteral("open b"));
                }
            }
        }
        QTRY_COMPARE_WITH_TIMEOUT(drawn(), expected, kWaitMs);
    }

    // Yesterday, Last week, Yesterday: two requests, each window once, with the subject and no
    // module; a 404 for a subject reads as the window's empty report; a failure retries on tap.
    void tabsFetchEachWindowOnce()
    {
        using namespace BriefingViewTest;
        int calls = 0;
        fake().on("GET", QStringLiteral("/memory/activity-report"),
                  [&calls](const FakeService::RecordedRequest& request) {
                      ++calls;
                      const QString window = request.query.queryItemValue(QStringLiteral("window"));
                      if (window == QLatin1String("last_month")) {
                          return calls < 4
                                     ? Reply::json({{"message", "down"}}, 500)
                                     : Reply::json({{"data",
                                                     {{"status", "ready"},
                                                      {"scope", "subject"},
                                                      {"content", "\u2022 One\n\u2022 Two"}}}});
                      }
                      if (window == QLatin1String("last_week")) {
                          return Reply::json({{"message", "none"}}, 404);
                      }
                      return Reply::json({{"data",
                                           {{"status", "ready"},
                                            {"scope", "subject"},
                                            {"title", "Busy day"},
                                            {"content", "Did things"}}}});
                  });
        const HomeWidget subjectCard = card(
            "news_watch",
            {{"widgetInstance", {{"subjectId", "s-1"}}}, {"subject", {{"name", "Acme"}}}}, "News");
        ExpandedTabbedView view(
            subjectCard, [](const HomeWidget&) { return new QWidget; }, {}, {},
            HomeCardRequests::overServices());
        QVERIFY(view.todayTile());
        view.select(BriefingTimeWindow::yesterday);
        QTRY_COMPARE_WITH_TIMEOUT(view.loadStatus(BriefingTimeWindow::yesterday),
                                  std::optional(PeriodReportCard::Status::loaded), kWaitMs);
        QCOMPARE(view.reportCard()->bodyKind(), QStringLiteral("ready"));
        QVERIFY(view.reportCard()->texts().contains(QStringLiteral("For Acme")));
        view.select(BriefingTimeWindow::lastWeek);
        QTRY_COMPARE_WITH_TIMEOUT(view.loadStatus(BriefingTimeWindow::lastWeek),
                                  std::optional(PeriodReportCard::Status::loaded), kWaitMs);
        QCOMPARE(view.reportCard()->bodyKind(), QStringLiteral("empty"));
        QVERIFY(view.reportCard()->texts().contains(
            BriefingRules::emptyReportMessage(BriefingTimeWindow::lastWeek)));
        view.select(BriefingTimeWindow::yesterday);
        QCOMPARE(view.reportCard()->bodyKind(), QStringLiteral("ready"));
        const QList<FakeService::RecordedRequest> requests =
            fake().requestsTo("GET", QStringLiteral("/memory/activity-report"));
        QCOMPARE(requests.size(), 2);
        QCOMPARE(queryOf(requests.at(0)), QStringLiteral("window=yesterday&subjectId=s-1"));
        QCOMPARE(queryOf(requests.at(1)), QStringLiteral("window=last_week&subjectId=s-1"));

        view.select(BriefingTimeWindow::lastMonth);
        QTRY_COMPARE_WITH_TIMEOUT(view.loadStatus(BriefingTimeWindow::lastMonth),
                                  std::optional(PeriodReportCard::Status::error), kWaitMs);
        QCOMPARE(view.reportCard()->bodyKind(), QStringLiteral("error"));
        view.reportCard()->retry();
        QTRY_COMPARE_WITH_TIMEOUT(view.loadStatus(BriefingTimeWindow::lastMonth),
                                  std::optional(PeriodReportCard::Status::loaded), kWaitMs);
        QCOMPARE(fake().count("GET", QStringLiteral("/memory/activity-report")), 4);
        QCOMPARE(view.reportCard()->bodyKind(), QStringLiteral("ready"));
        QVERIFY(view.reportCard()->texts().contains(QStringLiteral("One")));
    }

    // Without a subject the module goes out, and a 404 is an error.
    void moduleScopedFetch()
    {
        using namespace BriefingViewTest;
        fake().on("GET", QStringLiteral("/memory/activity-report"),
                  Reply::json({{"message", "no"}}, 404));
        ExpandedTabbedView view(card("c-1", {{"module", "cash_position"}}), {}, {}, {},
                                HomeCardRequests::overServices());
        view.select(BriefingTimeWindow::yesterday);
        QTRY_COMPARE_WITH_TIMEOUT(view.loadStatus(BriefingTimeWindow::yesterday),
                                  std::optional(PeriodReportCard::Status::error), kWaitMs);
        QCOMPARE(
            queryOf(fake().requestsTo("GET", QStringLiteral("/memory/activity-report")).first()),
            QStringLiteral("window=yesterday&module=cash_position"));
    }

    // A pinned card without content is listed faded and without a count; an unpinned one
    // without content gets no row.
    void pinnedCardWithoutContentIsListedFaded()
    {
        using namespace BriefingViewTest;
        fake().on("GET", QStringLiteral("/dashboard/config"),
                  Reply::json({{"seedLayoutId", "s"},
                               {"canEdit", true},
                               {"customizations",
                                {{{"shapeId", "shape-pinned"},
                                  {"size", "medium"},
                                  {"order", 0},
                                  {"hidden", false},
                                  {"sticky", true}},
                                 {{"shapeId", "shape-loose"},
                                  {"size", "medium"},
                                  {"order", 1},
                                  {"hidden", false}}}}}));
        DashboardConfigViewModel config;
        TestAwait::awaitTask(config.load());
        QVERIFY(config.isLoaded());
        DashboardBriefingView::Params params;
        params.requests = HomeCardRequests::overServices();
        params.cards = {card("pinned", {{"shapeId", "shape-pinned"}}, "Pinned"),
                        card("loose", {{"shapeId", "shape-loose"}}, "Loose"),
                        card("full", {{"previewItems", items(1)}}, "Full")};
        params.config = &config;
        DashboardBriefingView view(std::move(params));
        const QList<BriefingRules::RailEntry> entries = view.railEntries();
        QCOMPARE(view.railCardIds(),
                 (QStringList{QStringLiteral("pinned"), QStringLiteral("full")}));
        QVERIFY(entries.at(0).quiet);
        QCOMPARE(entries.at(0).count, 0);
        QCOMPARE(entries.at(1).count, 1);
    }

    void reportAge_data()
    {
        QTest::addColumn<qint64>("agoSeconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s") << qint64(59) << "just now";
        QTest::newRow("in the future") << qint64(-600) << "just now";
        QTest::newRow("61 min") << qint64(61 * 60) << "1 hour ago";
        QTest::newRow("13 days") << qint64(13 * 86400) << "1 week ago";
        QTest::newRow("45 days") << qint64(45 * 86400) << "1 month ago";
        QTest::newRow("400 days") << qint64(400 * 86400) << "1 year ago";
    }
    void reportAge()
    {
        QFETCH(qint64, agoSeconds);
        QFETCH(QString, text);
        const Timestamp now = Timestamp::fromMicrosSinceEpoch(TestClock::kDefaultStartMicros, true);
        const Timestamp then = Timestamp::fromMicrosSinceEpoch(
            TestClock::kDefaultStartMicros - agoSeconds * 1000000, true);
        QCOMPARE(BriefingRules::reportAge(then, now), text);
    }
};

KELD_TEST(TestBriefingView);
#include "tst_briefing_view.moc"

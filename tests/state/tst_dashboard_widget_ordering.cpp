#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "models/widget_tile_size.h"
#include "services/app_wide/service_locator.h"
#include "services/app_wide/widget_failure_bus.h"
#include "state/dashboard_config_view_model.h"
#include "state/dashboard_widget_ordering.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace {

HomeWidget orderingCard(const QString& id, const Json& metadata = Json())
{
    HomeWidget::Fields fields;
    fields.id = id;
    fields.title = id;
    if (!metadata.is_null()) {
        fields.metadata = std::make_shared<const Json>(metadata);
    }
    return HomeWidget(std::move(fields));
}

QStringList orderingIds(const QList<HomeWidget>& cards)
{
    QStringList ids;
    for (const auto& card : cards) {
        ids.append(card.id());
    }
    return ids;
}

Json orderingShape(const char* shapeId)
{
    return {{"shapeId", shapeId}};
}

QStringList orderingSizeNames(const QList<WidgetTileSize>& sizes)
{
    QStringList names;
    for (const auto size : sizes) {
        names.append(WidgetTileSizeNames::name(size));
    }
    return names;
}

} // namespace

class TestDashboardWidgetOrdering final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        ServiceLocator::instance().resetForTesting();
        WidgetFailureBus::instance().resetForTesting();
        m_host = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_host->isListening());
    }
    void cleanup() { m_host.reset(); }

    void withoutConfigurationAnalyticsThenConversationsLead()
    {
        const QList<HomeWidget> cards{
            orderingCard("tasks_overdue"), orderingCard("conversations_new"),
            orderingCard("analytics_engagement"), orderingCard("analytics_reach"),
            orderingCard("Analytics_caps")};
        const QStringList expected{"analytics_engagement", "conversations_new", "tasks_overdue",
                                   "analytics_reach", "Analytics_caps"};
        QCOMPARE(orderingIds(pinAnalyticsFirst(cards)), expected);
        QCOMPARE(orderingIds(orderHomeWidgetsForRender(cards, nullptr)), expected);
        DashboardConfigViewModel unloaded;
        QCOMPARE(orderingIds(orderHomeWidgetsForRender(cards, &unloaded)), expected);
    }

    void loadedConfigurationDropsHiddenAndSortsBySavedOrder()
    {
        m_host->fake.on(
            "GET", QStringLiteral("/dashboard/config"),
            Reply::json({{"seedLayoutId", "seed"},
                         {"customizations",
                          Json::array({{{"shapeId", "s-b"}, {"order", 0}},
                                       {{"shapeId", "s-a"}, {"order", 3}},
                                       {{"shapeId", "s-h"}, {"order", 1}},
                                       {{"shapeId", "s-h"}, {"order", 2}, {"hidden", true}},
                                       {{"shapeId", "s-pin"}, {"order", 4}, {"sticky", true}}})}}));
        DashboardConfigViewModel config;
        TestAwait::awaitTask(config.load());
        QVERIFY(config.isLoaded());
        // No orchestrator is registered: a card without its own shape id has none, and sorts
        // among the last cards in its incoming order.
        const QList<HomeWidget> cards{orderingCard("plain_one"),
                                      orderingCard("a", orderingShape("s-a")),
                                      orderingCard("free", orderingShape("s-free")),
                                      orderingCard("h", orderingShape("s-h")),
                                      orderingCard("b", orderingShape("s-b")),
                                      orderingCard("plain_two")};
        QCOMPARE(orderingIds(orderHomeWidgetsForRender(cards, &config)),
                 (QStringList{"b", "a", "plain_one", "free", "plain_two"}));
        QCOMPARE(shapeIdForHomeWidget(cards.first()), std::nullopt);

        // Nothing to render: shown only when the shape is pinned.
        QVERIFY(shouldRenderHomeWidget(orderingCard("pin", orderingShape("s-pin")), &config));
        QVERIFY(!shouldRenderHomeWidget(orderingCard("a", orderingShape("s-a")), &config));
        QVERIFY(!shouldRenderHomeWidget(orderingCard("pin", orderingShape("s-pin")), nullptr));
        DashboardConfigViewModel unloaded;
        QVERIFY(!shouldRenderHomeWidget(orderingCard("pin", orderingShape("s-pin")), &unloaded));
    }

    void renderableContent_data()
    {
        QTest::addColumn<QByteArray>("metadata");
        QTest::addColumn<bool>("renderable");
        QTest::newRow("no metadata") << QByteArray("null") << false;
        QTest::newRow("a preview row")
            << QByteArray(R"({"previewItems":[{"id":"1","title":"t"}]})") << true;
        QTest::newRow("a queued item")
            << QByteArray(R"({"actionQueue":{"items":[{"id":"q1"}]}})") << true;
        QTest::newRow("queue with only its empty-state text")
            << QByteArray(R"({"actionQueue":{"synthesisOnEmpty":"All clear"}})") << false;
        QTest::newRow("queue with only a suppression notice")
            << QByteArray(R"({"actionQueue":{"suppressed":{}}})") << false;
        QTest::newRow("a stat") << QByteArray(R"({"previewVisual":{"stats":[{"value":3}]}})")
                                << true;
        QTest::newRow("a series without stats")
            << QByteArray(R"({"previewVisual":{"series":[1,2]}})") << false;
    }
    void renderableContent()
    {
        QFETCH(QByteArray, metadata);
        QFETCH(bool, renderable);
        HomeWidget::Fields fields;
        fields.id = QStringLiteral("card");
        // A summary alone is nothing to render.
        fields.subtitle = QStringLiteral("Something happened");
        const Json json = Json::parse(metadata.toStdString());
        if (!json.is_null()) {
            fields.metadata = std::make_shared<const Json>(json);
        }
        const HomeWidget card(std::move(fields));
        QCOMPARE(HomeWidgetPreview::hasRenderableContent(card), renderable);
        QCOMPARE(shouldRenderHomeWidget(card, nullptr), renderable);
    }

    void malformedCardIsSkippedAndReported()
    {
        QList<WidgetFailure> failures;
        const auto connection =
            connect(&WidgetFailureBus::instance(), &WidgetFailureBus::failureAnnounced, this,
                    [&failures](const WidgetFailure& f) { failures.append(f); });
        const HomeWidget bad = orderingCard(
            "bad_card", {{"shapeId", "s-bad"},
                         {"previewItems", Json::array({{{"id", "1"}, {"title", "ok"}}})},
                         {"previewVisual", {{"stats", Json::array({{{"label", 7}}})}}}});
        const HomeWidget good = orderingCard(
            "good_card", {{"previewItems", Json::array({{{"id", "1"}, {"title", "t"}}})}});
        QVERIFY_THROWS_EXCEPTION(JsonReadError, (void)HomeWidgetPreview::hasRenderableContent(bad));
        QVERIFY(!shouldRenderHomeWidget(bad, nullptr));
        QVERIFY(shouldRenderHomeWidget(good, nullptr));
        disconnect(connection);
        QCOMPARE(failures.size(), 1);
        const WidgetFailure& failure = failures.first();
        QCOMPARE(failure.moduleId, QStringLiteral("bad_card"));
        QCOMPARE(failure.shapeId, std::optional<QString>(QStringLiteral("s-bad")));
    }

    void areaSections()
    {
        const QList<HomeWidget> cards{orderingCard("plain"),
                                      orderingCard("staff", {{"area", "people"}})};
        QCOMPARE(groupWidgetIndicesByArea({5, -1, 0, 1}, cards),
                 (QList<WidgetAreaSection>{{std::nullopt, {0}}, {QStringLiteral("people"), {1}}}));

        const QList<HomeWidget> mixed{
            orderingCard("z1", {{"area", "zoo"}}),    orderingCard("m1", {{"area", "money"}}),
            orderingCard("e1", {{"area", ""}}),       orderingCard("b1", {{"area", "Bees"}}),
            orderingCard("p1", {{"area", "people"}}), orderingCard("m2", {{"area", "money"}}),
            orderingCard("n1", {{"area", 4}}),        orderingCard("c1", {{"area", "customers"}})};
        const auto groups = groupByWidgetArea(mixed, [](const HomeWidget& card) { return card; });
        QStringList seen;
        for (const auto& [area, members] : groups) {
            seen.append(area.value_or(QStringLiteral("-")) + QLatin1Char('=') +
                        orderingIds(members).join(QLatin1Char(',')));
        }
        QCOMPARE(seen, (QStringList{"-=e1,n1", "money=m1,m2", "customers=c1", "people=p1",
                                    "Bees=b1", "zoo=z1"}));
    }

    void areaLabels_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("label");
        QTest::newRow("fixed key") << "market_watch"
                                   << "Market Watch";
        QTest::newRow("fixed money") << "money"
                                     << "Money";
        QTest::newRow("one word") << "logistics"
                                  << "Logistics";
        QTest::newRow("two words") << "supply_chain"
                                   << "Supply Chain";
        QTest::newRow("three one-letter parts") << "a_b_c"
                                                << "A B C";
        QTest::newRow("doubled, leading and trailing underscores") << "__field__ops_"
                                                                   << "Field Ops";
        QTest::newRow("rest of the word unchanged") << "hR_tEAM"
                                                    << "HR TEAM";
    }
    void areaLabels()
    {
        QFETCH(QString, area);
        QFETCH(QString, label);
        QCOMPARE(widgetAreaLabel(area), label);
    }

    void supportedSizes_data()
    {
        QTest::addColumn<QByteArray>("metadata");
        QTest::addColumn<QStringList>("sizes");
        QTest::newRow("large, unknown, large again")
            << QByteArray(R"({"supportedSizes":["large","huge","large"]})")
            << QStringList{"large", "small"};
        QTest::newRow("empty list")
            << QByteArray(R"({"supportedSizes":[]})") << QStringList{"small"};
        QTest::newRow("missing") << QByteArray("{}") << QStringList{"small"};
        QTest::newRow("not a list")
            << QByteArray(R"({"supportedSizes":"large"})") << QStringList{"small"};
        QTest::newRow("numbers only") << QByteArray(R"({"supportedSizes":[1,2]})") << QStringList{};
        QTest::newRow("name in another case")
            << QByteArray(R"({"supportedSizes":["Large","medium"]})")
            << QStringList{"small", "medium"};
    }
    void supportedSizes()
    {
        QFETCH(QByteArray, metadata);
        QFETCH(QStringList, sizes);
        const HomeWidget card = orderingCard("c", Json::parse(metadata.toStdString()));
        QCOMPARE(orderingSizeNames(HomeWidgetPreview::supportedSizes(card)), sizes);
        QCOMPARE(
            WidgetTileSizeNames::textForm(WidgetTileSizeNames::fromName(QStringLiteral("large"))),
            QStringLiteral("WidgetTileSize.large"));
        QCOMPARE(WidgetTileSizeNames::fromName(std::nullopt), WidgetTileSize::small);
    }

private:
    std::unique_ptr<LoopbackServiceHost> m_host;
};

KELD_TEST(TestDashboardWidgetOrdering);
#include "tst_dashboard_widget_ordering.moc"

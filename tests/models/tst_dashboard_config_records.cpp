#include "support/test_registry.h"

#include "models/dashboard_config.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class TestDashboardConfigRecords final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void customizationReadAndWritten_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("written");
        QTest::newRow("fractional order, defaults")
            << QByteArray(R"({"shapeId":"x","order":2.7})")
            << R"({"shapeId":"x","size":"medium","order":2,"hidden":false})";
        QTest::newRow("size compared exactly")
            << QByteArray(R"({"shapeId":"x","order":1,"size":"LARGE"})")
            << R"({"shapeId":"x","size":"medium","order":1,"hidden":false})";
        QTest::newRow("size of another type is medium")
            << QByteArray(R"({"shapeId":"x","order":1,"size":3})")
            << R"({"shapeId":"x","size":"medium","order":1,"hidden":false})";
        QTest::newRow("pinned and hidden small")
            << QByteArray(
                   R"({"shapeId":"x","order":-1.5,"size":"small","hidden":true,"sticky":true})")
            << R"({"shapeId":"x","size":"small","order":-1,"hidden":true,"sticky":true})";
        QTest::newRow("a false pin is left out")
            << QByteArray(R"({"shapeId":"x","order":0,"size":"large","sticky":false})")
            << R"({"shapeId":"x","size":"large","order":0,"hidden":false})";
    }
    void customizationReadAndWritten()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, written);
        const auto entry = WidgetCustomization::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(QString::fromStdString(entry.toJson().dump()), written);
    }

    void unreadableCustomizations_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no shape id") << QByteArray(R"({"order":1})");
        QTest::newRow("no order") << QByteArray(R"({"shapeId":"x"})");
        QTest::newRow("order as text") << QByteArray(R"({"shapeId":"x","order":"1"})");
        QTest::newRow("hidden as text")
            << QByteArray(R"({"shapeId":"x","order":1,"hidden":"true"})");
        QTest::newRow("config without seed layout") << QByteArray(R"({"customizations":[]})");
        QTest::newRow("config with a list element that is no object")
            << QByteArray(R"({"seedLayoutId":"s","customizations":["x"]})");
    }
    void unreadableCustomizations()
    {
        QFETCH(QByteArray, json);
        const Json parsed = Json::parse(json.toStdString());
        if (parsed.contains("order") || parsed.contains("shapeId")) {
            QVERIFY_THROWS_EXCEPTION(JsonReadError, (void)WidgetCustomization::fromJson(parsed));
        } else {
            QVERIFY_THROWS_EXCEPTION(JsonReadError, (void)DashboardConfig::fromJson(parsed));
        }
    }

    void copyWithKeepsTheShape()
    {
        const auto entry =
            WidgetCustomization::fromJson(Json::parse(R"({"shapeId":"x","order":1})"));
        const auto changed = entry.copyWith(true, 4, WidgetSizeOption::large, true);
        QCOMPARE(QString::fromStdString(changed.toJson().dump()),
                 QStringLiteral(
                     R"({"shapeId":"x","size":"large","order":4,"hidden":true,"sticky":true})"));
        QCOMPARE(entry.copyWith(), entry);
    }

    void canEditOnlyForTheBooleanTrue()
    {
        QVERIFY(!DashboardConfig::fromJson({{"seedLayoutId", "s"}, {"canEdit", "true"}}).canEdit());
        QVERIFY(DashboardConfig::fromJson({{"seedLayoutId", "s"}, {"canEdit", true}}).canEdit());
        QVERIFY(DashboardConfig::fromJson({{"seedLayoutId", "s"}}).customizations().isEmpty());
    }

    void catalogEntry()
    {
        const auto plain = CatalogEntry::fromJson({{"shapeId", "s.x"}, {"group", "misc"}});
        QCOMPARE(plain.title(), QStringLiteral("s.x"));
        QCOMPARE(plain.group(), CatalogGroup::general);
        QVERIFY(plain.matches().isEmpty());
        QVERIFY(plain.hasDataNow());
        QCOMPARE(plain.moduleId(), std::nullopt);
        QCOMPARE(CatalogEntry::fromJson({{"shapeId", "s"}, {"group", "available"}}).group(),
                 CatalogGroup::available);
        QCOMPARE(CatalogEntry::fromJson({{"shapeId", "s"}, {"group", "Operating"}}).group(),
                 CatalogGroup::general);
        QVERIFY_THROWS_EXCEPTION(
            JsonReadError,
            (void)CatalogEntry::fromJson({{"shapeId", "s"}, {"alreadyOnDashboard", "yes"}}));
        QVERIFY_THROWS_EXCEPTION(JsonReadError, (void)CatalogEntry::fromJson({{"title", "t"}}));
    }

    void enumerationNames()
    {
        QCOMPARE(wireString(DashboardViewMode::briefing), QStringLiteral("briefing"));
        QCOMPARE(dashboardViewModeFromName(QStringLiteral("grid")),
                 std::optional(DashboardViewMode::grid));
        QCOMPARE(dashboardViewModeFromName(QStringLiteral("Grid")), std::nullopt);
        QCOMPARE(wireString(CatalogGroup::watching), QStringLiteral("watching"));
        QCOMPARE(widgetSizeOptionFromWire(std::nullopt), WidgetSizeOption::medium);
    }
};

KELD_TEST(TestDashboardConfigRecords);
#include "tst_dashboard_config_records.moc"

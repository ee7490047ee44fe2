#include "support/json_metatype.h"
#include "support/test_registry.h"

#include "models/dashboard_module_update.h"
#include "models/home_widget.h"
#include "models/home_widget_preview.h"
#include "models/widget_failure.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

HomeWidget cardRecordWithMetadata(const Json& metadata)
{
    HomeWidget::Fields fields;
    fields.id = QStringLiteral("tasks_overdue");
    fields.title = QStringLiteral("Tasks");
    if (!metadata.is_null()) {
        fields.metadata = std::make_shared<const Json>(metadata);
    }
    return HomeWidget(std::move(fields));
}

QStringList cardRecordRowIds(const QList<HomeWidgetPreviewItem>& rows)
{
    QStringList ids;
    for (const auto& row : rows) {
        ids.append(row.id());
    }
    return ids;
}

} // namespace

// The card record, its derived properties and written form, the card metadata and the preview
// rows read from it, the module update and the failure read from the stream's events.
class TestHomeCardRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writtenFormHasEveryKeyInOrder()
    {
        HomeWidget::Fields fields;
        fields.id = QStringLiteral("goals_active");
        fields.type = WidgetType::alert;
        fields.priority = WidgetPriority::high;
        fields.title = QStringLiteral("Goals");
        fields.icon = 0xE180;
        fields.iconAsset = QStringLiteral("assets/icons/target.svg");
        fields.color = 0xFFD97548;
        fields.actionRoute = QStringLiteral("/goals");
        fields.action = [] {};
        fields.createdAt = Timestamp::fromMicrosSinceEpoch(1704067200LL * 1000000, true);
        fields.metadata = std::make_shared<const Json>(Json{{"module", "goals"}});
        fields.isFresh = false;
        const Json expected = Json::parse(R"({"id":"goals_active","type":"alert",
            "priority":"high","title":"Goals","subtitle":null,"description":null,"icon":57728,
            "color":4292441416,"actionLabel":null,"actionRoute":"/goals","action":null,
            "isDismissible":true,"createdAt":"2024-01-01T00:00:00.000Z","dismissedAt":null,
            "metadata":{"module":"goals"},"isFresh":false})");
        const Json written = HomeWidget(fields).toJson();
        QCOMPARE(QString::fromStdString(written.dump()), QString::fromStdString(expected.dump()));
    }

    void derivedProperties_data()
    {
        QTest::addColumn<Json>("metadata");
        QTest::addColumn<QString>("layoutId");
        QTest::addColumn<bool>("resync");
        QTest::newRow("no metadata") << Json() << QString() << false;
        QTest::newRow("drill target and resync")
            << Json{{"drillTarget", {{"layoutId", "lay-1"}}}, {"supportsResync", true}}
            << QStringLiteral("lay-1") << true;
        QTest::newRow("drill target not a map")
            << Json{{"drillTarget", "lay-1"}} << QString() << false;
        QTest::newRow("empty layout id")
            << Json{{"drillTarget", {{"layoutId", ""}}}} << QString() << false;
        QTest::newRow("layout id not text")
            << Json{{"drillTarget", {{"layoutId", 7}}}} << QString() << false;
        QTest::newRow("resync as text is not true")
            << Json{{"supportsResync", "true"}} << QString() << false;
        QTest::newRow("resync as 1 is not true")
            << Json{{"supportsResync", 1}} << QString() << false;
    }
    void derivedProperties()
    {
        QFETCH(Json, metadata);
        QFETCH(QString, layoutId);
        QFETCH(bool, resync);
        const HomeWidget card = cardRecordWithMetadata(metadata);
        QCOMPARE(card.drillLayoutId().value_or(QString()), layoutId);
        QCOMPARE(card.supportsResync(), resync);
    }

    void metadataCopiesTypedKeysOnly_data()
    {
        QTest::addColumn<Json>("data");
        QTest::addColumn<Json>("metadata");
        QTest::newRow("absent data") << Json() << Json();
        QTest::newRow("empty data") << Json::object() << Json();
        QTest::newRow("only wrongly typed keys")
            << Json{{"previewRemainder", "5"}, {"supportsResync", "true"}, {"area", 3}} << Json();
        QTest::newRow("an empty shape id is kept")
            << Json{{"shapeId", ""}} << Json{{"shapeId", ""}};
        QTest::newRow("table order, other keys left out")
            << Json{{"drillTarget", {{"layoutId", "l"}}},
                    {"title", "not copied"},
                    {"supportsResync", true},
                    {"previewItems", Json::array()},
                    {"shapeId", "s"},
                    {"previewRemainder", 2.5}}
            << Json{{"shapeId", "s"},
                    {"previewItems", Json::array()},
                    {"previewRemainder", 2.5},
                    {"supportsResync", true},
                    {"drillTarget", {{"layoutId", "l"}}}};
    }
    void metadataCopiesTypedKeysOnly()
    {
        QFETCH(Json, data);
        QFETCH(Json, metadata);
        const auto built = buildWidgetMetadata(data.is_null() ? nullptr : &data);
        QCOMPARE(QString::fromStdString(built ? built->dump() : Json().dump()),
                 QString::fromStdString(metadata.dump()));
    }

    void previewRemainder_data()
    {
        QTest::addColumn<Json>("value");
        QTest::addColumn<qint64>("remainder");
        QTest::newRow("fraction truncated") << Json(2.9) << qint64(2);
        QTest::newRow("negative fraction toward zero") << Json(-1.5) << qint64(-1);
        QTest::newRow("text reads 0") << Json("3") << qint64(0);
        QTest::newRow("missing reads 0") << Json() << qint64(0);
        QTest::newRow("integer as it is") << Json(12) << qint64(12);
    }
    void previewRemainder()
    {
        QFETCH(Json, value);
        QFETCH(qint64, remainder);
        Json metadata = Json::object();
        if (!value.is_null()) {
            metadata["previewRemainder"] = value;
        }
        QCOMPARE(HomeWidgetPreview::previewRemainder(cardRecordWithMetadata(metadata)), remainder);
    }

    void previewRowsWholeOrFailing_data()
    {
        QTest::addColumn<Json>("items");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("fails");
        QTest::newRow("non-map elements skipped")
            << Json::array({3, {{"id", "r1"}, {"title", "One"}}, "x"}) << QStringList{"r1"}
            << false;
        QTest::newRow("a map is not a list")
            << Json{{"id", "r1"}, {"title", "One"}} << QStringList() << false;
        QTest::newRow("a row without title fails the list")
            << Json::array({{{"id", "r1"}, {"title", "One"}}, {{"id", "r2"}}}) << QStringList()
            << true;
        QTest::newRow("a numeric id fails the list")
            << Json::array({{{"id", 7}, {"title", "One"}}}) << QStringList() << true;
        QTest::newRow("a text trailing fails the list")
            << Json::array({{{"id", "r1"}, {"title", "One"}, {"trailing", "x"}}}) << QStringList()
            << true;
        QTest::newRow("a text marker reads as none")
            << Json::array({{{"id", "r1"}, {"title", "One"}, {"marker", "red"}}})
            << QStringList{"r1"} << false;
    }
    void previewRowsWholeOrFailing()
    {
        QFETCH(Json, items);
        QFETCH(QStringList, ids);
        QFETCH(bool, fails);
        const HomeWidget card = cardRecordWithMetadata(Json{{"previewItems", items}});
        try {
            const auto rows = HomeWidgetPreview::previewItems(card);
            QVERIFY(!fails);
            QCOMPARE(cardRecordRowIds(rows), ids);
        } catch (const JsonReadError&) {
            QVERIFY(fails);
        }
    }

    void rowPartsReadAndWrite()
    {
        const Json row = Json::parse(R"({"id":"r1","title":"One","subtitle":"Sub",
            "trailing":{"kind":"COUNT","tone":"Warning"},"marker":{"tone":"critical"},
            "route":"/tasks","expansion":{"blocks":[{"kind":"text","value":5},
            {"kind":"meter","label":"Done","value":3,"tone":"success"},{"kind":"meter","value":1},
            {"kind":"rows","items":[{"title":"a"},7,{"subtitle":"b"}]},{"kind":"chart"}]},
            "meta":{"k":1}})");
        const HomeWidgetPreviewItem item = HomeWidgetPreviewItem::fromJson(row);
        QVERIFY(item.trailing());
        // Names are matched exactly: capitals fall back to the first value.
        QCOMPARE(item.trailing()->kind, PreviewTrailingKind::badge);
        QCOMPARE(item.trailing()->tone, PreviewTone::neutral);
        QCOMPARE(item.marker()->tone, PreviewTone::critical);
        QCOMPARE(item.expansion()->blocks.size(), 2);
        const auto* meter =
            dynamic_cast<const MeterDetailBlock*>(item.expansion()->blocks.at(0).get());
        QVERIFY(meter);
        QCOMPARE(meter->value(), 3.0);
        const auto* rows =
            dynamic_cast<const RowsDetailBlock*>(item.expansion()->blocks.at(1).get());
        QVERIFY(rows);
        QCOMPARE(rows->items().size(), 2);
        QCOMPARE(rows->items().at(1).title, QString());
        const Json expected = Json::parse(R"({"id":"r1","title":"One","subtitle":"Sub",
            "trailing":{"kind":"badge","value":null,"tone":"neutral"},
            "marker":{"tone":"critical"},"route":"/tasks","expansion":{"blocks":[
            {"kind":"meter","label":"Done","value":3.0,"tone":"success"},
            {"kind":"rows","items":[{"title":"a"},{"title":"","subtitle":"b"}]}]},
            "meta":{"k":1}})");
        QCOMPARE(QString::fromStdString(item.toJson().dump()),
                 QString::fromStdString(expected.dump()));
        QVERIFY(WidgetItemExpansion::fromJson(Json::object()).isEmpty());
        QCOMPARE(PreviewNames::textForm(PreviewTone::info), QStringLiteral("PreviewTone.info"));
    }

    void moduleUpdateReading_data()
    {
        QTest::addColumn<Json>("event");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("hash");
        const Json base{
            {"module", "tasks"}, {"data", Json::object()}, {"computedAt", "2024-01-01T00:00:00Z"}};
        QTest::newRow("without hash: empty hash") << base << true << QString();
        Json hashed = base;
        hashed["hash"] = "h1";
        QTest::newRow("with hash") << hashed << true << QStringLiteral("h1");
        Json noTime = base;
        noTime.erase("computedAt");
        QTest::newRow("without computedAt: skipped") << noTime << false << QString();
        Json badData = base;
        badData["data"] = Json::array();
        QTest::newRow("data not an object") << badData << false << QString();
        Json badShape = base;
        badShape["shapeId"] = 3;
        QTest::newRow("shape id not text") << badShape << false << QString();
    }
    void moduleUpdateReading()
    {
        QFETCH(Json, event);
        QFETCH(bool, readable);
        QFETCH(QString, hash);
        try {
            const DashboardModuleUpdate update = DashboardModuleUpdate::fromJson(event);
            QVERIFY(readable);
            QCOMPARE(update.hash, hash);
        } catch (const JsonReadError&) {
            QVERIFY(!readable);
        }
    }

    void failureReading_data()
    {
        QTest::addColumn<Json>("event");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("message");
        const QString fallback = WidgetFailure::kDefaultMessage;
        QTest::newRow("error wins over message")
            << Json{{"module", "m"}, {"error", "boom"}, {"message", "other"}} << true
            << QStringLiteral("boom");
        QTest::newRow("a blank error is not replaced by message")
            << Json{{"module", "m"}, {"error", ""}, {"message", "other"}} << true << fallback;
        QTest::newRow("null error: message")
            << Json{{"error", nullptr}, {"message", "m2"}} << true << QStringLiteral("m2");
        QTest::newRow("a number is shown as its text")
            << Json{{"error", 42}} << true << QStringLiteral("42");
        QTest::newRow("shape id not text: nothing") << Json{{"shapeId", 1}} << false << QString();
        QTest::newRow("not an object: nothing") << Json("boom") << false << QString();
    }
    void failureReading()
    {
        QFETCH(Json, event);
        QFETCH(bool, readable);
        QFETCH(QString, message);
        const auto failure = WidgetFailure::fromEventJson(event);
        QCOMPARE(failure.has_value(), readable);
        if (failure) {
            QCOMPARE(failure->message, message);
        }
    }
};

KELD_TEST(TestHomeCardRecords);

#include "tst_home_card_records.moc"

#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "models/screen_snapshot.h"
#include "support/json_test_support.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

using JsonTest::parsed;

QString screenSnapshotDumpOf(const ScreenSnapshot& snapshot)
{
    return QString::fromStdString(snapshot.toJson().dump());
}

} // namespace

class TestScreenSnapshot final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reads_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::newRow("no source reads dashboard")
            << "{}"
            << R"({"source":"dashboard","capturedAt":"","modules":[]})";
        QTest::newRow("modules as object read none")
            << R"({"source":"calendar","modules":{"moduleId":"x"}})"
            << R"({"source":"calendar","capturedAt":"","modules":[]})";
        QTest::newRow("module list skips a text")
            << R"({"modules":[{"moduleId":"tasks.list","title":"Tasks","itemCount":2},"x"]})"
            << R"({"source":"dashboard","capturedAt":"","modules":[{"moduleId":"tasks.list",)"
               R"("title":"Tasks","itemCount":2,"envelope":{}}]})";
        QTest::newRow("intent in capitals reads as absent")
            << R"({"intent":"ADD_GOAL"})"
            << R"({"source":"dashboard","capturedAt":"","modules":[]})";
        QTest::newRow("add-goal intent written back")
            << R"({"intent":"add_goal","source":"goals"})"
            << R"({"source":"goals","capturedAt":"","modules":[],"intent":"add_goal"})";
        QTest::newRow("fractional item count is truncated")
            << R"({"modules":[{"itemCount":3.9},{"itemCount":-2.7}]})"
            << R"({"source":"dashboard","capturedAt":"","modules":[)"
               R"({"moduleId":"","title":"","itemCount":3,"envelope":{}},)"
               R"({"moduleId":"","title":"","itemCount":-2,"envelope":{}}]})";
        QTest::newRow("envelope as list is written as an empty object")
            << R"({"modules":[{"moduleId":"m","envelope":[1,2]}]})"
            << R"({"source":"dashboard","capturedAt":"","modules":[)"
               R"({"moduleId":"m","title":"","itemCount":0,"envelope":{}}]})";
        QTest::newRow("every field, written in the documented order")
            << R"({"targetEntityId":"g7","intent":"edit_goal_restructure","modules":[)"
               R"({"envelope":{"items":[{"id":"t1"}],"kind":"list"},"summary":"No tasks yet.",)"
               R"("itemCount":0,"title":"Tasks","moduleId":"tasks.empty","extra":true}],)"
               R"("capturedAt":"2024-05-01T10:20:30.250Z","source":"tasks.list"})"
            << R"({"source":"tasks.list","capturedAt":"2024-05-01T10:20:30.250Z","modules":[)"
               R"({"moduleId":"tasks.empty","title":"Tasks","itemCount":0,)"
               R"("summary":"No tasks yet.","envelope":{"items":[{"id":"t1"}],"kind":"list"}}],)"
               R"("intent":"edit_goal_restructure","targetEntityId":"g7"})";
    }

    void reads()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const auto snapshot = ScreenSnapshot::fromJson(parsed(input));
        QCOMPARE(screenSnapshotDumpOf(snapshot), written);
        QCOMPARE(screenSnapshotDumpOf(ScreenSnapshot::fromJson(snapshot.toJson())), written);
    }

    void readingFails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<JsonReadError::Kind>("kind");
        QTest::addColumn<QString>("key");
        using K = JsonReadError::Kind;
        QTest::newRow("source as number") << R"({"source":1})" << K::Type << "source";
        QTest::newRow("capture time as number")
            << R"({"capturedAt":17})" << K::Type << "capturedAt";
        QTest::newRow("intent as flag") << R"({"intent":true})" << K::Type << "intent";
        QTest::newRow("target entity as number")
            << R"({"targetEntityId":4})" << K::Type << "targetEntityId";
        QTest::newRow("item count as text")
            << R"({"modules":[{"itemCount":"3"}]})" << K::Type << "modules[0].itemCount";
        QTest::newRow("module title as number, after a skipped element")
            << R"({"modules":[1,{"title":2}]})" << K::Type << "modules[1].title";
        QTest::newRow("item count beyond whole numbers")
            << R"({"modules":[{"itemCount":1e300}]})" << K::Format << "modules[0].itemCount";
        QTest::newRow("not an object") << "[]" << K::Type << "";
    }

    void readingFails()
    {
        QFETCH(QString, input);
        QFETCH(JsonReadError::Kind, kind);
        QFETCH(QString, key);
        try {
            (void)ScreenSnapshot::fromJson(parsed(input));
            QFAIL("read without error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.kind(), kind);
            QCOMPARE(e.key(), key);
        }
    }

    void builtSnapshotWritesInOrder()
    {
        const ScreenSnapshot snapshot({
            .source = QStringLiteral("goals"),
            .capturedAt = QStringLiteral("2024-05-01T10:20:30.250Z"),
            .modules = {ScreenSnapshotModule({
                .moduleId = QStringLiteral("goals.list"),
                .title = QStringLiteral("Goals"),
                .itemCount = 1,
                .envelope = JsonObject(parsed(QStringLiteral(R"({"items":["Grow"]})"))),
            })},
            .intent = ScreenIntent::AddGoal,
        });
        QCOMPARE(screenSnapshotDumpOf(snapshot),
                 QStringLiteral(R"({"source":"goals","capturedAt":"2024-05-01T10:20:30.250Z",)"
                                R"("modules":[{"moduleId":"goals.list","title":"Goals",)"
                                R"("itemCount":1,"envelope":{"items":["Grow"]}}],)"
                                R"("intent":"add_goal"})"));
        QCOMPARE(enumText(ScreenIntent::EditGoalRestructure),
                 QStringLiteral("ScreenIntent.editGoalRestructure"));
    }
};

KELD_TEST(TestScreenSnapshot);
#include "tst_screen_snapshot.moc"

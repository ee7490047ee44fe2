#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "models/attachment.h"
#include "models/task.h"
#include "models/task_history_entry.h"
#include "models/task_progress_note_preview.h"
#include "models/task_ref.h"
#include "support/fixtures.h"
#include "support/json_test_support.h"
#include "utils/clock.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

Q_DECLARE_METATYPE(AttachmentFileType)

namespace {

// 2024-05-02T10:00:00Z
constexpr qint64 kTasksNowMicros = 1714644000LL * 1000 * 1000;

using JsonTest::parsed;

QString taskDumpOf(const Task& task)
{
    return QString::fromStdString(task.toJson().dump());
}

Task fullTask()
{
    return Task::fromJson(Fixtures::json(QStringLiteral("models/tasks/task_full.json")));
}

QString intText(const std::optional<qint64>& number)
{
    return number ? QString::number(*number) : QStringLiteral("absent");
}

// The value as the only element of a list, moved rather than copied: copying recurses.
Json listOf(Json&& value)
{
    Json list = Json::array();
    list.push_back(std::move(value));
    return list;
}

// {"childTasks":[{"childTasks":[ ... {} ... ]}]} with `levels` tasks below the outer one.
Json nestedChildTasks(int levels)
{
    Json task = Json::object();
    for (int i = 0; i < levels; ++i) {
        Json parent = Json::object();
        parent["childTasks"] = listOf(std::move(task));
        task = std::move(parent);
    }
    return task;
}

Json nestedLists(int levels)
{
    Json value = Json::array();
    for (int i = 1; i < levels; ++i) {
        value = listOf(std::move(value));
    }
    return value;
}

} // namespace

class TestTasks final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Clock::setOverride([] { return kTasksNowMicros; });
    }
    void cleanup() { Clock::setOverride({}); }

    void taskWithOnlyNumericIdTakesDefaults()
    {
        const auto task = Task::fromJson(parsed(R"({"id":42})"));
        QCOMPARE(task.id(), QStringLiteral("42"));
        QCOMPARE(task.createdAt().toMicrosSinceEpoch(), kTasksNowMicros);
        QVERIFY(!task.createdAt().isUtc());
        QCOMPARE(task.updatedAt(), task.createdAt());
        QVERIFY(!task.history().has_value());
        QVERIFY(!task.lastProgressNote().has_value());
        QVERIFY(task.dependsOn().isEmpty());
        QVERIFY(task.blocking().isEmpty());
        const QString now = Timestamp::fromMicrosSinceEpoch(kTasksNowMicros, false).toIso8601();
        QCOMPARE(taskDumpOf(task),
                 QStringLiteral(
                     R"({"id":"42","title":"","description":null,"status":"PENDING",)"
                     R"("priority":"MEDIUM","dueDate":null,"assignedTo":null,"assignedBy":"",)"
                     R"("ownerId":"","assignedToName":null,"assignedByName":null,)"
                     R"("ownerName":null,"updatedBy":null,"recordStatus":"ACTIVE",)"
                     R"("createdAt":"%1","updatedAt":"%1","parentTaskId":null,"depth":0,)"
                     R"("completionPercent":0,"childCount":0,"attachments":[],"childTasks":[],)"
                     R"("tags":[],"effectiveTags":[]})")
                     .arg(now));
    }

    void nullValuesReadAsAbsent()
    {
        const auto task = Task::fromJson(
            parsed(R"({"title":null,"status":null,"dueDate":null,"history":null,)"
                   R"("depth":null,"tags":null,"childTasks":null,"lastProgressNote":null})"));
        QCOMPARE(task.title(), QString());
        QCOMPARE(task.status(), QStringLiteral("PENDING"));
        QVERIFY(!task.dueDate().has_value());
        QVERIFY(!task.history().has_value());
        QCOMPARE(task.depth(), qint64(0));
    }

    void fullTaskIsWrittenInOrder()
    {
        const auto task = fullTask();
        const QString written = QString::fromStdString(
            Fixtures::json(QStringLiteral("models/tasks/task_full_written.json")).dump());
        QCOMPARE(taskDumpOf(task), written);
        QCOMPARE(taskDumpOf(Task::fromJson(task.toJson())), written);
    }

    void fullTaskKeepsWhatItDoesNotWrite()
    {
        const auto task = fullTask();
        QCOMPARE(task.lastProgressNote()->comment(), QStringLiteral("First draft done"));

        QVERIFY(task.history().has_value());
        QCOMPARE(task.history()->size(), 2);
        const TaskHistoryEntry& first = task.history()->at(0);
        QCOMPARE(first.userName(), std::optional<QString>(QStringLiteral("Ada Park")));
        QCOMPARE(first.oldValue()->dump(), std::string(R"("PENDING")"));
        QCOMPARE(first.newValue()->dump(), std::string(R"({"status":"IN_PROGRESS","percent":40})"));
        QCOMPARE(first.comment(), std::optional<QString>(QStringLiteral("Started")));
        QCOMPARE(first.createdAt(),
                 *Timestamp::parseIso8601(QStringLiteral("2024-05-01T12:00:00Z")));
        const TaskHistoryEntry& second = task.history()->at(1);
        QCOMPARE(second.changeType(), QStringLiteral("3"));
        QVERIFY(!second.userName().has_value());
        QCOMPARE(second.oldValue()->dump(), std::string("1.5"));
        QCOMPARE(second.newValue()->dump(), std::string("[true,null]"));
        QCOMPARE(second.createdAt().toMicrosSinceEpoch(), kTasksNowMicros);

        QCOMPARE(task.dependsOn().size(), 2);
        const TaskRef& theme = task.dependsOn().at(0);
        QCOMPARE(theme.dependencyId(), QStringLiteral("d-1"));
        QCOMPARE(theme.id(), QStringLiteral("task-0"));
        QCOMPARE(theme.status(), QStringLiteral("COMPLETED"));
        QCOMPARE(theme.dueDate(), Timestamp::parseIso8601(QStringLiteral("2024-04-20")));
        const TaskRef& photos = task.dependsOn().at(1);
        QCOMPARE(photos.dependencyId(), QStringLiteral("9"));
        QCOMPARE(photos.id(), QStringLiteral("10"));
        QCOMPARE(photos.status(), QStringLiteral("PENDING"));
        QVERIFY(!photos.dueDate().has_value());
        QCOMPARE(task.blocking().size(), 1);
        QVERIFY(!task.blocking().at(0).dueDate().has_value());
    }

    void rejectsMalformedTasks_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<JsonReadError::Kind>("kind");
        QTest::addColumn<QString>("key");
        QTest::newRow("title as number")
            << R"({"title":5})" << JsonReadError::Kind::Type << "title";
        QTest::newRow("status as number")
            << R"({"status":1})" << JsonReadError::Kind::Type << "status";
        QTest::newRow("description as list")
            << R"({"description":[]})" << JsonReadError::Kind::Type << "description";
        QTest::newRow("assignedBy as number")
            << R"({"assignedBy":3})" << JsonReadError::Kind::Type << "assignedBy";
        QTest::newRow("dueDate empty text")
            << R"({"dueDate":""})" << JsonReadError::Kind::Format << "dueDate";
        QTest::newRow("dueDate soon")
            << R"({"dueDate":"soon"})" << JsonReadError::Kind::Format << "dueDate";
        QTest::newRow("createdAt as number")
            << R"({"createdAt":1714644000})" << JsonReadError::Kind::Type << "createdAt";
        QTest::newRow("history entry with unparsable createdAt fails the task")
            << R"({"history":[{"changeType":"X"},{"createdAt":"not a date"}]})"
            << JsonReadError::Kind::Format << "history[1].createdAt";
        QTest::newRow("progress note with unparsable createdAt")
            << R"({"lastProgressNote":{"comment":"x","createdAt":"later"}})"
            << JsonReadError::Kind::Format << "lastProgressNote.createdAt";
        QTest::newRow("attachment with size as text")
            << R"({"attachments":[{"fileName":"a.pdf","size":"12"}]})" << JsonReadError::Kind::Type
            << "attachments[0].size";
        QTest::newRow("child task with title as number")
            << R"({"childTasks":[3,{"title":5}]})" << JsonReadError::Kind::Type
            << "childTasks[1].title";
        QTest::newRow("not an object") << R"(["task"])" << JsonReadError::Kind::Type << "";
    }

    void rejectsMalformedTasks()
    {
        QFETCH(QString, input);
        QFETCH(JsonReadError::Kind, kind);
        QFETCH(QString, key);
        try {
            (void)Task::fromJson(parsed(input));
            QFAIL("read without error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.kind(), kind);
            QCOMPARE(e.key(), key);
        }
    }

    void childTasksNestBoundedly()
    {
        const auto deepest = Task::fromJson(nestedChildTasks(Task::kMaxChildTaskNesting));
        QCOMPARE(deepest.childTasks().size(), 1);
        try {
            (void)Task::fromJson(nestedChildTasks(100000));
            QFAIL("read a task nested without bound");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.kind(), JsonReadError::Kind::Format);
            QVERIFY(e.key().startsWith(QStringLiteral("childTasks[0].childTasks[0].")));
        }
    }

    void rejectsValuesTooDeepToKeep_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::newRow("task id") << "id"
                                 << "id";
        QTest::newRow("history old value") << "oldValue"
                                           << "history[0].oldValue";
        QTest::newRow("history comment") << "comment"
                                         << "history[0].comment";
        QTest::newRow("dependency title") << "title"
                                          << "dependsOn[0].title";
    }

    void rejectsValuesTooDeepToKeep()
    {
        QFETCH(QString, field);
        QFETCH(QString, key);
        const std::string name = field.toStdString();
        Json json = Json::object();
        Json element = Json::object();
        element[name] = nestedLists(100000);
        if (key.startsWith(u"history")) {
            json["history"] = listOf(std::move(element));
        } else if (key.startsWith(u"dependsOn")) {
            json["dependsOn"] = listOf(std::move(element));
        } else {
            json = std::move(element);
        }
        try {
            (void)Task::fromJson(json);
            QFAIL("read a value too deep to keep");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.kind(), JsonReadError::Kind::Format);
            QCOMPARE(e.key(), key);
        }
    }

    void readInt_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("number");
        QTest::newRow("whole number") << "7"
                                      << "7";
        QTest::newRow("negative whole number") << "-5"
                                               << "-5";
        QTest::newRow("text holding a whole number") << R"("3")"
                                                     << "3";
        QTest::newRow("fraction truncated") << "2.9"
                                            << "2";
        QTest::newRow("negative fraction truncated toward zero") << "-2.9"
                                                                 << "-2";
        QTest::newRow("text holding a fraction") << R"("2.5")"
                                                 << "absent";
        QTest::newRow("text not a number") << R"("abc")"
                                           << "absent";
        QTest::newRow("empty text") << R"("")"
                                    << "absent";
        QTest::newRow("boolean") << "true"
                                 << "absent";
        QTest::newRow("list") << "[1]"
                              << "absent";
        QTest::newRow("object") << R"({"n":1})"
                                << "absent";
        QTest::newRow("null") << "null"
                              << "absent";
        QTest::newRow("fraction beyond range") << "1e300"
                                               << "absent";
        QTest::newRow("unsigned beyond range") << "18446744073709551615"
                                               << "absent";
        QTest::newRow("largest whole number") << "9223372036854775807"
                                              << "9223372036854775807";
    }

    void readInt()
    {
        QFETCH(QString, value);
        QFETCH(QString, number);
        const Json json = parsed(value);
        QCOMPARE(intText(Task::readInt(json)), number);
        Json task = Json::object();
        task["depth"] = json;
        const QString expectedDepth = number == u"absent" ? QStringLiteral("0") : number;
        QCOMPARE(QString::number(Task::fromJson(task).depth()), expectedDepth);
    }

    void readStringList_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("empty text, numbers and nulls dropped")
            << R"(["a","",5,null,"b"])" << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("text not trimmed")
            << R"([" a ",{},["c"]])" << QStringList{QStringLiteral(" a ")};
        QTest::newRow("text that is not a list") << R"("a")" << QStringList();
        QTest::newRow("object") << R"({"0":"a"})" << QStringList();
    }

    void readStringList()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, list);
        QCOMPARE(Task::readStringList(parsed(value)), list);
        Json task = Json::object();
        task["tags"] = parsed(value);
        task["effectiveTags"] = parsed(value);
        const auto read = Task::fromJson(task);
        QCOMPARE(read.tags(), list);
        QCOMPARE(read.effectiveTags(), list);
    }

    void history_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("entries");
        QTest::newRow("empty list is an empty history") << R"({"history":[]})" << 0;
        QTest::newRow("absent history") << R"({})" << -1;
        QTest::newRow("object is not a history") << R"({"history":{"changeType":"X"}})" << -1;
        QTest::newRow("text is not a history") << R"({"history":"none"})" << -1;
        QTest::newRow("non-object entries skipped")
            << R"({"history":[1,"x",null,{"changeType":"X"}]})" << 1;
    }

    void history()
    {
        QFETCH(QString, input);
        QFETCH(int, entries);
        const auto task = Task::fromJson(parsed(input));
        QCOMPARE(task.history() ? int(task.history()->size()) : -1, entries);
    }

    void attachmentFromDto_data()
    {
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<AttachmentFileType>("type");
        QTest::newRow("lower-case poster is a document")
            << R"("poster")" << AttachmentFileType::Document;
        QTest::newRow("asset is a document") << R"("ASSET")" << AttachmentFileType::Document;
        QTest::newRow("image passed on") << R"("IMAGE")" << AttachmentFileType::Image;
        QTest::newRow("lower-case video passed on") << R"("video")" << AttachmentFileType::Video;
        QTest::newRow("absent") << "null" << AttachmentFileType::Document;
    }

    void attachmentFromDto()
    {
        QFETCH(QString, fileType);
        QFETCH(AttachmentFileType, type);
        const Json dto =
            parsed(QStringLiteral(R"({"id":"f","fileName":"a.png","fileType":%1,"size":1})")
                       .arg(fileType));
        const std::string before = dto.dump();
        QCOMPARE(Task::attachmentFromDto(dto).fileType(), type);
        QCOMPARE(dto.dump(), before);
    }

    void dependencyDueDate_data()
    {
        QTest::addColumn<QString>("dueDate");
        QTest::addColumn<bool>("present");
        QTest::newRow("empty text") << R"("")" << false;
        QTest::newRow("soon") << R"("soon")" << false;
        QTest::newRow("number") << "1714644000" << false;
        QTest::newRow("date") << R"("2024-06-01")" << true;
    }

    void dependencyDueDate()
    {
        QFETCH(QString, dueDate);
        QFETCH(bool, present);
        const auto ref =
            TaskRef::fromJson(parsed(QStringLiteral(R"({"id":"t","dueDate":%1})").arg(dueDate)));
        QCOMPARE(ref.dueDate().has_value(), present);
    }

    void copyWith_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("childCount");
        QTest::newRow("status only") << "COMPLETED" << qint64(-1);
        QTest::newRow("child count only") << "" << qint64(4);
        QTest::newRow("both") << "BLOCKED" << qint64(0);
        QTest::newRow("neither") << "" << qint64(-1);
    }

    void copyWith()
    {
        QFETCH(QString, status);
        QFETCH(qint64, childCount);
        const auto task = fullTask();
        Task::Changes changes;
        if (!status.isEmpty()) {
            changes.status = status;
        }
        if (childCount >= 0) {
            changes.childCount = childCount;
        }
        const auto copy = task.copyWith(changes);
        Json expected = task.toJson();
        if (!status.isEmpty()) {
            expected["status"] = status.toStdString();
        }
        if (childCount >= 0) {
            expected["childCount"] = childCount;
        }
        QCOMPARE(taskDumpOf(copy), QString::fromStdString(expected.dump()));
        QCOMPARE(copy.history()->size(), task.history()->size());
        QCOMPARE(copy.dependsOn().size(), task.dependsOn().size());
        QCOMPARE(copy.blocking().size(), task.blocking().size());
        QCOMPARE(copy.lastProgressNote()->comment(), task.lastProgressNote()->comment());
    }
};

KELD_TEST(TestTasks);
#include "tst_tasks.moc"

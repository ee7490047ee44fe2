#include "support/json_metatype.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "state/office/task_detail_rules.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

using RulesJson = nlohmann::ordered_json;

Task rulesTask(RulesJson extra = RulesJson::object())
{
    RulesJson json{{"id", "t-1"}, {"title", "Book the venue"}, {"status", "PENDING"}};
    for (auto& [key, value] : extra.items()) {
        json[key] = value;
    }
    return Task::fromJson(json);
}

TaskHistoryEntry rulesEntry(const RulesJson& json)
{
    return TaskHistoryEntry::fromJson(json);
}

Attachment rulesAttachment(const char* id, const char* type, const char* url,
                           const char* name = "file")
{
    RulesJson json{{"id", id}, {"fileType", type}, {"fileName", name}};
    if (url) {
        json["url"] = url;
    }
    return Attachment::fromJson(json);
}

User rulesUser(const char* id, const char* name, const char* email)
{
    User::Fields fields{.id = QString::fromLatin1(id), .email = QString::fromLatin1(email)};
    if (name) {
        fields.name = QString::fromLatin1(name);
    }
    return User(fields);
}

} // namespace

class TestTaskDetailRules final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void summarizeReadsEachChange_data()
    {
        QTest::addColumn<RulesJson>("entry");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("created, capitals")
            << RulesJson{{"userName", " Ann "}, {"changeType", "TASK_CREATED"}}
            << "Ann created this";
        QTest::newRow("status as bare text") << RulesJson{{"userName", "Ann"},
                                                          {"changeType", "status_changed"},
                                                          {"newValue", "IN_PROGRESS"}}
                                             << "Ann changed the status to 'Working on it'";
        QTest::newRow("status as a map") << RulesJson{{"userName", "Ann"},
                                                      {"changeType", "status_updated"},
                                                      {"newValue", {{"status", "BLOCKED"}}}}
                                         << "Ann changed the status to 'Stuck'";
        QTest::newRow("status unreadable")
            << RulesJson{{"userName", "Ann"}, {"changeType", "status_updated"}, {"newValue", 3}}
            << "Ann changed the status";
        QTest::newRow("blank author")
            << RulesJson{{"userName", "  "}, {"changeType", "progress_note"}}
            << "Someone added a note";
        QTest::newRow("file removed")
            << RulesJson{{"userName", "Ann"}, {"changeType", "attachment_removed"}}
            << "Ann removed a file";
        QTest::newRow("reassigned") << RulesJson{{"userName", "Ann"},
                                                 {"changeType", "assignee_changed"},
                                                 {"oldValue", {{"name", "Bo"}}},
                                                 {"newValue", {{"name", "Cy"}}}}
                                    << "Ann reassigned this from Bo to Cy";
        QTest::newRow("assigned") << RulesJson{{"userName", "Ann"},
                                               {"changeType", "assignee_changed"},
                                               {"newValue", {{"name", "Cy"}}}}
                                  << "Ann assigned this to Cy";
        QTest::newRow("unassigned a name") << RulesJson{{"userName", "Ann"},
                                                        {"changeType", "assignee_changed"},
                                                        {"oldValue", {{"name", "Bo"}}}}
                                           << "Ann unassigned Bo";
        QTest::newRow("bare ids name nobody") << RulesJson{{"userName", "Ann"},
                                                           {"changeType", "assignee_changed"},
                                                           {"oldValue", "u-2"},
                                                           {"newValue", "u-3"}}
                                              << "Ann unassigned this";
        QTest::newRow("deadline not a date") << RulesJson{{"userName", "Ann"},
                                                          {"changeType", "due_date_changed"},
                                                          {"newValue", {{"dueDate", "soon"}}}}
                                             << "Ann cleared the deadline";
        QTest::newRow("deadline set")
            << RulesJson{{"userName", "Ann"},
                         {"changeType", "due_date_changed"},
                         {"newValue", {{"dueDate", "2024-01-07T12:00:00Z"}}}}
            << "Ann set the deadline to 7 Jan";
        QTest::newRow("deadline moved")
            << RulesJson{{"userName", "Ann"},
                         {"changeType", "due_date_changed"},
                         {"oldValue", {{"dueDate", "2024-01-05T12:00:00Z"}}},
                         {"newValue", {{"dueDate", "2024-01-07T12:00:00Z"}}}}
            << "Ann moved the deadline to 7 Jan";
        QTest::newRow("other change")
            << RulesJson{{"userName", "Ann"}, {"changeType", "priority_changed"}}
            << "Ann updated this";
    }
    void summarizeReadsEachChange()
    {
        QFETCH(RulesJson, entry);
        QFETCH(QString, sentence);
        const TestClock clock;
        QCOMPARE(TaskDetailRules::summarize(rulesEntry(entry)), sentence);
    }

    void assigneeTextAndChoices_data()
    {
        QTest::addColumn<RulesJson>("task");
        QTest::addColumn<QString>("text");
        QTest::newRow("nobody") << RulesJson{{"assignedTo", " "}} << "Yourself";
        QTest::newRow("the signed-in user")
            << RulesJson{{"assignedTo", "me"}, {"assignedToName", "Me Myself"}} << "Yourself";
        QTest::newRow("the task's name")
            << RulesJson{{"assignedTo", "u-2"}, {"assignedToName", " Bo "}} << "Bo";
        QTest::newRow("a member without a name") << RulesJson{{"assignedTo", "u-3"}} << "cy@x.org";
        QTest::newRow("unknown id") << RulesJson{{"assignedTo", "u-9"}} << "Assigned";
    }
    void assigneeTextAndChoices()
    {
        QFETCH(RulesJson, task);
        QFETCH(QString, text);
        const QList<User> members{
            rulesUser("me", "Me", "me@x.org"), rulesUser("u-2", "Bo", "bo@x.org"),
            rulesUser("u-3", nullptr, "cy@x.org"), rulesUser("u-2", "Bo again", "bo2@x.org")};
        QCOMPARE(TaskDetailRules::assigneeText(rulesTask(task), u"me"_s, members), text);
        // The sheet: never the signed-in user, each id once (the first wins).
        const QList<User> choices = TaskDetailRules::assigneeChoices(members, u"me"_s);
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices[0].name(), std::optional<QString>(u"Bo"_s));
        QCOMPARE(TaskDetailRules::memberLabel(choices[1]), u"cy@x.org"_s);
        QCOMPARE(TaskDetailRules::memberSecondLine(choices[1]), std::nullopt);
        QCOMPARE(TaskDetailRules::memberSecondLine(choices[0]),
                 std::optional<QString>(u"bo@x.org"_s));
    }

    void editsSendOnlyChanges_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("sent");
        // field: 0 title, 1 description, 2 added tag, 3 removed tag, 4 assignee choice.
        QTest::newRow("blank title") << 0 << "   " << QVariant();
        QTest::newRow("same title with blanks") << 0 << "  Book the venue " << QVariant();
        QTest::newRow("new title keeps inner breaks")
            << 0 << " Book\nit " << QVariant(u"Book\nit"_s);
        QTest::newRow("emptied description") << 1 << "  " << QVariant(u""_s);
        QTest::newRow("same description") << 1 << " Two rooms " << QVariant();
        QTest::newRow("tag lower-cased") << 2 << "Q3 " << QVariant(QStringList{u"own"_s, u"q3"_s});
        QTest::newRow("tag with a comma is one tag")
            << 2 << "q3, design" << QVariant(QStringList{u"own"_s, u"q3, design"_s});
        QTest::newRow("own tag again") << 2 << "OWN" << QVariant();
        QTest::newRow("inherited tag becomes own")
            << 2 << "inherited" << QVariant(QStringList{u"own"_s, u"inherited"_s});
        QTest::newRow("remove own") << 3 << "own" << QVariant(QStringList{});
        QTest::newRow("inherited cannot be removed") << 3 << "inherited" << QVariant();
        QTest::newRow("yourself on a self-assigned task clears")
            << 4 << "__self__" << QVariant(u""_s);
        QTest::newRow("the current assignee again") << 4 << "me" << QVariant();
    }
    void editsSendOnlyChanges()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QVariant, sent);
        const Task task = rulesTask({{"description", "Two rooms"},
                                     {"assignedTo", "me"},
                                     {"tags", {"own"}},
                                     {"effectiveTags", {"own", "inherited"}}});
        QVariant result;
        switch (field) {
        case 0:
            if (auto title = TaskDetailRules::titleToSend(task, typed)) {
                result = *title;
            }
            break;
        case 1:
            if (auto description = TaskDetailRules::descriptionToSend(task, typed)) {
                result = *description;
            }
            break;
        case 2:
            if (auto tags = TaskDetailRules::tagsWithAdded(task, typed)) {
                result = *tags;
            }
            break;
        case 3:
            if (auto tags = TaskDetailRules::tagsWithout(task, typed)) {
                result = *tags;
            }
            break;
        case 4:
            if (auto assignee = TaskDetailRules::assigneeToSend(task, typed)) {
                result = *assignee;
            }
            break;
        }
        QCOMPARE(result, sent);
    }

    void fieldLooks()
    {
        using TaskDetailRules::Tone;
        QCOMPARE(TaskDetailRules::priorityLook(u"URGENT"_s).label, u"Medium"_s);
        QCOMPARE(TaskDetailRules::priorityLook(u"high"_s).tone, Tone::warning);
        QCOMPARE(TaskDetailRules::statusTone(u"blocked"_s), Tone::critical);
        QCOMPARE(TaskDetailRules::statusTone(u"DONE"_s), Tone::info);
        QCOMPARE(TaskDetailRules::toggledDoneStatus(u"completed"_s), u"PENDING"_s);
        QCOMPARE(TaskDetailRules::toggledDoneStatus(u"CANCELLED"_s), u"COMPLETED"_s);
        QStringList ten;
        for (int i = 0; i < 10; ++i) {
            ten.append(u"t"_s + QString::number(i));
        }
        RulesJson tags = RulesJson::array();
        for (const QString& tag : ten) {
            tags.push_back(tag.toStdString());
        }
        QCOMPARE(TaskDetailRules::shownTags(rulesTask({{"effectiveTags", tags}})), ten.mid(0, 8));
        QCOMPARE(TaskDetailRules::overflowChoices(u"cancelled"_s),
                 (QList{TaskDetailRules::OverflowChoice::history,
                        TaskDetailRules::OverflowChoice::remove}));
        QVERIFY(TaskDetailRules::takesSteps(rulesTask({{"depth", 1}})));
        QVERIFY(!TaskDetailRules::takesSteps(rulesTask({{"depth", 2}})));
        QVERIFY(!TaskDetailRules::showsDescription(rulesTask({{"description", " \n "}})));
    }

    void notesAreProgressEntriesOnly()
    {
        const Task task = rulesTask({{"history",
                                      {{{"changeType", "PROGRESS_NOTE"}, {"comment", "  "}},
                                       {{"changeType", "status_changed"}, {"newValue", "BLOCKED"}},
                                       {{"changeType", "progress_note"},
                                        {"comment", " Called them "},
                                        {"userName", "Bo"}}}}});
        const QList<TaskHistoryEntry> notes = TaskDetailRules::progressNotes(task);
        QCOMPARE(notes.size(), 2);
        QCOMPARE(TaskDetailRules::noteText(notes[0]), u"—"_s);
        QCOMPARE(TaskDetailRules::actorOf(notes[0]), u"Someone"_s);
        QCOMPARE(TaskDetailRules::noteText(notes[1]), u"Called them"_s);
    }

    void attachmentsOpenWhereTheyBelong_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("target");
        using T = TaskDetailRules::OpenTarget;
        QTest::newRow("no address") << "DOCUMENT"
                                    << ""
                                    << "a.csv" << int(T::nothing);
        QTest::newRow("image") << "IMAGE"
                               << "https://h/a.png"
                               << "a.png" << int(T::viewer);
        QTest::newRow("voice note") << "AUDIO"
                                    << "https://h/a.m4a"
                                    << "a.m4a" << int(T::audio);
        QTest::newRow("csv in the panel") << "DOCUMENT"
                                          << "https://h/a.csv"
                                          << "a.csv" << int(T::panel);
        QTest::newRow("zip outside") << "DOCUMENT"
                                     << "https://h/a.zip"
                                     << "a.zip" << int(T::external);
        QTest::newRow("file address nowhere") << "DOCUMENT"
                                              << "file:///etc/a.csv"
                                              << "a.csv" << int(T::refused);
        QTest::newRow("other scheme nowhere") << "DOCUMENT"
                                              << "smb://h/a.zip"
                                              << "a.zip" << int(T::refused);
        // Checked before the type: the player and the viewer take no other address.
        QTest::newRow("voice note as a lavfi filter graph")
            << "AUDIO"
            << "av://lavfi:sine=d=0.2,ametadata=mode=print:file=/tmp/.bashrc"
            << "a.m4a" << int(T::refused);
        QTest::newRow("voice note in the lavfi scheme") << "AUDIO"
                                                        << "lavfi://sine"
                                                        << "a.m4a" << int(T::refused);
        QTest::newRow("voice note as a file address") << "AUDIO"
                                                      << "file:///home/u/a.m4a"
                                                      << "a.m4a" << int(T::refused);
        QTest::newRow("voice note as an edit list") << "AUDIO"
                                                    << "edl:///home/u/a.m4a,0,1"
                                                    << "a.m4a" << int(T::refused);
        QTest::newRow("voice note as bytes in the address") << "AUDIO"
                                                            << "memory://ID3"
                                                            << "a.m4a" << int(T::refused);
        QTest::newRow("voice note at a relative path") << "AUDIO"
                                                       << "notes/a.m4a"
                                                       << "a.m4a" << int(T::refused);
        QTest::newRow("video as a file address") << "VIDEO"
                                                 << "file:///home/u/a.mp4"
                                                 << "a.mp4" << int(T::refused);
        QTest::newRow("image address without a host") << "IMAGE"
                                                      << "https:///a.png"
                                                      << "a.png" << int(T::refused);
    }
    void attachmentsOpenWhereTheyBelong()
    {
        QFETCH(QString, type);
        QFETCH(QString, url);
        QFETCH(QString, name);
        QFETCH(int, target);
        RulesJson json{
            {"id", "a"}, {"fileType", type.toStdString()}, {"fileName", name.toStdString()}};
        if (!url.isEmpty()) {
            json["url"] = url.toStdString();
        }
        QCOMPARE(int(TaskDetailRules::openTarget(Attachment::fromJson(json))), target);
    }

    // The third of four images, the first without an address, opens at the second of three;
    // a video at a local file address is not among them.
    void viewerSkipsAttachmentsWithoutAddress()
    {
        const QList<Attachment> all{rulesAttachment("a", "IMAGE", nullptr),
                                    rulesAttachment("b", "IMAGE", "https://h/b.png"),
                                    rulesAttachment("doc", "DOCUMENT", "https://h/d.pdf"),
                                    rulesAttachment("c", "VIDEO", "https://h/c.mp4"),
                                    rulesAttachment("d", "IMAGE", "https://h/d.png"),
                                    rulesAttachment("e", "VIDEO", "file:///home/u/e.mp4")};
        const auto opening = TaskDetailRules::viewerOpening(all[3], all);
        QVERIFY(opening);
        QCOMPARE(opening->assets.size(), 3);
        QCOMPARE(opening->index, 1);
        QCOMPARE(opening->assets[1].type, MediaAssetType::video);
        QCOMPARE(TaskDetailRules::viewerOpening(rulesAttachment("x", "IMAGE", "https://h/x"), all)
                     ->index,
                 0);
    }
};

KELD_TEST(TestTaskDetailRules);
#include "tst_task_detail_rules.moc"

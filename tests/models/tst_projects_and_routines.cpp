#include "support/test_registry.h"

#include "models/project.h"
#include "models/project_context.h"
#include "models/project_member.h"
#include "models/routine.h"
#include "support/json_test_support.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

using JsonTest::parsed;

template <class T> QString readError(const QString& text)
{
    QString error;
    if (JsonRead::tryFromJson<T>(parsed(text), &error)) {
        return QStringLiteral("read");
    }
    return error.section(u':', 0, 0);
}

} // namespace

class TestProjectsAndRoutines final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void projectReads_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("hasManuscript");
        QTest::addColumn<QString>("taskCount");
        QTest::newRow("blank name gives the default") << R"({"name":"   "})"
                                                      << "Untitled project"
                                                      << "ProjectStatus.unknown" << false << "none";
        QTest::newRow("blanks around words kept") << R"({"name":"  Big  plan ","status":"DONE"})"
                                                  << "  Big  plan "
                                                  << "ProjectStatus.done" << false << "none";
        QTest::newRow("unknown status") << R"({"status":"archived"})"
                                        << "Untitled project"
                                        << "ProjectStatus.unknown" << false << "none";
        QTest::newRow("status not trimmed") << R"({"status":" done"})"
                                            << "Untitled project"
                                            << "ProjectStatus.unknown" << false << "none";
        QTest::newRow("hasManuscript text true is false")
            << R"({"status":"abandoned","hasManuscript":"true"})"
            << "Untitled project"
            << "ProjectStatus.abandoned" << false << "none";
        QTest::newRow("memberCounts as list ignored")
            << R"({"hasManuscript":true,"memberCounts":[1]})"
            << "Untitled project"
            << "ProjectStatus.unknown" << true << "none";
        QTest::newRow("fractional count truncated")
            << R"({"memberCounts":{"task":2.7},"createdAt":5,"status":"Active"})"
            << "Untitled project"
            << "ProjectStatus.active" << false << "2";
    }

    void projectReads()
    {
        QFETCH(QString, json);
        QFETCH(QString, name);
        QFETCH(QString, status);
        QFETCH(bool, hasManuscript);
        QFETCH(QString, taskCount);
        const auto project = Project::fromJson(parsed(json));
        QCOMPARE(project.name(), name);
        QCOMPARE(projectStatusName(project.status()), status);
        QCOMPARE(project.hasManuscript(), hasManuscript);
        QCOMPARE(project.memberCounts() ? QString::number(project.memberCounts()->task())
                                        : QStringLiteral("none"),
                 taskCount);
    }

    void projectIdAnyAsText()
    {
        const auto project = Project::fromJson(parsed(R"({"id":12,"targetDate":"next week"})"));
        QCOMPARE(project.id(), QStringLiteral("12"));
        QCOMPARE(project.targetDate(), std::optional<QString>(QStringLiteral("next week")));
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("count as text") << "project"
                                       << R"({"memberCounts":{"task":"2"}})"
                                       << "memberCounts.task";
        QTest::newRow("manuscriptFileName as number") << "project"
                                                      << R"({"manuscriptFileName":1})"
                                                      << "manuscriptFileName";
        QTest::newRow("name as number") << "project"
                                        << R"({"name":3})"
                                        << "name";
        QTest::newRow("memberId as number") << "member"
                                            << R"({"memberId":3})"
                                            << "memberId";
        QTest::newRow("file url as number") << "context"
                                            << R"({"files":[{"url":1}]})"
                                            << "files[0].url";
        QTest::newRow("file size as text") << "context"
                                           << R"({"files":["x",{"sizeBytes":"1"}]})"
                                           << "files[1].sizeBytes";
        QTest::newRow("timezone as number") << "routine"
                                            << R"({"timezone":1})"
                                            << "timezone";
        QTest::newRow("fireCount as text") << "routine"
                                           << R"({"fireCount":"1"})"
                                           << "fireCount";
        QTest::newRow("interval as text") << "routine"
                                          << R"({"intervalMinutes":"90"})"
                                          << "intervalMinutes";
    }

    void rejects()
    {
        QFETCH(QString, record);
        QFETCH(QString, json);
        QFETCH(QString, key);
        QString error;
        if (record == u"project") {
            error = readError<Project>(json);
        } else if (record == u"member") {
            error = readError<ProjectMember>(json);
        } else if (record == u"context") {
            error = readError<ProjectContext>(json);
        } else {
            error = readError<Routine>(json);
        }
        QCOMPARE(error, key);
    }

    void membersAndFilesTakeDefaults()
    {
        const auto member = ProjectMember::fromJson(parsed(R"({"id":7,"createdAt":[]})"));
        QCOMPARE(member.memberName(), QStringLiteral("Unnamed"));
        QCOMPARE(member.memberKind(), QString());
        const auto context =
            ProjectContext::fromJson(parsed(R"({"files":[{"id":1},3,{"name":"a.pdf"}]})"));
        QCOMPARE(context.files().size(), 2);
        QCOMPARE(context.files()[0].name(), QStringLiteral("Unnamed file"));
        QCOMPARE(context.files()[1].name(), QStringLiteral("a.pdf"));
        QVERIFY(ProjectContext::fromJson(parsed(R"({"files":"none"})")).files().isEmpty());
    }

    void routineReads_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("lastFiredAt");
        QTest::newRow("lower-case status, fractional interval")
            << R"({"name":"Daily","status":"paused","intervalMinutes":90.5})"
            << "Daily"
            << "RoutineStatus.paused"
            << "90"
            << "none";
        QTest::newRow("absent interval is absent, not zero")
            << R"({"status":"CANCELLED","lastFiredAt":"2024-05-01T10:00:00Z"})"
            << "Untitled check-in"
            << "RoutineStatus.cancelled"
            << "none"
            << "2024-05-01T10:00:00.000Z";
        QTest::newRow("empty lastFiredAt reads absent")
            << R"({"lastFiredAt":"","nextFireAt":"x","status":"done"})"
            << "Untitled check-in"
            << "RoutineStatus.unknown"
            << "none"
            << "none";
        QTest::newRow("unparsable lastFiredAt reads absent")
            << R"({"lastFiredAt":"not a date","status":"scheduled","routineType":{}})"
            << "Untitled check-in"
            << "RoutineStatus.scheduled"
            << "none"
            << "none";
        QTest::newRow("lastFiredAt as number reads absent")
            << R"({"lastFiredAt":5,"status":"Completed","intervalMinutes":-1.5})"
            << "Untitled check-in"
            << "RoutineStatus.completed"
            << "-1"
            << "none";
    }

    void routineReads()
    {
        QFETCH(QString, json);
        QFETCH(QString, name);
        QFETCH(QString, status);
        QFETCH(QString, interval);
        QFETCH(QString, lastFiredAt);
        const auto routine = Routine::fromJson(parsed(json));
        QCOMPARE(routine.name(), name);
        QCOMPARE(routineStatusName(routine.status()), status);
        QCOMPARE(routine.intervalMinutes() ? QString::number(*routine.intervalMinutes())
                                           : QStringLiteral("none"),
                 interval);
        QCOMPARE(routine.lastFiredAt() ? routine.lastFiredAt()->toIso8601()
                                       : QStringLiteral("none"),
                 lastFiredAt);
    }
};

KELD_TEST(TestProjectsAndRoutines);
#include "tst_projects_and_routines.moc"

#include "support/test_registry.h"

#include "services/domain_service_support.h"

#include "services/rest/analytics/reports_service.h"
#include "services/rest/office/projects_service.h"
#include "state/domain_services/note_service.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace DomainServiceTest;

namespace {

QCoro::Task<QString> projectsReportsRun(QString operation, QString id)
{
    const ProjectsService projects;
    const ReportsService reports;
    if (operation == QLatin1String("projects")) {
        const QList<Project> list = co_await projects.listProjects();
        co_return QString::number(list.size());
    }
    if (operation == QLatin1String("members")) {
        const QList<ProjectMember> list = co_await projects.listMembers(id);
        co_return QString::number(list.size());
    }
    if (operation == QLatin1String("done")) {
        const auto project = co_await projects.markDone(id);
        co_return project ? project->id() : QStringLiteral("none");
    }
    if (operation == QLatin1String("aside")) {
        const auto project = co_await projects.setAside(id);
        co_return project ? project->id() : QStringLiteral("none");
    }
    if (operation == QLatin1String("delete project")) {
        co_await projects.deleteProject(id);
        co_return QStringLiteral("deleted");
    }
    if (operation == QLatin1String("latest")) {
        const auto latest = co_await reports.getLatestReportIdForSubject(id);
        co_return latest.value_or(QStringLiteral("none"));
    }
    if (operation == QLatin1String("special")) {
        const SpecialReportsListResponse special =
            co_await reports.listSpecial(QStringLiteral("sm_audit"));
        co_return QString::number(special.rows.size());
    }
    co_return QStringLiteral("unknown operation");
}

} // namespace

// The projects and reports clients and the note checks.
class TestDomainProjectsReportsNotes final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void operations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QByteArray>("body");
        const Json project = {{"id", "p1"}, {"name", "Launch"}};
        QTest::newRow("projects as a page")
            << "projects"
            << "" << QByteArray("GET") << "/projects" << 200
            << bodyOf({{"data", {{"items", Json::array({project, 1})}}}}) << "1" << QByteArray();
        QTest::newRow("projects items not a list")
            << "projects"
            << "" << QByteArray("GET") << "/projects" << 200 << bodyOf({{"data", {{"items", "x"}}}})
            << "raised: " << QByteArray();
        QTest::newRow("members as a list")
            << "members"
            << "p/1" << QByteArray("GET") << "/projects/p%2F1/members" << 200
            << bodyOf({{"data", Json::array({Json::object()})}}) << "1" << QByteArray();
        QTest::newRow("members data text") << "members"
                                           << "p1" << QByteArray("GET") << "/projects/p1/members"
                                           << 200 << bodyOf({{"data", "x"}}) << "0" << QByteArray();
        QTest::newRow("mark done")
            << "done"
            << "p1" << QByteArray("PATCH") << "/projects/p1" << 200 << bodyOf({{"data", project}})
            << "p1" << QByteArray(R"({"status":"done"})");
        QTest::newRow("set aside without data")
            << "aside"
            << "p1" << QByteArray("PATCH") << "/projects/p1" << 200
            << bodyOf({{"status", "success"}}) << "none" << QByteArray(R"({"status":"abandoned"})");
        QTest::newRow("delete 204") << "delete project"
                                    << "p1" << QByteArray("DELETE") << "/projects/p1" << 204
                                    << QByteArray() << "deleted" << QByteArray();
        QTest::newRow("delete 500 raised") << "delete project"
                                           << "p1" << QByteArray("DELETE") << "/projects/p1" << 500
                                           << QByteArray("{}") << "raised: " << QByteArray();
        const Json groups = {
            {"groups",
             Json::array({{{"subjectId", "s1"},
                           {"reports", Json::array({{{"id", "m"}, {"period", "monthly"}},
                                                    {{"id", "w"}, {"period", "weekly"}}})}},
                          {{"subjectId", "s2"},
                           {"reports", Json::array({{{"id", "l"}, {"period", "lifetime"}}})}},
                          {{"subjectId", "s3"}, {"reports", Json::array()}}})}};
        QTest::newRow("latest weekly") << "latest"
                                       << "s1" << QByteArray("GET") << "/reports" << 200
                                       << bodyOf(groups) << "w" << QByteArray();
        QTest::newRow("latest only lifetime") << "latest"
                                              << "s2" << QByteArray("GET") << "/reports" << 200
                                              << bodyOf({{"data", groups}}) << "l" << QByteArray();
        QTest::newRow("latest no reports") << "latest"
                                           << "s3" << QByteArray("GET") << "/reports" << 200
                                           << bodyOf(groups) << "none" << QByteArray();
        QTest::newRow("latest no group") << "latest"
                                         << "s9" << QByteArray("GET") << "/reports" << 200
                                         << bodyOf(groups) << "none" << QByteArray();
        QTest::newRow("latest 500") << "latest"
                                    << "s1" << QByteArray("GET") << "/reports" << 500
                                    << QByteArray("{}") << "none" << QByteArray();
        QTest::newRow("special rows")
            << "special"
            << "" << QByteArray("GET") << "/reports/special" << 200
            << bodyOf({{"rows", Json::array({{{"id", "r"}}})}}) << "1" << QByteArray();
    }

    void operations()
    {
        QFETCH(QString, operation);
        QFETCH(QString, id);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        QFETCH(QByteArray, body);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on(method, path,
                             reply.isEmpty() ? Reply::empty(status)
                                             : Reply::bytes(reply, status, "application/json"));
        const QString got = outcomeOf([=] { return projectsReportsRun(operation, id); });
        QVERIFY2(outcome == QLatin1String("raised: ") ? got.startsWith(outcome) : got == outcome,
                 qPrintable(got));
        QCOMPARE(onlyBody(fixture.host.fake, method, path), body);
    }

    void blankProjectIdSendsNothing()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const ProjectsService projects;
        QVERIFY(!TestAwait::awaitTask(projects.getProject(QStringLiteral("  "))));
        QCOMPARE(fixture.host.fake.requests().size(), 0);
    }

    void noteTags_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QStringList>("normal");
        QTest::newRow("mixed") << QStringList{"Sales", "sales ", "", "Q3"}
                               << QStringList{"sales", "q3"};
        QTest::newRow("blank") << QStringList{"  "} << QStringList();
    }

    void noteTags()
    {
        QFETCH(QStringList, tags);
        QFETCH(QStringList, normal);
        QCOMPARE(NoteService::normalizedTags(tags), normal);
    }

    void noteCreateSendsNormalizedValues()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("POST", QStringLiteral("/notes"),
                             Reply::json({{"status", "success"},
                                          {"data",
                                           {{"id", "n1"},
                                            {"title", "T"},
                                            {"createdAt", "2026-01-02T09:00:00Z"},
                                            {"updatedAt", "2026-01-02T09:00:00Z"}}}}));
        NoteService service;
        const QStringList tags{QStringLiteral("Sales"), QStringLiteral("sales "), QString(),
                               QStringLiteral("Q3")};
        const auto note = TestAwait::awaitTask(
            service.createNote(QStringLiteral(" Body "), true, tags, QStringLiteral(" T ")));
        QVERIFY(note);
        QCOMPARE(
            onlyBody(fixture.host.fake, "POST", QStringLiteral("/notes")),
            QByteArray(R"({"title":"T","content":"Body","tags":["sales","q3"],"isPrivate":true})"));
    }

    void noteChecksSendNothing()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        MessageCapture capture;
        NoteService service;
        QVERIFY(!TestAwait::awaitTask(
            service.createNote(QStringLiteral("c"), false, {}, QStringLiteral("  "))));
        QVERIFY(!TestAwait::awaitTask(service.updateNote(QStringLiteral("c"), QStringLiteral(" "),
                                                         false, {}, QStringLiteral("T"))));
        QVERIFY(!TestAwait::awaitTask(service.deleteNote(QStringLiteral(" "))));
        QVERIFY(!TestAwait::awaitTask(
            service.recordRelevanceFeedback(QStringLiteral("off"), QString())));
        QCOMPARE(fixture.host.fake.requests().size(), 0);
        QVERIFY(logged(capture.lines, QStringLiteral("[NoteService] Note title cannot be empty")));
    }

    void bulkFailureIsRaisedOnce()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("POST", QStringLiteral("/notes/bulk"),
                             Reply::json({{"status", "error"}}));
        const QString got = outcomeOf([]() -> QCoro::Task<QString> {
            NoteService service;
            const QStringList ids{QStringLiteral("n1")};
            co_await service.performBulkAction(ids);
            co_return QStringLiteral("done");
        });
        QVERIFY2(got.startsWith(QStringLiteral("raised: Failed to perform bulk action: ")),
                 qPrintable(got));
        QCOMPARE(got.count(QStringLiteral("Failed to perform bulk action")), 1);
        QCOMPARE(onlyBody(fixture.host.fake, "POST", QStringLiteral("/notes/bulk")),
                 QByteArray(R"({"noteIds":["n1"],"action":"delete"})"));
    }
};

KELD_TEST(TestDomainProjectsReportsNotes);
#include "tst_domain_projects_reports_notes.moc"

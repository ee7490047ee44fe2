#include "support/test_registry.h"
#include "support/test_clock.h"

#include "services/domain_service_support.h"

#include "services/rest/office/task_service.h"
#include "services/stores/data_cache.h"
#include "services/stores/preferences_store.h"

#include <QFile>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace DomainServiceTest;

namespace {

// Runs one task operation by name; its outcome as text.
QCoro::Task<QString> taskServiceRun(QString operation, QString id)
{
    if (operation == QLatin1String("create")) {
        const auto task = co_await TaskService::createTask(QStringLiteral("Ship"));
        co_return task ? task->title() : QStringLiteral("none");
    }
    if (operation == QLatin1String("create child")) {
        const auto task = co_await TaskService::createTask(QStringLiteral("Step"), id);
        co_return task ? task->title() : QStringLiteral("none");
    }
    if (operation == QLatin1String("unassign")) {
        TaskService::TaskUpdate update;
        update.assignedTo = QString();
        const auto task = co_await TaskService::updateTask(id, update);
        co_return task ? task->title() : QStringLiteral("none");
    }
    if (operation == QLatin1String("assign")) {
        TaskService::TaskUpdate update;
        update.title = QStringLiteral("T");
        update.assignedTo = QStringLiteral("u1");
        update.priority = QStringLiteral("HIGH");
        update.tags = QStringList{QStringLiteral("a")};
        const auto task = co_await TaskService::updateTask(id, update);
        co_return task ? task->title() : QStringLiteral("none");
    }
    if (operation == QLatin1String("clear due")) {
        TaskService::TaskUpdate update;
        update.dueDate = Timestamp::parseIso8601(QStringLiteral("2026-05-05T12:00:00Z"));
        update.clearDueDate = true;
        const auto task = co_await TaskService::updateTask(id, update);
        co_return task ? task->title() : QStringLiteral("none");
    }
    if (operation == QLatin1String("due")) {
        TaskService::TaskUpdate update;
        update.dueDate = Timestamp::parseIso8601(QStringLiteral("2026-05-05T12:00:00Z"));
        const auto task = co_await TaskService::updateTask(id, update);
        co_return task ? task->title() : QStringLiteral("none");
    }
    if (operation == QLatin1String("nothing")) {
        const auto task = co_await TaskService::updateTask(id, {});
        co_return task ? task->title() : QStringLiteral("none");
    }
    if (operation == QLatin1String("status")) {
        const auto task = co_await TaskService::updateTaskStatus(QStringLiteral("BLOCKED"), id);
        co_return task ? task->title() : QStringLiteral("none");
    }
    if (operation == QLatin1String("note")) {
        const auto entry = co_await TaskService::addTaskUpdate(QStringLiteral("Called"), id);
        co_return entry ? QStringLiteral("entry") : QStringLiteral("none");
    }
    if (operation == QLatin1String("depend")) {
        const auto task = co_await TaskService::addDependency(QStringLiteral("d/1"), id);
        co_return task ? task->title() : QStringLiteral("none");
    }
    if (operation == QLatin1String("delete")) {
        co_return (co_await TaskService::deleteTask(id)) ? QStringLiteral("true")
                                                         : QStringLiteral("false");
    }
    if (operation == QLatin1String("remove attachment")) {
        co_return (co_await TaskService::removeTaskAttachment(QStringLiteral("f 1"), id))
            ? QStringLiteral("true")
            : QStringLiteral("false");
    }
    if (operation == QLatin1String("children")) {
        const QList<Task> children = co_await TaskService::fetchChildren(id);
        QStringList titles;
        for (const Task& child : children) {
            titles.append(child.title());
        }
        co_return titles.join(QLatin1Char(','));
    }
    if (operation == QLatin1String("all")) {
        const auto tasks = co_await TaskService::getAllUserTasks();
        if (!tasks) {
            co_return QStringLiteral("none");
        }
        QStringList titles;
        for (const Task& task : *tasks) {
            titles.append(task.title());
        }
        co_return titles.join(QLatin1Char(','));
    }
    co_return QStringLiteral("unknown operation");
}

const Json kTaskServiceTask = {{"id", "t1"}, {"title", "Ship"}};

} // namespace

// The task client: the bodies it sends, the cache of all tasks and what each failure gives.
class TestTaskService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sentBodies_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("create without parent")
            << "create"
            << "" << QByteArray("POST") << "/tasks"
            << QByteArray(R"({"title":"Ship","teamId":"","status":"PENDING","priority":"MEDIUM",)"
                          R"("parentTaskId":null})");
        QTest::newRow("create with parent")
            << "create child"
            << "p1" << QByteArray("POST") << "/tasks"
            << QByteArray(R"({"title":"Step","teamId":"","status":"PENDING","priority":"MEDIUM",)"
                          R"("parentTaskId":"p1"})");
        QTest::newRow("empty assignee is null")
            << "unassign"
            << "t1" << QByteArray("PUT") << "/tasks/t1" << QByteArray(R"({"assignedTo":null})");
        QTest::newRow("fields in order")
            << "assign"
            << "t1" << QByteArray("PUT") << "/tasks/t1"
            << QByteArray(R"({"title":"T","assignedTo":"u1","priority":"HIGH","tags":["a"]})");
        QTest::newRow("clearing wins over a date")
            << "clear due"
            << "t1" << QByteArray("PUT") << "/tasks/t1" << QByteArray(R"({"dueDate":null})");
        QTest::newRow("due date with milliseconds")
            << "due"
            << "t1" << QByteArray("PUT") << "/tasks/t1"
            << QByteArray(R"({"dueDate":"2026-05-05T12:00:00.000Z"})");
        QTest::newRow("no field") << "nothing"
                                  << "t1" << QByteArray("PUT") << "/tasks/t1" << QByteArray("{}");
        QTest::newRow("status") << "status"
                                << "t1" << QByteArray("PUT") << "/tasks/t1/status"
                                << QByteArray(R"({"status":"BLOCKED"})");
        QTest::newRow("progress note") << "note"
                                       << "t1" << QByteArray("POST") << "/tasks/t1/updates"
                                       << QByteArray(R"({"note":"Called"})");
        QTest::newRow("id with a slash") << "status"
                                         << "a/b" << QByteArray("PUT") << "/tasks/a%2Fb/status"
                                         << QByteArray(R"({"status":"BLOCKED"})");
        QTest::newRow("dependency") << "depend"
                                    << "t1" << QByteArray("POST") << "/tasks/t1/dependencies"
                                    << QByteArray(R"({"dependsOnTaskId":"d/1"})");
    }

    void sentBodies()
    {
        QFETCH(QString, operation);
        QFETCH(QString, id);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on(method, path, Reply::json({{"data", kTaskServiceTask}}));
        fixture.host.fake.on("GET", QStringLiteral("/tasks/t1"),
                             Reply::json({{"data", kTaskServiceTask}}));
        QCOMPARE(outcomeOf([=] { return taskServiceRun(operation, id); }),
                 operation == QLatin1String("note") ? QStringLiteral("entry")
                                                    : QStringLiteral("Ship"));
        QCOMPARE(onlyBody(fixture.host.fake, method, path), body);
    }

    // Any 2xx on a delete is a success and clears the task lists; a failure clears nothing.
    void deletesClearCaches_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("delete 200") << "delete"
                                    << "/tasks/a%2Fb" << 200 << "true" << true;
        QTest::newRow("delete 204") << "delete"
                                    << "/tasks/a%2Fb" << 204 << "true" << true;
        QTest::newRow("delete 500") << "delete"
                                    << "/tasks/a%2Fb" << 500 << "false" << false;
        QTest::newRow("attachment 204")
            << "remove attachment"
            << "/tasks/a%2Fb/attachments/f%201" << 204 << "true" << true;
        QTest::newRow("attachment 404")
            << "remove attachment"
            << "/tasks/a%2Fb/attachments/f%201" << 404 << "false" << false;
    }

    void deletesClearCaches()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, outcome);
        QFETCH(bool, cleared);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        auto& prefs = PreferencesStore::instance();
        prefs.setString(QStringLiteral("all_user_tasks::p=::flat=false::t=_data"),
                        QStringLiteral("[]"));
        prefs.setString(QStringLiteral("team_tasks_w1_data"), QStringLiteral("[]"));
        prefs.setString(QStringLiteral("team_members_raw_data"), QStringLiteral("[]"));
        fixture.host.fake.on("DELETE", path, Reply::empty(status));
        MessageCapture capture;
        QCOMPARE(outcomeOf([=] { return taskServiceRun(operation, QStringLiteral("a/b")); }),
                 outcome);
        QCOMPARE(fixture.host.fake.count("DELETE", path), 1);
        QCOMPARE(prefs.getString(QStringLiteral("team_tasks_w1_data")).has_value(), !cleared);
        QCOMPARE(
            prefs.getString(QStringLiteral("all_user_tasks::p=::flat=false::t=_data")).has_value(),
            !cleared);
        QVERIFY(prefs.getString(QStringLiteral("team_members_raw_data")).has_value());
        QCOMPARE(capture.lines.join('\n').contains(QStringLiteral("[TaskService] Failed to ")),
                 !cleared);
    }

    // A list cached less than 300 s ago is returned without waiting for the service.
    void cachedListAnswersAtOnce()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        TestClock clock;
        fixture.host.fake.on("GET", QStringLiteral("/tasks"),
                             Reply::json({{"data", Json::array({kTaskServiceTask})}}));
        QCOMPARE(outcomeOf([] { return taskServiceRun(QStringLiteral("all"), {}); }),
                 QStringLiteral("Ship"));
        fixture.host.fake.on("GET", QStringLiteral("/tasks"), Reply::hanging());
        clock.advance(std::chrono::seconds(299));
        QCOMPARE(outcomeOf([] { return taskServiceRun(QStringLiteral("all"), {}); }),
                 QStringLiteral("Ship"));
        // Past the time-to-live the call waits for the service.
        fixture.host.fake.on("GET", QStringLiteral("/tasks"),
                             Reply::json({{"data", Json::array({{{"title", "Fresh"}}})}}));
        clock.advance(std::chrono::seconds(2));
        QCOMPARE(outcomeOf([] { return taskServiceRun(QStringLiteral("all"), {}); }),
                 QStringLiteral("Fresh"));
    }

    void lists_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        const QByteArray mixed =
            bodyOf({{"data", Json::array({{{"title", "A"}}, 5, {{"title", "B"}}})}});
        QTest::newRow("children skip non-objects") << "children" << 200 << mixed << "A,B";
        QTest::newRow("all fails on a non-object") << "all" << 200 << mixed << "none";
        QTest::newRow("children data not a list")
            << "children" << 200 << bodyOf({{"data", {{"items", Json::array()}}}}) << "";
        QTest::newRow("all without data") << "all" << 200 << bodyOf({{"status", "success"}}) << "";
        QTest::newRow("children 500") << "children" << 500 << QByteArray("{}") << "";
        QTest::newRow("all 500") << "all" << 500 << QByteArray("{}") << "none";
    }

    void lists()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/tasks"),
                             Reply::bytes(body, status, "application/json"));
        QCOMPARE(outcomeOf([=] { return taskServiceRun(operation, QStringLiteral("p 1")); }),
                 outcome);
        const auto requests = fixture.host.fake.requestsTo("GET", QStringLiteral("/tasks"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().query.queryItemValue(QStringLiteral("parentTaskId"),
                                                       QUrl::FullyDecoded),
                 operation == QLatin1String("children") ? QStringLiteral("p 1") : QString());
    }

    void noReplyDataClearsNothing()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        auto& prefs = PreferencesStore::instance();
        prefs.setString(QStringLiteral("team_tasks_w1_data"), QStringLiteral("[]"));
        fixture.host.fake.on("PUT", QStringLiteral("/tasks/t1/status"),
                             Reply::json({{"status", "success"}}));
        QCOMPARE(outcomeOf(
                     [] { return taskServiceRun(QStringLiteral("status"), QStringLiteral("t1")); }),
                 QStringLiteral("none"));
        QVERIFY(prefs.getString(QStringLiteral("team_tasks_w1_data")).has_value());
    }

    void mimeFromPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::newRow("upper-case JPG") << "/tmp/a.JPG"
                                        << "image/jpeg";
        QTest::newRow("heif") << "photo.heif"
                              << "image/heic";
        QTest::newRow("docx") << "x.docx"
                              << "application/vnd.openxmlformats-officedocument.wordprocessingml."
                                 "document";
        QTest::newRow("dot only in a folder") << "/tmp/my.folder/file"
                                              << "application/octet-stream";
        QTest::newRow("no dot") << "README"
                                << "application/octet-stream";
        QTest::newRow("csv") << "a.csv"
                             << "text/csv";
    }

    void mimeFromPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, type);
        QCOMPARE(TaskService::mimeFromPath(path), type);
    }

    void uploadAttachment()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notes.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("hello");
        file.close();
        fixture.host.fake.on("POST", QStringLiteral("/upload/single"),
                             Reply::json({{"data", {{"id", "up1"}}}}));
        fixture.host.fake.on("POST", QStringLiteral("/tasks/t1/attachments"),
                             Reply::json({{"data", {{"id", "att1"}, {"fileName", "notes.txt"}}}}));
        const QString outcome = outcomeOf([path]() -> QCoro::Task<QString> {
            const Attachment attachment =
                co_await TaskService::uploadTaskAttachment(path, QStringLiteral("t1"));
            co_return attachment.id();
        });
        QCOMPARE(outcome, QStringLiteral("att1"));
        const QByteArray upload =
            onlyBody(fixture.host.fake, "POST", QStringLiteral("/upload/single"));
        QVERIFY(upload.contains("filename=\"notes.txt\""));
        QVERIFY(upload.contains("Content-Type: text/plain"));
        QVERIFY(upload.contains("name=\"skipProcessing\""));
        QCOMPARE(onlyBody(fixture.host.fake, "POST", QStringLiteral("/tasks/t1/attachments")),
                 QByteArray(R"({"fileUploadId":"up1"})"));
    }

    void uploadFailures_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("uploadReply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("missing file") << false << QByteArray()
                                      << "raised: [TaskService] uploadTaskAttachment: file does "
                                         "not exist (";
        QTest::newRow("no upload id") << true << QByteArray(R"({"data":{}})")
                                      << "raised: [TaskService] /upload/single did not return a "
                                         "FileUpload id (response={\"data\":{}})";
    }

    void uploadFailures()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, uploadReply);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.png"));
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("png");
        }
        fixture.host.fake.on("POST", QStringLiteral("/upload/single"),
                             Reply::bytes(uploadReply, 200, "application/json"));
        const QString got = outcomeOf([path]() -> QCoro::Task<QString> {
            const Attachment attachment =
                co_await TaskService::uploadTaskAttachment(path, QStringLiteral("t1"));
            co_return attachment.id();
        });
        QVERIFY2(got.startsWith(outcome), qPrintable(got));
        QCOMPARE(fixture.host.fake.count("POST", QStringLiteral("/tasks/t1/attachments")), 0);
    }
};

KELD_TEST(TestTaskService);
#include "tst_domain_task_service.moc"

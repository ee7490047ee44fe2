#include "support/await_task.h"
#include "support/json_metatype.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"
#include "state/controller_close_check.h"

#include "services/rest/office/task_service.h"
#include "services/rest/office/team_service.h"
#include "services/stores/data_cache.h"
#include "state/office/task_detail_controller.h"
#include "utils/async_errors.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

using DetailJson = nlohmann::ordered_json;

DetailJson detailTask(DetailJson extra = DetailJson::object())
{
    DetailJson json{{"id", "t-1"},
                    {"title", "Book the venue"},
                    {"status", "PENDING"},
                    {"priority", "MEDIUM"},
                    {"description", "Two rooms"},
                    {"assignedTo", "me"},
                    {"tags", {"own"}},
                    {"effectiveTags", {"own", "inherited"}}};
    for (auto& [key, value] : extra.items()) {
        json[key] = value;
    }
    return json;
}

FakeService::Reply detailReply(const DetailJson& task)
{
    return FakeService::Reply::json(DetailJson{{"status", "success"}, {"data", task}});
}

} // namespace

class TestTaskDetailController final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_fixture.storeTokens(u"td-access-8c41"_s, u"td-refresh-8c41"_s, 3600'000);
        TaskService::invalidateListCaches();
        DataCache::clear(QLatin1String(TeamService::kMembersCacheKey));
        fake().on("GET", u"/teams/members"_s,
                  FakeService::Reply::json(
                      DetailJson{{"status", "success"}, {"data", DetailJson::array()}}));
    }
    void cleanup() { m_fixture.tearDown(); }

    // The id travels as one path segment; an unknown task and a failed read both read "Task
    // not found." (the service absorbs its failures); only a raised failure reads "Failed to
    // load task.".
    void loadShowsTheTaskOrWhyNot_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("slash in the id") << "x/y"
                                         << "/tasks/x%2Fy" << 200 << "";
        QTest::newRow("unknown") << "t-9"
                                 << "/tasks/t-9" << 404 << "Task not found.";
        QTest::newRow("server error") << "t-9"
                                      << "/tasks/t-9" << 500 << "Task not found.";
    }
    void loadShowsTheTaskOrWhyNot()
    {
        QFETCH(QString, id);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, error);
        fake().on("GET", path,
                  status == 200 ? detailReply(detailTask({{"id", id.toStdString()}}))
                                : FakeService::Reply::json(DetailJson{{"message", "no"}}, status));
        auto controller = started(id);
        QTRY_VERIFY(controller->phase() != TaskDetailController::Phase::loading);
        QCOMPARE(fake().count("GET", path), 1);
        QCOMPARE(controller->errorText(), error);
        QCOMPARE(controller->phase(), error.isEmpty() ? TaskDetailController::Phase::content
                                                      : TaskDetailController::Phase::error);
        if (error.isEmpty()) {
            QCOMPARE(controller->task()->id(), id);
        }
    }

    void raisedLoadFailureReadsFailedToLoad()
    {
        TaskDetailController::Inputs inputs =
            TaskDetailController::serviceInputs(u"t-1"_s, u"me"_s);
        inputs.fetchTask = [](QString) -> QCoro::Task<std::optional<Task>> {
            throw std::runtime_error("broken");
            co_return std::nullopt;
        };
        TaskDetailController controller(std::move(inputs));
        controller.start();
        QTRY_COMPARE(controller.phase(), TaskDetailController::Phase::error);
        QCOMPARE(controller.errorText(), u"Failed to load task."_s);
    }

    // Each change sends what it changed, then the whole task is read again.
    void changesSendThenReload_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<DetailJson>("task");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<DetailJson>("body");
        QTest::newRow("mark as done") << 0 << detailTask() << QByteArray("PUT")
                                      << "/tasks/t-1/status" << DetailJson{{"status", "COMPLETED"}};
        QTest::newRow("reopen") << 0 << detailTask({{"status", "completed"}}) << QByteArray("PUT")
                                << "/tasks/t-1/status" << DetailJson{{"status", "PENDING"}};
        QTest::newRow("cancel") << 1 << detailTask() << QByteArray("PUT") << "/tasks/t-1/status"
                                << DetailJson{{"status", "CANCELLED"}};
        QTest::newRow("emptied description") << 2 << detailTask() << QByteArray("PUT")
                                             << "/tasks/t-1" << DetailJson{{"description", ""}};
        QTest::newRow("tag Q3") << 3 << detailTask() << QByteArray("PUT") << "/tasks/t-1"
                                << DetailJson{{"tags", {"own", "q3"}}};
        QTest::newRow("yourself on a self-assigned task")
            << 4 << detailTask() << QByteArray("PUT") << "/tasks/t-1"
            << DetailJson{{"assignedTo", nullptr}};
        QTest::newRow("priority") << 5 << detailTask() << QByteArray("PUT") << "/tasks/t-1"
                                  << DetailJson{{"priority", "HIGH"}};
        QTest::newRow("step") << 6 << detailTask({{"depth", 1}}) << QByteArray("POST") << "/tasks"
                              << DetailJson{{"title", "Call them"},
                                            {"teamId", ""},
                                            {"status", "PENDING"},
                                            {"priority", "MEDIUM"},
                                            {"parentTaskId", "t-1"}};
        QTest::newRow("note") << 7 << detailTask() << QByteArray("POST") << "/tasks/t-1/updates"
                              << DetailJson{{"note", "Called them"}};
        QTest::newRow("step done") << 8 << detailTask() << QByteArray("PUT") << "/tasks/s-1/status"
                                   << DetailJson{{"status", "COMPLETED"}};
    }
    void changesSendThenReload()
    {
        QFETCH(int, action);
        QFETCH(DetailJson, task);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(DetailJson, body);
        fake().on("GET", u"/tasks/t-1"_s, detailReply(task));
        const DetailJson answer =
            action == 7
                ? DetailJson{{"status", "success"}, {"data", {{"changeType", "progress_note"}}}}
                : DetailJson{{"status", "success"}, {"data", task}};
        fake().on(method, path, FakeService::Reply::json(answer));
        auto controller = loaded();
        QSignalSpy failed(controller.get(), &TaskDetailController::failed);
        auto running = run(*controller, action);
        TestAwait::awaitTask(std::move(running));
        QCOMPARE(fake().count(method, path), 1);
        QCOMPARE(fake().requestsTo(method, path).first().json().dump(), body.dump());
        QCOMPARE(fake().count("GET", u"/tasks/t-1"_s), 2);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(controller->phase(), TaskDetailController::Phase::content);
    }

    // What sends nothing at all: blanks, the current value, a tag already own, a step too deep.
    void unchangedValuesSendNothing_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<DetailJson>("task");
        QTest::newRow("blank title") << 9 << "   " << detailTask();
        QTest::newRow("same title with blanks") << 9 << " Book the venue " << detailTask();
        QTest::newRow("own tag again") << 10 << "OWN" << detailTask();
        QTest::newRow("same status") << 11 << "pending" << detailTask();
        QTest::newRow("blank note") << 12 << " \n " << detailTask();
        QTest::newRow("step at depth 2") << 13 << "Call" << detailTask({{"depth", 2}});
        QTest::newRow("current assignee") << 14 << "me" << detailTask();
    }
    void unchangedValuesSendNothing()
    {
        QFETCH(int, action);
        QFETCH(QString, text);
        QFETCH(DetailJson, task);
        fake().on("GET", u"/tasks/t-1"_s, detailReply(task));
        auto controller = loaded();
        const qsizetype sent = fake().requests().size();
        auto running = run(*controller, action, text);
        TestAwait::awaitTask(std::move(running));
        QCOMPARE(fake().requests().size(), sent);
    }

    // A refused change says so, keeps the task without a reload, and a refused title or
    // description keeps what was typed.
    void refusedChangeKeepsTheTask_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("toast");
        QTest::newRow("title") << 9 << QByteArray("PUT") << "/tasks/t-1"
                               << "Could not save the title";
        QTest::newRow("description") << 2 << QByteArray("PUT") << "/tasks/t-1"
                                     << "Could not save the description";
        QTest::newRow("mark done") << 0 << QByteArray("PUT") << "/tasks/t-1/status"
                                   << "Could not mark done";
        QTest::newRow("dependency") << 15 << QByteArray("DELETE") << "/tasks/t-1/dependencies/dep-9"
                                    << "Couldn't remove the dependency";
        QTest::newRow("delete") << 16 << QByteArray("DELETE") << "/tasks/t-1"
                                << "Could not delete the task";
    }
    void refusedChangeKeepsTheTask()
    {
        QFETCH(int, action);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, toast);
        fake().on("GET", u"/tasks/t-1"_s, detailReply(detailTask()));
        fake().on(method, path, FakeService::Reply::json(DetailJson{{"message", "no"}}, 500));
        auto controller = loaded();
        QSignalSpy failed(controller.get(), &TaskDetailController::failed);
        QSignalSpy left(controller.get(), &TaskDetailController::left);
        auto running = run(*controller, action, u"New title"_s);
        TestAwait::awaitTask(std::move(running));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), toast);
        QCOMPARE(left.count(), 0);
        QCOMPARE(fake().count("GET", u"/tasks/t-1"_s), 1);
        QCOMPARE(controller->task()->title(), u"Book the venue"_s);
        QCOMPARE(controller->titleDraft(),
                 action == 9 ? std::optional<QString>(u"New title"_s) : std::nullopt);
        QCOMPARE(controller->descriptionDraft(),
                 action == 2 ? std::optional<QString>(u"  "_s) : std::nullopt);
    }

    // Removing a "Waiting on" reference shows the task the service gave back, without a reload
    // of the page's own.
    void removedDependencyShowsTheReturnedTask()
    {
        fake().on("GET", u"/tasks/t-1"_s,
                  QList<FakeService::Reply>{detailReply(detailTask()),
                                            detailReply(detailTask({{"title", "Returned"}}))});
        fake().on("DELETE", u"/tasks/t-1/dependencies/dep-9"_s,
                  FakeService::Reply::json(DetailJson{{"status", "success"}}));
        auto controller = loaded();
        QList<TaskDetailController::Phase> phases;
        connect(controller.get(), &TaskDetailController::changed, this,
                [&] { phases.append(controller->phase()); });
        TestAwait::awaitTask(controller->removeDependency(u"dep-9"_s));
        QCOMPARE(controller->task()->title(), u"Returned"_s);
        QCOMPARE(phases, QList{TaskDetailController::Phase::content});
    }

    void deletedTaskLeaves()
    {
        fake().on("GET", u"/tasks/t-1"_s, detailReply(detailTask()));
        fake().on("DELETE", u"/tasks/t-1"_s,
                  FakeService::Reply::json(DetailJson{{"status", "success"}}));
        auto controller = loaded();
        QSignalSpy left(controller.get(), &TaskDetailController::left);
        TestAwait::awaitTask(controller->deleteTask());
        QCOMPARE(left.count(), 1);
        QCOMPARE(fake().count("GET", u"/tasks/t-1"_s), 1);
    }

    // One change at a time: a second while the first is held open sends nothing.
    void secondChangeWhileOneRunsSendsNothing()
    {
        fake().on("GET", u"/tasks/t-1"_s, detailReply(detailTask()));
        fake().on("PUT", u"/tasks/t-1/status"_s, FakeService::Reply::hanging());
        auto controller = loaded();
        auto first = controller->toggleDone();
        QTRY_COMPARE(fake().count("PUT", u"/tasks/t-1/status"_s), 1);
        QVERIFY(controller->isBusy());
        TestAwait::awaitTask(controller->toggleDone());
        TestAwait::awaitTask(controller->changePriority(u"HIGH"_s));
        QTest::qWait(50);
        QCOMPARE(fake().count("PUT", u"/tasks/t-1/status"_s), 1);
        QCOMPARE(fake().count("PUT", u"/tasks/t-1"_s), 0);
        controller.reset();
        TestAwait::awaitTask(std::move(first));
    }

    // A voice note goes up as "audio/mp4" through the upload, then is attached by its id.
    void voiceNoteUploadsAsAudioMp4()
    {
        fake().on("GET", u"/tasks/t-1"_s, detailReply(detailTask()));
        fake().on("POST", u"/upload/single"_s,
                  FakeService::Reply::json(DetailJson{{"data", {{"id", "up-1"}}}}));
        fake().on("POST", u"/tasks/t-1/attachments"_s,
                  FakeService::Reply::json(DetailJson{
                      {"data", {{"id", "a-1"}, {"fileType", "AUDIO"}, {"fileName", "note.m4a"}}}}));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"note.m4a"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("voice");
        file.close();
        auto controller = loaded();
        TestAwait::awaitTask(
            controller->upload(TaskDetailController::Upload::voice, path, u"audio/mp4"_s));
        const auto uploads = fake().requestsTo("POST", u"/upload/single"_s);
        QCOMPARE(uploads.size(), 1);
        QVERIFY(uploads.first().body.contains("Content-Type: audio/mp4"));
        QVERIFY(uploads.first().body.contains("name=\"skipProcessing\"\r\n\r\ntrue"));
        QCOMPARE(fake().requestsTo("POST", u"/tasks/t-1/attachments"_s).first().json().dump(),
                 (DetailJson{{"fileUploadId", "up-1"}}).dump());
        QCOMPARE(fake().count("GET", u"/tasks/t-1"_s), 2);
    }

    void failedUploadSaysWhichKind()
    {
        fake().on("GET", u"/tasks/t-1"_s, detailReply(detailTask()));
        auto controller = loaded();
        QSignalSpy failed(controller.get(), &TaskDetailController::failed);
        TestAwait::awaitTask(controller->upload(TaskDetailController::Upload::file,
                                                u"/nowhere/report.pdf"_s, std::nullopt));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), u"Could not add the file"_s);
        QVERIFY(m_fixture.consoleText().contains(u"[TaskDetail] _pickFile failed: "_s));
        QCOMPARE(fake().count("GET", u"/tasks/t-1"_s), 1);
    }

    void closedMidLoadSendsItsCancel()
    {
        ControllerCloseCheck::closesMidRequest<TaskDetailController>(
            fake(), "GET", u"/tasks/t-1"_s,
            std::make_unique<TaskDetailController>(inputsWithoutMembers()),
            [](TaskDetailController& controller) { controller.start(); });
    }

    void closedMidChangeSendsItsCancel()
    {
        fake().on("GET", u"/tasks/t-1"_s, detailReply(detailTask()));
        auto controller = std::make_unique<TaskDetailController>(inputsWithoutMembers());
        controller->start();
        QTRY_COMPARE(controller->phase(), TaskDetailController::Phase::content);
        ControllerCloseCheck::closesMidRequest<TaskDetailController>(
            fake(), "PUT", u"/tasks/t-1/status"_s, std::move(controller),
            [](TaskDetailController& controller) { AsyncErrors::detach(controller.toggleDone()); });
    }

private:
    FakeService& fake() { return m_fixture.fake(); }

    // The members' read goes through the cache, and its connection stays open for reuse; the
    // close checks count connections, so they read no members.
    static TaskDetailController::Inputs inputsWithoutMembers()
    {
        TaskDetailController::Inputs inputs =
            TaskDetailController::serviceInputs(u"t-1"_s, u"me"_s);
        inputs.fetchMembers = []() -> QCoro::Task<std::optional<QList<User>>> {
            co_return QList<User>();
        };
        return inputs;
    }

    std::unique_ptr<TaskDetailController> started(const QString& id)
    {
        auto controller = std::make_unique<TaskDetailController>(
            TaskDetailController::serviceInputs(id, u"me"_s));
        controller->start();
        return controller;
    }
    std::unique_ptr<TaskDetailController> loaded()
    {
        auto controller = started(u"t-1"_s);
        [&] { QTRY_COMPARE(controller->phase(), TaskDetailController::Phase::content); }();
        return controller;
    }

    static QCoro::Task<void> run(TaskDetailController& controller, int action, QString text = {})
    {
        switch (action) {
        case 0:
            co_await controller.toggleDone();
            break;
        case 1:
            co_await controller.cancelTask();
            break;
        case 2:
            co_await controller.saveDescription(u"  "_s);
            break;
        case 3:
            co_await controller.addTag(u"Q3 "_s);
            break;
        case 4:
            co_await controller.changeAssignee(u"__self__"_s);
            break;
        case 5:
            co_await controller.changePriority(u"HIGH"_s);
            break;
        case 6:
            co_await controller.addStep(u" Call them "_s);
            break;
        case 7:
            co_await controller.addNote(u" Called them\n"_s);
            break;
        case 8:
            co_await controller.toggleStep(Task({.id = u"s-1"_s, .status = u"PENDING"_s}));
            break;
        case 9:
            co_await controller.saveTitle(text);
            break;
        case 10:
            co_await controller.addTag(text);
            break;
        case 11:
            co_await controller.changeStatus(text);
            break;
        case 12:
            co_await controller.addNote(text);
            break;
        case 13:
            co_await controller.addStep(text);
            break;
        case 14:
            co_await controller.changeAssignee(text);
            break;
        case 15:
            co_await controller.removeDependency(u"dep-9"_s);
            break;
        case 16:
            co_await controller.deleteTask();
            break;
        }
    }

    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestTaskDetailController);
#include "tst_task_detail_controller.moc"

#include "support/await_task.h"
#include "support/hostile_media_addresses.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"
#include "support/wheel_pull.h"

#include "services/tst_dio_client_support.h"

#include "app/router/page_results.h"
#include "pages/office/task_detail_page.h"
#include "services/rest/office/task_service.h"
#include "services/rest/office/team_service.h"
#include "services/stores/data_cache.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/office/task_voice_playback.h"
#include "state/root_state_holders.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/page_chrome_registry.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/top_bar_icon_button.h"
#include "widgets/media_controls/media_viewer.h"
#include "widgets/tasks/task_detail_sheets.h"
#include "widgets/tasks/task_file_tile.h"
#include "widgets/voice_recorder_button.h"

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using PageJson = nlohmann::ordered_json;

PageJson pageTask(PageJson extra = PageJson::object())
{
    PageJson json{{"id", "t-1"},
                  {"title", "Book the venue"},
                  {"status", "PENDING"},
                  {"priority", "MEDIUM"},
                  {"description", "Two rooms"}};
    for (auto& [key, value] : extra.items()) {
        json[key] = value;
    }
    return json;
}

FakeService::Reply pageReply(const PageJson& task)
{
    return FakeService::Reply::json(PageJson{{"status", "success"}, {"data", task}});
}

// A player that is ready at once and writes down what it is told.
class PageScriptedPlayer final : public MediaPreviewPlayer {
public:
    PageScriptedPlayer(QString source, QStringList* log)
        : m_source(std::move(source))
        , m_log(log)
    {
    }
    ~PageScriptedPlayer() override { m_log->append(u"stop "_s + m_source); }
    [[nodiscard]] bool isReady() const override { return true; }
    [[nodiscard]] bool isPlaying() const override { return m_playing; }
    [[nodiscard]] qint64 positionMs() const override { return 0; }
    [[nodiscard]] qint64 durationMs() const override { return 1000; }
    void play() override
    {
        m_playing = true;
        m_log->append(u"play "_s + m_source);
    }
    void pause() override
    {
        m_playing = false;
        m_log->append(u"pause "_s + m_source);
    }
    void seek(qint64) override {}
    void setSpeed(double) override {}
    void setVolume(double) override {}
    void setClip(qint64, qint64) override {}

private:
    QString m_source;
    QStringList* m_log;
    bool m_playing = false;
};

// A microphone that writes a small file when it starts and hands it over when it stops.
class PageScriptedRecorder final : public VoiceNoteRecorder {
public:
    QCoro::Task<bool> hasPermission() override { co_return true; }
    QCoro::Task<void> start(QString path, VoiceNoteFormat) override
    {
        m_path = path;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("voice");
        }
        co_return;
    }
    QCoro::Task<std::optional<QString>> stop() override { co_return m_path; }
    void release() override {}

private:
    QString m_path;
};

QCoro::Task<void> pageAwaitResult(QCoro::Task<std::optional<QVariant>> pushed,
                                  std::optional<std::optional<QVariant>>* out)
{
    *out = co_await std::move(pushed);
}

} // namespace

class TestTaskDetailPage final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_fixture.storeTokens(u"td-access-8c41"_s, u"td-refresh-8c41"_s, 3600'000);
        TaskService::invalidateListCaches();
        DataCache::clear(QLatin1String(TeamService::kMembersCacheKey));
        ToastLog::clear();
        m_launched.clear();
        m_makeRecording = {};
        m_holders = std::make_unique<RootStateHolders>();
        fake().on(
            "GET", u"/teams/members"_s,
            FakeService::Reply::json(PageJson{{"status", "success"}, {"data", PageJson::array()}}));
    }
    void cleanup()
    {
        m_host.reset();
        m_holders.reset();
        TaskVoicePlayback::setPlayerFactoryForTesting({});
        m_fixture.tearDown();
    }

    // Back hands the task as last loaded to whoever opened the page; a delete hands nothing.
    void leavingHandsBackTheTask_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("back") << false;
        QTest::newRow("delete") << true;
    }
    void leavingHandsBackTheTask()
    {
        QFETCH(bool, deleting);
        fake().on("GET", u"/tasks/t-1"_s, pageReply(pageTask({{"status", "COMPLETED"}})));
        fake().on("DELETE", u"/tasks/t-1"_s,
                  FakeService::Reply::json(PageJson{{"status", "success"}}));
        auto navigator = std::make_unique<RouterNavigator>(u"test"_s);
        auto* base = new QWidget;
        navigator->push({base});
        TaskDetailPageV2* page = makePage();
        std::optional<std::optional<QVariant>> result;
        auto waiting = pageAwaitResult(pushPageForResult(base, page), &result);
        QTRY_COMPARE(page->controller()->phase(), TaskDetailController::Phase::content);
        if (deleting) {
            TestAwait::awaitTask(page->controller()->deleteTask());
        } else {
            page->popWithResult();
        }
        navigator->finishTransitions();
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->has_value(), !deleting);
        if (!deleting) {
            QCOMPARE((*result)->metaType(), QMetaType::fromType<Task>());
            const auto* task = static_cast<const Task*>((*result)->constData());
            QCOMPARE(task->status(), u"COMPLETED"_s);
        }
        TestAwait::awaitTask(std::move(waiting));
    }

    void unknownTaskSaysSo()
    {
        fake().on("GET", u"/tasks/t-1"_s,
                  FakeService::Reply::json(PageJson{{"message", "missing"}}, 404));
        TaskDetailPageV2* page = shownPage();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::error);
        QCOMPARE(page->controller()->errorText(), u"Task not found."_s);
    }

    // A pull with the wheel past the top loads the task again, over the task and over the
    // error panel: a teammate's change shows without leaving the page.
    void pullLoadsTheTaskAgain_data()
    {
        QTest::addColumn<bool>("failFirst");
        QTest::newRow("over the task") << false;
        QTest::newRow("over the error panel") << true;
    }
    void pullLoadsTheTaskAgain()
    {
        QFETCH(bool, failFirst);
        fake().on("GET", u"/tasks/t-1"_s,
                  QList<FakeService::Reply>{
                      failFirst ? FakeService::Reply::json(PageJson{{"message", "down"}}, 500)
                                : pageReply(pageTask()),
                      pageReply(pageTask({{"title", "Book the bigger venue"}}))});
        TaskDetailPageV2* page = shownPage();
        const PageStates::Phase first =
            failFirst ? PageStates::Phase::error : PageStates::Phase::content;
        QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), first, 5000);
        WheelPull::pullDown(page->states());
        QTRY_COMPARE(fake().count("GET", u"/tasks/t-1"_s), 2);
        QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), PageStates::Phase::content, 5000);
        QTRY_COMPARE(page->controller()->task() ? page->controller()->task()->title() : QString(),
                     u"Book the bigger venue"_s);
    }

    // The title: blanks send nothing, Escape restores, a refused save keeps the typed text.
    void titleEditing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("puts");
        QTest::addColumn<QString>("editorAfter");
        QTest::newRow("blank on blur sends nothing") << "   " << false << 0 << "";
        QTest::newRow("escape restores") << "Something else" << true << 0 << "";
        QTest::newRow("refused keeps the typed text")
            << "Book the hall" << false << 1 << "Book the hall";
    }
    void titleEditing()
    {
        QFETCH(QString, typed);
        QFETCH(bool, escape);
        QFETCH(int, puts);
        QFETCH(QString, editorAfter);
        fake().on("GET", u"/tasks/t-1"_s, pageReply(pageTask()));
        fake().on("PUT", u"/tasks/t-1"_s,
                  FakeService::Reply::json(PageJson{{"message", "no"}}, 500));
        TaskDetailPageV2* page = shownPage();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        page->enterTitleEdit();
        QTRY_VERIFY(page->titleEditor() && page->titleEditor()->hasFocus());
        TaskInlineEditor* editor = page->titleEditor();
        editor->setPlainText(typed);
        if (escape) {
            QTest::keyClick(editor, Qt::Key_Escape);
        } else {
            editor->clearFocus();
        }
        if (puts > 0) {
            QTRY_COMPARE(fake().count("PUT", u"/tasks/t-1"_s), puts);
            QTRY_COMPARE(shownToastTitles(), QStringList{u"Could not save the title"_s});
        }
        QTRY_COMPARE(page->titleEditor() != nullptr, !editorAfter.isEmpty());
        if (page->titleEditor()) {
            QCOMPARE(page->titleEditor()->toPlainText(), editorAfter);
        } else {
            QCOMPARE(page->findChild<StyledTextLabel*>(u"taskTitle"_s)->text(),
                     u"Book the venue"_s);
        }
        QTest::qWait(30);
        QCOMPARE(fake().count("PUT", u"/tasks/t-1"_s), puts);
        QCOMPARE(fake().count("GET", u"/tasks/t-1"_s), 1);
    }

    // Starting the other edit first commits the open one, so nothing typed is dropped.
    void otherEditCommitsTheOpenOne()
    {
        fake().on("GET", u"/tasks/t-1"_s, pageReply(pageTask()));
        fake().on("PUT", u"/tasks/t-1"_s, pageReply(pageTask({{"description", "Three rooms"}})));
        TaskDetailPageV2* page = shownPage();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        page->enterDescriptionEdit();
        QTRY_VERIFY(page->descriptionEditor());
        page->descriptionEditor()->setPlainText(u"Three rooms "_s);
        page->enterTitleEdit();
        QTRY_COMPARE(fake().count("PUT", u"/tasks/t-1"_s), 1);
        QCOMPARE(fake().requestsTo("PUT", u"/tasks/t-1"_s).first().json().dump(),
                 PageJson({{"description", "Three rooms"}}).dump());
        QTRY_COMPARE(fake().count("GET", u"/tasks/t-1"_s), 2);
    }

    void stepTooDeepOpensNoSheet()
    {
        fake().on("GET", u"/tasks/t-1"_s, pageReply(pageTask({{"depth", 2}})));
        TaskDetailPageV2* page = shownPage();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        TestAwait::awaitTask(page->add(TaskDetailRules::AddKind::step));
        QCOMPARE(shownToastTitles(), QStringList{u"Can't nest steps any deeper."_s});
        QVERIFY(!m_host->findChild<TaskLineComposer*>());
    }

    // "Waiting on" rows remove their reference at once; "Blocking" rows cannot.
    void waitingOnRowRemovesItsDependency()
    {
        const PageJson ref{{"dependencyId", "dep-9"}, {"id", "t-2"}, {"title", "Get quotes"}};
        fake().on("GET", u"/tasks/t-1"_s,
                  pageReply(pageTask({{"dependsOn", {ref}}, {"blocking", {ref}}})));
        fake().on("DELETE", u"/tasks/t-1/dependencies/dep-9"_s,
                  FakeService::Reply::json(PageJson{{"status", "success"}}));
        TaskDetailPageV2* page = shownPage();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        auto* waiting = page->findChild<QWidget*>(u"taskWaitingOn"_s);
        auto* blocking = page->findChild<QWidget*>(u"taskBlocking"_s);
        QVERIFY(waiting && blocking);
        QVERIFY(!blocking->findChild<TaskDependencyRefRow*>()->removeButton());
        auto* remove = qobject_cast<QAbstractButton*>(
            waiting->findChild<TaskDependencyRefRow*>()->removeButton());
        QVERIFY(remove);
        remove->click();
        QTRY_COMPARE(fake().count("DELETE", u"/tasks/t-1/dependencies/dep-9"_s), 1);
    }

    // Where a tap on a file goes: the viewer over the images with an address, the panel for a
    // readable document, the system for another web address, nowhere for a local one.
    void filesOpenWhereTheyBelong()
    {
        const auto at = [this](const char* path) {
            return fake().url(QString::fromLatin1(path)).toString().toStdString();
        };
        fake().on(
            "GET", u"/tasks/t-1"_s,
            pageReply(pageTask({{"attachments",
                                 {{{"id", "i1"}, {"fileType", "IMAGE"}, {"fileName", "a.png"}},
                                  {{"id", "i2"},
                                   {"fileType", "IMAGE"},
                                   {"fileName", "b.png"},
                                   {"url", at("/b.png")}},
                                  {{"id", "i3"},
                                   {"fileType", "IMAGE"},
                                   {"fileName", "c.png"},
                                   {"url", at("/c.png")}},
                                  {{"id", "i4"},
                                   {"fileType", "IMAGE"},
                                   {"fileName", "d.png"},
                                   {"url", at("/d.png")}},
                                  {{"id", "z"},
                                   {"fileType", "DOCUMENT"},
                                   {"fileName", "a.zip"},
                                   {"url", "https://files.example.com/a.zip"}},
                                  {{"id", "f"},
                                   {"fileType", "DOCUMENT"},
                                   {"fileName", "a.csv"},
                                   {"url", "file:///etc/a.csv"}},
                                  {{"id", "c"},
                                   {"fileType", "DOCUMENT"},
                                   {"fileName", "sheet.csv"},
                                   {"url", at("/sheet.csv")}}}}})));
        fake().on("GET", u"/sheet.csv"_s, FakeService::Reply::hanging());
        TaskDetailPageV2* page = shownPage();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        const QList<Attachment> files = page->task()->attachments();

        TestAwait::awaitTask(page->openAttachment(files[2]));
        auto* viewer = m_host->window()->findChild<MediaViewer*>();
        QVERIFY(viewer);
        QCOMPARE(viewer->currentIndex(), 1);
        viewer->close();

        TestAwait::awaitTask(page->openAttachment(files[4]));
        QCOMPARE(m_launched, QList<QUrl>{QUrl(u"https://files.example.com/a.zip"_s)});
        TestAwait::awaitTask(page->openAttachment(files[5]));
        QCOMPARE(m_launched.size(), 1);
        QCOMPARE(shownToastTitles(), QStringList{u"Could not open that file"_s});

        auto opening = page->openAttachment(files[6]);
        QCOMPARE(m_holders->artifactPanel().loadingTitle(), u"sheet.csv"_s);
        QTRY_COMPARE(fake().count("GET", u"/sheet.csv"_s), 1);
        m_holders->artifactPanel().close();
        m_host.reset();
    }

    // One player for every note: a second note stops the first; tapping the playing one pauses
    // it and its tile shows the play mark again.
    void secondVoiceNoteStopsTheFirst()
    {
        QStringList log;
        TaskVoicePlayback::setPlayerFactoryForTesting([&log](const QString& url) {
            return std::make_unique<PageScriptedPlayer>(url.section(u'/', -1), &log);
        });
        fake().on("GET", u"/tasks/t-1"_s,
                  pageReply(pageTask({{"attachments",
                                       {{{"id", "v1"},
                                         {"fileType", "AUDIO"},
                                         {"fileName", "one.m4a"},
                                         {"url", "https://h/one.m4a"}},
                                        {{"id", "v2"},
                                         {"fileType", "AUDIO"},
                                         {"fileName", "two.m4a"},
                                         {"url", "https://h/two.m4a"}}}}})));
        TaskDetailPageV2* page = shownPage();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        const QList<Attachment> files = page->task()->attachments();
        TestAwait::awaitTask(page->openAttachment(files[0]));
        TestAwait::awaitTask(page->openAttachment(files[1]));
        QCOMPARE(log, (QStringList{u"play one.m4a"_s, u"stop one.m4a"_s, u"play two.m4a"_s}));
        QTRY_COMPARE(tileMarks(page), (QStringList{u"play"_s, u"pause"_s}));
        TestAwait::awaitTask(page->openAttachment(files[1]));
        QCOMPARE(log.last(), u"pause two.m4a"_s);
        QTRY_COMPARE(tileMarks(page), (QStringList{u"play"_s, u"play"_s}));
        TaskVoicePlayback::setPlayerFactoryForTesting({});
    }

    // A voice note whose address is no web address: "Could not open that file", and no
    // player is made of it (the media module's own would run it), so nothing is written.
    void aVoiceNoteOutsideTheWebWritesNothing_data() { HostileMediaAddresses::addRows(); }
    void aVoiceNoteOutsideTheWebWritesNothing()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString target = dir.filePath(u"written.txt"_s);
        const HostileMediaAddresses::CountedModulePlayers players;
        TaskVoicePlayback::setPlayerFactoryForTesting({});
        fake().on(
            "GET", u"/tasks/t-1"_s,
            pageReply(pageTask(
                {{"attachments",
                  {{{"id", "v1"},
                    {"fileType", "AUDIO"},
                    {"fileName", "note.m4a"},
                    {"url", HostileMediaAddresses::address(kind, target).toStdString()}}}}})));
        TaskDetailPageV2* page = shownPage();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        TestAwait::awaitTask(page->openAttachment(page->task()->attachments().first()));
        QCOMPARE(shownToastTitles(), QStringList{u"Could not open that file"_s});
        QVERIFY(!TaskVoicePlayback::shared().playingId());
        QCOMPARE(players.made, 0);
        QVERIFY(!QFile::exists(target));
    }

    // A recorded note goes up as "audio/mp4", is attached, and the task is read again.
    void recordedVoiceNoteUploads()
    {
        fake().on("GET", u"/tasks/t-1"_s, pageReply(pageTask()));
        fake().on("POST", u"/upload/single"_s,
                  FakeService::Reply::json(PageJson{{"data", {{"id", "up-1"}}}}));
        fake().on("POST", u"/tasks/t-1/attachments"_s,
                  FakeService::Reply::json(PageJson{
                      {"data", {{"id", "a-1"}, {"fileType", "AUDIO"}, {"fileName", "n.m4a"}}}}));
        m_makeRecording = [] {
            return std::make_unique<VoiceNoteRecording>(std::make_unique<PageScriptedRecorder>());
        };
        TaskDetailPageV2* page = shownPage();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        auto adding = page->add(TaskDetailRules::AddKind::voice);
        TaskVoiceComposer* composer = nullptr;
        QTRY_VERIFY((composer = m_host->findChild<TaskVoiceComposer*>()));
        TestAwait::awaitTask(composer->recorder()->start());
        QVERIFY(composer->recorder()->isRecording());
        TestAwait::awaitTask(composer->recorder()->stop());
        TestAwait::awaitTask(std::move(adding));
        const auto uploads = fake().requestsTo("POST", u"/upload/single"_s);
        QCOMPARE(uploads.size(), 1);
        QVERIFY(uploads.first().body.contains("Content-Type: audio/mp4"));
        QCOMPARE(fake().count("POST", u"/tasks/t-1/attachments"_s), 1);
        QTRY_COMPARE(fake().count("GET", u"/tasks/t-1"_s), 2);
    }

    void historySheetReadsEachEntry()
    {
        fake().on("GET", u"/tasks/t-1"_s,
                  pageReply(pageTask({{"history",
                                       {{{"userName", "Ann"},
                                         {"changeType", "STATUS_CHANGED"},
                                         {"newValue", "IN_PROGRESS"}},
                                        {{"userName", "Ann"},
                                         {"changeType", "assignee_changed"},
                                         {"newValue", "u-3"}}}}})));
        TaskDetailPageV2* page = shownPage();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        auto showing = page->showHistory();
        TaskHistorySheet* sheet = nullptr;
        QTRY_VERIFY((sheet = m_host->findChild<TaskHistorySheet*>()));
        QCOMPARE(sheet->sentences(), (QStringList{u"Ann changed the status to 'Working on it'"_s,
                                                  u"Ann unassigned this"_s}));
        m_host.reset();
    }

    // The bar's done toggle and menu show only with the task; the toggle names what a press
    // does and, once the task came back with its new status, offers the other step.
    void barActionsFollowTheTask_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("nameAfter");
        QTest::addColumn<QString>("iconAfter");
        QTest::newRow("an open task is marked done")
            << u"PENDING"_s << u"Mark as done"_s << u"check-circle"_s << u"COMPLETED"_s
            << u"Reopen"_s << u"refresh-cw"_s;
        QTest::newRow("a completed task is reopened")
            << u"COMPLETED"_s << u"Reopen"_s << u"refresh-cw"_s << u"PENDING"_s << u"Mark as done"_s
            << u"check-circle"_s;
    }
    void barActionsFollowTheTask()
    {
        QFETCH(QString, status);
        QFETCH(QString, name);
        QFETCH(QString, icon);
        QFETCH(QString, sent);
        QFETCH(QString, nameAfter);
        QFETCH(QString, iconAfter);
        fake().on("GET", u"/tasks/t-1"_s,
                  QList<FakeService::Reply>{pageReply(pageTask({{"status", status.toStdString()}}))
                                                .withDelay(std::chrono::milliseconds(200)),
                                            pageReply(pageTask({{"status", sent.toStdString()}}))});
        fake().on("PUT", u"/tasks/t-1/status"_s,
                  pageReply(pageTask({{"status", sent.toStdString()}})));
        TaskDetailPageV2* page = shownPage();
        // The window is wide: the page publishes its bar to the shell's, built here in it.
        auto* bar = new QWidget(m_host.get());
        TopBarIconButton* done = nullptr;
        TopBarIconButton* more = nullptr;
        for (const PageChrome::ActionFactory& factory : *PageChromeRegistry::current()->actions) {
            if (auto* button = qobject_cast<TopBarIconButton*>(factory ? factory(bar) : nullptr)) {
                (button->objectName() == u"taskMore"_s ? more : done) = button;
            }
        }
        QVERIFY(done && more);
        QCOMPARE(done->objectName(), u"taskDoneToggle"_s);
        QCOMPARE(page->states()->phase(), PageStates::Phase::loading);
        QVERIFY(done->isHidden());
        QVERIFY(more->isHidden());
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QVERIFY(!done->isHidden());
        QVERIFY(!more->isHidden());
        QCOMPARE(done->accessibleName(), name);
        QCOMPARE(done->toolTip(), name);
        QCOMPARE(QString::fromLatin1(done->appIcon().name), icon);

        QTest::mouseClick(done, Qt::LeftButton);
        QTRY_COMPARE(fake().count("PUT", u"/tasks/t-1/status"_s), 1);
        // The PUT itself: the task's new read may already have followed it.
        QCOMPARE(QString::fromStdString(fake()
                                            .requestsTo("PUT", u"/tasks/t-1/status"_s)
                                            .constLast()
                                            .json()
                                            .value("status", std::string())),
                 sent);
        // The task read again: the toggle shows again, with its new name.
        QTRY_COMPARE(page->controller()->task()->status(), sent);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QVERIFY(!done->isHidden());
        QCOMPARE(done->accessibleName(), nameAfter);
        QCOMPARE(done->toolTip(), nameAfter);
        QCOMPARE(QString::fromLatin1(done->appIcon().name), iconAfter);

        // The menu opens from its own button.
        bar->show();
        QTest::mouseClick(more, Qt::LeftButton);
        ElegantPopupMenu* menu = nullptr;
        QTRY_VERIFY((menu = m_host->findChild<ElegantPopupMenu*>()));
        QVERIFY(!menu->items().isEmpty());
    }

    // A cancelled task's menu offers no "Cancel task".
    void overflowOfACancelledTask()
    {
        fake().on("GET", u"/tasks/t-1"_s, pageReply(pageTask({{"status", "CANCELLED"}})));
        TaskDetailPageV2* page = shownPage();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        TestAwait::awaitTask(page->openOverflow(page));
        ElegantPopupMenu* menu = nullptr;
        QTRY_VERIFY((menu = m_host->findChild<ElegantPopupMenu*>()));
        QStringList labels;
        for (const ElegantPopupItem& item : menu->items()) {
            labels.append(item.label);
        }
        QCOMPARE(labels, (QStringList{u"View history"_s, u"Delete"_s}));
    }

private:
    FakeService& fake() { return m_fixture.fake(); }

    TaskDetailPageV2* makePage()
    {
        TaskDetailPageV2::Environment environment;
        environment.controller = std::make_unique<TaskDetailController>(
            TaskDetailController::serviceInputs(u"t-1"_s, u"me"_s));
        environment.launch = [this](const QUrl& url) {
            m_launched.append(url);
            return true;
        };
        environment.makeRecording = m_makeRecording;
        RootStateHolders* holders = m_holders.get();
        environment.artifactPanel = [holders] { return &holders->artifactPanel(); };
        return new TaskDetailPageV2(std::move(environment));
    }
    TaskDetailPageV2* shownPage()
    {
        TaskDetailPageV2* page = makePage();
        m_host.reset(openOverlayWindow(page, QSize(1100, 800)));
        return page;
    }
    static QStringList tileMarks(const TaskDetailPageV2* page)
    {
        QStringList marks;
        for (const TaskFileTile* tile : page->findChildren<TaskFileTile*>()) {
            if (tile->isVisible()) {
                marks.append(tile->previewMark());
            }
        }
        return marks;
    }

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<RootStateHolders> m_holders;
    std::unique_ptr<OverlayHost> m_host;
    QList<QUrl> m_launched;
    std::function<std::unique_ptr<VoiceNoteRecording>()> m_makeRecording;
};

KELD_TEST(TestTaskDetailPage);
#include "tst_task_detail_page.moc"

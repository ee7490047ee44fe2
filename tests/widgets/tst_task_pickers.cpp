#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "support/await_task.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/scripted_router.h"
#include "support/test_clock.h"
#include "support/toast_titles.h"

#include "models/task.h"
#include "models/user.h"
#include "models/session_team_membership.h"
#include "services/rest/office/task_service.h"
#include "services/stores/preferences_store.h"
#include "state/root_state_holders.h"
#include "state/team_context_view_model.h"
#include "theme/ui/desktop_shell_v2.h"
#include "theme/ui/elegant_calendar_widget.h"
#include "theme/ui/elegant_date_picker_panel.h"
#include "theme/ui/elegant_picker_surface.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/toast_log.h"
#include "widgets/tasks/task_picker_sheets.h"
#include "widgets/composer/floating_composer_host.h"
#include "widgets/tasks/task_pickers.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace {

// 15 March 2026, 14:30 UTC.
constexpr qint64 kTaskPickersNowMicros = 1773585000LL * 1000000;

// The pickers' changes through the task service, as the tasks screens give them.
TaskFieldEdits taskPickerServiceEdits()
{
    TaskFieldEdits edits;
    edits.updateStatus = [](QString id, QString status) {
        return TaskService::updateTaskStatus(std::move(status), std::move(id));
    };
    edits.setDueDate = [](QString id, std::optional<Timestamp> due) {
        TaskService::TaskUpdate update;
        if (due) {
            update.dueDate = *due;
        } else {
            update.clearDueDate = true;
        }
        return TaskService::updateTask(std::move(id), std::move(update));
    };
    edits.setAssignee = [](QString id, QString userId) {
        TaskService::TaskUpdate update;
        update.assignedTo = std::move(userId);
        return TaskService::updateTask(std::move(id), std::move(update));
    };
    edits.fetchAllTasks = [] { return TaskService::getAllUserTasks(); };
    edits.addDependency = [](QString id, QString dependsOn) {
        return TaskService::addDependency(std::move(dependsOn), std::move(id));
    };
    return edits;
}

// A shown window whose overlay host holds a page with one button, the pickers' anchor.
struct TaskPickerWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPointer<OverlayHost> host;
    QPointer<QPushButton> anchor;

    explicit TaskPickerWindow(bool dark = false)
    {
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        host = new OverlayHost;
        layout->addWidget(host);
        auto* page = new Gallery::Backdrop;
        auto* column = new QVBoxLayout(page);
        anchor = new QPushButton(QStringLiteral("Status"));
        column->addWidget(anchor, 0, Qt::AlignLeft);
        column->addStretch(1);
        host->setPage(page);
        Gallery::applyLook(window.get(), dark, 1.0);
        provideTaskFieldEdits(window.get(), taskPickerServiceEdits());
        window->resize(900, 700);
        window->show();
        window->activateWindow();
    }

    [[nodiscard]] bool waitActive() const { return QTest::qWaitForWindowActive(window.get()); }
    [[nodiscard]] QWidget* page() const { return host->page(); }
    template <typename T> [[nodiscard]] T* find() const { return host->findChild<T*>(); }
};

Json taskPickerTaskJson(const Json& changes = Json::object())
{
    Json task = {{"id", "t1"}, {"title", "Ship the brochure"}, {"status", "PENDING"}};
    task.update(changes);
    return task;
}

Task taskPickerTask(const Json& changes = Json::object())
{
    return Task::fromJson(taskPickerTaskJson(changes));
}

Reply taskPickerReply(int status, const Json& changes = Json::object())
{
    if (status != 200) {
        return Reply::json({{"message", "boom"}}, status);
    }
    return Reply::json({{"data", taskPickerTaskJson(changes)}});
}

QList<User> taskPickerMembers()
{
    return {User::fromJson({{"id", "u1"}, {"email", "ada@example.com"}, {"name", "ada"}}),
            User::fromJson({{"id", "u2"}, {"email", "bo@example.com"}, {"name", "Bo"}}),
            User::fromJson({{"id", "u3"}, {"email", "x@example.com"}, {"name", ""}}),
            User::fromJson({{"id", "u4"}, {"email", "y@example.com"}})};
}

// The one request of the run as "METHOD path body", or "none".
QString taskPickerSent(const FakeService& fake)
{
    const QList<FakeService::RecordedRequest> requests = fake.requests();
    QStringList lines;
    for (const FakeService::RecordedRequest& request : requests) {
        lines.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path +
                     (request.body.isEmpty() ? QString()
                                             : QLatin1Char(' ') + QString::fromUtf8(request.body)));
    }
    return lines.isEmpty() ? QStringLiteral("none") : lines.join(QStringLiteral(" | "));
}

void pressEscape(QWidget* fallback)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
    QTest::keyClick(target, Qt::Key_Escape);
}

} // namespace

// The four task pickers against the fake service: what each sends on a choice, that nothing is
// sent when nothing changes, and the toast and empty result of a failure.
class TestTaskPickers final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        ToastLog::clear();
        TaskService::invalidateListCaches();
    }

    void statusMenu_data()
    {
        QTest::addColumn<QString>("current");
        // The row chosen with the keyboard; -1 closes the menu with Escape.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("replyStatus");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("returned");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("Stuck from Not started")
            << "PENDING" << 2 << 200 << R"(PUT /tasks/t1/status {"status":"BLOCKED"})" << true
            << QStringList();
        QTest::newRow("the current status again, in lower case")
            << "in_progress" << 1 << 200 << "none" << false << QStringList();
        QTest::newRow("closed without a choice")
            << "PENDING" << -1 << 200 << "none" << false << QStringList();
        QTest::newRow("a cancelled task can be set to Done")
            << "CANCELLED" << 3 << 200 << R"(PUT /tasks/t1/status {"status":"COMPLETED"})" << true
            << QStringList();
        QTest::newRow("500") << "PENDING" << 1 << 500
                             << R"(PUT /tasks/t1/status {"status":"IN_PROGRESS"})" << false
                             << QStringList{QStringLiteral("Could not change status")};
    }

    void statusMenu()
    {
        QFETCH(QString, current);
        QFETCH(int, row);
        QFETCH(int, replyStatus);
        QFETCH(QString, sent);
        QFETCH(bool, returned);
        QFETCH(QStringList, toasts);
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        service.fake.on("PUT", QStringLiteral("/tasks/t1/status"),
                        taskPickerReply(replyStatus, {{"title", "Updated"}}));
        TaskPickerWindow w;
        QVERIFY(w.waitActive());

        auto task =
            pickTaskStatus(w.anchor, w.page(), taskPickerTask({{"status", current.toStdString()}}));
        auto* menu = w.find<ElegantPopupMenu>();
        QVERIFY(menu);
        QCOMPARE(menu->boxWidth(), 220);
        QStringList labels;
        QList<int> checked;
        for (int i = 0; i < menu->rowCount(); ++i) {
            labels.append(menu->items().at(i).label);
            QVERIFY(!menu->rowWidget(i)->accessibleName().isEmpty());
            if (menu->isRowSelected(i)) {
                checked.append(i);
            }
        }
        QCOMPARE(labels, (QStringList{"Not started", "Working on it", "Stuck", "Done"}));
        const QString upper = current.toUpper();
        const QList<int> expectedChecked = upper == QLatin1String("PENDING")       ? QList<int>{0}
                                           : upper == QLatin1String("IN_PROGRESS") ? QList<int>{1}
                                                                                   : QList<int>{};
        QCOMPARE(checked, expectedChecked);

        if (row < 0) {
            pressEscape(menu);
        } else {
            QTest::keyClick(menu, Qt::Key_Home);
            for (int i = 0; i < row; ++i) {
                QTest::keyClick(menu, Qt::Key_Down);
            }
            QCOMPARE(menu->currentRow(), row);
            QTest::keyClick(menu, Qt::Key_Return);
        }
        const std::optional<Task> result = TestAwait::awaitTask(std::move(task));
        QCOMPARE(result.has_value(), returned);
        if (result) {
            QCOMPARE(result->title(), QStringLiteral("Updated"));
        }
        QCOMPARE(taskPickerSent(service.fake), sent);
        QCOMPARE(shownToastTitles(), toasts);
    }

    void statusMenuWithoutShownAnchor()
    {
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        TaskPickerWindow w;
        QVERIFY(w.waitActive());
        w.anchor->hide();
        const std::optional<Task> result =
            TestAwait::awaitTask(pickTaskStatus(w.anchor, w.page(), taskPickerTask()));
        QVERIFY(!result);
        QVERIFY(!w.find<ElegantPopupMenu>());
    }

    void screenGone_data()
    {
        // Whether the screen leaves while the menu closes, or while the change is under way.
        QTest::addColumn<bool>("duringRequest");
        QTest::addColumn<QString>("sent");
        QTest::newRow("while the menu closes") << false << "none";
        QTest::newRow("while the change is under way")
            << true << R"(PUT /tasks/t1/status {"status":"COMPLETED"})";
    }

    void screenGone()
    {
        QFETCH(bool, duringRequest);
        QFETCH(QString, sent);
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        TaskPickerWindow w;
        QVERIFY(w.waitActive());
        const QPointer<QWidget> page = w.page();
        service.fake.on("PUT", QStringLiteral("/tasks/t1/status"),
                        FakeService::Handler([page](const FakeService::RecordedRequest&) {
                            if (page) {
                                page->hide();
                            }
                            return taskPickerReply(500);
                        }));
        auto task = pickTaskStatus(w.anchor, page, taskPickerTask());
        auto* menu = w.find<ElegantPopupMenu>();
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_End);
        QTest::keyClick(menu, Qt::Key_Return);
        if (!duringRequest) {
            page->hide();
        }
        // No toast and no task once the screen is gone.
        QVERIFY(!TestAwait::awaitTask(std::move(task)));
        QCOMPARE(taskPickerSent(service.fake), sent);
        QCOMPARE(shownToastTitles(), QStringList());
    }

    void dueDate_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("replyStatus");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("returned");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("pick 5 May: noon UTC")
            << "2026-05-20T12:00:00Z"
            << "pick 5" << 200 << R"(PUT /tasks/t1 {"dueDate":"2026-05-05T12:00:00.000Z"})" << true
            << QStringList();
        QTest::newRow("pick a day without a due date: the month of now")
            << ""
            << "pick 27" << 200 << R"(PUT /tasks/t1 {"dueDate":"2026-03-27T12:00:00.000Z"})" << true
            << QStringList();
        QTest::newRow("clear") << "2026-05-20T12:00:00Z"
                               << "clear" << 200 << R"(PUT /tasks/t1 {"dueDate":null})" << true
                               << QStringList();
        QTest::newRow("cancel") << "2026-05-20T12:00:00Z"
                                << "cancel" << 200 << "none" << false << QStringList();
        QTest::newRow("escape") << ""
                                << "escape" << 200 << "none" << false << QStringList();
        QTest::newRow("set fails")
            << ""
            << "pick 27" << 500 << R"(PUT /tasks/t1 {"dueDate":"2026-03-27T12:00:00.000Z"})"
            << false << QStringList{QStringLiteral("Could not set due date")};
        QTest::newRow("clear fails")
            << "2026-05-20T12:00:00Z"
            << "clear" << 500 << R"(PUT /tasks/t1 {"dueDate":null})" << false
            << QStringList{QStringLiteral("Could not clear due date")};
    }

    void dueDate()
    {
        QFETCH(QString, due);
        QFETCH(QString, action);
        QFETCH(int, replyStatus);
        QFETCH(QString, sent);
        QFETCH(bool, returned);
        QFETCH(QStringList, toasts);
        TestClock clock(kTaskPickersNowMicros);
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        service.fake.on("PUT", QStringLiteral("/tasks/t1"), taskPickerReply(replyStatus));
        TaskPickerWindow w;
        QVERIFY(w.waitActive());
        Json changes = Json::object();
        if (!due.isEmpty()) {
            changes["dueDate"] = due.toStdString();
        }

        auto task = pickTaskDueDate(w.page(), taskPickerTask(changes));
        auto* panel = w.find<ElegantDatePickerPanel>();
        QVERIFY(panel);
        // Clearing is offered only for a task with a due date.
        QCOMPARE(panel->clearButton() != nullptr, !due.isEmpty());
        if (action.startsWith(QLatin1String("pick "))) {
            QWidget* cell = panel->calendar()->dayCell(action.mid(5).toInt());
            QVERIFY(cell);
            cell->setFocus(Qt::TabFocusReason);
            QTest::keyClick(cell, Qt::Key_Space);
            QTest::keyClick(panel->doneButton(), Qt::Key_Space);
        } else if (action == QLatin1String("clear")) {
            QTest::keyClick(panel->clearButton(), Qt::Key_Space);
        } else if (action == QLatin1String("cancel")) {
            QTest::keyClick(panel->cancelButton(), Qt::Key_Space);
        } else {
            pressEscape(panel);
        }
        const std::optional<Task> result = TestAwait::awaitTask(std::move(task));
        QCOMPARE(result.has_value(), returned);
        QCOMPARE(taskPickerSent(service.fake), sent);
        QCOMPARE(shownToastTitles(), toasts);
    }

    void assignee_data()
    {
        QTest::addColumn<QString>("assignedTo");
        // "unassigned", a member's id, or "escape".
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("replyStatus");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("returned");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("another member") << "u1"
                                        << "u2" << 200 << R"(PUT /tasks/t1 {"assignedTo":"u2"})"
                                        << true << QStringList{QStringLiteral("Task reassigned")};
        QTest::newRow("the current member") << "u1"
                                            << "u1" << 200 << "none" << false << QStringList();
        QTest::newRow("unassigned for an unassigned task")
            << ""
            << "unassigned" << 200 << "none" << false << QStringList();
        QTest::newRow("unassigned for an assigned task: null")
            << "u2"
            << "unassigned" << 200 << R"(PUT /tasks/t1 {"assignedTo":null})" << true
            << QStringList{QStringLiteral("Task unassigned")};
        QTest::newRow("dismissed") << "u1"
                                   << "escape" << 200 << "none" << false << QStringList();
        QTest::newRow("500") << ""
                             << "u4" << 500 << R"(PUT /tasks/t1 {"assignedTo":"u4"})" << false
                             << QStringList{QStringLiteral("Could not change the assignee")};
    }

    void assignee()
    {
        QFETCH(QString, assignedTo);
        QFETCH(QString, choice);
        QFETCH(int, replyStatus);
        QFETCH(QString, sent);
        QFETCH(bool, returned);
        QFETCH(QStringList, toasts);
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        service.fake.on("PUT", QStringLiteral("/tasks/t1"), taskPickerReply(replyStatus));
        TaskPickerWindow w;
        QVERIFY(w.waitActive());
        Json changes = Json::object();
        if (!assignedTo.isEmpty()) {
            changes["assignedTo"] = assignedTo.toStdString();
        }
        const QList<User> members = taskPickerMembers();

        auto task = pickTaskAssignee(w.page(), taskPickerTask(changes), members);
        auto* sheet = w.find<AssigneePickerSheet>();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        QCOMPARE(sheet->unassignedRow()->accessibleName(), QStringLiteral("Unassigned"));
        const QList<QWidget*> rows = sheet->memberRows();
        QCOMPARE(rows.size(), members.size());
        QStringList names;
        for (int i = 0; i < rows.size(); ++i) {
            names.append(rows.at(i)->accessibleName());
            QCOMPARE(rows.at(i)->findChild<QWidget*>(QStringLiteral("assigneeCurrent")) != nullptr,
                     members.at(i).id() == assignedTo);
        }
        // The empty name shows nothing but is announced as "Unknown".
        QCOMPARE(names, (QStringList{"ada", "Bo", "Unknown", "Unknown"}));

        if (choice == QLatin1String("escape")) {
            pressEscape(sheet);
        } else {
            QWidget* row = sheet->unassignedRow();
            for (int i = 0; i < members.size(); ++i) {
                if (members.at(i).id() == choice) {
                    row = rows.at(i);
                }
            }
            QCOMPARE(row->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
            row->setFocus(Qt::TabFocusReason);
            QTest::keyClick(row, Qt::Key_Return);
        }
        const std::optional<Task> result = TestAwait::awaitTask(std::move(task));
        QCOMPARE(result.has_value(), returned);
        QCOMPARE(taskPickerSent(service.fake), sent);
        QCOMPARE(shownToastTitles(), toasts);
    }

    void assigneeWithoutPermission()
    {
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        const QString previousPreferences = PreferencesStore::instance().filePath();
        QTemporaryDir dir;
        PreferencesStore::instance().reloadFrom(dir.filePath(QStringLiteral("prefs.json")));
        {
            RootStateHolders holders;
            TestAwait::awaitTask(holders.teamContext().setCurrentTeam(
                QStringLiteral("L1"),
                SessionTeamMembership::fromJson({{"leaderId", "L1"},
                                                 {"leaderName", "Lee"},
                                                 {"role", "MEMBER"},
                                                 {"permissions", {{"task_view", true}}}})));
            TaskPickerWindow w;
            ScriptedRouter router;
            router.goTo(QStringLiteral("/tasks"));
            auto* page = new QWidget;
            auto* shell = new DesktopShellV2(page, new FloatingComposerHost({}));
            shell->attach(&router, &holders);
            w.host->setPage(shell);
            QTRY_VERIFY(page->isVisible());
            const std::optional<Task> result =
                TestAwait::awaitTask(pickTaskAssignee(page, taskPickerTask(), taskPickerMembers()));
            QVERIFY(!result);
            QVERIFY(!w.find<AssigneePickerSheet>());
            QCOMPARE(shownToastTitles(),
                     QStringList{QStringLiteral("You don't have permission to reassign tasks")});
            QCOMPARE(taskPickerSent(service.fake), QStringLiteral("none"));
            // Leave the shell before its holders.
            delete shell;
        }
        PreferencesStore::instance().reloadFrom(previousPreferences);
    }

    void avatarLetters()
    {
        const QList<User> members = taskPickerMembers();
        QStringList letters;
        for (const User& member : members) {
            letters.append(AssigneePickerSheet::avatarLetter(member));
        }
        QCOMPARE(letters, (QStringList{"A", "B", "?", "?"}));
    }

    void dependency_data()
    {
        // "b" chooses task b, "escape" closes the sheet.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("addStatus");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("returned");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("choose b") << "b" << 200
                                  << "GET /tasks | POST /tasks/t1/dependencies "
                                     R"({"dependsOnTaskId":"b"} | GET /tasks/t1)"
                                  << true << QStringList();
        QTest::newRow("dismissed") << "escape" << 200 << "GET /tasks" << false << QStringList();
        QTest::newRow("500") << "b" << 500
                             << "GET /tasks | POST /tasks/t1/dependencies "
                                R"({"dependsOnTaskId":"b"})"
                             << false << QStringList{QStringLiteral("Couldn't add the dependency")};
    }

    void dependency()
    {
        QFETCH(QString, choice);
        QFETCH(int, addStatus);
        QFETCH(QString, sent);
        QFETCH(bool, returned);
        QFETCH(QStringList, toasts);
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        const Json all =
            Json::array({taskPickerTaskJson(),
                         {{"id", "a"}, {"title", "Book the venue"}, {"status", "IN_PROGRESS"}},
                         {{"id", "c1"}, {"title", "Child step"}},
                         {{"id", "d1"}, {"title", "Already waited on"}},
                         {{"id", "b"},
                          {"title", "Send invoices"},
                          {"status", "BLOCKED"},
                          {"dueDate", "2026-03-16T12:00:00Z"}}});
        service.fake.on("GET", QStringLiteral("/tasks"), Reply::json({{"data", all}}));
        service.fake.on("POST", QStringLiteral("/tasks/t1/dependencies"),
                        addStatus == 200 ? Reply::json({{"data", nullptr}})
                                         : Reply::json({{"message", "boom"}}, addStatus));
        service.fake.on("GET", QStringLiteral("/tasks/t1"),
                        taskPickerReply(200, {{"title", "Reloaded"}}));
        TaskPickerWindow w;
        QVERIFY(w.waitActive());
        const Task task = taskPickerTask(
            {{"childTasks", Json::array({{{"id", "c1"}, {"title", "Child step"}}})},
             {"dependsOn", Json::array({{{"id", "d1"}, {"title", "Already waited on"}}})}});

        auto picking = pickTaskDependency(w.page(), task);
        QTRY_VERIFY(w.find<DependencyPickerSheet>());
        auto* sheet = w.find<DependencyPickerSheet>();
        QTRY_VERIFY(sheet->isVisible());
        // At most 75 % of the window's height.
        QCOMPARE(sheet->height(), qRound(w.host->height() * 0.75));
        QStringList titles;
        for (const Task& shown : sheet->shownTasks()) {
            titles.append(shown.id());
        }
        QCOMPARE(titles, (QStringList{"a", "b"}));
        // The field takes the focus at once.
        QTRY_COMPARE(QApplication::focusWidget(), sheet->searchField()->editor());

        if (choice == QLatin1String("escape")) {
            pressEscape(sheet);
        } else {
            const QList<QWidget*> rows = sheet->rows();
            QCOMPARE(rows.size(), 2);
            QCOMPARE(rows.at(1)->accessibleName(), QStringLiteral("Send invoices"));
            rows.at(1)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(rows.at(1), Qt::Key_Space);
        }
        const std::optional<Task> result = TestAwait::awaitTask(std::move(picking));
        QCOMPARE(result.has_value(), returned);
        if (result) {
            QCOMPARE(result->title(), QStringLiteral("Reloaded"));
        }
        QCOMPARE(taskPickerSent(service.fake), sent);
        QCOMPARE(shownToastTitles(), toasts);
    }

    void dependencyWithoutSheet_data()
    {
        QTest::addColumn<int>("listStatus");
        QTest::addColumn<QString>("toast");
        QTest::newRow("only the task, its child and its dependency")
            << 200 << QStringLiteral("No other tasks to link");
        QTest::newRow("the list fails") << 500 << QStringLiteral("Couldn't load your tasks");
    }

    void dependencyWithoutSheet()
    {
        QFETCH(int, listStatus);
        QFETCH(QString, toast);
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        const Json all = Json::array({taskPickerTaskJson(),
                                      {{"id", "c1"}, {"title", "Child"}},
                                      {{"id", "d1"}, {"title", "Dependency"}}});
        service.fake.on("GET", QStringLiteral("/tasks"),
                        listStatus == 200 ? Reply::json({{"data", all}})
                                          : Reply::json({{"message", "boom"}}, listStatus));
        TaskPickerWindow w;
        QVERIFY(w.waitActive());
        const Task task =
            taskPickerTask({{"childTasks", Json::array({{{"id", "c1"}, {"title", "Child"}}})},
                            {"dependsOn", Json::array({{{"id", "d1"}, {"title", "Dependency"}}})}});
        const std::optional<Task> result = TestAwait::awaitTask(pickTaskDependency(w.page(), task));
        QVERIFY(!result);
        QVERIFY(!w.find<DependencyPickerSheet>());
        QCOMPARE(shownToastTitles(), QStringList{toast});
        QCOMPARE(taskPickerSent(service.fake), QStringLiteral("GET /tasks"));
    }

    void dependencySearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("blanks only: every candidate") << "   " << QStringList{"a", "b", "c"};
        QTest::newRow("title, any case") << "VENUE" << QStringList{"a"};
        QTest::newRow("description") << " invoice " << QStringList{"c"};
        QTest::newRow("no match") << "zebra" << QStringList{};
    }

    void dependencySearch()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        TaskPickerWindow w;
        QVERIFY(w.waitActive());
        const QList<Task> candidates = {
            Task::fromJson({{"id", "a"}, {"title", "Book the venue"}}),
            Task::fromJson({{"id", "b"}, {"title", "Print flyers"}}),
            Task::fromJson(
                {{"id", "c"}, {"title", "Chase payments"}, {"description", "Every open Invoice"}})};
        DependencyPickerSheet sheet(candidates);
        sheet.resize(600, 500);
        sheet.show();
        QTest::keyClicks(sheet.searchField()->editor(), typed);
        QCOMPARE(sheet.query(), typed.trimmed());
        QStringList ids;
        for (const Task& task : sheet.shownTasks()) {
            ids.append(task.id());
        }
        QCOMPARE(ids, shown);
        QCOMPARE(sheet.rows().size(), shown.size());
        QCOMPARE(sheet.noMatchesLabel()->isVisible(), shown.isEmpty());
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void gallery()
    {
        QFETCH(bool, dark);
        TestClock clock(kTaskPickersNowMicros);
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        const Json all = Json::array({{{"id", "a"},
                                       {"title", "Book the venue for the spring launch"},
                                       {"status", "IN_PROGRESS"}},
                                      {{"id", "b"},
                                       {"title", "Send invoices"},
                                       {"status", "BLOCKED"},
                                       {"dueDate", "2026-03-16T12:00:00Z"}},
                                      {{"id", "c"},
                                       {"title", "Print flyers"},
                                       {"status", "COMPLETED"},
                                       {"dueDate", "2026-04-02T12:00:00Z"}},
                                      {{"id", "d"},
                                       {"title", "Draft the press release"},
                                       {"status", "PENDING"},
                                       {"dueDate", "2026-03-15T12:00:00Z"}}});
        service.fake.on("GET", QStringLiteral("/tasks"), Reply::json({{"data", all}}));
        TaskPickerWindow w(dark);
        QVERIFY(w.waitActive());
        const QString tag = dark ? QStringLiteral("dark") : QStringLiteral("light");

        auto status =
            pickTaskStatus(w.anchor, w.page(), taskPickerTask({{"status", "IN_PROGRESS"}}));
        QVERIFY(w.find<ElegantPopupMenu>());
        QVERIFY(SettleWait::finished(w.window.get()));
        QString path = Gallery::save(w.window.get(), QStringLiteral("task_status_menu_") + tag,
                                     QSize(900, 700));
        QVERIFY(QFileInfo(path).size() > 0);
        pressEscape(w.find<ElegantPopupMenu>());
        QVERIFY(!TestAwait::awaitTask(std::move(status)));

        auto dependency = pickTaskDependency(w.page(), taskPickerTask());
        QTRY_VERIFY(w.find<DependencyPickerSheet>());
        QVERIFY(SettleWait::finished(w.window.get()));
        path = Gallery::save(w.window.get(), QStringLiteral("task_dependency_sheet_") + tag,
                             QSize(900, 700));
        QVERIFY(QFileInfo(path).size() > 0);
        pressEscape(w.find<DependencyPickerSheet>());
        QVERIFY(!TestAwait::awaitTask(std::move(dependency)));

        auto assignee =
            pickTaskAssignee(w.page(), taskPickerTask({{"assignedTo", "u2"}}), taskPickerMembers());
        QTRY_VERIFY(w.find<AssigneePickerSheet>());
        QVERIFY(SettleWait::finished(w.window.get()));
        path = Gallery::save(w.window.get(), QStringLiteral("task_assignee_sheet_") + tag,
                             QSize(900, 700));
        QVERIFY(QFileInfo(path).size() > 0);
        pressEscape(w.find<AssigneePickerSheet>());
        QVERIFY(!TestAwait::awaitTask(std::move(assignee)));
    }
};

KELD_TEST(TestTaskPickers);
#include "tst_task_pickers.moc"

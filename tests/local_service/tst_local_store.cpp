#include "support/fixtures.h"
#include "support/test_registry.h"

#include "local-service/fixture_dates.h"
#include "local-service/local_service_routes.h"
#include "local-service/local_store.h"
#include "services/tst_dio_client_support.h"

#include "models/menu_counts.h"
#include "repositories/contact_list_repository.h"
#include "repositories/contact_repository.h"
#include "repositories/decision_repository.h"
#include "repositories/note_repository.h"
#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/rest/messaging/message_template_service.h"
#include "services/rest/office/goal_service.h"
#include "services/rest/office/routines_sequences_service.h"
#include "services/rest/office/task_service.h"
#include "support/await_task.h"
#include "utils/timestamp.h"

#include <QDateTime>
#include <QDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

// The body of a GET on the API host, through the app's client.
Json getJson(const QString& path)
{
    return TestAwait::awaitTask(DioClient::instance().request(HttpRequest::get(path))).data();
}

// A text field of a GET's body, or of the object under its "data".
QString textAt(const QString& path, const char* key, bool inData = false)
{
    const Json body = getJson(path);
    const Json& object = inData ? body.at("data") : body;
    return QString::fromStdString(object.value(key, std::string()));
}

QStringList contactNames(const PaginatedResponse<Contact>& page)
{
    QStringList names;
    for (const Contact& contact : page.items()) {
        names.append(contact.name());
    }
    return names;
}

} // namespace

// The local service's store, behind the route table as the program serves it, read and written
// through the app's own clients: what a page writes comes back on its next read, lists honour the
// pages' searches, filters and paging, and the menu counts what the pages list.
class TestLocalStore final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_fixture.storeTokens(QStringLiteral("tok-local"), QStringLiteral("tok-refresh"), 3600'000);
        const QDir fixtures(Fixtures::dir());
        m_services = LocalServiceRoutes::load(fixtures);
        m_store = std::make_unique<LocalStore>(fixtures, 0);
        m_store->install(*m_services.at("api"));
        for (auto& [key, service] : m_services) {
            QVERIFY(service->listen());
        }
        EnvConfig::setHostOverridesForTesting(
            {m_services.at("api")->baseUrl(), m_services.at("auth")->baseUrl(),
             m_services.at("ai")->baseUrl(), m_services.at("sm")->baseUrl()});
        TaskService::invalidateListCaches();
    }

    void cleanup()
    {
        TaskService::invalidateListCaches();
        m_services.clear();
        m_store.reset();
        m_fixture.tearDown();
    }

    // The task detail sends a new due date and priority; the next read, of the task and of the
    // list, brings them back, and no other task takes them.
    void aTaskEditComesBackOnTheNextRead()
    {
        const Timestamp due = *Timestamp::parseIso8601(QStringLiteral("2027-01-08T12:00:00Z"));
        const std::optional<Task> saved = TestAwait::awaitTask(TaskService::updateTask(
            QStringLiteral("t-6"), {.dueDate = due, .priority = QStringLiteral("URGENT")}));
        QVERIFY(saved);
        QCOMPARE(saved->id(), QStringLiteral("t-6"));
        QCOMPARE(saved->title(), QStringLiteral("Plan the doorstep route"));

        const std::optional<Task> read =
            TestAwait::awaitTask(TaskService::getTaskById(QStringLiteral("t-6")));
        QVERIFY(read);
        QCOMPARE(read->priority(), QStringLiteral("URGENT"));
        QCOMPARE(read->dueDate(), std::optional<Timestamp>(due));
        QVERIFY(read->history());
        QCOMPARE(read->history()->last().changeType(), QStringLiteral("priority_changed"));

        const std::optional<QList<Task>> all = TestAwait::awaitTask(TaskService::getAllUserTasks());
        QVERIFY(all);
        QCOMPARE(all->size(), 6);
        for (const Task& task : *all) {
            QCOMPARE(task.priority() == QStringLiteral("URGENT"),
                     task.id() == QStringLiteral("t-6") || task.id() == QStringLiteral("t-3"));
        }
    }

    // A step added to a task is one of its steps, counted in its progress; deleting the task
    // takes its steps with it.
    void aStepJoinsItsTaskAndLeavesWithIt()
    {
        const std::optional<Task> step = TestAwait::awaitTask(
            TaskService::createTask(QStringLiteral("Call the printer"), QStringLiteral("t-1")));
        QVERIFY(step);
        QCOMPARE(step->parentTaskId(), std::optional<QString>(QStringLiteral("t-1")));
        QCOMPARE(step->depth(), 1);
        const QList<Task> steps =
            TestAwait::awaitTask(TaskService::fetchChildren(QStringLiteral("t-1")));
        QCOMPARE(steps.size(), 3);
        QCOMPARE(steps.first().title(), QStringLiteral("Call the printer"));
        const std::optional<Task> parent =
            TestAwait::awaitTask(TaskService::getTaskById(QStringLiteral("t-1")));
        QVERIFY(parent);
        QCOMPARE(parent->childCount(), 3);
        QCOMPARE(parent->completionPercent(), 33);
        QCOMPARE(parent->childTasks().size(), 3);

        QVERIFY(TestAwait::awaitTask(TaskService::deleteTask(QStringLiteral("t-1"))));
        QVERIFY(!TestAwait::awaitTask(TaskService::getTaskById(step->id())));
        const std::optional<QList<Task>> all = TestAwait::awaitTask(TaskService::getAllUserTasks());
        QVERIFY(all);
        QCOMPARE(all->size(), 5);
    }

    // A new contact is listed, found by its search and by nothing else, edited, and deleted.
    void aContactIsCreatedFoundEditedAndDeleted()
    {
        ContactRepository contacts(DioClient::instance());
        const Contact made = TestAwait::awaitTask(
            contacts.createContact({.name = QStringLiteral("Marta Quintela"),
                                    .description = QStringLiteral("Caterer"),
                                    .organization = QStringLiteral("Quintela & Filhos")}));
        QVERIFY(!made.id().isEmpty());

        const PaginationParams first{1, 25};
        const auto all = TestAwait::awaitTask(contacts.getCombinedContacts(first));
        QCOMPARE(all.pagination().total(), 4);
        QCOMPARE(contactNames(all).first(), QStringLiteral("Marta Quintela"));
        QCOMPARE(contactNames(TestAwait::awaitTask(
                     contacts.getCombinedContacts(first, QStringLiteral("quintela")))),
                 QStringList{QStringLiteral("Marta Quintela")});
        const auto none =
            TestAwait::awaitTask(contacts.getCombinedContacts(first, QStringLiteral("zzzq")));
        QVERIFY(none.items().isEmpty());
        QCOMPARE(none.pagination().total(), 0);

        TestAwait::awaitTask(
            contacts.updateContact(made.id(), {.organization = QStringLiteral("Casa Quintela")}));
        const Contact edited = TestAwait::awaitTask(contacts.getContact(made.id()));
        QCOMPARE(edited.organization(), std::optional<QString>(QStringLiteral("Casa Quintela")));
        QCOMPARE(edited.name(), QStringLiteral("Marta Quintela"));
        const Contact other = TestAwait::awaitTask(contacts.getContact(QStringLiteral("pc-leena")));
        QCOMPARE(other.organization(), std::optional<QString>(QStringLiteral("Rao Designs")));

        TestAwait::awaitTask(contacts.deleteContact(made.id()));
        QCOMPARE(TestAwait::awaitTask(contacts.getCombinedContacts(first)).pagination().total(), 3);
        QVERIFY_THROWS_EXCEPTION(DioException,
                                 TestAwait::awaitTask(contacts.getContact(made.id())));
    }

    // Each view of the contacts lists what it names: the user's own, the shared ones, or both.
    void theContactViewsListTheirOwn_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("mine holds the new shared contact too")
            << QStringLiteral("/contacts/mine")
            << QStringList{QStringLiteral("Ines Sa"), QStringLiteral("Arjun Mehta")};
        QTest::newRow("public holds only shared contacts")
            << QStringLiteral("/contacts/public")
            << QStringList{QStringLiteral("Ines Sa"), QStringLiteral("Leena Rao"),
                           QStringLiteral("Priya Nair")};
        QTest::newRow("combined holds all")
            << QStringLiteral("/contacts/combined")
            << QStringList{QStringLiteral("Ines Sa"), QStringLiteral("Leena Rao"),
                           QStringLiteral("Arjun Mehta"), QStringLiteral("Priya Nair")};
    }

    void theContactViewsListTheirOwn()
    {
        QFETCH(QString, view);
        QFETCH(QStringList, names);
        ContactRepository contacts(DioClient::instance());
        TestAwait::awaitTask(contacts.createContact({.name = QStringLiteral("Ines Sa")}));
        const PaginationParams first{1, 25};
        const auto page = TestAwait::awaitTask(
            view.endsWith(QLatin1String("mine"))     ? contacts.getMyContacts(first)
            : view.endsWith(QLatin1String("public")) ? contacts.getPublicContacts(first)
                                                     : contacts.getCombinedContacts(first));
        QCOMPARE(contactNames(page), names);
    }

    // Pages of a list cut where the page asks, with the figures the list's footer reads.
    void listsArePagedAsAsked_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("hasNext");
        QTest::newRow("first page of two")
            << 1 << 2 << QStringList{QStringLiteral("Leena Rao"), QStringLiteral("Arjun Mehta")}
            << true;
        QTest::newRow("last page") << 2 << 2 << QStringList{QStringLiteral("Priya Nair")} << false;
        QTest::newRow("past the end") << 3 << 2 << QStringList{} << false;
    }

    void listsArePagedAsAsked()
    {
        QFETCH(int, page);
        QFETCH(int, limit);
        QFETCH(QStringList, names);
        QFETCH(bool, hasNext);
        ContactRepository contacts(DioClient::instance());
        const auto read = TestAwait::awaitTask(contacts.getCombinedContacts({page, limit}));
        QCOMPARE(contactNames(read), names);
        QCOMPARE(read.pagination().total(), 3);
        QCOMPARE(read.pagination().totalPages(), 2);
        QCOMPARE(read.pagination().hasNext(), hasNext);
    }

    // A contact put on a list is one of its members and shows the list; deleting it takes it
    // off. The list's bulk add that the table refuses stays refused, so the app adds one by one.
    void aListKeepsItsMembers()
    {
        ContactListRepository lists(DioClient::instance());
        ContactRepository contacts(DioClient::instance());
        TestAwait::awaitTask(
            lists.addContactToList(QStringLiteral("pl-ward"), QStringLiteral("pc-leena")));
        const auto members =
            TestAwait::awaitTask(lists.getContactListMembers(QStringLiteral("pl-ward"), {1, 25}));
        QCOMPARE(members.pagination().total(), 2);
        QCOMPARE(
            TestAwait::awaitTask(lists.getContactList(QStringLiteral("pl-ward"))).memberCount(), 2);
        const Contact leena = TestAwait::awaitTask(contacts.getContact(QStringLiteral("pc-leena")));
        QCOMPARE(leena.lists().size(), 2);

        TestAwait::awaitTask(contacts.deleteContact(QStringLiteral("pc-leena")));
        QCOMPARE(
            TestAwait::awaitTask(lists.getContactListMembers(QStringLiteral("pl-ward"), {1, 25}))
                .pagination()
                .total(),
            1);
        QVERIFY_THROWS_EXCEPTION(DioException,
                                 TestAwait::awaitTask(lists.addContactsToListBulk(
                                     QStringLiteral("pl-vendors"), {QStringLiteral("pc-priya")})));
    }

    // A new note opens as itself, first in the list; the notes' search finds it and an edit
    // comes back.
    void aNoteIsCreatedAndOpened()
    {
        NoteRepository notes;
        const std::optional<Note> made = TestAwait::awaitTask(
            notes.createNote({.title = QStringLiteral("Oven rota"),
                              .content = QStringLiteral("Two bakers on Sat")}));
        QVERIFY(made);
        const std::optional<Note> opened = TestAwait::awaitTask(notes.getNote(made->id()));
        QVERIFY(opened);
        QCOMPARE(opened->title(), QStringLiteral("Oven rota"));
        const auto listed = TestAwait::awaitTask(notes.getNotes({1, 20}));
        QCOMPARE(listed.pagination().total(), 3);
        QCOMPARE(listed.items().first().id(), made->id());
        QCOMPARE(
            TestAwait::awaitTask(notes.getNotes({1, 20}, QStringLiteral("bakers"))).items().size(),
            1);

        QVERIFY(TestAwait::awaitTask(notes.updateNote(
            made->id(), {.title = QStringLiteral("Oven rota, winter"), .content = {}})));
        QCOMPARE(TestAwait::awaitTask(notes.getNote(made->id()))->title(),
                 QStringLiteral("Oven rota, winter"));
        QVERIFY(TestAwait::awaitTask(notes.deleteNote(made->id())));
        QVERIFY(!TestAwait::awaitTask(notes.getNote(made->id())));
    }

    // A new template is listed under its own channel only, waiting for review on WhatsApp.
    void aTemplateIsCreatedAndListedUnderItsChannel()
    {
        const MessageTemplateService templates;
        const std::optional<MessageTemplate> made = TestAwait::awaitTask(templates.createTemplate(
            QStringLiteral("UTILITY"),
            Json{{"components", Json::array({Json{{"type", "BODY"}, {"text", "Ready, {{1}}"}}})}},
            QStringLiteral("en"), QStringLiteral("pickup_ready"), {QStringLiteral("1")}));
        QVERIFY(made);
        const QList<MessageTemplate> whatsApp =
            TestAwait::awaitTask(templates.listWhatsAppTemplates());
        QCOMPARE(whatsApp.size(), 4);
        QCOMPARE(whatsApp.first().templateName(), QStringLiteral("pickup_ready"));
        QCOMPARE(whatsApp.first().status(), MessageTemplateStatus::pendingApproval);
        const QList<MessageTemplate> email = TestAwait::awaitTask(
            templates.listTemplates(QStringLiteral("EMAIL"), QStringLiteral("ses")));
        QCOMPARE(email.size(), 2);
    }

    // The rules' list by status, a status change that moves a rule between them, and a delete.
    void theRulesFollowTheirStatus()
    {
        const DecisionRepository rules;
        const auto active =
            TestAwait::awaitTask(rules.getDecisions({1, 25}, QStringLiteral("ACTIVE")));
        QCOMPARE(active.pagination().total(), 7);
        QVERIFY(TestAwait::awaitTask(
            rules.toggleDecisionStatus(QStringLiteral("rule-1"), DecisionStatus::PAUSED)));
        QCOMPARE(TestAwait::awaitTask(rules.getDecision(QStringLiteral("rule-1")))->status(),
                 DecisionStatus::PAUSED);
        QCOMPARE(TestAwait::awaitTask(rules.getDecisions({1, 25}, QStringLiteral("ACTIVE")))
                     .pagination()
                     .total(),
                 6);
        QVERIFY(TestAwait::awaitTask(rules.deleteDecision(QStringLiteral("rule-1"))));
        QCOMPARE(TestAwait::awaitTask(rules.getDecisions({1, 25})).pagination().total(), 9);
        // A rule without runs of its own has none, never another rule's record.
        QVERIFY(
            TestAwait::awaitTask(rules.getDecisionExecutions(QStringLiteral("dec-1"))).isEmpty());
    }

    // A check-in run now has a last run; an imported one is listed; a deleted one is gone.
    void theCheckInsKeepWhatHappens()
    {
        m_store->state().clock = [] { return QDateTime(QDate(2027, 1, 4), QTime(9, 0), Qt::UTC); };
        const RoutinesService routines;
        QVERIFY(TestAwait::awaitTask(routines.trigger(QStringLiteral("sched-r3"))));
        (void)TestAwait::awaitTask(routines.importFromLibrary(QStringLiteral("sched-daily-sales")));
        QVERIFY(TestAwait::awaitTask(routines.remove(QStringLiteral("sched-r2"))));
        const QList<Routine> listed = TestAwait::awaitTask(routines.listRoutines());
        QStringList names;
        for (const Routine& routine : listed) {
            names.append(routine.name());
        }
        QCOMPARE(names, (QStringList{QStringLiteral("Daily sales pulse"),
                                     QStringLiteral("Morning numbers"),
                                     QStringLiteral("Quarter close checklist")}));
        QCOMPARE(listed.last().lastFiredAt(),
                 Timestamp::parseIso8601(QStringLiteral("2027-01-04T09:00:00.000Z")));
        // The import the table refuses stays refused.
        QVERIFY_THROWS_EXCEPTION(std::exception, TestAwait::awaitTask(routines.importFromLibrary(
                                                     QStringLiteral("sched-review-watch"))));
    }

    // The menu counts what each page lists, before and after the page's changes.
    void theMenuCountsWhatThePagesList()
    {
        const auto counts = [] {
            return MenuCounts::fromJson(
                getJson(QStringLiteral("/dashboard/menu-counts")).at("data"));
        };
        const auto totals = [] {
            ContactRepository contacts(DioClient::instance());
            NoteRepository notes;
            TaskService::invalidateListCaches();
            return QList<qint64>{
                TestAwait::awaitTask(TaskService::getAllUserTasks()).value_or(QList<Task>()).size(),
                TestAwait::awaitTask(contacts.getCombinedContacts({1, 25})).pagination().total(),
                TestAwait::awaitTask(notes.getNotes({1, 25})).pagination().total(),
                TestAwait::awaitTask(GoalService().listGoalsPaginated({1, 25}))
                    .pagination()
                    .total(),
                TestAwait::awaitTask(DecisionRepository().getDecisions({1, 25}))
                    .pagination()
                    .total(),
                TestAwait::awaitTask(RoutinesService().listRoutines()).size()};
        };
        const auto menu = [&counts] {
            const MenuCounts::Fields& f = counts().fields();
            return QList<qint64>{f.tasks, f.contacts, f.notes, f.goals, f.decisions, f.routines};
        };
        QCOMPARE(menu(), totals());
        QCOMPARE(menu(), (QList<qint64>{6, 3, 2, 3, 10, 3}));

        ContactRepository contacts(DioClient::instance());
        TestAwait::awaitTask(contacts.createContact({.name = QStringLiteral("Rui Costa")}));
        QVERIFY(TestAwait::awaitTask(TaskService::createTask(QStringLiteral("Order flour"))));
        QVERIFY(TestAwait::awaitTask(GoalService().deleteGoal(QStringLiteral("goals-g2"))));
        QCOMPARE(menu(), totals());
        QCOMPARE(menu(), (QList<qint64>{7, 4, 2, 2, 10, 3}));
    }

    // What the store does not keep still answers from the table: the onboarding's own goals,
    // and a category change of one of them.
    void whatTheStoreDoesNotKeepAnswersFromTheTable()
    {
        const QList<Goal> onboarding = TestAwait::awaitTask(GoalService().listGoals());
        QCOMPARE(onboarding.size(), 3);
        QCOMPARE(onboarding.first().id(), QStringLiteral("goal-reviews"));
        // The store would refuse a goal it does not hold; the table takes the change.
        (void)TestAwait::awaitTask(
            GoalService().updateGoal(QStringLiteral("goal-reviews"), Json{{"category", "growth"}}));
    }

    // The fixtures' dates move to the day the program starts: a date with a time of day by the
    // days from the fixtures' day, a calendar day not at all.
    void datesMoveToToday_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("days");
        QTest::addColumn<QByteArray>("moved");
        QTest::newRow("a date-time moves, its time stays")
            << QByteArray(R"({"at":"2026-12-19T08:35:00Z"})") << 9
            << QByteArray(R"({"at":"2026-12-28T08:35:00Z"})");
        QTest::newRow("into the next year")
            << QByteArray("2026-12-23T12:00:00") << 10 << QByteArray("2027-01-02T12:00:00");
        QTest::newRow("back in time") << QByteArray("2026-03-01T10:00:00.000Z") << -1
                                      << QByteArray("2026-02-28T10:00:00.000Z");
        QTest::newRow("a day of the fixtures' year moves")
            << QByteArray(R"({"date":"2026-12-01"})") << 9
            << QByteArray(R"({"date":"2026-12-10"})");
        QTest::newRow("a holiday's first year stays") << QByteArray(R"({"date":"2019-12-25"})") << 9
                                                      << QByteArray(R"({"date":"2019-12-25"})");
        QTest::newRow("a version named by its day stays")
            << QByteArray(R"("Version": "2012-10-17")") << 9
            << QByteArray(R"("Version": "2012-10-17")");
        QTest::newRow("digits around are not a date")
            << QByteArray("12026-12-19T08:35 2026-12-190") << 9
            << QByteArray("12026-12-19T08:35 2026-12-190");
        QTest::newRow("not a day of the calendar")
            << QByteArray("2026-13-40") << 9 << QByteArray("2026-13-40");
        QTest::newRow("no shift, no change")
            << QByteArray("2026-12-19T08:35:00Z") << 0 << QByteArray("2026-12-19T08:35:00Z");
    }

    void datesMoveToToday()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, days);
        QFETCH(QByteArray, moved);
        QCOMPARE(FixtureDates::shifted(text, days), moved);
        Json value = Json::array({text.toStdString(), Json{{"nested", text.toStdString()}}});
        FixtureDates::shiftIn(value, days);
        const Json expected =
            Json::array({moved.toStdString(), Json{{"nested", moved.toStdString()}}});
        QCOMPARE(QString::fromStdString(value.dump()), QString::fromStdString(expected.dump()));
        QCOMPARE(FixtureDates::shiftTo(FixtureDates::kFixturesDay.addDays(days)), days);
    }

    // The program's table answers with the dates moved, and the store's records too; the tests'
    // table, loaded without a shift, answers as written.
    void theProgramMovesTheFixturesDates()
    {
        const QDir fixtures(Fixtures::dir());
        LocalServiceRoutes::Services moved = LocalServiceRoutes::load(fixtures, {}, 9);
        LocalStore store(fixtures, 9);
        store.install(*moved.at("api"));
        QVERIFY(moved.at("api")->listen());
        EnvConfig::setHostOverridesForTesting(
            {moved.at("api")->baseUrl(), moved.at("auth")->baseUrl(), moved.at("ai")->baseUrl(),
             moved.at("sm")->baseUrl()});
        QCOMPARE(textAt(QStringLiteral("/reports/rep-copper-day"), "generatedAt"),
                 QStringLiteral("2026-12-29T07:00:00Z"));
        QCOMPARE(textAt(QStringLiteral("/tasks/t-1"), "dueDate", true),
                 QStringLiteral("2027-01-01T12:00:00Z"));
        EnvConfig::setHostOverridesForTesting(
            {m_services.at("api")->baseUrl(), m_services.at("auth")->baseUrl(),
             m_services.at("ai")->baseUrl(), m_services.at("sm")->baseUrl()});
        QCOMPARE(textAt(QStringLiteral("/reports/rep-copper-day"), "generatedAt"),
                 QStringLiteral("2026-12-20T07:00:00Z"));
    }

private:
    DioTestSupport::Fixture m_fixture;
    LocalServiceRoutes::Services m_services;
    std::unique_ptr<LocalStore> m_store;
};

KELD_TEST(TestLocalStore);
#include "tst_local_store.moc"

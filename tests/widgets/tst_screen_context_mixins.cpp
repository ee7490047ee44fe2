#include "support/test_registry.h"
#include "support/test_metatypes.h"
#include "widgets/settle_wait.h"

#include "models/task.h"
#include "app/router/builders/office_builders.h"
#include "pages/office/task_detail_page.h"
#include "pages/placeholder/placeholder_page.h"
#include "state/active_screen_context.h"
#include "state/root_state_holders.h"
#include "state/router_state.h"
#include "utils/clock.h"
#include "utils/timestamp.h"
#include "widgets/mixins/screen_context_registrar.h"
#include "widgets/mixins/single_entity_screen_context.h"

#include <nlohmann/json.hpp>

#include <QTest>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

constexpr qint64 kNowMicros = 1'765'800'000'123'000; // 2025-12-15T12:00:00.123Z

ScreenContextRegistrar::Lookup lookupOf(ActiveScreenContext& context)
{
    return [&context] { return &context; };
}

// A detail page of the kind the mixin serves: its entity is a plain map set by the test.
struct EntityPage {
    QWidget host;
    std::optional<JsonObject> entity;
    std::unique_ptr<SingleEntityScreenContext> context;

    EntityPage(ActiveScreenContext& screen, const QString& path, const QString& sourceId,
               std::optional<QString> title = {})
    {
        context = std::make_unique<SingleEntityScreenContext>(
            &host, lookupOf(screen), path, sourceId, [this] { return entity; }, std::move(title));
    }
};

} // namespace

class TestScreenContextMixins final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Clock::setOverride([] { return kNowMicros; });
    }
    void cleanup() { Clock::setOverride({}); }

    void taskDetailPagePublishesTheTask();
    void defaultTitle_data();
    void defaultTitle();
    void snapshotOfTheEnvelope_data();
    void snapshotOfTheEnvelope();
    void registersOnceAfterTheTurnForItsPath();
    void closedWithinItsFirstTurnLeavesTheContextUntouched();
    void pageAboveClosingLeavesNoRegistration();
    void pageBelowClosingKeepsTheNewerRegistration();
    void registrarRunsTheHostsBuilderOnRequest();
};

void TestScreenContextMixins::taskDetailPagePublishesTheTask()
{
    RootStateHolders holders;
    RouterState state;
    state.location = QStringLiteral("/tasks/t-42?tab=notes");
    state.path = QStringLiteral("/tasks/t-42");
    state.pathParameters.insert(QStringLiteral("id"), QStringLiteral("t-42"));
    state.fullPattern = QStringLiteral("/tasks/:id");
    state.holders = &holders;
    std::unique_ptr<QWidget> built(buildTaskDetailPage(state));
    auto* page = qobject_cast<TaskDetailPageV2*>(built.get());
    QVERIFY(page);
    QCOMPARE(page->controller()->taskId(), QStringLiteral("t-42"));
    ActiveScreenContext& screen = holders.activeScreenContext();
    QTRY_COMPARE_WITH_TIMEOUT(screen.route(), std::optional<QString>(QStringLiteral("/tasks/t-42")),
                              500);
    // Registered but still loading: no snapshot.
    QVERIFY(!screen.snapshotForRoute(QStringLiteral("/tasks/t-42")));

    page->setTask(Task({.id = QStringLiteral("t-42"),
                        .title = QStringLiteral("Book the venue"),
                        .description = QStringLiteral("  "),
                        .status = QStringLiteral("IN_PROGRESS"),
                        .dueDate = Timestamp::parseIso8601(QStringLiteral("2026-01-05T09:00Z"))}));
    const std::optional<ScreenSnapshot> snapshot =
        screen.snapshotForRoute(QStringLiteral("/tasks/t-42"));
    QVERIFY(snapshot);
    Json envelope = Json::object();
    envelope["id"] = "t-42";
    envelope["title"] = "Book the venue";
    envelope["status"] = "IN_PROGRESS";
    envelope["dueDate"] = "2026-01-05T09:00:00.000Z";
    Json module = Json::object();
    module["moduleId"] = "tasks.detail";
    module["title"] = "This task";
    module["itemCount"] = 1;
    module["envelope"] = envelope;
    Json expected = Json::object();
    expected["source"] = "tasks.detail";
    expected["capturedAt"] = "2025-12-15T12:00:00.123Z";
    expected["modules"] = Json::array({module});
    expected["targetEntityId"] = "t-42";
    QCOMPARE(QString::fromStdString(snapshot->toJson().dump()),
             QString::fromStdString(expected.dump()));
    QVERIFY(!screen.snapshotForRoute(QStringLiteral("/tasks/t-43")));

    built.reset();
    QVERIFY(!screen.snapshotForRoute(QStringLiteral("/tasks/t-42")));
    QVERIFY(!screen.route());
}

void TestScreenContextMixins::defaultTitle_data()
{
    QTest::addColumn<QString>("sourceId");
    QTest::addColumn<QString>("title");
    QTest::newRow("plural before the dot") << "tasks.detail"
                                           << "This task";
    QTest::newRow("reviews") << "reviews.detail"
                             << "This review";
    QTest::newRow("no dot") << "calendar"
                            << "This calendar";
    QTest::newRow("only one final s goes") << "strategies.detail"
                                           << "This strategie";
    QTest::newRow("singular part stays") << "audit.detail"
                                         << "This audit";
}

void TestScreenContextMixins::defaultTitle()
{
    QFETCH(QString, sourceId);
    QFETCH(QString, title);
    QCOMPARE(SingleEntityScreenContext::defaultContextTitle(sourceId), title);
}

void TestScreenContextMixins::snapshotOfTheEnvelope_data()
{
    QTest::addColumn<QString>("envelope");
    QTest::addColumn<std::optional<QString>>("title");
    QTest::addColumn<QString>("moduleTitle");
    QTest::addColumn<std::optional<QString>>("target");
    using V = std::optional<QString>;
    const auto text = [](const Json& json) { return QString::fromStdString(json.dump()); };
    QTest::newRow("text id") << text({{"id", "r1"}, {"rating", 4}}) << V() << "This review"
                             << V("r1");
    QTest::newRow("numeric id gives its text form")
        << text({{"id", 1234}, {"rating", 4}}) << V() << "This review" << V("1234");
    QTest::newRow("no id: no target") << text({{"rating", 4}}) << V() << "This review" << V();
    QTest::newRow("null id: no target") << text({{"id", nullptr}}) << V() << "This review" << V();
    QTest::newRow("a fixed title replaces the rule")
        << text({{"id", "a1"}}) << V("This approval") << "This approval" << V("a1");
}

void TestScreenContextMixins::snapshotOfTheEnvelope()
{
    QFETCH(QString, envelope);
    QFETCH(std::optional<QString>, title);
    QFETCH(QString, moduleTitle);
    QFETCH(std::optional<QString>, target);
    ActiveScreenContext screen;
    EntityPage page(screen, QStringLiteral("/reviews/x"), QStringLiteral("reviews.detail"), title);
    QVERIFY(!page.context->buildSnapshot());
    page.entity = JsonObject(Json::parse(envelope.toStdString()));
    const std::optional<ScreenSnapshot> snapshot = page.context->buildSnapshot();
    QVERIFY(snapshot);
    QCOMPARE(snapshot->source(), QStringLiteral("reviews.detail"));
    QCOMPARE(snapshot->capturedAt(), QStringLiteral("2025-12-15T12:00:00.123Z"));
    QCOMPARE(snapshot->modules().size(), 1);
    const ScreenSnapshotModule& module = snapshot->modules().first();
    QCOMPARE(module.moduleId(), QStringLiteral("reviews.detail"));
    QCOMPARE(module.title(), moduleTitle);
    QCOMPARE(module.itemCount(), 1);
    QVERIFY(!module.summary());
    QCOMPARE(QString::fromStdString(module.envelope().json().dump()), envelope);
    QCOMPARE(snapshot->targetEntityId(), target);
    QVERIFY(!snapshot->intent());
    QCOMPARE(snapshot->toJson().contains("targetEntityId"), target.has_value());
}

void TestScreenContextMixins::registersOnceAfterTheTurnForItsPath()
{
    ActiveScreenContext screen;
    EntityPage page(screen, QStringLiteral("/tracked-pages/p1?from=list#top"),
                    QStringLiteral("tracked_pages.detail"), QStringLiteral("This tracked page"));
    page.entity = JsonObject(Json{{"id", "p1"}});
    // Nothing at start: registration waits for the page to be built and shown.
    QCOMPARE(page.context->registrar().phase(), ScreenContextRegistrar::Phase::notRegistered);
    QVERIFY(!screen.route());
    QTRY_COMPARE_WITH_TIMEOUT(page.context->registrar().phase(),
                              ScreenContextRegistrar::Phase::registered, 500);
    QCOMPARE(screen.route(), std::optional<QString>(QStringLiteral("/tracked-pages/p1")));
    // A record always present gives a snapshot at once; only for the registered path.
    QVERIFY(screen.snapshotForRoute(QStringLiteral("/tracked-pages/p1")));
    QVERIFY(!screen.snapshotForRoute(QStringLiteral("/tracked-pages/p2")));
}

void TestScreenContextMixins::closedWithinItsFirstTurnLeavesTheContextUntouched()
{
    ActiveScreenContext screen;
    auto other = std::make_shared<const ActiveScreenContext::Builder>(
        []() -> std::optional<ScreenSnapshot> { return ScreenSnapshot(); });
    screen.setBuilder(other, QStringLiteral("/calendar"));
    {
        EntityPage page(screen, QStringLiteral("/tasks/t1"), QStringLiteral("tasks.detail"));
    }
    // The turns after the page's first one, where a registration would have come.
    SettleWait::handlePending(&screen);
    QCOMPARE(screen.route(), std::optional<QString>(QStringLiteral("/calendar")));
    QVERIFY(screen.snapshotForRoute(QStringLiteral("/calendar")));
}

void TestScreenContextMixins::pageAboveClosingLeavesNoRegistration()
{
    ActiveScreenContext screen;
    EntityPage below(screen, QStringLiteral("/contacts/c1"), QStringLiteral("contacts.detail"));
    below.entity = JsonObject(Json{{"id", "c1"}});
    QTRY_COMPARE_WITH_TIMEOUT(screen.route(),
                              std::optional<QString>(QStringLiteral("/contacts/c1")), 500);
    auto above = std::make_unique<EntityPage>(screen, QStringLiteral("/notes/n1"),
                                              QStringLiteral("notes.detail"));
    above->entity = JsonObject(Json{{"id", "n1"}});
    QTRY_COMPARE_WITH_TIMEOUT(screen.route(), std::optional<QString>(QStringLiteral("/notes/n1")),
                              500);
    above.reset();
    // The page below does not register again until it is opened anew.
    QVERIFY(!screen.snapshotForRoute(QStringLiteral("/contacts/c1")));
    QVERIFY(!screen.route());
}

void TestScreenContextMixins::pageBelowClosingKeepsTheNewerRegistration()
{
    ActiveScreenContext screen;
    auto old = std::make_unique<EntityPage>(screen, QStringLiteral("/contacts/c1"),
                                            QStringLiteral("contacts.detail"));
    QTRY_COMPARE_WITH_TIMEOUT(screen.route(),
                              std::optional<QString>(QStringLiteral("/contacts/c1")), 500);
    EntityPage replacement(screen, QStringLiteral("/notes/n1"), QStringLiteral("notes.detail"));
    replacement.entity = JsonObject(Json{{"id", "n1"}});
    QTRY_COMPARE_WITH_TIMEOUT(screen.route(), std::optional<QString>(QStringLiteral("/notes/n1")),
                              500);
    // The replaced page is disposed after the new one registered: the new registration stays.
    old.reset();
    QCOMPARE(screen.route(), std::optional<QString>(QStringLiteral("/notes/n1")));
    QVERIFY(screen.snapshotForRoute(QStringLiteral("/notes/n1")));
}

void TestScreenContextMixins::registrarRunsTheHostsBuilderOnRequest()
{
    ActiveScreenContext screen;
    QWidget host;
    int items = 0;
    ScreenContextRegistrar registrar(&host, lookupOf(screen), QStringLiteral("/goals"),
                                     [&items]() -> std::optional<ScreenSnapshot> {
                                         if (items == 0) {
                                             return std::nullopt;
                                         }
                                         return ScreenSnapshot(
                                             {.source = QStringLiteral("goals.list")});
                                     });
    QTRY_COMPARE_WITH_TIMEOUT(registrar.phase(), ScreenContextRegistrar::Phase::registered, 500);
    // Not run at registration; each request reflects the page at that moment.
    QVERIFY(!screen.snapshotForRoute(QStringLiteral("/goals")));
    items = 3;
    const auto snapshot = screen.snapshotForRoute(QStringLiteral("/goals"));
    QVERIFY(snapshot);
    QCOMPARE(snapshot->source(), QStringLiteral("goals.list"));
}

KELD_TEST(TestScreenContextMixins);
#include "tst_screen_context_mixins.moc"

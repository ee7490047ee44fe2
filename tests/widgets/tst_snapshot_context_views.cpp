#include "support/test_registry.h"

#include "models/conversation_handoff.h"
#include "models/home_widget.h"
#include "models/home_widget_preview.h"
#include "models/screen_snapshot.h"
#include "models/screen_snapshot_labels.h"
#include "models/setup_session_context.h"
#include "state/active_screen_context.h"
#include "state/screen_context_registry.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/styled_text_label.h"
#include "utils/clock.h"
#include "utils/json_read.h"
#include "utils/timestamp.h"
#include "widgets/chat/contextual_list_view.h"
#include "widgets/chat/screen_context_deeplink_button.h"
#include "widgets/chat/screen_context_scope.h"
#include "widgets/chat/screen_snapshot_accordion.h"
#include "widgets/chat/setup_session_context_accordion.h"
#include "widgets/chat/snapshot_module_section.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

// A dashboard tile of `moduleId`: "title", "summary" as its subtitle, and the "metadata" object.
HomeWidget snapshotTile(const QString& moduleId, const nlohmann::ordered_json& data)
{
    HomeWidget::Fields fields;
    fields.id = moduleId;
    fields.title = JsonRead::lenientText(data, "title").value_or(moduleId);
    fields.subtitle = JsonRead::lenientText(data, "summary");
    fields.metadata = JsonRead::lenientObjectCopy(data, "metadata");
    return HomeWidget(std::move(fields));
}

// The local time on the given local date and clock, as UTC ISO-8601 text.
QString localIso(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::LocalTime).toUTC().toString(Qt::ISODate);
}

ScreenSnapshotModule module(const QString& id, qint64 count, const Json& envelope,
                            std::optional<QString> summary = {})
{
    return ScreenSnapshotModule({.moduleId = id,
                                 .title = QStringLiteral("Tasks"),
                                 .itemCount = count,
                                 .summary = std::move(summary),
                                 .envelope = JsonObject(envelope)});
}

SetupSessionContext setup(QString kind, std::optional<QString> origin, std::optional<QString> goal,
                          std::optional<QString> strategy)
{
    return SetupSessionContext({.kind = std::move(kind),
                                .originHint = std::move(origin),
                                .goalName = std::move(goal),
                                .existingStrategyName = std::move(strategy)});
}

} // namespace

class TestSnapshotContextViews final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        Clock::setOverride({});
        ScreenContextRegistry::dashboard().clearAll();
    }

    void sourceLabel_data();
    void sourceLabel();
    void capturedAt_data();
    void capturedAt();
    void snapshotHeaderAndBody();
    void moduleSectionRevealsHiddenLines();
    void headingCountsItems_data();
    void headingCountsItems();
    void previewReaders();
    void summonOpensASeededChat();
    void setupHeader_data();
    void setupHeader();
    void setupBodyLeavesOutAbsentLines();
    void leavingAListPageLeavesNoBuilder();
    void aReplacedBuilderSurvivesTheOldList();
    void removingATileRemovesItsModule();
};

void TestSnapshotContextViews::sourceLabel_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("dashboard") << "dashboard"
                               << "dashboard snapshot";
    QTest::newRow("known list") << "tasks.list"
                                << "tasks snapshot";
    QTest::newRow("mentions") << "mentions.list"
                              << "mentions snapshot";
    QTest::newRow("sources") << "input_streams.list"
                             << "sources snapshot";
    QTest::newRow("calendar") << "calendar.events"
                              << "calendar snapshot";
    QTest::newRow("analytics") << "analytics.dashboard"
                               << "analytics snapshot";
    QTest::newRow("audit") << "audit.dashboard"
                           << "audit snapshot";
    QTest::newRow("approval") << "pending_actions.detail"
                              << "this approval";
    QTest::newRow("team member") << "team.detail"
                                 << "this team member";
    QTest::newRow("contact list") << "contact_lists.detail"
                                  << "this contact list";
    QTest::newRow("restaurant zone") << "restaurant_floor.detail"
                                     << "this floor zone";
    QTest::newRow("both spellings of sources") << "inputStreams.list"
                                               << "sources snapshot";
    QTest::newRow("known detail") << "decisions.detail"
                                  << "this rule";
    QTest::newRow("floor zones") << "retail_floor.detail"
                                 << "this floor zone";
    QTest::newRow("unknown list") << "foo_bar.list"
                                  << "foo bar snapshot";
    QTest::newRow("unknown detail loses one s") << "campaigns.detail"
                                                << "this campaign";
    QTest::newRow("unknown detail, blanks and only one s") << "press_releases.detail"
                                                           << "this press release";
    QTest::newRow("unknown dashboard") << "ad_spend.dashboard"
                                       << "ad spend snapshot";
    QTest::newRow("unknown events") << "meetings.events"
                                    << "meetings snapshot";
    QTest::newRow("no suffix") << "inbox"
                               << "inbox snapshot";
    QTest::newRow("a suffix only at the end") << "list.view"
                                              << "list.view snapshot";
}

void TestSnapshotContextViews::sourceLabel()
{
    QFETCH(QString, source);
    QFETCH(QString, phrase);
    QCOMPARE(ScreenSnapshotLabels::sourceLabel(source), phrase);
}

void TestSnapshotContextViews::capturedAt_data()
{
    QTest::addColumn<QString>("capturedAt");
    QTest::addColumn<QString>("shown");
    const QDate today(2026, 3, 10);
    QTest::newRow("empty") << QString() << "just now";
    QTest::newRow("not a date") << "soon-ish"
                                << "soon-ish";
    QTest::newRow("today") << localIso(today, QTime(9, 5)) << "today, 09:05";
    QTest::newRow("yesterday") << localIso(today.addDays(-1), QTime(23, 59)) << "yesterday, 23:59";
    QTest::newRow("earlier") << localIso(QDate(2026, 3, 5), QTime(14, 7)) << "05 Mar 14:07";
}

void TestSnapshotContextViews::capturedAt()
{
    QFETCH(QString, capturedAt);
    QFETCH(QString, shown);
    const Timestamp now =
        Timestamp::fromQDateTime(QDateTime(QDate(2026, 3, 10), QTime(18, 30), Qt::LocalTime));
    QCOMPARE(ScreenSnapshotLabels::formatCapturedAt(capturedAt, now), shown);
}

void TestSnapshotContextViews::snapshotHeaderAndBody()
{
    const qint64 nowMicros = QDateTime::currentDateTime().toMSecsSinceEpoch() * 1000;
    Clock::setOverride([nowMicros] { return nowMicros; });
    const QString aMinuteAgo =
        Timestamp::fromMicrosSinceEpoch(nowMicros - 60'000'000, true).toIso8601();
    ScreenSnapshotAccordion card(
        ScreenSnapshot({.source = QStringLiteral("tasks.list"), .capturedAt = aMinuteAgo}));
    QVERIFY(card.headerText().startsWith(QStringLiteral("Started from tasks snapshot at ")));
    // A minute ago is today unless the test runs in the first minute after midnight.
    if (QDateTime::currentDateTime().time() > QTime(0, 2)) {
        QVERIFY(card.headerText().contains(QStringLiteral(" at today, ")));
    }
    QVERIFY(!card.isExpanded());
    QVERIFY(!card.body());

    QTest::keyClick(card.header(), Qt::Key_Space);
    QVERIFY(card.isExpanded());
    const auto lines = card.body()->findChildren<StyledTextLabel*>();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first()->text(),
             QStringLiteral("No widgets were on screen when this conversation started."));
    card.toggle();
    QVERIFY(!card.isExpanded());
    QVERIFY(card.body()->isHidden());

    ScreenSnapshotAccordion empty(ScreenSnapshot({.source = QStringLiteral("x.detail")}));
    QCOMPARE(empty.headerText(), QStringLiteral("Started from this x at just now"));
}

void TestSnapshotContextViews::moduleSectionRevealsHiddenLines()
{
    Json items = Json::array();
    for (int i = 1; i <= 7; ++i) {
        items.push_back({{"id", "t" + std::to_string(i)}, {"title", "Task " + std::to_string(i)}});
    }
    items[0]["subtitle"] = "  Today ";
    items[1]["title"] = "  Plan launch  ";
    // Malformed rows and rows without a title are left out; the others still show.
    items.insert(items.begin() + 2, Json{{"title", "no id"}});
    items.insert(items.begin() + 2, Json{{"id", "x"}, {"title", "bad subtitle"}, {"subtitle", 3}});
    items.insert(items.begin() + 2, Json{{"id", "y"}, {"title", "   "}});
    items.insert(items.begin() + 2, Json("not a map"));
    SnapshotModuleSection section(module(QStringLiteral("tasks.list"), 12,
                                         Json{{"previewItems", items}},
                                         QStringLiteral("12 open tasks")));
    QCOMPARE(section.headingText(), QStringLiteral("Tasks  ·  12 items"));
    QCOMPARE(section.shownLines(),
             (QStringList{"12 open tasks", "Task 1 — Today", "Plan launch", "Task 3"}));
    QVERIFY(section.expandToggle());
    QCOMPARE(section.expandToggleText(), QStringLiteral("Show 4 more"));
    QCOMPARE(section.expandToggle()->accessibleName(), QStringLiteral("Show 4 more"));
    QTest::keyClick(section.expandToggle(), Qt::Key_Return);
    QVERIFY(section.isExpanded());
    QCOMPARE(section.expandToggleText(), QStringLiteral("Hide 4 more"));
    QCOMPARE(section.shownLines(), (QStringList{"12 open tasks", "Task 1 — Today", "Plan launch",
                                                "Task 3", "Task 4", "Task 5", "Task 6", "Task 7"}));
    QTest::keyClick(section.expandToggle(), Qt::Key_Return);
    QCOMPARE(section.shownLines().size(), 4);

    // Without preview rows, scalar entries other than "id" become lines: the first as its value
    // alone (untrimmed), later ones as "key: value".
    const Json flat = Json::parse(
        R"({"id":"g1","name":" Grow revenue","previewItems":[{"title":"no id"}],"status":"active",
            "blank":" ","tags":["a"],"owner":{"n":1},"none":null,"count":4})");
    SnapshotModuleSection entity(module(QStringLiteral("goals.detail"), 1, flat));
    QCOMPARE(entity.shownLines(), (QStringList{" Grow revenue", "status: active", "count: 4"}));
    QVERIFY(!entity.expandToggle());

    // Neither rows nor scalars: the summary alone.
    SnapshotModuleSection bare(
        module(QStringLiteral("x"), 0, Json{{"list", {1, 2}}}, QStringLiteral("Nothing here")));
    QCOMPARE(bare.shownLines(), QStringList{"Nothing here"});
}

void TestSnapshotContextViews::headingCountsItems_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << qint64(0) << "  ·  0 items";
    QTest::newRow("one") << qint64(1) << "  ·  1 item";
    QTest::newRow("two") << qint64(2) << "  ·  2 items";
}

void TestSnapshotContextViews::headingCountsItems()
{
    QFETCH(qint64, count);
    QFETCH(QString, text);
    QCOMPARE(SnapshotModuleSection::countText(count), text);
}

void TestSnapshotContextViews::previewReaders()
{
    const Json metadata = Json::parse(
        R"({"previewItems":[{"id":"a","title":"A"},7,{"id":"b","title":"B","subtitle":null}],
            "previewRemainder":3.9})");
    const QList<HomeWidgetPreviewItem> items = HomeWidgetPreview::previewItems(metadata);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(1).title(), QStringLiteral("B"));
    QVERIFY(!items.at(1).subtitle());
    QCOMPARE(HomeWidgetPreview::previewRemainder(metadata), 3);
    QCOMPARE(HomeWidgetPreview::previewRemainder(Json{{"previewRemainder", -2}}), -2);
    QCOMPARE(HomeWidgetPreview::previewRemainder(Json{{"previewRemainder", "5"}}), 0);
    QVERIFY(HomeWidgetPreview::previewItems(Json{{"previewItems", "x"}}).isEmpty());
    // One malformed row fails the whole list.
    QVERIFY_THROWS_EXCEPTION(
        JsonReadError, HomeWidgetPreview::previewItems(Json::parse(
                           R"({"previewItems":[{"id":"a","title":"A"},{"id":1,"title":"B"}]})")));
}

void TestSnapshotContextViews::summonOpensASeededChat()
{
    QWidget page;
    QStringList locations;
    std::optional<ConversationHandoff> handed;
    ScreenContextDeeplinkButton::setNavigator(
        [&](QWidget* context, const QString& location, const ConversationHandoff& handoff) {
            QCOMPARE(context, &page);
            locations.append(location);
            handed = handoff;
        });
    std::optional<ScreenIntent> askedIntent;
    std::optional<QString> askedTarget = QStringLiteral("unset");
    ScreenContextDeeplinkButton::summon(
        &page, QStringLiteral("I'd like to add a goal — "),
        [&](ScreenIntent intent, const std::optional<QString>& target) {
            askedIntent = intent;
            askedTarget = target;
            return std::optional(ScreenSnapshot({.source = QStringLiteral("goals.list")}));
        });
    ScreenContextDeeplinkButton::setNavigator({});
    QCOMPARE(locations, QStringList{"/conversation/new"});
    QCOMPARE(askedIntent, std::optional(ScreenIntent::AddGoal));
    QVERIFY(!askedTarget);
    QVERIFY(handed);
    QCOMPARE(handed->seedText, std::optional<QString>(QStringLiteral("I'd like to add a goal — ")));
    QVERIFY(handed->screenSnapshot);
    QCOMPARE(handed->screenSnapshot->source(), QStringLiteral("goals.list"));
    QVERIFY(!handed->attachments);
}

void TestSnapshotContextViews::setupHeader_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("goal");
    QTest::addColumn<QString>("strategy");
    QTest::addColumn<bool>("hasStrategy");
    QTest::addColumn<QString>("header");
    QTest::newRow("edit with a goal") << "growth"
                                      << "edit"
                                      << "Double bookings"
                                      << "" << false << "Edit · Growth · Double bookings";
    QTest::newRow("empty kind") << ""
                                << "new"
                                << ""
                                << "" << false << "New · Setup";
    QTest::newRow("dashboard origin, strategy wins")
        << "strategy"
        << "dashboard-typed"
        << "Goal"
        << "  Spring push " << true << "From dashboard · Strategy · Spring push";
    QTest::newRow("empty strategy does not fall back to the goal")
        << "strategy"
        << "restrategize"
        << "Goal"
        << "" << true << "Restrategize · Strategy";
    QTest::newRow("unknown origin") << "plan"
                                    << "elsewhere"
                                    << ""
                                    << "" << false << "Setup · Plan";
}

void TestSnapshotContextViews::setupHeader()
{
    QFETCH(QString, kind);
    QFETCH(QString, origin);
    QFETCH(QString, goal);
    QFETCH(QString, strategy);
    QFETCH(bool, hasStrategy);
    QFETCH(QString, header);
    const SetupSessionContext context =
        setup(kind, origin, goal.isEmpty() ? std::nullopt : std::optional(goal),
              hasStrategy ? std::optional(strategy) : std::nullopt);
    QCOMPARE(SetupSessionContextAccordion(context).headerText(), header);
}

void TestSnapshotContextViews::setupBodyLeavesOutAbsentLines()
{
    SetupSessionContextAccordion card(setup(QStringLiteral("growth"), QStringLiteral("edit"),
                                            QStringLiteral("Double bookings"), std::nullopt));
    card.setExpanded(true);
    QStringList labels;
    QStringList values;
    for (const StyledTextLabel* label : card.body()->findChildren<StyledTextLabel*>()) {
        (label->objectName() == QLatin1String("kvLabel") ? labels : values).append(label->text());
    }
    QCOMPARE(labels, (QStringList{"Kind", "Origin", "Goal"}));
    QCOMPARE(values, (QStringList{"Growth", "Edit", "Double bookings"}));
}

void TestSnapshotContextViews::leavingAListPageLeavesNoBuilder()
{
    ActiveScreenContext context;
    auto inputs = ContextualListView::inputsFor<QString>(
        QStringLiteral("tasks.list"), QStringLiteral("tasks.list"), QStringLiteral("Tasks"),
        QStringLiteral("tasks"), QStringList{"Call Ann", "Plan launch"},
        [](const QString& title) {
            return JsonObject(Json{{"title", title.toStdString()}});
        },
        [](const QList<QString>& items) { return QString::number(items.size()) + " open"; },
        QStringLiteral("No tasks"));
    auto view = std::make_unique<ContextualListView>([&context] { return &context; },
                                                     std::move(inputs), new QWidget);
    QVERIFY(!context.snapshotForRoute(QStringLiteral("/tasks")));
    QTRY_VERIFY_WITH_TIMEOUT(view->hasPublished(), 1000);
    const std::optional<ScreenSnapshot> snapshot =
        context.snapshotForRoute(QStringLiteral("/tasks"));
    QVERIFY(snapshot);
    QCOMPARE(snapshot->source(), QStringLiteral("tasks.list"));
    QCOMPARE(snapshot->modules().size(), 1);
    QCOMPARE(snapshot->modules().first().itemCount(), 2);
    QCOMPARE(snapshot->modules().first().summary(), std::optional<QString>("2 open"));
    QCOMPARE(QString::fromStdString(snapshot->modules().first().envelope().json().dump()),
             QStringLiteral(R"({"tasks":[{"title":"Call Ann"},{"title":"Plan launch"}]})"));

    // A rebuild with an empty list publishes the empty summary and an empty envelope.
    view->setInputs({QStringLiteral("tasks.list"),
                     QStringLiteral("tasks.list"),
                     QStringLiteral("Tasks"),
                     QStringLiteral("tasks"),
                     {},
                     QStringLiteral("No tasks")});
    const std::optional<ScreenSnapshot> empty = context.snapshotForRoute(QStringLiteral("/tasks"));
    QVERIFY(empty);
    QCOMPARE(empty->modules().first().summary(), std::optional<QString>("No tasks"));
    QVERIFY(empty->modules().first().envelope().isEmpty());

    view.reset();
    QVERIFY(!context.snapshotForRoute(QStringLiteral("/tasks")));
}

void TestSnapshotContextViews::aReplacedBuilderSurvivesTheOldList()
{
    ActiveScreenContext context;
    const auto lookup = [&context] { return &context; };
    auto older = std::make_unique<ContextualListView>(
        lookup, ContextualListView::Inputs{QStringLiteral("tasks.list")}, new QWidget);
    QTRY_VERIFY_WITH_TIMEOUT(older->hasPublished(), 1000);
    ContextualListView newer(lookup, ContextualListView::Inputs{QStringLiteral("goals.list")},
                             new QWidget);
    QTRY_VERIFY_WITH_TIMEOUT(newer.hasPublished(), 1000);
    older.reset();
    const std::optional<ScreenSnapshot> snapshot = context.snapshotForRoute(QStringLiteral("/"));
    QVERIFY(snapshot);
    QCOMPARE(snapshot->source(), QStringLiteral("goals.list"));
}

void TestSnapshotContextViews::removingATileRemovesItsModule()
{
    ScreenContextRegistry& registry = ScreenContextRegistry::dashboard();
    const Json metadata = Json::parse(
        R"({"previewItems":[{"id":"a","title":"A"},{"id":"b","title":"B"},{"id":"c","title":"C"}],
            "previewRemainder":2})");
    auto tile = std::make_unique<ScreenContextScope>(
        snapshotTile(QStringLiteral("revenue"),
                     Json{{"title", "Revenue"}, {"summary", "Up 4%"}, {"metadata", metadata}}),
        QStringLiteral("revenue"), new QWidget);
    ScreenContextScope unnamed(snapshotTile(QStringLiteral("x"), Json::object()), QString(),
                               new QWidget);
    std::optional<ScreenSnapshot> snapshot = registry.snapshot();
    QVERIFY(snapshot);
    QCOMPARE(snapshot->source(), QStringLiteral("dashboard"));
    QCOMPARE(snapshot->modules().size(), 1);
    const ScreenSnapshotModule& first = snapshot->modules().first();
    QCOMPARE(first.itemCount(), 5);
    QCOMPARE(first.title(), QStringLiteral("Revenue"));
    QCOMPARE(first.summary(), std::optional<QString>("Up 4%"));
    QCOMPARE(QString::fromStdString(first.envelope().json().dump()),
             QString::fromStdString(metadata.dump()));

    // A changed id leaves nothing under the old one; a tile without metadata has an empty
    // envelope and no items.
    tile->setInputs(snapshotTile(QStringLiteral("sales"), Json{{"title", "Sales"}}),
                    QStringLiteral("sales"));
    snapshot = registry.snapshot();
    QCOMPARE(snapshot->modules().size(), 1);
    QCOMPARE(snapshot->modules().first().moduleId(), QStringLiteral("sales"));
    QCOMPARE(snapshot->modules().first().itemCount(), 0);
    QVERIFY(!snapshot->modules().first().summary());
    QVERIFY(snapshot->modules().first().envelope().isEmpty());

    // A malformed preview row does not keep the tile out of the snapshot.
    tile->setInputs(snapshotTile(QStringLiteral("sales"),
                                 Json{{"title", "Sales"},
                                      {"metadata", Json::parse(R"({"previewItems":[{"id":1}],
                                                          "previewRemainder":4})")}}),
                    QStringLiteral("sales"));
    QCOMPARE(registry.snapshot()->modules().first().itemCount(), 4);

    tile.reset();
    QVERIFY(!registry.snapshot());
}

KELD_TEST(TestSnapshotContextViews);
#include "tst_snapshot_context_views.moc"

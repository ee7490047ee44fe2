#include "support/test_registry.h"

#include "models/confirm_proposal_event_v1.h"
#include "proposal_body_host.h"
#include "proposal_test_support.h"
#include "support/test_clock.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/goal_proposal_body.h"
#include "widgets/proposals/proposal_card_host.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/read_only_value.h"
#include "widgets/proposals/update_badge.h"

#include <QDateTime>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;

namespace {

Json eggSpec()
{
    return Json::parse(R"({"name": "168 eggs per bird", "anchorSubjectId": "subj-1",
        "touches": ["t1"], "metricName": "Eggs per bird", "metricUnit": "eggs",
        "metricDirection": "higher_is_better", "targetKind": "numeric", "targetValue": 168,
        "horizonKind": "window", "horizonEnd": "2026-03-05T00:00:00Z",
        "derivation": {"source": "chat"}})");
}

QStringList readOnlyLines(QWidget* root, const QString& key)
{
    InteractiveProposalCard* card = shownItemCard(root);
    QWidget* block = card ? card->fieldBlock(key) : nullptr;
    auto* value = block ? block->findChild<ReadOnlyValue*>() : nullptr;
    return value ? value->shownLines() : QStringList{QStringLiteral("<none>")};
}

GoalSpec specOf(const char* json)
{
    return GoalSpec::fromJson(Json::parse(json));
}

} // namespace

class TestGoalProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editableValueText_data();
    void editableValueText();
    void summaries_data();
    void summaries();
    void windowSummaryStartsToday();
    void recentOrToday_data();
    void recentOrToday();
    void readModeShowsSummariesUnderHeroTitle();
    void updateHeadingAndBadge_data();
    void updateHeadingAndBadge();
    void editsSurviveLeavingEditMode();
    void newGoalsGetNewStates();
    void typedValue_data();
    void typedValue();
    void qualitativeKeepsEarlierValue();
    void emptiedNameRemovesHeroTitle();
    void keyboardPicksKeepTheirPlace();
};

void TestGoalProposalBody::editableValueText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole keeps a fraction") << 168.0 << "168.0";
    QTest::newRow("shortest fraction") << 2.5 << "2.5";
    QTest::newRow("no spurious digits") << 0.1 << "0.1";
    QTest::newRow("negative") << -1200.0 << "-1200.0";
    QTest::newRow("a million without exponent") << 1000000.0 << "1000000.0";
}

void TestGoalProposalBody::editableValueText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    Json spec = eggSpec();
    spec["targetValue"] = value;
    HitlPayloadController controller;
    BodyHost host(goalProposalKind().entry.render);
    host.show(interruptMessage(Json{{"spec", spec}}), controller);
    tapEditToggle(host.body);
    ProposalTextField* field = fieldWithHint(host.body, QStringLiteral("e.g. 168"));
    QVERIFY(field);
    QCOMPARE(field->text(), text);
}

void TestGoalProposalBody::summaries_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("metric");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("horizon");
    QTest::newRow("grouped number with unit")
        << R"({"metricName":"Eggs","metricUnit":"eggs","targetValue":1234567,"horizonKind":"ongoing"})"
        << "Eggs\nHigher is better"
        << "1,234,567 eggs"
        << "Ongoing";
    QTest::newRow("fraction without unit, lower is better")
        << R"({"metricName":" Cost ","metricDirection":"lower_is_better","targetValue":2.5,"horizonKind":"lifespan_of_anchor"})"
        << "Cost\nLower is better"
        << "2.5"
        << "For this anchor's lifespan";
    QTest::newRow("negative whole number")
        << R"({"metricName":"Balance","targetValue":-1200,"horizonKind":"window"})"
        << "Balance\nHigher is better"
        << "-1,200"
        << "";
    QTest::newRow("unit stands in for a missing name")
        << R"({"metricUnit":"kg","targetValue":1000})"
        << "kg\nHigher is better"
        << "1,000 kg"
        << "Ongoing";
    QTest::newRow("nothing to measure, no value") << R"({"metricUnit":"  "})"
                                                  << ""
                                                  << ""
                                                  << "Ongoing";
    QTest::newRow("qualitative shows the trimmed description")
        << R"({"metricName":"Mood","targetKind":"qualitative","targetValue":5,"targetDescription":"  Calm mornings "})"
        << "Mood\nHigher is better"
        << "Calm mornings"
        << "Ongoing";
    QTest::newRow("window with only an end")
        << R"({"horizonKind":"window","horizonEnd":"2026-03-05T00:00:00Z"})"
        << ""
        << ""
        << "?  \u2192  5 Mar 2026";
    QTest::newRow("window dates in their own zone")
        << R"({"horizonKind":"window","horizonStart":"2025-12-31T23:30:00Z","horizonEnd":"2026-01-01T00:30:00Z"})"
        << ""
        << ""
        << "31 Dec 2025  \u2192  1 Jan 2026";
}

void TestGoalProposalBody::summaries()
{
    QFETCH(QString, spec);
    const GoalSpec goal = specOf(spec.toUtf8().constData());
    QTEST(GoalProposalText::metricSummary(goal), "metric");
    QTEST(GoalProposalText::targetSummary(goal), "target");
    QTEST(GoalProposalText::horizonSummary(goal), "horizon");
}

void TestGoalProposalBody::windowSummaryStartsToday()
{
    const QDateTime noon(QDate(2026, 2, 10), QTime(12, 0), Qt::LocalTime);
    TestClock clock(noon.toMSecsSinceEpoch() * 1000);
    const GoalSpec goal = GoalSpec({.horizonKind = GoalHorizonKind::window,
                                    .horizonStart = Timestamp::now(),
                                    .horizonEnd = Timestamp::parseIso8601("2026-03-05T00:00:00Z")});
    QCOMPARE(GoalProposalText::horizonSummary(goal),
             QStringLiteral("Today  \u2192  5 Mar 2026"));
}

void TestGoalProposalBody::recentOrToday_data()
{
    QTest::addColumn<qint64>("offsetMinutes"); // from local midnight today
    QTest::addColumn<bool>("recent");
    QTest::newRow("midnight today") << qint64(0) << true;
    QTest::newRow("late tonight") << qint64(23 * 60 + 59) << true;
    QTest::newRow("midnight tomorrow") << qint64(24 * 60) << false;
    QTest::newRow("seven days ago") << qint64(-7 * 24 * 60) << true;
    QTest::newRow("just after eight days ago") << qint64(-8 * 24 * 60 + 1) << true;
    QTest::newRow("eight days ago") << qint64(-8 * 24 * 60) << false;
}

void TestGoalProposalBody::recentOrToday()
{
    QFETCH(qint64, offsetMinutes);
    QFETCH(bool, recent);
    const QDateTime midnight(QDate(2026, 2, 10), QTime(0, 0), Qt::LocalTime);
    TestClock clock(midnight.addSecs(15 * 3600).toMSecsSinceEpoch() * 1000);
    const auto at = Timestamp::fromMicrosSinceEpoch(
        (midnight.toMSecsSinceEpoch() + offsetMinutes * 60000) * 1000, false);
    QCOMPARE(GoalProposalText::isRecentOrToday(at), recent);
    QCOMPARE(GoalProposalText::isRecentOrToday(std::nullopt), false);
}

void TestGoalProposalBody::readModeShowsSummariesUnderHeroTitle()
{
    const Message message = interruptMessage(Json{{"spec", eggSpec()}});
    HitlPayloadController controller;
    BodyHost host(goalProposalKind().entry.render);
    host.show(message, controller);
    InteractiveProposalCard* card = shownItemCard(host.body);
    QVERIFY(card);
    QCOMPARE(card->heroTitle(), QStringLiteral("168 eggs per bird"));
    QCOMPARE(card->fieldKeys(), QStringList({QStringLiteral("metric"), QStringLiteral("target"),
                                             QStringLiteral("horizon")}));
    QCOMPARE(readOnlyLines(host.body, QStringLiteral("metric")),
             QStringList({QStringLiteral("Eggs per bird"), QStringLiteral("Higher is better")}));
    QCOMPARE(readOnlyLines(host.body, QStringLiteral("target")), QStringList{"168 eggs"});
    QCOMPARE(readOnlyLines(host.body, QStringLiteral("horizon")),
             QStringList{QStringLiteral("?  \u2192  5 Mar 2026")});

    tapEditToggle(host.body);
    card = shownItemCard(host.body);
    QVERIFY(card->heroTitle().isEmpty());
    QCOMPARE(card->fieldKeys().first(), QStringLiteral("name"));
    QCOMPARE(fieldWithHint(host.body, QStringLiteral("e.g. 168"))->text(), QStringLiteral("168.0"));
    QCOMPARE(host.body->findChild<EditModeToggle*>()->text(), QStringLiteral("Done editing"));
    // Typed texts show in the summaries once editing is done.
    typeInto(fieldWithHint(host.body, QStringLiteral("Metric name")), QStringLiteral("Yield"));
    tap(chipLabelled(host.body, QStringLiteral("lower is better")));
    tapEditToggle(host.body);
    QCOMPARE(readOnlyLines(host.body, QStringLiteral("metric")),
             QStringList({QStringLiteral("Yield"), QStringLiteral("Lower is better")}));
}

void TestGoalProposalBody::updateHeadingAndBadge_data()
{
    QTest::addColumn<bool>("updates");
    QTest::addColumn<Json>("existingName");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("badge");
    QTest::newRow("named goal, trimmed")
        << true << Json("  Q3 revenue  ") << "Here's the update I drafted"
        << "I found \"Q3 revenue\" already \u2014 I'll update it in place.";
    QTest::newRow("blank name") << true << Json("   ") << "Here's the update I drafted"
                                << "I found this goal already \u2014 I'll update it in place.";
    QTest::newRow("name that is not text")
        << true << Json(42) << "Here's the update I drafted"
        << "I found this goal already \u2014 I'll update it in place.";
    QTest::newRow("no update, no badge")
        << false << Json("Q3 revenue") << "Here's what I drafted for you"
        << "";
}

void TestGoalProposalBody::updateHeadingAndBadge()
{
    QFETCH(bool, updates);
    QFETCH(Json, existingName);
    QFETCH(QString, heading);
    QFETCH(QString, badge);
    Json spec = eggSpec();
    if (updates) {
        spec["updatesGoalId"] = "goal-9";
    }
    const Message message =
        interruptMessage(Json::array({{{"spec", spec}, {"existingGoalName", existingName}}}));
    HitlPayloadController controller;
    BodyHost host(goalProposalKind().entry.render);
    host.show(message, controller);
    QCOMPARE(shownItemCard(host.body)->heading(), heading);
    auto* shownBadge = host.body->findChild<UpdateBadge*>();
    QCOMPARE(shownBadge ? shownBadge->text() : QString(), badge);
}

void TestGoalProposalBody::editsSurviveLeavingEditMode()
{
    const Message message = interruptMessage(Json::array({{{"spec", eggSpec()}}}));
    HitlPayloadController controller;
    BodyHost host(goalProposalKind().entry.render);
    host.show(message, controller);
    tapEditToggle(host.body);
    typeInto(fieldWithHint(host.body, QStringLiteral("Metric name")), QStringLiteral("Yield"));
    tap(chipLabelled(host.body, QStringLiteral("Qualitative")));
    typeInto(fieldWithHint(host.body, QStringLiteral("Describe the outcome")),
             QStringLiteral("Happy hens"));
    host.show(message, controller);

    // Leaving edit mode and coming back keeps the texts.
    tapEditToggle(host.body);
    tapEditToggle(host.body);
    QCOMPARE(fieldWithHint(host.body, QStringLiteral("Metric name"))->text(),
             QStringLiteral("Yield"));
    const Json sent = goalProposalKind()
                          .entry.confirmEvent(nullptr, message, controller)
                          ->toJson()["editedPayload"][0];
    QCOMPARE(QString::fromStdString(sent["metricName"].get<std::string>()),
             QStringLiteral("Yield"));
    QCOMPARE(QString::fromStdString(sent["targetDescription"].get<std::string>()),
             QStringLiteral("Happy hens"));
}

void TestGoalProposalBody::newGoalsGetNewStates()
{
    HitlPayloadController controller;
    BodyHost host(goalProposalKind().entry.render);
    host.show(interruptMessage(Json{{"spec", eggSpec()}}), controller);
    const auto first = itemCard(host.body)->state();
    host.show(interruptMessage(Json{{"spec", eggSpec()}}), controller);
    QCOMPARE(itemCard(host.body)->state(), first);
    Json changed = eggSpec();
    changed["targetValue"] = 170;
    host.show(interruptMessage(Json{{"spec", changed}}), controller);
    QVERIFY(itemCard(host.body)->state() != first);
    // A bare spec (both "name" and "anchorSubjectId") is read as a goal without a name to update.
    Json bare = eggSpec();
    bare["existingGoalName"] = "Ignored";
    bare["updatesGoalId"] = "goal-1";
    host.show(interruptMessage(bare), controller);
    QCOMPARE(host.body->findChild<UpdateBadge*>()->text(),
             QStringLiteral("I found this goal already \u2014 I'll update it in place."));
}

void TestGoalProposalBody::typedValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("letters keep the proposed value") << "lots"
                                                     << "168.0";
    QTest::newRow("empty keeps the proposed value") << ""
                                                    << "168.0";
    QTest::newRow("a number") << " 200 "
                              << "200.0";
    QTest::newRow("a fraction") << "2.75"
                                << "2.75";
    QTest::newRow("infinite keeps the proposed value") << "1e999"
                                                       << "168.0";
    QTest::newRow("not a number keeps the proposed value") << "nan"
                                                           << "168.0";
}

void TestGoalProposalBody::typedValue()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    const Message message = interruptMessage(Json{{"spec", eggSpec()}});
    HitlPayloadController controller;
    BodyHost host(goalProposalKind().entry.render);
    host.show(message, controller);
    tapEditToggle(host.body);
    typeInto(fieldWithHint(host.body, QStringLiteral("e.g. 168")), typed);
    const Json event =
        goalProposalKind().entry.confirmEvent(nullptr, message, controller)->toJson();
    QCOMPARE(QString::fromStdString(event["editedPayload"][0]["targetValue"].dump()), sent);
}

void TestGoalProposalBody::qualitativeKeepsEarlierValue()
{
    const Message message = interruptMessage(Json{{"spec", eggSpec()}});
    HitlPayloadController controller;
    BodyHost host(goalProposalKind().entry.render);
    host.show(message, controller);
    tapEditToggle(host.body);
    typeInto(fieldWithHint(host.body, QStringLiteral("e.g. 168")), QStringLiteral("180"));
    tap(chipLabelled(host.body, QStringLiteral("Qualitative")));
    QVERIFY(!fieldWithHint(host.body, QStringLiteral("e.g. 168")));
    ProposalTextField* description =
        fieldWithHint(host.body, QStringLiteral("Describe the outcome"));
    QVERIFY(description->isMultiline());
    typeInto(description, QStringLiteral("Healthy flock"));
    // Switching back shows the typed value again.
    tap(chipLabelled(host.body, QStringLiteral("Numeric")));
    QCOMPARE(fieldWithHint(host.body, QStringLiteral("e.g. 168"))->text(), QStringLiteral("180"));
    tap(chipLabelled(host.body, QStringLiteral("Qualitative")));
    const Json sent = goalProposalKind()
                          .entry.confirmEvent(nullptr, message, controller)
                          ->toJson()["editedPayload"][0];
    QCOMPARE(sent["targetKind"].get<std::string>(), std::string("qualitative"));
    QCOMPARE(sent["targetDescription"].get<std::string>(), std::string("Healthy flock"));
    QCOMPARE(sent["targetValue"].dump(), std::string("180.0"));
}

void TestGoalProposalBody::emptiedNameRemovesHeroTitle()
{
    const Message message = interruptMessage(Json{{"spec", eggSpec()}});
    HitlPayloadController controller;
    BodyHost host(goalProposalKind().entry.render);
    host.show(message, controller);
    tapEditToggle(host.body);
    typeInto(fieldWithHint(host.body, QStringLiteral("e.g. \"168 eggs per bird this FY\"")),
             QStringLiteral("   "));
    tapEditToggle(host.body);
    InteractiveProposalCard* card = shownItemCard(host.body);
    QVERIFY(card->heroTitle().isEmpty());
    QVERIFY(!card->findChild<QWidget*>(QStringLiteral("proposalHeroTitle")));
    QVERIFY(!card->fieldKeys().contains(QStringLiteral("name")));
    const Json sent = goalProposalKind().entry.confirmEvent(nullptr, message, controller)->toJson();
    QCOMPARE(sent["editedPayload"][0]["name"].dump(), std::string(R"("")"));
}

void TestGoalProposalBody::keyboardPicksKeepTheirPlace()
{
    const Message message = interruptMessage(Json{{"spec", eggSpec()}});
    HitlPayloadController controller;
    BodyHost host(goalProposalKind().entry.render);
    host.show(message, controller);
    QApplication::setActiveWindow(host.window.get());
    QVERIFY(QTest::qWaitForWindowActive(host.window.get()));
    auto* toggle = host.body->findChild<EditModeToggle*>()->button();
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    QTRY_VERIFY(host.body->findChild<EditModeToggle*>()->isEditing());
    ProposalChoiceChip* chip = chipLabelled(host.body, QStringLiteral("Lifespan of anchor"));
    chip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chip, Qt::Key_Space);
    ProposalChoiceChip* picked = chipLabelled(host.body, QStringLiteral("Lifespan of anchor"));
    QVERIFY(picked != chip);
    QVERIFY(picked->isSelected());
    QCOMPARE(QApplication::focusWidget(), picked);
    const Json sent = goalProposalKind().entry.confirmEvent(nullptr, message, controller)->toJson();
    QCOMPARE(sent["editedPayload"][0]["horizonKind"].get<std::string>(),
             std::string("lifespan_of_anchor"));
}

KELD_TEST(TestGoalProposalBody);
#include "tst_goal_proposal_body.moc"

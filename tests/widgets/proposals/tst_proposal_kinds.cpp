#include "support/test_registry.h"

#include "models/goal_spec.h"
#include "models/input_stream_spec.h"
#include "models/mandate_spec.h"
#include "models/subject_spec.h"
#include "proposal_body_host.h"
#include "proposal_test_support.h"
#include "support/json_metatype.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/document_proposal_body.h"
#include "widgets/proposals/goal_proposal_body.h"
#include "widgets/proposals/input_stream_proposal_body.h"
#include "widgets/proposals/mandate_proposal_body.h"
#include "widgets/proposals/playbook_proposal_body.h"
#include "widgets/proposals/presentation_edit_proposal_body.h"
#include "widgets/proposals/presentation_proposal_body.h"
#include "widgets/proposals/project_proposal_body.h"
#include "widgets/proposals/routine_proposal_body.h"
#include "widgets/proposals/sequence_proposal_body.h"
#include "widgets/proposals/story_project_proposal_body.h"
#include "widgets/proposals/subject_proposal_body.h"
#include "widgets/proposals/video_proposal_body.h"
#include "widgets/proposals/widget_proposal_body.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;

namespace {

// The body and confirm composer of each editable kind, by the name the rows use.
struct ProposalKindsEntry {
    PayloadRenderFn render;
    PayloadComposeFn confirm;
};

ProposalKindsEntry proposalKindsEntry(const QString& kind)
{
    static const QHash<QString, ProposalKindsEntry> entries{
        {QStringLiteral("goal"), {&renderGoalProposalBody, &composeGoalProposalConfirmEvent}},
        {QStringLiteral("mandate"),
         {&renderMandateProposalBody, &composeMandateProposalConfirmEvent}},
        {QStringLiteral("playbook"),
         {&renderPlaybookProposalBody, &composePlaybookProposalConfirmEvent}},
        {QStringLiteral("widget"), {&renderWidgetProposalBody, &composeWidgetProposalConfirmEvent}},
        {QStringLiteral("subject"),
         {&renderSubjectProposalBody, &composeSubjectProposalConfirmEvent}},
        {QStringLiteral("routine"),
         {&renderRoutineProposalBody, &composeRoutineProposalConfirmEvent}},
        {QStringLiteral("sequence"),
         {&renderSequenceProposalBody, &composeSequenceProposalConfirmEvent}},
        {QStringLiteral("project"),
         {&renderProjectProposalBody, &composeProjectProposalConfirmEvent}},
        {QStringLiteral("inputStream"),
         {&renderInputStreamProposalBody, &composeInputStreamProposalConfirmEvent}},
        {QStringLiteral("document"),
         {&renderDocumentProposalBody, &composeDocumentProposalConfirmEvent}},
        {QStringLiteral("presentation"),
         {&renderPresentationProposalBody, &composePresentationProposalConfirmEvent}},
        {QStringLiteral("presentationEdit"),
         {&renderPresentationEditProposalBody, &composePresentationEditProposalConfirmEvent}},
        {QStringLiteral("storyProject"),
         {&renderStoryProjectProposalBody, &composeStoryProjectProposalConfirmEvent}},
        {QStringLiteral("video"), {&renderVideoProposalBody, &composeVideoProposalConfirmEvent}},
    };
    return entries.value(kind);
}

Json proposalKindsEggSpec()
{
    return Json::parse(R"({"name": "168 eggs per bird", "anchorSubjectId": "subj-1",
        "touches": ["t1"], "metricName": "Eggs per bird", "metricUnit": "eggs",
        "metricDirection": "higher_is_better", "targetKind": "numeric", "targetValue": 168,
        "horizonKind": "window", "horizonEnd": "2026-03-05T00:00:00Z",
        "derivation": {"source": "chat"}})");
}

Json proposalKindsLaunchSpec()
{
    return Json::parse(
        R"({"name": "Competitor launches", "condition": "A rival announces a product",
        "action": "Notify me with a summary", "boundTo": ["news", "twitter.layer3"],
        "actionType": "NOTIFY", "priority": "HIGH", "anchorSubjectIds": ["subj-1"],
        "extendsMandateId": "m-2", "boundToAddenda": ["linkedin"]})");
}

Json proposalKindsMeetingRule()
{
    return Json::parse(R"({"content": "No meetings before 10 AM", "scope": "playbook:business",
        "subjectId": "0f6a1c2e-9b7d-4a55-8e21-3c4d5e6f7a8b", "customTag": "Ops",
        "updatesNoteId": "note-3"})");
}

Json proposalKindsAcmeSpec()
{
    return Json::parse(R"({"name": "Acme Bakery", "aliases": ["@acme", "Acme"],
        "category": "ORGANIZATION", "metadata": {"city": "Leeds"}, "canonicalId": "wd:Q42",
        "matchesExistingSubjectId": "subj-7"})");
}

Json proposalKindsPollSpec()
{
    return Json::parse(R"({"name": "Rival tweets", "provider": "twitter", "source": "@rival",
        "kind": "POLL", "cadenceMinutes": 60, "tags": ["competitors"], "updatesStreamId": "st-1"})");
}

Json proposalKindsMorningProposal()
{
    return Json{{"proposalIndexId", "p-1"}, {"spec", Json::parse(R"({"name": "Morning mentions",
                    "intent": "Start the day informed", "action": "Summarise overnight mentions",
                    "clockCron": "0 8 * * 1-5", "timezone": "Europe/London",
                    "cadenceLabel": "Weekdays at 8:00"})")}};
}

Json proposalKindsTastingProposal()
{
    return Json{{"proposalIndexId", "p-1"}, {"spec", Json::parse(R"({"name": "After the tasting",
            "description": "Thank them and book a call",
            "steps": [
                {"order": 2, "offsetDays": 3, "channel": "email", "brief": " Ask for a call ",
                 "cadenceLabel": "  "},
                {"order": 1, "offsetDays": 0, "offsetHours": 2, "channel": "email",
                 "brief": "Say thanks", "cadenceLabel": "Same day"}],
            "stopOnReply": true, "maxSteps": 4, "enrollContactIds": ["c-1", "c-2"]})")}};
}

const QString kProposalKindsBare =
    QStringLiteral(R"({"kind":"confirm-proposal-v1","proposalId":"int-1"})");
const QString kProposalKindsBareMessage =
    QStringLiteral(R"({"kind":"confirm-proposal-v1","proposalId":"msg-1"})");

// Runs one step of a row's script on the body: "type|<field hint>|<text>" types into the field,
// "tap|<chip label>" taps the chip.
void proposalKindsStep(QWidget* body, const QString& step)
{
    const QStringList parts = step.split(QLatin1Char('|'));
    if (parts.first() == QLatin1String("type")) {
        ProposalTextField* field = fieldWithHint(body, parts.at(1));
        QVERIFY2(field, qPrintable(step));
        typeInto(field, parts.at(2));
    } else {
        ProposalChoiceChip* chip = chipLabelled(body, parts.at(1));
        QVERIFY2(chip, qPrintable(step));
        tap(chip);
    }
}

} // namespace

// What every editable proposal kind does the same way: the failure sentence for a payload it
// cannot read, a card no longer shown sent as proposed, and edits that outlive a redraw. The
// kinds' own behaviour is tested beside each kind.
class TestProposalKinds final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failureSentence_data();
    void failureSentence();
    void unmountedCardGoesAsProposed_data();
    void unmountedCardGoesAsProposed();
    void editsSurviveRedraw_data();
    void editsSurviveRedraw();
};

void TestProposalKinds::failureSentence_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    // An empty interrupt id makes the message's id the proposal id.
    QTest::addColumn<QString>("interruptId");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("confirm");
    const Json none(Json::value_t::discarded);
    const QString goal =
        QStringLiteral("I drafted a goal but couldn't load its details here. Please try again.");
    const auto goalRow = [&](const char* name, const Json& payload) {
        QTest::addRow("goal: %s", name)
            << "goal" << payload << QString() << goal << kProposalKindsBareMessage;
    };
    goalRow("no payload", none);
    goalRow("a string", Json("goal"));
    goalRow("entries without a spec", Json::array({"x", 3, {{"name", "only a name"}}}));
    goalRow("a spec of the wrong types",
            Json::array({{{"spec", {{"name", "x"}, {"targetValue", "lots"}}}}}));
    goalRow("touches that are not a list",
            Json{{"name", "x"}, {"anchorSubjectId", "s"}, {"touches", "t"}});

    const QString rule =
        QStringLiteral("I drafted a rule but couldn't load its details here. Please try again.");
    const auto mandateRow = [&](const char* name, const Json& payload) {
        QTest::addRow("mandate: %s", name)
            << "mandate" << payload << QString() << rule << kProposalKindsBareMessage;
    };
    mandateRow("no payload", none);
    mandateRow("a number", Json(5));
    mandateRow("a bare spec is not an envelope", proposalKindsLaunchSpec());
    mandateRow("approval flag of the wrong type",
               Json::array({{{"spec", {{"name", "x"}, {"requiresApproval", "yes"}}}}}));

    const auto playbookRow = [&](const char* name, const Json& payload) {
        QTest::addRow("playbook: %s", name)
            << "playbook" << payload << QString() << rule << kProposalKindsBareMessage;
    };
    playbookRow("no payload", none);
    playbookRow("a bare spec", proposalKindsMeetingRule());
    playbookRow("spec of the wrong type", Json::array({{{"spec", Json::array()}}}));
    playbookRow("subject id that is not text",
                Json{{"spec", {{"content", "x"}, {"subjectId", 4}}}});

    const QString widget = QStringLiteral(
        "I drafted a widget but the payload looks empty \u2014 sorry, please try again.");
    const auto widgetRow = [&](const char* name, const char* payload) {
        QTest::addRow("widget: %s", name)
            << "widget" << Json::parse(payload) << QStringLiteral("int-1") << widget
            << kProposalKindsBare;
    };
    widgetRow("text", R"("widget")");
    widgetRow("entries without a spec map", R"([{"shapeId":"a"},{"spec":"a"},3])");
    widgetRow("spec with an id of the wrong type", R"([{"spec":{"shapeId":4}}])");
    widgetRow("empty list", "[]");

    const QString routine = QStringLiteral(
        "I drafted a check-in but couldn't load its details here. Please try again.");
    const auto routineRow = [&](const char* name, const char* payload) {
        QTest::addRow("routine: %s", name)
            << "routine" << Json::parse(payload) << QStringLiteral("int-1") << routine
            << kProposalKindsBare;
    };
    routineRow("text", R"("routine")");
    routineRow("no proposal index id",
               R"([{"spec":{"name":"a","action":"b","clockCron":"0 8 * * *"}}])");
    routineRow("spec without a schedule",
               R"([{"proposalIndexId":"p","spec":{"name":"a","action":"b"}}])");
    routineRow("spec without an action",
               R"({"proposalIndexId":"p","spec":{"name":"a","clockCron":"0 8 * * *"}})");
    routineRow("a field of the wrong type",
               R"([{"proposalIndexId":"p","spec":{"name":"a","action":"b","clockCron":5}}])");

    const QString sequence = QStringLiteral(
        "I drafted a follow-up plan but couldn't load its details here. Please try again.");
    const auto sequenceRow = [&](const char* name, const char* payload) {
        QTest::addRow("sequence: %s", name)
            << "sequence" << Json::parse(payload) << QStringLiteral("int-1") << sequence
            << kProposalKindsBare;
    };
    sequenceRow("number", "3");
    sequenceRow("no proposal index id", R"([{"spec":{"name":"a"}}])");
    sequenceRow("spec without a name", R"([{"proposalIndexId":"p","spec":{"steps":[]}}])");
    sequenceRow("step number with a fraction",
                R"([{"proposalIndexId":"p","spec":{"name":"a","steps":[{"offsetDays":1.5}]}}])");

    const QString project =
        QStringLiteral("I drafted a project but couldn't load its details here. Please try again.");
    const auto projectRow = [&](const char* name, const Json& payload) {
        QTest::addRow("project: %s", name)
            << "project" << payload << QStringLiteral("int-1") << project << kProposalKindsBare;
    };
    projectRow("absent", none);
    projectRow("no proposal id", Json::parse(R"({"spec": {"name": "P"}})"));
    projectRow("spec without a name",
               Json::parse(R"([{"proposalIndexId": "p", "spec": {"brief": "b"}}])"));
    projectRow("a name of the wrong type",
               Json::parse(R"([{"proposalIndexId": "p", "spec": {"name": 7}}])"));
    projectRow("a number", Json(42));

    const QString stream = QStringLiteral(
        "I drafted a stream but the payload looks empty \u2014 sorry, please try again.");
    const auto streamRow = [&](const char* name, const Json& payload) {
        QTest::addRow("inputStream: %s", name)
            << "inputStream" << payload << QString() << stream << kProposalKindsBareMessage;
    };
    streamRow("no payload", none);
    streamRow("text", Json("streams"));
    streamRow("entries without a spec map",
              Json::array({{{"spec", "x"}}, proposalKindsPollSpec()}));
    streamRow("minutes as text", Json{{"spec", {{"name", "x"}, {"cadenceMinutes", "60"}}}});
    // The kinds that propose one item; without an interrupt id the message id is the proposal id.
    const auto singleRow = [&](const char* kind, const QString& sentence, const char* name,
                               const Json& payload) {
        QTest::addRow("%s: %s", kind, name)
            << kind << payload << QString() << sentence << kProposalKindsBareMessage;
    };
    const QString document = QStringLiteral(
        "I planned a document but couldn't load its details here. Please try again.");
    singleRow("document", document, "no payload", none);
    singleRow("document", document, "a text", Json("memo"));
    singleRow("document", document, "empty list", Json::array());
    singleRow("document", document, "first element not a map, a valid one after it",
              Json::parse(R"(["x", {"proposalId": "d", "brief": "b"}])"));
    singleRow("document", document, "no brief",
              Json::parse(R"({"proposalId": "d", "title": "T"})"));
    singleRow("document", document, "a title of the wrong type",
              Json::parse(R"({"brief": "b", "title": 5})"));

    const QString deck =
        QStringLiteral("I drafted a deck but couldn't load its details here. Please try again.");
    singleRow("presentation", deck, "no spec map",
              Json::parse(R"({"proposalIndexId": "d", "spec": "x"})"));
    singleRow("presentation", deck, "no proposal index id",
              Json::parse(R"({"spec": {"title": "T"}})"));
    singleRow("presentation", deck, "a spec without a title",
              Json::parse(R"({"proposalIndexId": "d", "spec": {}})"));
    singleRow("presentation", deck, "a title of the wrong type",
              Json::parse(R"({"proposalIndexId": "d", "spec": {"title": 3}})"));
    singleRow("presentation", deck, "first element not a map",
              Json::parse(R"(["x", {"proposalIndexId": "d", "spec": {"title": "T"}}])"));

    const QString deckEdit = QStringLiteral(
        "I drafted a change to the deck but couldn't load its details here. Please try again.");
    singleRow(
        "presentationEdit", deckEdit, "an operation outside the four",
        Json::parse(R"({"artifactId": "d", "proposalIndexId": "p", "operation": "duplicate"})"));
    singleRow("presentationEdit", deckEdit, "no artifact id",
              Json::parse(R"({"proposalIndexId": "p", "operation": "add"})"));
    singleRow("presentationEdit", deckEdit, "no proposal index id",
              Json::parse(R"({"artifactId": "d", "operation": "add"})"));
    singleRow("presentationEdit", deckEdit, "an index that is text",
              Json::parse(R"({"artifactId": "d", "proposalIndexId": "p", "operation": "add",
                  "slideIndex": "2"})"));
    singleRow("presentationEdit", deckEdit, "an empty list", Json::array());

    const QString story =
        QStringLiteral("I drafted something but couldn't load its details here. Please try again.");
    singleRow("storyProject", story, "no title", Json::parse(R"({"proposalId": "s"})"));
    singleRow("storyProject", story, "an id that is not text",
              Json::parse(R"({"proposalId": 4, "title": "T"})"));
    singleRow("storyProject", story, "first element not a map",
              Json::parse(R"([1, {"proposalId": "s", "title": "T"}])"));
    singleRow("storyProject", story, "a premise of the wrong type",
              Json::parse(R"({"proposalId": "s", "title": "T", "premise": ["a"]})"));

    const QString video =
        QStringLiteral("I planned a video but couldn't load its details here. Please try again.");
    singleRow("video", video, "a number", Json(5));
    singleRow("video", video, "no element is a map", Json::parse(R"(["a", 1])"));
    singleRow("video", video, "no script", Json::parse(R"([{"proposalId": "v", "summary": "S"}])"));
    singleRow("video", video, "a flag of the wrong type",
              Json::parse(R"({"script": "s", "narration": "yes"})"));
}

void TestProposalKinds::failureSentence()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QString, interruptId);
    QFETCH(QString, sentence);
    const ProposalKindsEntry entry = proposalKindsEntry(kind);
    const Message message = interruptMessage(payload, interruptId);
    HitlPayloadController controller;
    BodyHost host(entry.render);
    host.show(message, controller);
    auto* text = qobject_cast<StyledTextLabel*>(host.body);
    QVERIFY(text);
    QCOMPARE(text->text(), sentence);
    QCOMPARE(shownTexts(host.window.get()), QStringList{sentence});
    QVERIFY(controller.unreadable);
    QVERIFY(!controller.kindState.has_value());
    QTEST(eventJson(entry.confirm(nullptr, message, controller)), "confirm");
}

void TestProposalKinds::unmountedCardGoesAsProposed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    QTest::addColumn<QString>("hint");
    // The item the confirm event sends once the card is gone, whatever was typed into it.
    QTest::addColumn<Json>("proposed");
    QTest::newRow("goal") << "goal" << Json::array({{{"spec", proposalKindsEggSpec()}}})
                          << "Metric name" << GoalSpec::fromJson(proposalKindsEggSpec()).toJson();
    QTest::newRow("mandate") << "mandate" << Json{{"spec", proposalKindsLaunchSpec()}}
                             << "Describe the trigger"
                             << MandateSpec::fromJson(proposalKindsLaunchSpec()).toJson();
    QTest::newRow("subject") << "subject" << Json{{"spec", proposalKindsAcmeSpec()}}
                             << "e.g. \"Harbour Street Bakery\""
                             << SubjectSpec::fromJson(proposalKindsAcmeSpec()).toJson();
    QTest::newRow("inputStream") << "inputStream" << Json{{"spec", proposalKindsPollSpec()}}
                                 << "e.g. @keldcoffee (Twitter handle)"
                                 << InputStreamSpec::fromJson(proposalKindsPollSpec()).toJson();
}

void TestProposalKinds::unmountedCardGoesAsProposed()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QString, hint);
    QFETCH(Json, proposed);
    const ProposalKindsEntry entry = proposalKindsEntry(kind);
    const Message message = interruptMessage(payload);
    HitlPayloadController controller;
    // Never drawn: the proposal id alone.
    QCOMPARE(eventJson(entry.confirm(nullptr, message, controller)), kProposalKindsBare);
    BodyHost host(entry.render);
    host.show(message, controller);
    tapEditToggle(host.body);
    typeInto(fieldWithHint(host.body, hint), QStringLiteral("Typed but gone"));
    host.clear();
    const Json sent = entry.confirm(nullptr, message, controller)->toJson();
    QCOMPARE(jsonText(sent["editedPayload"]), jsonText(Json::array({proposed})));
}

void TestProposalKinds::editsSurviveRedraw_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    // After the edit toggle, one step after another (see proposalKindsStep).
    QTest::addColumn<QStringList>("steps");
    // Keys of the confirmed item and the values they must have.
    QTest::addColumn<Json>("sent");
    QTest::newRow("goal") << "goal" << Json::array({{{"spec", proposalKindsEggSpec()}}})
                          << QStringList{"type|Metric name|Yield", "tap|Qualitative",
                                         "type|Describe the outcome|Happy hens"}
                          << Json{{"metricName", "Yield"},
                                  {"targetKind", "qualitative"},
                                  {"targetDescription", "Happy hens"}};
    QTest::newRow("mandate") << "mandate" << Json::array({{{"spec", proposalKindsLaunchSpec()}}})
                             << QStringList{"type|Describe the trigger|Price cut", "tap|low"}
                             << Json{{"condition", "Price cut"}, {"priority", "LOW"}};
    QTest::newRow("subject") << "subject" << Json{{"spec", proposalKindsAcmeSpec()}}
                             << QStringList{"type|e.g. \"Harbour Street Bakery\"|Acme North"}
                             << Json{{"name", "Acme North"}};
    QTest::newRow("routine")
        << "routine" << proposalKindsMorningProposal()
        << QStringList{"type|e.g. \"Pull the overnight mentions and send me a short "
                       "summary\"|Only the big stories"}
        << Json{{"action", "Only the big stories"}};
    QTest::newRow("sequence") << "sequence" << proposalKindsTastingProposal()
                              << QStringList{"type|e.g. \"Post-meeting follow-up\"|Renamed"}
                              << Json{{"name", "Renamed"}};
    QTest::newRow("inputStream") << "inputStream"
                                 << Json::array({{{"spec", proposalKindsPollSpec()}}})
                                 << QStringList{"type|e.g. @keldcoffee (Twitter handle)|@rival_eu"}
                                 << Json{{"source", "@rival_eu"}};
}

void TestProposalKinds::editsSurviveRedraw()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QStringList, steps);
    QFETCH(Json, sent);
    const ProposalKindsEntry entry = proposalKindsEntry(kind);
    const Message message = interruptMessage(payload);
    HitlPayloadController controller;
    BodyHost host(entry.render);
    host.show(message, controller);
    tapEditToggle(host.body);
    for (const QString& step : steps) {
        proposalKindsStep(host.body, step);
    }

    // The interrupt card draws its body again (a note opened, a chat notification): the new
    // card binds to the same state.
    host.show(message, controller);
    QVERIFY(host.body->findChild<EditModeToggle*>()->isEditing());
    for (const QString& step : steps) {
        const QStringList parts = step.split(QLatin1Char('|'));
        if (parts.first() == QLatin1String("type")) {
            QCOMPARE(fieldWithHint(host.body, parts.at(1))->text(), parts.at(2));
        } else {
            QVERIFY(chipLabelled(host.body, parts.at(1))->isSelected());
        }
    }
    const Json item = entry.confirm(nullptr, message, controller)->toJson()["editedPayload"][0];
    for (auto it = sent.begin(); it != sent.end(); ++it) {
        QCOMPARE(jsonText(item[it.key()]), jsonText(it.value()));
    }
}

KELD_TEST(TestProposalKinds);
#include "tst_proposal_kinds.moc"

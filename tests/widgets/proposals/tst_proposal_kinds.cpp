#include "support/test_registry.h"

#include "models/goal_spec.h"
#include "models/input_stream_spec.h"
#include "models/mandate_spec.h"
#include "models/playbook_spec.h"
#include "models/subject_spec.h"
#include "proposal_body_host.h"
#include "proposal_kind_samples.h"
#include "proposal_test_support.h"
#include "single_proposal_test_support.h"
#include "support/json_metatype.h"
#include "theme/ui/text_action_button.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/chat/payload_kind_registry.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/batch_table_row.h"

#include <QSet>
#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;

namespace {

// The body and confirm composer of each kind, by the name the rows use: the entry the chat's
// registry serves for it.
PayloadKindEntry proposalKindsEntry(const QString& kind)
{
    using K = ChatPayloadKind;
    static const QHash<QString, ChatPayloadKind> kinds{
        {QStringLiteral("goal"), K::goalProposalV1},
        {QStringLiteral("mandate"), K::mandateProposalV1},
        {QStringLiteral("playbook"), K::playbookProposalV1},
        {QStringLiteral("widget"), K::widgetProposalV1},
        {QStringLiteral("subject"), K::subjectProposalV1},
        {QStringLiteral("routine"), K::routineProposalV1},
        {QStringLiteral("sequence"), K::sequenceProposalV1},
        {QStringLiteral("project"), K::projectProposalV1},
        {QStringLiteral("inputStream"), K::inputStreamProposalV1},
        {QStringLiteral("document"), K::documentProposalV1},
        {QStringLiteral("presentation"), K::presentationProposalV1},
        {QStringLiteral("presentationEdit"), K::presentationEditProposalV1},
        {QStringLiteral("storyProject"), K::storyProjectProposalV1},
        {QStringLiteral("video"), K::videoProposalV1},
        {QStringLiteral("manuscriptEdit"), K::manuscriptEditProposalV1},
        {QStringLiteral("broadcast"), K::broadcastBatchApprovalV1},
        {QStringLiteral("connection"), K::connectionPrerequisiteV1},
        {QStringLiteral("sourceAdapter"), K::sourceAdapterPrerequisiteV1},
        {QStringLiteral("subjectCreate"), K::subjectCreatePrerequisiteV1},
    };
    registerDefaultPayloadKinds();
    const auto found = kinds.constFind(kind);
    const PayloadKindEntry* entry =
        found == kinds.constEnd() ? nullptr : PayloadKindRegistry::instance().entry(*found);
    if (!entry) {
        qFatal("no payload kind entry for \"%s\"", qPrintable(kind));
    }
    return *entry;
}

// The sample proposals, by the names the rows use.
constexpr auto proposalKindsEggSpec = &goalEggSpec;
constexpr auto proposalKindsLaunchSpec = &mandateLaunchSpec;
constexpr auto proposalKindsMeetingRule = &playbookMeetingRule;
constexpr auto proposalKindsAcmeSpec = &subjectAcmeSpec;
constexpr auto proposalKindsPollSpec = &streamPollSpec;

Json proposalKindsMorningProposal()
{
    return indexedProposal(routineMorningSpec());
}

Json proposalKindsTastingProposal()
{
    return indexedProposal(sequenceTastingSpec());
}

const QString kProposalKindsBare =
    QStringLiteral(R"({"kind":"confirm-proposal-v1","proposalId":"int-1"})");
const QString kProposalKindsBareMessage =
    QStringLiteral(R"({"kind":"confirm-proposal-v1","proposalId":"msg-1"})");

// A home card proposal of one widget, with a headline.
Json proposalKindsRivalWidget()
{
    return Json::array({specEntry(widgetRivalSpec(), {{"headline", "Rival bakeries"}})});
}

// Typing a new attention text and emptying the advice on that widget's card.
QStringList proposalKindsRivalWidgetEdits()
{
    return {"type|e.g. \"Pay attention to pricing announcements and PR moves.\"|  "
            "Launches and price cuts  ",
            "type|e.g. \"Recommend pricing-response moves; never suggest marketing pivots.\"|   "};
}

// The text field with `hint`, or with the accessible name `name`.
ProposalTextField* proposalKindsField(QWidget* body, const QString& how, const QString& key)
{
    return how == QLatin1String("type") ? fieldWithHint(body, key)
                                        : SingleProposalTest::fieldNamed(body, key);
}

// Runs one step of a row's script on the body: "type|<field hint>|<text>" and
// "field|<accessible name>|<text>" type into a text field, "tap|<chip label>" taps the chip,
// "segment|<name>|<label>" taps a segment, "switch|<name>" flips a switch,
// "select|<name>|<label>" chooses an option, "press|<name>" presses a text button and
// "radio|<label>" taps a radio row.
void proposalKindsStep(QWidget* body, const QString& step)
{
    using namespace SingleProposalTest;
    const QStringList parts = step.split(QLatin1Char('|'));
    const QString& how = parts.first();
    if (how == QLatin1String("type") || how == QLatin1String("field")) {
        ProposalTextField* field = proposalKindsField(body, how, parts.at(1));
        QVERIFY2(field, qPrintable(step));
        typeInto(field, parts.at(2));
    } else if (how == QLatin1String("tap")) {
        ProposalChoiceChip* chip = chipLabelled(body, parts.at(1));
        QVERIFY2(chip, qPrintable(step));
        tap(chip);
    } else if (how == QLatin1String("segment")) {
        auto* control = named<ElegantSegmentedControl>(body, parts.at(1));
        QVERIFY2(control, qPrintable(step));
        tapSegment(control, parts.at(2));
    } else if (how == QLatin1String("switch")) {
        auto* control = named<ElegantSwitch>(body, parts.at(1));
        QVERIFY2(control, qPrintable(step));
        flip(control);
    } else if (how == QLatin1String("press")) {
        auto* button = named<TextActionButton>(body, parts.at(1));
        QVERIFY2(button, qPrintable(step));
        tap(button);
    } else if (how == QLatin1String("radio")) {
        ElegantRadioRow* row = radioLabelled(body, parts.at(1));
        QVERIFY2(row, qPrintable(step));
        tap(row);
    } else {
        auto* control = named<ElegantSelect>(body, parts.at(1));
        QVERIFY2(control, qPrintable(step));
        choose(control, parts.at(2));
    }
    QApplication::processEvents();
}

// What the control of a step shows now: a field's text, a chip's or switch's state, the
// selected segment, the select's text; after a press, how many text fields the card shows.
QString proposalKindsShown(QWidget* body, const QString& step)
{
    using namespace SingleProposalTest;
    const QStringList parts = step.split(QLatin1Char('|'));
    const QString& how = parts.first();
    if (how == QLatin1String("type") || how == QLatin1String("field")) {
        ProposalTextField* field = proposalKindsField(body, how, parts.at(1));
        return field ? field->text() : QStringLiteral("<no field>");
    }
    if (how == QLatin1String("tap")) {
        ProposalChoiceChip* chip = chipLabelled(body, parts.at(1));
        return chip && chip->isSelected() ? QStringLiteral("selected") : QStringLiteral("-");
    }
    if (how == QLatin1String("radio")) {
        ElegantRadioRow* row = radioLabelled(body, parts.at(1));
        return row && row->isSelected() ? QStringLiteral("selected") : QStringLiteral("-");
    }
    if (how == QLatin1String("segment")) {
        auto* control = named<ElegantSegmentedControl>(body, parts.at(1));
        return control ? selectedSegment(control) : QStringLiteral("<no control>");
    }
    if (how == QLatin1String("switch")) {
        auto* control = named<ElegantSwitch>(body, parts.at(1));
        return control ? QString::number(control->value()) : QStringLiteral("<no control>");
    }
    if (how == QLatin1String("press")) {
        InteractiveProposalCard* card = shownCard(body);
        return QString::number(card ? card->findChildren<ProposalTextField*>().size() : -1);
    }
    auto* control = named<ElegantSelect>(body, parts.at(1));
    return control ? control->shownText() : QStringLiteral("<no control>");
}

// Runs the steps one after another, each shown as typed (a chip tapped as selected); returns
// what the control of each step shows then.
QStringList proposalKindsRunSteps(QWidget* body, const QStringList& steps)
{
    QStringList shown;
    for (const QString& step : steps) {
        proposalKindsStep(body, step);
        shown.append(proposalKindsShown(body, step));
        const QStringList parts = step.split(QLatin1Char('|'));
        if (parts.first() == QLatin1String("type") || parts.first() == QLatin1String("field")) {
            [&] { QCOMPARE(shown.last(), parts.at(2)); }();
        } else if (parts.first() == QLatin1String("tap")) {
            [&] { QCOMPARE(shown.last(), QStringLiteral("selected")); }();
        }
    }
    return shown;
}

// Opens the card for editing where the kind has an edit toggle (its other kinds are live at
// once).
void proposalKindsStartEditing(QWidget* body)
{
    if (body->findChild<EditModeToggle*>()) {
        tapEditToggle(body);
        QApplication::processEvents();
    }
}

// A kind's body for a payload, shown in a window, by the name the rows use for the kind.
struct ProposalKindsShown : ShownKind {
    using ShownKind::ShownKind;
    ProposalKindsShown(const QString& kind, const Json& payload, const ShownWindow& window = {})
        : ShownKind(proposalKindsEntry(kind), payload, window)
    {
    }
};

// What the card shows for rows of "<block key>: <its texts joined by " / ">", in the same form.
QStringList proposalKindsBlocks(const InteractiveProposalCard* card, const QStringList& blocks)
{
    QStringList shown;
    for (const QString& block : blocks) {
        const QString key = block.section(QStringLiteral(": "), 0, 0);
        shown.append(key + QStringLiteral(": ") +
                     blockTexts(card, key).join(QStringLiteral(" / ")));
    }
    return shown;
}

// What the body shows for rows of "<object name>: <text>" (see namedText), in the same form.
QStringList proposalKindsNamed(const QWidget* body, const QStringList& named)
{
    QStringList shown;
    for (const QString& row : named) {
        const QString name = row.section(QStringLiteral(": "), 0, 0);
        shown.append(name + QStringLiteral(": ") + namedText(body, qPrintable(name)));
    }
    return shown;
}

// Each value of `sent` (JSON pointers to values) beside the item's value at that pointer, as
// text ("<absent>" where the item has none).
void proposalKindsCompareSent(const Json& item, const Json& sent)
{
    for (auto it = sent.begin(); it != sent.end(); ++it) {
        const Json::json_pointer pointer(it.key());
        const QString shown =
            item.contains(pointer) ? jsonText(item.at(pointer)) : QStringLiteral("<absent>");
        const QString key = QString::fromStdString(it.key()) + u'=';
        QCOMPARE(key + shown, key + jsonText(it.value()));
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
    void confirmAfterEdits_data();
    void confirmAfterEdits();
    void batchEvents_data();
    void batchEvents();
    void unmountedCardGoesAsProposed_data();
    void unmountedCardGoesAsProposed();
    void editsSurviveRedraw_data();
    void editsSurviveRedraw();
    void severalItemsAreSeveralCards_data();
    void severalItemsAreSeveralCards();
    void heroTitleOnlyInReadMode_data();
    void heroTitleOnlyInReadMode();
    void readModeShowsEdits_data();
    void readModeShowsEdits();
    void heardWhileEditingAndQuestions_data();
    void heardWhileEditingAndQuestions();
    void oneReadableEntryIsOneCard_data();
    void oneReadableEntryIsOneCard();
    void anotherProposalStartsAfresh_data();
    void anotherProposalStartsAfresh();
    void lengthChoices_data();
    void lengthChoices();
    void onlyTheFirstProposalCounts_data();
    void onlyTheFirstProposalCounts();
    void cardShowsTheProposal_data();
    void cardShowsTheProposal();

    void answersAsProposed_data();
    void answersAsProposed();
    void fieldDescriptions_data();
    void fieldDescriptions();
    void choiceLabels_data();
    void choiceLabels();
    void typedTitle_data();
    void typedTitle();

    // The editable kinds' cards, each with its edit toggle.
    void fieldsInBothModes_data();
    void fieldsInBothModes();
    void headingAndBadge_data();
    void headingAndBadge();
    void editsOutliveUnmountAndReadMode_data();
    void editsOutliveUnmountAndReadMode();
    void newProposalsGetNewStates_data();
    void newProposalsGetNewStates();
    void keyboardPickKeepsItsPlace_data();
    void keyboardPickKeepsItsPlace();
    void typedFieldIsSent_data();
    void typedFieldIsSent();
    void emptiedNameRemovesHeroTitle_data();
    void emptiedNameRemovesHeroTitle();
    void restoredDraftBringsBackTheEdits_data();
    void restoredDraftBringsBackTheEdits();
    void batchRowShows_data();
    void batchRowShows();
};

void TestProposalKinds::failureSentence_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    // An empty interrupt id makes the message's id the proposal id.
    QTest::addColumn<QString>("interruptId");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("confirm");
    // A prerequisite can still be saved for later: its controller is not marked unreadable.
    QTest::addColumn<bool>("unreadable");
    const Json none(Json::value_t::discarded);
    const QString goal =
        QStringLiteral("I drafted a goal but couldn't load its details here. Please try again.");
    const auto goalRow = [&](const char* name, const Json& payload) {
        QTest::addRow("goal: %s", name)
            << "goal" << payload << QString() << goal << kProposalKindsBareMessage << true;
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
            << "mandate" << payload << QString() << rule << kProposalKindsBareMessage << true;
    };
    mandateRow("no payload", none);
    mandateRow("a number", Json(5));
    mandateRow("a bare spec is not an envelope", proposalKindsLaunchSpec());
    mandateRow("approval flag of the wrong type",
               Json::array({{{"spec", {{"name", "x"}, {"requiresApproval", "yes"}}}}}));

    const auto playbookRow = [&](const char* name, const Json& payload) {
        QTest::addRow("playbook: %s", name)
            << "playbook" << payload << QString() << rule << kProposalKindsBareMessage << true;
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
            << kProposalKindsBare << true;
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
            << kProposalKindsBare << true;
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
            << kProposalKindsBare << true;
    };
    sequenceRow("number", "3");
    sequenceRow("no proposal index id", R"([{"spec":{"name":"a"}}])");
    sequenceRow("spec without a name", R"([{"proposalIndexId":"p","spec":{"steps":[]}}])");
    sequenceRow("step number with a fraction",
                R"([{"proposalIndexId":"p","spec":{"name":"a","steps":[{"offsetDays":1.5}]}}])");

    const QString project =
        QStringLiteral("I drafted a project but couldn't load its details here. Please try again.");
    const auto projectRow = [&](const char* name, const Json& payload) {
        QTest::addRow("project: %s", name) << "project" << payload << QStringLiteral("int-1")
                                           << project << kProposalKindsBare << true;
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
            << "inputStream" << payload << QString() << stream << kProposalKindsBareMessage << true;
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
            << kind << payload << QString() << sentence << kProposalKindsBareMessage << true;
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

    // The kinds approved as a whole: the proposal id alone, or the batch's release.
    const auto wholeRow = [&](const char* kind, const QString& sentence, const char* name,
                              const Json& payload, const QString& confirm) {
        QTest::addRow("%s: %s", kind, name)
            << kind << payload << QStringLiteral("int-1") << sentence << confirm << true;
    };
    const QString chapters = QStringLiteral(
        "I drafted some chapter changes but couldn't load the details here. Please try again.");
    const auto manuscriptRow = [&](const char* name, const Json& payload) {
        wholeRow("manuscriptEdit", chapters, name, payload, kProposalKindsBare);
    };
    manuscriptRow("absent", none);
    manuscriptRow("empty list", Json::array());
    manuscriptRow("list whose first entry is no object",
                  Json::parse(R"(["x", {"proposalId": "p", "artifactId": "a",
                      "documentTitle": "T"}])"));
    manuscriptRow("no artifact id", Json::parse(R"({"proposalId": "p", "documentTitle": "T"})"));
    manuscriptRow("no title", Json::parse(R"({"proposalId": "p", "artifactId": "a"})"));
    manuscriptRow("no proposal id", Json::parse(R"({"artifactId": "a", "documentTitle": "T"})"));

    const QString batch = QStringLiteral("I put a batch together for you to review but couldn't "
                                         "load its details here. Please try again.");
    const auto broadcastRow = [&](const char* name, const Json& payload, const char* sagaId) {
        wholeRow("broadcast", batch, name, payload,
                 QStringLiteral(R"({"kind":"release-broadcast-v1","proposalId":"int-1",)"
                                R"("sagaId":"%1","scope":"remainder"})")
                     .arg(QLatin1String(sagaId)));
    };
    broadcastRow("a string", Json("batch"), "");
    broadcastRow("an empty list", Json::array(), "");
    broadcastRow("a list whose first entry is not a map",
                 Json::parse(R"(["x", {"sagaId": "s", "title": "T", "totalPosts": 3}])"), "");
    broadcastRow("without a title", Json{{"sagaId", "s"}, {"totalPosts", 2}, {"reviewState", "X"}},
                 "s");

    // The prerequisites: a payload that is not an object.
    const QString bareRequisite =
        QStringLiteral(R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1"})");
    const auto prerequisiteRow = [&](const char* kind, const QString& sentence, const char* name,
                                     const Json& payload) {
        QTest::addRow("%s: %s", kind, name)
            << kind << payload << QStringLiteral("int-1") << sentence << bareRequisite << false;
    };
    const QString connection = QStringLiteral(
        "A connection setup is needed \u2014 but the prerequisite payload was empty.");
    prerequisiteRow("connection", connection, "absent", none);
    prerequisiteRow("connection", connection, "a list",
                    Json::parse(R"([{"provider": "linkedin"}])"));
    prerequisiteRow("connection", connection, "a text", Json("linkedin"));
    prerequisiteRow(
        "sourceAdapter",
        QStringLiteral(
            "I wanted to discover a source but the payload looks empty \u2014 please try again."),
        "a list", Json::array({Json{{"adapterKind", "x"}}}));
    prerequisiteRow(
        "subjectCreate",
        QStringLiteral("I wanted to add this but couldn't read the details. Please try again."),
        "absent", none);
    // Entries with no spec map, or a payload of text.
    const QString subject = QStringLiteral(
        "I wanted to add this but couldn't read the details \u2014 please try again.");
    const auto subjectRow = [&](const char* name, const char* payload) {
        QTest::addRow("subject: %s", name)
            << "subject" << Json::parse(payload) << QStringLiteral("int-1") << subject
            << kProposalKindsBare << true;
    };
    subjectRow("entries without a spec map", R"([{"name": "Acme"}, {"spec": []}])");
    subjectRow("text", R"("Acme")");
}

void TestProposalKinds::failureSentence()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QString, interruptId);
    QFETCH(QString, sentence);
    ProposalKindsShown shown(kind, payload, {.interruptId = interruptId});
    auto* text = qobject_cast<StyledTextLabel*>(shown.body());
    QVERIFY(text);
    QCOMPARE(text->text(), sentence);
    QCOMPARE(shownTexts(shown.host.window.get()), QStringList{sentence});
    QTEST(shown.controller.unreadable, "unreadable");
    QVERIFY(!shown.controller.kindState.has_value());
    QTEST(shown.event(), "confirm");
}

void TestProposalKinds::confirmAfterEdits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    // After the edit toggle, one step after another (see proposalKindsStep); every chip tapped
    // ends up selected.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("confirm");
    // The untouched card's confirm event, when the row pins it (else it is only compared with
    // the event sent once the card is gone).
    QTest::addColumn<QString>("untouched");
    // The hero title once the edit toggle is tapped again, when the row pins it.
    QTest::addColumn<QString>("heroAfter");
    const auto& confirm = confirmSending;
    QTest::newRow("goal: bare spec in key order")
        << "goal" << Json::array({{{"spec", proposalKindsEggSpec()}}})
        << QStringList{"type|e.g. \"168 eggs per bird this FY\"|  Layers target  ", "type|Unit|",
                       "type|e.g. 168|200", "tap|lower is better", "tap|Ongoing"}
        << confirm(
               R"({"name":"Layers target","anchorSubjectId":"subj-1","touches":["t1"],"metricName":"Eggs per bird","metricUnit":"eggs","metricDirection":"lower_is_better","targetKind":"numeric","targetValue":200.0,"horizonKind":"ongoing","horizonEnd":"2026-03-05T00:00:00.000Z","derivation":{"source":"chat"}})")
        << QString() << QString();
    QTest::newRow("mandate: bare spec in key order")
        << "mandate"
        << Json::array({{{"spec", proposalKindsLaunchSpec()},
                         {"disposition", "create"},
                         {"boundToAddenda", {"x"}}}})
        << QStringList{"type|e.g. \"Alert me on competitor launches\"|  Launch watch  ",
                       "type|Describe the action \u2014 leave blank to observe only|   ",
                       "tap|urgent", "tap|Draft a reply", "tap|Ask first"}
        << confirm(
               R"({"name":"Launch watch","condition":"A rival announces a product","action":"","boundTo":["news","twitter.layer3"],"actionType":"DRAFT","priority":"URGENT","requiresApproval":true,"anchorSubjectIds":["subj-1"],"extendsMandateId":"m-2","boundToAddenda":["linkedin"]})")
        << QString() << QString();
    QTest::newRow("playbook: wrapped under spec")
        << "playbook" << Json::array({{{"spec", proposalKindsMeetingRule()}}})
        << QStringList{"type|e.g. \"Never schedule meetings before 10 AM\"|  No calls before 10 AM "
                       " ",
                       "tap|Brand voice"}
        << confirm(
               R"({"spec":{"content":"No calls before 10 AM","scope":"playbook:brand-voice","subjectId":"0f6a1c2e-9b7d-4a55-8e21-3c4d5e6f7a8b","customTag":"Ops","updatesNoteId":"note-3"}})")
        << QString() << QString();
    QTest::newRow("subject: spec maps")
        << "subject" << Json::array({{{"spec", proposalKindsAcmeSpec()}}})
        << QStringList{"type|e.g. \"Harbour Street Bakery\"|  Acme Bakeries Ltd  ",
                       "type|e.g. \"@harbourbakes, Harbour Bakery\"|@acmeltd , Acme Ltd",
                       "tap|Publication"}
        << confirm(
               R"({"name":"Acme Bakeries Ltd","aliases":["@acmeltd","Acme Ltd"],"category":"MEDIA_OUTLET","metadata":{"city":"Leeds"},"canonicalId":"wd:Q42","matchesExistingSubjectId":"subj-7"})")
        << confirm(
               R"({"name":"Acme Bakery","aliases":["@acme","Acme"],"category":"ORGANIZATION","metadata":{"city":"Leeds"},"canonicalId":"wd:Q42","matchesExistingSubjectId":"subj-7"})")
        << QString();
    Json routine = proposalKindsMorningProposal();
    routine["spec"]["extra"] = "not sent";
    QTest::newRow("routine: the six keys")
        << "routine" << Json::array({routine})
        << QStringList{"type|e.g. \"Morning news round-up\"|  Morning scan  ",
                       "type|e.g. \"Pull the overnight mentions and send me a short "
                       "summary\"| Read the overnight news  "}
        << confirm(
               R"({"name":"Morning scan","intent":"Start the day informed","action":"Read the overnight news","clockCron":"0 8 * * 1-5","timezone":"Europe/London","cadenceLabel":"Weekdays at 8:00"})")
        << QString() << QString();
    QTest::newRow("sequence: rename is the only edit")
        << "sequence" << Json::array({proposalKindsTastingProposal()})
        << QStringList{"type|e.g. \"Post-meeting follow-up\"|  Tasting follow-up  "}
        << confirm(
               R"({"name":"Tasting follow-up","description":"Thank them and book a call","steps":[{"order":2,"offsetDays":3,"offsetHours":0,"offsetMinutes":0,"channel":"email","brief":" Ask for a call ","cadenceLabel":"  "},{"order":1,"offsetDays":0,"offsetHours":2,"offsetMinutes":0,"channel":"email","brief":"Say thanks","cadenceLabel":"Same day"}],"stopOnReply":true,"maxSteps":4,"enrollContactIds":["c-1","c-2"]})")
        << QString() << QStringLiteral("Tasting follow-up");
    QTest::newRow("inputStream: bare spec in key order")
        << "inputStream" << Json::array({{{"spec", proposalKindsPollSpec()}}})
        << QStringList{"type|e.g. \"@keldcoffee on Twitter\"|  Rival on X ",
                       "type|e.g. @keldcoffee (Twitter handle)| @rival_hq ", "type|60| 90 "}
        << confirm(
               R"({"name":"Rival on X","provider":"twitter","source":"@rival_hq","kind":"POLL","cadenceMinutes":90,"tags":["competitors"],"updatesStreamId":"st-1"})")
        << QString() << QString();
    QTest::newRow("widget: trimmed")
        << "widget" << proposalKindsRivalWidget()
        << proposalKindsRivalWidgetEdits() + QStringList{"tap|large"}
        << confirm(
               R"({"shapeId":"common.competitors","subjectId":"subj-3","synthesisFocus":"Launches and price cuts","actionPolicy":"","size":"large","order":2})")
        << QString() << QString();
    QTest::newRow("project: trimmed name, the rest as proposed")
        << "project" << projectLaunchProposal()
        << QStringList{"type|e.g. \"Q3 website refresh\"|  April launch  "}
        << confirm(
               R"({"name":"April launch","brief":"Everything for the April launch.","targetDate":"2025-03-07","initialMemberLinks":[{"memberKind":"routine","memberId":"r-1","memberName":"Weekly check","role":"cadence"},{"memberKind":"Routine","memberId":"r-2","memberName":"Odd one"},{"memberKind":"task","memberId":"t-1","memberName":"Book venue"}]})")
        << QString() << QStringLiteral("April launch");
    // The single-proposal kinds: every choice live at once.
    QTest::newRow("document: choices in key order")
        << "document" << Json::array({SingleProposalTest::memo()})
        << QStringList{"field|Title|  Feed costs, Q3  ", "segment|Quality|Best",
                       "segment|Writing|Highly creative", "segment|Length|1500"}
        << confirm(
               R"({"proposalId":"doc-1","brief":"A memo on the Q3 feed costs","title":"Feed costs, Q3","documentKind":"memo","quality":"best","register":"highly-creative","targetWords":1500})")
        << confirm(
               R"({"proposalId":"doc-1","brief":"A memo on the Q3 feed costs","title":"Feed costs","documentKind":"memo","quality":"good","register":"straightforward","targetWords":900})")
        << QString();
    QTest::newRow("presentation: choices in key order")
        << "presentation" << Json::array({SingleProposalTest::deck()})
        << QStringList{"segment|Theme|Dark", "switch|Watermark", "select|Shape|Print (US Letter)"}
        << confirm(
               R"({"title":"Spring market plan","slides":[],"theme":"dark","watermark":false,"aspectRatio":"Letter"})")
        << confirm(
               R"({"title":"Spring market plan","slides":[],"theme":"light","watermark":true,"aspectRatio":"16:9"})")
        << QString();
    QTest::newRow("video: every key in order")
        << "video" << Json::array({SingleProposalTest::video()})
        << QStringList{"segment|Quality|Best",     "segment|Look|Bold",
                       "segment|Length|45s",       "segment|Shape|Tall",
                       "segment|Writing|Creative", "switch|Background music"}
        << confirm(
               R"({"proposalId":"vid-1","script":"Why our eggs cost what they cost","narrationText":null,"covers":"Why our eggs cost what they cost","summary":"Egg prices explained","style":"motion","durationSec":45,"aspect":"9:16","quality":"best","writingStyle":"creative","visualStyle":"bold","scriptIsProse":false,"scriptWordCount":7,"narration":true,"backgroundMusic":true})")
        << QString() << QString();
    QTest::newRow("storyProject: edits in key order")
        << "storyProject" << Json::array({SingleProposalTest::comic()})
        << QStringList{"field|Title|  The Hen Who Knew Too Much ",
                       "field|Premise|A hen who reads the sky",
                       "field|Setting|",
                       "press|Add chapter",
                       "field|Chapter 4| Epilogue ",
                       "press|Remove chapter 2",
                       "field|Cadence|  Weekly "}
        << confirm(
               R"({"proposalId":"story-1","workKind":"comic","title":"The Hen Who Knew Too Much","premise":"A hen who reads the sky","characters":"Marigold, the farmer","setting":"","visualStyle":"Ink and watercolour","chapterPlan":["Rain","Harvest","Epilogue"],"cadence":"Weekly","targetDate":"2026-03-05"})")
        << QString() << QString();
}

// The exact confirm event after edits, in the kind's key order; before the card is drawn the
// proposal id alone, once it is gone the item as proposed; declining is the registry's default.
void TestProposalKinds::confirmAfterEdits()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QStringList, steps);
    QFETCH(QString, untouched);
    QFETCH(QString, heroAfter);
    ProposalKindsShown shown(kind, payload, {.size = {600, 1100}, .drawn = false});
    QCOMPARE(shown.event(), kProposalKindsBare);
    shown.draw(true);
    const QString asProposed = shown.event();
    if (!untouched.isEmpty()) {
        QCOMPARE(asProposed, untouched);
    }
    proposalKindsStartEditing(shown.body());
    for (const QString& step : steps) {
        proposalKindsStep(shown.body(), step);
        if (step.startsWith(QLatin1String("tap|"))) {
            QCOMPARE(proposalKindsShown(shown.body(), step), QStringLiteral("selected"));
        }
    }
    QTEST(shown.event(), "confirm");
    if (!heroAfter.isEmpty()) {
        tapEditToggle(shown.body());
        QTRY_COMPARE(shown.card()->heroTitle(), heroAfter);
    }
    shown.host.clear();
    QCOMPARE(shown.event(), asProposed);
    HitlPayloadController other;
    QCOMPARE(eventJson(defaultCancelEvent(nullptr, shown.message, other)),
             QStringLiteral(R"({"kind":"cancel-proposal-v1","proposalId":"int-1"})"));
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
    QTest::newRow("storyProject") << "storyProject" << SingleProposalTest::comic()
                                  << "What should I call it?"
                                  << Json::parse(R"({"proposalId": "story-1", "workKind": "comic",
            "title": "The Hen Who Knew", "premise": "A hen predicts the weather",
            "characters": "Marigold, the farmer", "setting": "A hill farm, 1950s",
            "visualStyle": "Ink and watercolour", "chapterPlan": ["Rain", "Drought", "Harvest"],
            "cadence": "A page a week", "targetDate": "2026-03-05"})");
    QTest::newRow("presentationEdit")
        << "presentationEdit"
        << Json::parse(R"({"operation": "add", "slideIndex": 2, "artifactId": "deck-9",
            "proposalIndexId": "edit-1", "summary": "not sent"})")
        << "End of deck"
        << Json::parse(R"({"artifactId": "deck-9", "operation": "add", "slideIndex": 2,
            "toIndex": null})");
    // Several items; the conflict's resolution is not sent once the card is gone.
    Json invoices = playbookMeetingRule();
    invoices["content"] = "Invoices go out on Mondays";
    QTest::newRow("playbook: the readable items without a resolution")
        << "playbook"
        << Json::array(
               {specEntry(playbookMeetingRule(), {{"disposition", "conflicts-with-existing"}}),
                {{"content", "no spec"}},
                specEntry(invoices)})
        << "e.g. \"Never schedule meetings before 10 AM\""
        << Json::array({{{"spec", PlaybookSpec::fromJson(playbookMeetingRule()).toJson()}},
                        {{"spec", PlaybookSpec::fromJson(invoices).toJson()}}});
}

void TestProposalKinds::unmountedCardGoesAsProposed()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QString, hint);
    QFETCH(Json, proposed);
    ProposalKindsShown shown(kind, payload, {.drawn = false});
    // Never drawn: the proposal id alone.
    QCOMPARE(shown.event(), kProposalKindsBare);
    shown.draw();
    proposalKindsStartEditing(shown.body());
    typeInto(fieldWithHint(shown.body(), hint), QStringLiteral("Typed but gone"));
    shown.host.clear();
    // A row of several items names them all.
    const Json items = proposed.is_array() ? proposed : Json::array({proposed});
    QCOMPARE(jsonText(shown.sent()), jsonText(items));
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
    QTest::newRow("presentation") << "presentation" << SingleProposalTest::deck()
                                  << QStringList{"segment|Theme|Dark", "switch|Watermark",
                                                 "select|Shape|Square (1:1)"}
                                  << Json{{"theme", "dark"}, {"watermark", false}};
    QTest::newRow("document") << "document" << Json::array({SingleProposalTest::memo()})
                              << QStringList{"field|Title|Kept", "segment|Quality|Best"}
                              << Json{{"title", "Kept"}, {"quality", "best"}};
    QTest::newRow("storyProject") << "storyProject" << Json::array({SingleProposalTest::comic()})
                                  << QStringList{"field|Premise|Kept premise", "press|Add chapter"}
                                  << Json{{"premise", "Kept premise"}};
}

void TestProposalKinds::editsSurviveRedraw()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QStringList, steps);
    QFETCH(Json, sent);
    ProposalKindsShown kindShown(kind, payload, {.size = {600, 1100}});
    proposalKindsStartEditing(kindShown.body());
    const QStringList shown = proposalKindsRunSteps(kindShown.body(), steps);
    if (QTest::currentTestFailed()) {
        return;
    }

    // The interrupt card draws its body again (a note opened, a chat notification): the new
    // card binds to the same state.
    QWidget* body = kindShown.draw(true);
    if (auto* toggle = body->findChild<EditModeToggle*>()) {
        QVERIFY(toggle->isEditing());
    }
    for (qsizetype i = 0; i < steps.size(); ++i) {
        QCOMPARE(proposalKindsShown(body, steps.at(i)), shown.at(i));
    }
    const Json item = kindShown.sentItem();
    for (auto it = sent.begin(); it != sent.end(); ++it) {
        QCOMPARE(jsonText(item[it.key()]), jsonText(it.value()));
    }
}

void TestProposalKinds::batchEvents_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    QTest::addColumn<QList<int>>("dropped");
    QTest::addColumn<QString>("event");
    const auto joined = [](const QList<int>& indices) {
        QStringList texts;
        for (const int index : indices) {
            texts.append(QString::number(index));
        }
        return texts.join(u',');
    };
    const auto confirm = [&](const QString& items, const QList<int>& dropped) {
        return QStringLiteral(R"({"kind":"confirm-proposal-v1","proposalId":"int-1",)"
                              R"("editedPayload":)") +
               items +
               (dropped.isEmpty()
                    ? QString()
                    : QStringLiteral(R"(,"droppedIndices":[)") + joined(dropped) + u']') +
               u'}';
    };
    const QString declined =
        QStringLiteral(R"({"kind":"cancel-proposal-v1","proposalId":"int-1"})");
    // Every item goes as proposed, with the indices of the dropped ones; all dropped declines.
    const auto rows = [&](const char* kind, const Json& payload, const QString& items,
                          const QList<QList<int>>& drops) {
        const qsizetype count = qsizetype(Json::parse(items.toStdString()).size());
        for (const QList<int>& dropped : drops) {
            QTest::addRow("%s: dropped [%s]", kind, qPrintable(joined(dropped)))
                << kind << payload << dropped
                << (dropped.size() == count ? declined : confirm(items, dropped));
        }
    };
    rows("subject", Json::parse(R"([{"spec": {"name": "A", "category": "person"}},
             {"spec": {"name": "B", "category": "TOPIC"}},
             {"spec": {"name": "C", "aliases": ["c"]}}])"),
         QStringLiteral(R"([{"name":"A","aliases":[],"category":"PERSON","metadata":{}},)"
                        R"({"name":"B","aliases":[],"category":"TOPIC","metadata":{}},)"
                        R"({"name":"C","aliases":["c"],"category":"OTHER","metadata":{}}])"),
         {{}, {1}, {0, 1, 2}});
    // An entry that cannot be read is no row.
    Json evening = proposalKindsMorningProposal();
    evening["spec"]["name"] = "Evening wrap";
    evening["spec"]["intent"] = nullptr;
    rows(
        "routine", Json::array({proposalKindsMorningProposal(), "skipped", evening}),
        QStringLiteral(
            R"([{"name":"Morning mentions","intent":"Start the day informed","action":"Summarise overnight mentions","clockCron":"0 8 * * 1-5","timezone":"Europe/London","cadenceLabel":"Weekdays at 8:00"},{"name":"Evening wrap","intent":"","action":"Summarise overnight mentions","clockCron":"0 8 * * 1-5","timezone":"Europe/London","cadenceLabel":"Weekdays at 8:00"}])"),
        {{0}, {0, 1}});
    rows("sequence", Json::parse(R"([{"proposalIndexId": "p-1", "spec": {"name": "A"}},
             {"proposalIndexId": "p-1",
              "spec": {"name": "B", "stopOnReply": true, "enrollContactIds": [12]}}])"),
         QStringLiteral(R"([{"name":"A","steps":[],"stopOnReply":false,"enrollContactIds":[]},)"
                        R"({"name":"B","steps":[],"stopOnReply":true,"enrollContactIds":["12"]}])"),
         {{}, {1}, {0, 1}});
    rows("project", Json::parse(R"([{"proposalIndexId": "a", "spec": {"name": "Alpha"}},
             {"proposalIndexId": "b", "spec": {"name": "Beta", "brief": "B",
              "targetDate": "soon"}}])"),
         QStringLiteral(R"([{"name":"Alpha","initialMemberLinks":[]},)"
                        R"({"name":"Beta","brief":"B","targetDate":"soon",)"
                        R"("initialMemberLinks":[]}])"),
         {{}, {0}, {0, 1}});
    const Json streams = Json::array(
        {proposalKindsPollSpec(),
         Json{{"name", "Stream"}, {"provider", "youtube"}, {"source", "src"}, {"kind", "manual"}},
         Json{{"name", "Stream"}, {"provider", "news"}, {"source", "src"}, {"kind", "clock"}}});
    Json streamPayload = Json::array();
    Json streamItems = Json::array();
    for (const Json& stream : streams) {
        streamPayload.push_back({{"spec", stream}});
        streamItems.push_back(InputStreamSpec::fromJson(stream).toJson());
    }
    rows("inputStream", streamPayload, QString::fromStdString(streamItems.dump()),
         {{1}, {}, {0}, {0, 1, 2}});
    rows("subject", Json::parse(R"([{"spec": {"name": "A"}}, {"spec": {"name": "B"}}])"),
         QStringLiteral(R"([{"name":"A","aliases":[],"category":"OTHER","metadata":{}},)"
                        R"({"name":"B","aliases":[],"category":"OTHER","metadata":{}}])"),
         {{0}});
}

// A batch of two or more is a keep-or-drop table; the flags survive a redraw, and a table no
// longer shown is not read.
void TestProposalKinds::batchEvents()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QList<int>, dropped);
    ProposalKindsShown shown(kind, payload);
    QVERIFY(shown.host.table());
    for (const int index : dropped) {
        tap(shown.host.table()->row(index)->keepButton());
    }
    shown.draw();
    BatchProposalTable* table = shown.host.table();
    QCOMPARE(table->droppedIndices(), dropped);
    for (const int index : dropped) {
        QVERIFY(!table->row(index)->isKept());
        QCOMPARE(table->row(index)->keepText(), QStringLiteral("Drop"));
    }
    QTEST(shown.event(), "event");
    shown.host.clear();
    QCOMPARE(shown.event(), kProposalKindsBare);
}

void TestProposalKinds::severalItemsAreSeveralCards_data()
{
    QTest::addColumn<QString>("kind");
    // Readable items among entries that are not.
    QTest::addColumn<Json>("payload");
    QTest::addColumn<int>("cards");
    // The hero title of each card, in order, when the row pins them.
    QTest::addColumn<QStringList>("heroes");
    // "<card index>|<step>": the card's edit toggle is tapped before its first step (see
    // proposalKindsStep for the steps).
    QTest::addColumn<QStringList>("steps");
    // Whether the body is drawn again before the event is composed.
    QTest::addColumn<bool>("redraw");
    // The key of each sent item compared with `sent`; none compares the whole event.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("sent");
    Json feedCost = proposalKindsEggSpec();
    feedCost["name"] = "Feed cost";
    QTest::newRow("goal: each goal goes back with its own card's edits")
        << "goal"
        << Json::array({{{"spec", proposalKindsEggSpec()}},
                        "not a map",
                        {{"spec", feedCost}},
                        {{"name", "x"}}})
        << 2 << QStringList{"168 eggs per bird", "Feed cost"}
        << QStringList{"1|type|e.g. \"168 eggs per bird this FY\"|Feed cost per bird"} << false
        << "name" << QStringList{"168 eggs per bird", "Feed cost per bird"};
    Json priceWatch = proposalKindsLaunchSpec();
    priceWatch["name"] = "Price watch";
    QTest::newRow("mandate: each rule goes back with its own card's edits")
        << "mandate"
        << Json::array({{{"spec", proposalKindsLaunchSpec()}},
                        7,
                        {{"spec", "not a map"}},
                        {{"spec", priceWatch}}})
        << 2 << QStringList{"Competitor launches", "Price watch"}
        << QStringList{"1|type|e.g. \"Alert me on competitor launches\"|Price watch EU"} << false
        << "name" << QStringList{"Competitor launches", "Price watch EU"};
    QTest::newRow("widget: a redraw keeps every card's edits")
        << "widget"
        << Json::array({
               {{"spec", {{"shapeId", "a.one"}, {"synthesisFocus", "one"}}}},
               "not an entry",
               {{"spec", {{"shapeId", "b.two"}, {"synthesisFocus", "two"}}}},
               {{"spec", {{"shapeId", "c.three"}, {"synthesisFocus", "three"}}}},
           })
        << 3 << QStringList()
        << QStringList{"2|type|e.g. \"Pay attention to pricing announcements and PR moves.\"|"
                       "third, edited",
                       "0|tap|small"}
        << true << QString()
        << QStringList{QStringLiteral(
               R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"shapeId":"a.one","subjectId":"","synthesisFocus":"one","actionPolicy":"","size":"small"},{"shapeId":"b.two","subjectId":"","synthesisFocus":"two","actionPolicy":""},{"shapeId":"c.three","subjectId":"","synthesisFocus":"third, edited","actionPolicy":""}]})")};
    Json invoices = playbookMeetingRule();
    invoices["content"] = "Invoices go out on Mondays";
    QTest::newRow("playbook: a card for each readable rule")
        << "playbook"
        << Json::array(
               {specEntry(playbookMeetingRule()), {{"content", "no spec"}}, specEntry(invoices)})
        << 2 << QStringList()
        << QStringList{"1|type|e.g. \"Never schedule meetings before 10 AM\"|Invoices on Tuesdays"}
        << true << QString()
        << QStringList{QStringLiteral(
               R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"spec":{"content":"No meetings before 10 AM","scope":"playbook:business","subjectId":"0f6a1c2e-9b7d-4a55-8e21-3c4d5e6f7a8b","customTag":"Ops","updatesNoteId":"note-3"}},{"spec":{"content":"Invoices on Tuesdays","scope":"playbook:business","subjectId":"0f6a1c2e-9b7d-4a55-8e21-3c4d5e6f7a8b","customTag":"Ops","updatesNoteId":"note-3"}}]})")};
}

// A payload of several items is a column of cards, one per readable item; each item is sent
// with its own card's edits, and as proposed once the cards are gone.
void TestProposalKinds::severalItemsAreSeveralCards()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(int, cards);
    QFETCH(QStringList, heroes);
    QFETCH(QStringList, steps);
    QFETCH(bool, redraw);
    QFETCH(QString, key);
    QFETCH(QStringList, sent);
    ProposalKindsShown kindShown(kind, payload, {.size = {560, 1000}});
    const auto shown = kindShown.body()->findChildren<ProposalItemCard*>();
    QCOMPARE(shown.size(), cards);
    for (qsizetype i = 0; i < heroes.size(); ++i) {
        QCOMPARE(shown.at(i)->proposalCard()->heroTitle(), heroes.at(i));
    }
    const QString asProposed = kindShown.event();
    QSet<int> editing;
    for (const QString& step : steps) {
        const int index = step.section(QLatin1Char('|'), 0, 0).toInt();
        QVERIFY2(index < shown.size(), qPrintable(step));
        if (!editing.contains(index)) {
            shown.at(index)->toggleEditing();
            editing.insert(index);
        }
        proposalKindsStep(shown.at(index), step.section(QLatin1Char('|'), 1));
    }
    if (redraw) {
        kindShown.draw();
    }
    const QString event = kindShown.event();
    if (key.isEmpty()) {
        QCOMPARE(QStringList{event}, sent);
    } else {
        const Json items = Json::parse(event.toStdString())["editedPayload"];
        QStringList values;
        for (const Json& item : items) {
            values.append(QString::fromStdString(item.value(key.toStdString(), std::string())));
        }
        QCOMPARE(values, sent);
    }
    kindShown.host.clear();
    QCOMPARE(kindShown.event(), asProposed);
}

void TestProposalKinds::heroTitleOnlyInReadMode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    QTest::addColumn<QString>("title");
    QTest::newRow("goal: the name")
        << "goal" << Json{{"spec", proposalKindsEggSpec()}} << "168 eggs per bird";
    QTest::newRow("subject: the name")
        << "subject" << Json{{"spec", proposalKindsAcmeSpec()}} << "Acme Bakery";
    QTest::newRow("inputStream: the name")
        << "inputStream" << Json{{"spec", proposalKindsPollSpec()}} << "Rival tweets";
    QTest::newRow("routine: the name")
        << "routine" << proposalKindsMorningProposal() << "Morning mentions";
    QTest::newRow("sequence: the name")
        << "sequence" << proposalKindsTastingProposal() << "After the tasting";
    QTest::newRow("project: the name")
        << "project" << Json{{"proposalIndexId", "p-1"}, {"spec", {{"name", " Spring launch "}}}}
        << "Spring launch";
    QTest::newRow("widget: the headline")
        << "widget"
        << Json{{"spec", {{"shapeId", "common.competitors"}, {"synthesisFocus", "Price changes"}}},
                {"headline", "Rivals"}}
        << "Rivals";
}

// The large title shows in read mode only: it goes while editing and comes back after.
void TestProposalKinds::heroTitleOnlyInReadMode()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QString, title);
    ProposalKindsShown shown(kind, payload);
    QCOMPARE(shown.card()->heroTitle(), title);
    tapEditToggle(shown.body());
    QCOMPARE(shown.card()->heroTitle(), QString());
    tapEditToggle(shown.body());
    QCOMPARE(shown.card()->heroTitle(), title);
}

void TestProposalKinds::readModeShowsEdits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    // After the edit toggle, one step after another (see proposalKindsStep).
    QTest::addColumn<QStringList>("steps");
    // "<block key>: <its texts joined by " / ">" once the edit toggle is tapped again.
    QTest::addColumn<QStringList>("blocks");
    // "<object name>: <text>" of the kind's own chips and labels then (see namedText).
    QTest::addColumn<QStringList>("named");
    QTest::newRow("widget: typed text trimmed, an emptied field as the dash")
        << "widget" << proposalKindsRivalWidget() << proposalKindsRivalWidgetEdits()
        << QStringList{"synthesisFocus: Launches and price cuts", "actionPolicy: \u2014"}
        << QStringList();
    QTest::newRow("routine: the typed action")
        << "routine" << proposalKindsMorningProposal()
        << QStringList{"type|e.g. \"Pull the overnight mentions and send me a short "
                       "summary\"|Only the big stories"}
        << QStringList{"action: Only the big stories"} << QStringList();
    QTest::newRow("goal: the typed metric in its summary")
        << "goal" << Json{{"spec", goalEggSpec()}}
        << QStringList{"type|Metric name|Yield", "tap|lower is better"}
        << QStringList{"metric: Yield / Lower is better"} << QStringList();
    QTest::newRow("subject: the picked kind as its chip")
        << "subject" << specEntry(subjectAcmeSpec()) << QStringList{"tap|Place / region"}
        << QStringList{"category: Place / region"} << QStringList();
    QTest::newRow("mandate: the typed trigger")
        << "mandate" << specEntry(mandateLaunchSpec())
        << QStringList{"type|Describe the trigger|A rival cuts prices"}
        << QStringList{"condition: A rival cuts prices"} << QStringList();
    QTest::newRow("mandate: the typed action names the action chip")
        << "mandate" << specEntry(mandateLaunchSpec())
        << QStringList{"type|Describe the action \u2014 leave blank to observe only|"
                       "or escalate, at once"}
        << QStringList() << QStringList{"mandateActionTypeChip: Escalate"};
}

// Leaving edit mode shows what was typed. (The confirm event after such edits is a row of
// confirmAfterEdits.)
void TestProposalKinds::readModeShowsEdits()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, blocks);
    QFETCH(QStringList, named);
    ProposalKindsShown shown(kind, payload);
    tapEditToggle(shown.body());
    for (const QString& step : steps) {
        proposalKindsStep(shown.body(), step);
    }
    tapEditToggle(shown.body());
    QCOMPARE(proposalKindsBlocks(shown.card(), blocks), blocks);
    QCOMPARE(proposalKindsNamed(shown.body(), named), named);
}

void TestProposalKinds::heardWhileEditingAndQuestions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    // What the agent heard, shown while editing; empty: nothing shown.
    QTest::addColumn<QString>("heard");
    // The open questions after the fields, in both modes; empty: no section.
    QTest::addColumn<QStringList>("questions");
    Json routine = proposalKindsMorningProposal();
    routine.update(Json::parse(R"({"reasoning": "You asked for a morning summary.",
        "ambiguities": [{"field": "clockCron", "question": "Is 8:00 early enough?"},
            {"field": "timezone", "question": "London time, or where you travel?"},
            {"question": "no field: left out"}]})"));
    QTest::newRow("routine: a question without a field is left out")
        << "routine" << routine << "You asked for a morning summary."
        << QStringList{"Is 8:00 early enough?", "London time, or where you travel?"};
    QTest::newRow("routine: neither")
        << "routine" << proposalKindsMorningProposal() << QString() << QStringList();
    Json sequence = proposalKindsTastingProposal();
    sequence.update(Json::parse(R"({"reasoning": "They liked the sourdough.", "ambiguities": [
        {"field": "steps", "question": "Should the call ask come sooner?"}]})"));
    QTest::newRow("sequence") << "sequence" << sequence << "They liked the sourdough."
                              << QStringList{"Should the call ask come sooner?"};
}

// The reasoning shows only while editing; the open questions ("I'd like to clarify") always.
void TestProposalKinds::heardWhileEditingAndQuestions()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QString, heard);
    QFETCH(QStringList, questions);
    ProposalKindsShown shown(kind, payload);
    const auto shownHeard = [&shown] {
        auto* label =
            shown.card()->findChild<StyledTextLabel*>(QStringLiteral("proposalHeardText"));
        return label ? label->text() : QString();
    };
    const auto shownQuestions = [&shown] {
        auto* section = shown.card()->findChild<QWidget*>(QStringLiteral("proposalClarifySection"));
        return section ? shownTexts(section) : QStringList();
    };
    const QStringList section =
        questions.isEmpty() ? QStringList() : QStringList{"I'd like to clarify"} + questions;
    QCOMPARE(shownHeard(), QString());
    QCOMPARE(shownQuestions(), section);
    tapEditToggle(shown.body());
    QCOMPARE(shownHeard(), heard);
    QCOMPARE(shownQuestions(), section);
}

void TestProposalKinds::oneReadableEntryIsOneCard_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    QTest::newRow("goal: a map and a string")
        << "goal" << Json::array({{{"spec", proposalKindsEggSpec()}}, "x"});
    QTest::newRow("inputStream: among entries without a spec")
        << "inputStream"
        << Json::array({{{"spec", proposalKindsPollSpec()}}, {{"name", "no spec"}}, "x"});
}

// A list with one readable entry is that entry's card, not a column of one card.
void TestProposalKinds::oneReadableEntryIsOneCard()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    ProposalKindsShown shown(kind, payload);
    QVERIFY(qobject_cast<ProposalItemCard*>(shown.body()));
}

void TestProposalKinds::anotherProposalStartsAfresh_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    // After the edit toggle, one step after another (see proposalKindsStep).
    QTest::addColumn<QStringList>("steps");
    // A different proposal drawn under the same card next, and its hero title.
    QTest::addColumn<Json>("other");
    QTest::addColumn<QString>("hero");
    // What the control of the last step shows then, when the row pins it.
    QTest::addColumn<QString>("shown");
    Json plan = proposalKindsTastingProposal();
    plan["spec"]["name"] = "Another plan";
    QTest::newRow("sequence") << "sequence" << proposalKindsTastingProposal()
                              << QStringList{"type|e.g. \"Post-meeting follow-up\"|Renamed"} << plan
                              << "Another plan" << QString();
    Json goal = proposalKindsEggSpec();
    goal["name"] = "Feed cost";
    QTest::newRow("goal") << "goal" << Json{{"spec", proposalKindsEggSpec()}}
                          << QStringList{"type|e.g. \"168 eggs per bird this FY\"|Renamed"}
                          << Json{{"spec", goal}} << "Feed cost" << QString();
    Json memo = SingleProposalTest::memo();
    memo["proposalId"] = "doc-9";
    QTest::newRow("document") << "document" << Json::array({SingleProposalTest::memo()})
                              << QStringList{"field|Title|Kept"} << memo << "Feed costs"
                              << "Feed costs";
    QTest::newRow("project") << "project"
                             << Json{{"proposalIndexId", "p-1"}, {"spec", {{"name", "Old name"}}}}
                             << QStringList{"type|e.g. \"Q3 website refresh\"|"}
                             << Json{{"proposalIndexId", "p-2"}, {"spec", {{"name", "New one"}}}}
                             << "New one" << QString();
}

// Edits belong to their proposal: a different one under the same card shows as proposed, not
// being edited.
void TestProposalKinds::anotherProposalStartsAfresh()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QStringList, steps);
    QFETCH(Json, other);
    QFETCH(QString, hero);
    QFETCH(QString, shown);
    ProposalKindsShown kindShown(kind, payload);
    proposalKindsStartEditing(kindShown.body());
    for (const QString& step : steps) {
        proposalKindsStep(kindShown.body(), step);
    }
    kindShown.host.show(interruptMessage(other), kindShown.controller);
    QCOMPARE(kindShown.card()->heroTitle(), hero);
    if (!shown.isEmpty()) {
        QCOMPARE(proposalKindsShown(kindShown.body(), steps.last()), shown);
    }
    // A kind with an edit toggle shows the other proposal read-only; the others are live.
    auto* toggle = kindShown.body()->findChild<EditModeToggle*>();
    QCOMPARE(toggle != nullptr, kind != QLatin1String("document"));
    QVERIFY(!toggle || !toggle->isEditing());
}

void TestProposalKinds::lengthChoices_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    // The segments shown for a preset length, else the select's options.
    QTest::addColumn<QStringList>("segments");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("description");
    const auto document = [](int words) {
        Json proposal = SingleProposalTest::memo();
        proposal["targetWords"] = words;
        return proposal;
    };
    QTest::newRow("document: a preset, four segments")
        << "document" << document(900) << QStringList{"400", "900", "1500", "3000"} << QStringList()
        << "900"
        << "targetWords"
        << "900 words \u00B7 ~4 min to read";
    QTest::newRow("document: between presets, a select")
        << "document" << document(1200) << QStringList()
        << QStringList{"400 words", "900 words", "1200 words", "1500 words", "3000 words"}
        << "1200 words"
        << "targetWords"
        << "1200 words \u00B7 ~5 min to read";
    QTest::newRow("document: below every preset")
        << "document" << document(100) << QStringList()
        << QStringList{"100 words", "400 words", "900 words", "1500 words", "3000 words"}
        << "100 words"
        << "targetWords"
        << "100 words \u00B7 under a minute to read";
    QTest::newRow("video: a preset, four segments")
        << "video" << SingleProposalTest::video("v", 30) << QStringList{"15s", "30s", "45s", "60s"}
        << QStringList() << "30s"
        << "durationSec" << QString();
    QTest::newRow("video: between presets, a select")
        << "video" << SingleProposalTest::video("v", 20) << QStringList()
        << QStringList{"15 seconds", "20 seconds", "30 seconds", "45 seconds", "60 seconds"}
        << "20 seconds"
        << "durationSec" << QString();
    QTest::newRow("video: over 30 seconds warns")
        << "video" << SingleProposalTest::video("v", 45) << QStringList{"15s", "30s", "45s", "60s"}
        << QStringList() << "45s"
        << "durationSec"
        << "Longer videos have less happening on screen. Under 30 seconds is the sweet spot.";
}

// The length is a segmented control while it is a preset, else a select of the presets with the
// proposed length among them.
void TestProposalKinds::lengthChoices()
{
    using namespace SingleProposalTest;
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QStringList, segments);
    QFETCH(QStringList, options);
    QFETCH(QString, shown);
    QFETCH(QString, key);
    ProposalKindsShown kindShown(kind, payload);
    QWidget* body = kindShown.body();
    auto* segmented = named<ElegantSegmentedControl>(body, QStringLiteral("Length"));
    auto* select = named<ElegantSelect>(body, QStringLiteral("Length"));
    if (segments.isEmpty()) {
        QVERIFY(!segmented);
        QVERIFY(select);
        QCOMPARE(optionLabels(select), options);
        QCOMPARE(select->shownText(), shown);
        QCOMPARE(select->placeholder(), QStringLiteral("Select"));
        QVERIFY(select->isEnabled());
        QCOMPARE(select->menuWidth(), 240.0);
    } else {
        QVERIFY(!select);
        QVERIFY(segmented);
        QCOMPARE(optionLabels(segmented), segments);
        QCOMPARE(selectedSegment(segmented), shown);
    }
    QTEST(fieldDescription(body, key), "description");
}

void TestProposalKinds::onlyTheFirstProposalCounts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    QTest::addColumn<QString>("hero");
    // A key of the one item sent and its value.
    QTest::addColumn<QString>("key");
    QTest::addColumn<Json>("value");
    Json memo = SingleProposalTest::memo();
    memo["proposalId"] = "doc-2";
    memo["title"] = "Second";
    QTest::newRow("document") << "document" << Json::array({SingleProposalTest::memo(), memo})
                              << "Feed costs"
                              << "proposalId" << Json("doc-1");
    Json deck = SingleProposalTest::deck(Json{{"title", "Second deck"}});
    deck["proposalIndexId"] = "deck-2";
    QTest::newRow("presentation") << "presentation"
                                  << Json::array({SingleProposalTest::deck(), deck})
                                  << "Spring market plan"
                                  << "title" << Json("Spring market plan");
    Json comic = SingleProposalTest::comic();
    comic["proposalId"] = "story-2";
    comic["title"] = "Second";
    QTest::newRow("storyProject") << "storyProject"
                                  << Json::array({SingleProposalTest::comic(), comic})
                                  << "The Hen Who Knew"
                                  << "proposalId" << Json("story-1");
    QTest::newRow("presentationEdit")
        << "presentationEdit"
        << Json::parse(R"([{"artifactId": "deck-9", "proposalIndexId": "e-1", "operation": "remove",
            "slideIndex": 1}, {"artifactId": "deck-8", "proposalIndexId": "e-2",
            "operation": "add"}])")
        << "Remove slide"
        << "artifactId" << Json("deck-9");
}

// A kind that proposes one item shows and sends the payload's first map only.
void TestProposalKinds::onlyTheFirstProposalCounts()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QString, key);
    QFETCH(Json, value);
    ProposalKindsShown shown(kind, payload);
    QCOMPARE(shown.body()->findChildren<InteractiveProposalCard*>().size(), 1);
    QTEST(shown.card()->heroTitle(), "hero");
    const Json sent = shown.sent();
    QCOMPARE(int(sent.size()), 1);
    QCOMPARE(jsonText(sent[0][key.toStdString()]), jsonText(value));
}

void TestProposalKinds::cardShowsTheProposal_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("hero");
    // The keys of the field blocks as first shown, in order.
    QTest::addColumn<QStringList>("keys");
    // Whether the card opens read-only behind an edit toggle (else every control is live).
    QTest::addColumn<bool>("toggle");
    QTest::newRow("document: the kind in the heading")
        << "document" << SingleProposalTest::memo() << "DocumentProposalCard"
        << "Here's the memo I'd write"
        << "Feed costs" << QStringList{"brief", "title", "quality", "register", "targetWords"}
        << false;
    QTest::newRow("presentation") << "presentation" << SingleProposalTest::deck()
                                  << "PresentationProposalCard"
                                  << "Here's the deck I drafted"
                                  << "Spring market plan"
                                  << QStringList{"slides", "theme", "watermark", "aspectRatio"}
                                  << false;
    QTest::newRow("video: the summary as the title")
        << "video" << SingleProposalTest::video() << "VideoProposalCard"
        << "Here's the video I'd make"
        << "Egg prices explained"
        << QStringList{"script",      "style",  "quality",      "visualStyle",
                       "durationSec", "aspect", "writingStyle", "audio"}
        << false;
    QTest::newRow("presentationEdit: a move edits the target")
        << "presentationEdit" << Json::parse(R"({"artifactId": "deck-9", "proposalIndexId": "e-1",
            "operation": "reorder", "slideIndex": 4, "toIndex": 1})")
        << "PresentationEditProposalCard"
        << "Here's the change I'm proposing"
        << "Move slide" << QStringList{"change", "toIndex"} << false;
    QTest::newRow("storyProject: read-only without the title")
        << "storyProject" << SingleProposalTest::comic() << "StoryProjectProposalCard"
        << "Here's what I'd start for you"
        << "The Hen Who Knew"
        << QStringList{"workKind",    "premise",     "characters", "setting",
                       "visualStyle", "chapterPlan", "cadence",    "targetDate"}
        << true;
    // The readable entries of a subject payload: one of them is its card.
    const auto subjectRow = [](const char* name, const char* payload, const char* hero,
                               const QStringList& keys) {
        QTest::addRow("subject: %s", name)
            << "subject" << Json::parse(payload) << "SubjectProposalCard"
            << "Here's the entity I'm setting up to watch" << hero << keys << true;
    };
    subjectRow("one readable among unreadable entries",
               R"([{"spec": {"name": "Acme"}}, "text", {"spec": "not a map"}])", "Acme",
               {"category", "aliases"});
    subjectRow("one map", R"({"spec": {"name": "Leeds", "category": "REGION"}})", "Leeds",
               {"category", "aliases"});
    subjectRow("a spec of the wrong shape is skipped",
               R"([{"spec": {"name": "Acme", "aliases": "a, b"}}, {"spec": {"name": "Bolt"}}])",
               "Bolt", {"category", "aliases"});
}

// The single card of a proposal: its name, heading, title and fields as first drawn.
void TestProposalKinds::cardShowsTheProposal()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(bool, toggle);
    ProposalKindsShown shown(kind, payload);
    QVERIFY(qobject_cast<ProposalItemCard*>(shown.body()));
    QTEST(shown.body()->objectName(), "name");
    QTEST(shown.card()->heading(), "heading");
    QTEST(shown.card()->heroTitle(), "hero");
    QTEST(shown.card()->fieldKeys(), "keys");
    QCOMPARE(shown.body()->findChild<EditModeToggle*>() != nullptr, toggle);
    QVERIFY(!shown.controller.unreadable);
}

void TestProposalKinds::answersAsProposed_data()
{
    // The kind as the wire names it: the registry serves its entry.
    QTest::addColumn<QString>("wire");
    QTest::addColumn<Json>("payload");
    // An empty interrupt id makes the message's id the proposal id.
    QTest::addColumn<QString>("interruptId");
    // Whether the body is drawn before the events are composed, its object name (when the row
    // pins it) and whether the controller keeps state for it then.
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QString>("card");
    QTest::addColumn<bool>("state");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("cancel");
    const auto& edited = confirmSending;
    const QString cancel = QStringLiteral(R"({"kind":"cancel-proposal-v1","proposalId":"int-1"})");
    // The fewest keys a proposal needs, the rest filled in.
    QTest::newRow("document: the defaults")
        << "document-proposal-v1" << Json::parse(R"({"proposalId": "d", "brief": "b"})") << "int-1"
        << true << "DocumentProposalCard" << true
        << edited(
               R"({"proposalId":"d","brief":"b","title":"Untitled","documentKind":"document","quality":"good","register":"straightforward","targetWords":900})")
        << cancel;
    QTest::newRow("video: the defaults")
        << "video-proposal-v1" << Json::parse(R"({"proposalId": "v", "script": "s"})") << "int-1"
        << true << "VideoProposalCard" << true
        << edited(
               R"({"proposalId":"v","script":"s","narrationText":null,"covers":"s","summary":"s","style":"motion","durationSec":15,"aspect":"16:9","quality":"good","writingStyle":"straightforward","visualStyle":"expressive","scriptIsProse":false,"scriptWordCount":0,"narration":true,"backgroundMusic":false})")
        << cancel;
    QTest::newRow("storyProject: the defaults")
        << "story-project-proposal-v1" << Json::parse(R"({"proposalId": "s", "title": "T"})")
        << "int-1" << true << "StoryProjectProposalCard" << true
        << edited(
               R"({"proposalId":"s","workKind":"story","title":"T","premise":"","characters":"","setting":"","visualStyle":"","chapterPlan":[]})")
        << cancel;
    QTest::newRow("presentation: the defaults")
        << "presentation-proposal-v1"
        << Json::parse(R"({"proposalIndexId": "p", "spec": {"title": "T"}})") << "int-1" << true
        << "PresentationProposalCard" << true
        << edited(
               R"({"title":"T","slides":[],"theme":"light","watermark":true,"aspectRatio":"16:9"})")
        << cancel;
    QTest::newRow("presentationEdit: a fractional index is cut")
        << "presentation-edit-proposal-v1"
        << Json::parse(R"({"artifactId": "a", "proposalIndexId": "p", "operation": "remove",
            "slideIndex": 1.9})")
        << "int-1" << true << "PresentationEditProposalCard" << true
        << edited(R"({"artifactId":"a","operation":"remove","slideIndex":1,"toIndex":null})")
        << cancel;
    // Approved as a whole: the proposal id alone, the payload's own id never.
    const Json chapters = Json::parse(R"({"proposalId": "mp-1", "artifactId": "art-1",
        "documentTitle": "Book", "changes": [{"operation": "add", "summary": "S"}]})");
    QTest::newRow("manuscriptEdit: the proposal id alone")
        << "manuscript-edit-proposal-v1" << chapters << "int-1" << true
        << "ManuscriptEditProposalCard" << false
        << R"({"kind":"confirm-proposal-v1","proposalId":"int-1"})" << cancel;
    QTest::newRow("manuscriptEdit: without an interrupt id, the message id")
        << "manuscript-edit-proposal-v1" << chapters << "" << true << "ManuscriptEditProposalCard"
        << false << R"({"kind":"confirm-proposal-v1","proposalId":"msg-1"})"
        << R"({"kind":"cancel-proposal-v1","proposalId":"msg-1"})";
    // A batch of posts: releasing the rest of the saga, or holding it back.
    const Json batch = Json::parse(R"({"sagaId": "saga-7", "title": "Spring launch",
        "totalPosts": 3, "flaggedCount": 0, "reviewState": "AWAITING_REVIEW"})");
    Json single = batch;
    single["totalPosts"] = 1;
    single["singleItemPreview"] = {
        {"platform", "x"}, {"text", "Our spring menu is here."}, {"targetLabel", "@keldcafe"}};
    const auto broadcast = [](const char* name, const Json& payload, const char* interruptId,
                              bool drawn, const char* proposalId, const char* sagaId) {
        QTest::addRow("broadcast: %s", name)
            << "broadcast-batch-approval-v1" << payload << interruptId << drawn
            << (drawn ? "broadcastBatchApprovalBody" : "") << false
            << QStringLiteral(R"({"kind":"release-broadcast-v1","proposalId":"%1","sagaId":"%2",)"
                              R"("scope":"remainder"})")
                   .arg(QLatin1String(proposalId), QLatin1String(sagaId))
            << QStringLiteral(R"({"kind":"cancel-broadcast-v1","proposalId":"%1","sagaId":"%2"})")
                   .arg(QLatin1String(proposalId), QLatin1String(sagaId));
    };
    broadcast("a map", batch, "int-1", false, "int-1", "saga-7");
    broadcast("first entry of a list, no interrupt id",
              Json::array({single, {{"sagaId", "other"}}}), "", false, "msg-1", "saga-7");
    broadcast("no saga id in a readable place", Json::array({"x", single}), "int-2", false, "int-2",
              "");
    broadcast("a saga id that is not text", Json{{"sagaId", 7}}, "int-3", false, "int-3", "");
    broadcast("drawn, one post", single, "int-1", true, "int-1", "saga-7");
}

// What a kind sends for a proposal left as it is: approved and declined.
void TestProposalKinds::answersAsProposed()
{
    QFETCH(QString, wire);
    QFETCH(Json, payload);
    QFETCH(QString, interruptId);
    QFETCH(bool, drawn);
    QFETCH(QString, card);
    const PayloadKindEntry* entry = registeredEntry(wire);
    QVERIFY(entry);
    ProposalKindsShown shown(*entry, payload,
                             {.size = SingleProposalTest::kCardWindow,
                              .interruptId = interruptId,
                              .drawn = drawn,
                              .settled = true});
    if (drawn) {
        QCOMPARE(shown.body()->objectName(), card);
        QVERIFY(!shown.controller.unreadable);
        QTEST(shown.controller.kindState.has_value(), "state");
    }
    QTEST(shown.event(), "confirm");
    QTEST(shown.cancel(), "cancel");
}

void TestProposalKinds::fieldDescriptions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    // Whether the card is opened for editing first (where it has an edit toggle).
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("description");
    const Json memo = SingleProposalTest::memo();
    QTest::newRow("document: quality")
        << "document" << memo << false << "quality"
        << "The balance most work wants \u2014 noticeably better writing, still quick.";
    QTest::newRow("document: register")
        << "document" << memo << false << "register"
        << "Clear and explanatory \u2014 plain words, structure you can skim. Best when the job "
           "is to be understood.";
    // The length's reading or speaking time, by the kind of document.
    const auto length = [&memo](const char* name, const char* documentKind, int words,
                                const char* hint) {
        Json proposal = memo;
        proposal["documentKind"] = documentKind;
        proposal["targetWords"] = words;
        QTest::addRow("document: length, %s", name)
            << "document" << proposal << false << "targetWords" << hint;
    };
    length("read", "document", 900, "900 words \u00B7 ~4 min to read");
    length("under a minute", "document", 100, "100 words \u00B7 under a minute to read");
    length("a half rounds up", "document", 375, "375 words \u00B7 ~2 min to read");
    length("a script is spoken, any case", "Video Script", 400, "400 words \u00B7 ~3 min spoken");
    length("one spoken minute exactly", "script", 150, "150 words \u00B7 ~1 min spoken");
    const Json video = SingleProposalTest::video();
    QTest::newRow("video: script") << "video" << video << false << "script"
                                   << "The voice-over is written from this.";
    QTest::newRow("video: style") << "video" << video << false << "style"
                                  << "Animated graphics and type. No one on screen.";
    QTest::newRow("video: aspect") << "video" << video << false << "aspect"
                                   << "Wide \u2014 YouTube, a website, a screen in the room.";
    QTest::newRow("presentation: a ratio")
        << "presentation" << SingleProposalTest::deck() << false << "aspectRatio"
        << "The slide proportions. Pick what fits where you'll show this.";
    QTest::newRow("presentation: a placement")
        << "presentation"
        << SingleProposalTest::deck(
               Json{{"placementPreset", "square-post"}, {"aspectRatio", "1:1"}})
        << false << "aspectRatio"
        << "Where this deck is headed. Pick a different placement to change the shape.";
    const Json comic = SingleProposalTest::comic();
    QTest::newRow("storyProject: none while read-only")
        << "storyProject" << comic << false << "chapterPlan"
        << "";
    QTest::newRow("storyProject: chapters while editing")
        << "storyProject" << comic << true << "chapterPlan"
        << "The planned reading order.";
    QTest::newRow("storyProject: cadence while editing")
        << "storyProject" << comic << true << "cadence"
        << "Optional \u2014 how often you'll add to it.";
}

// The line under a field's label that says what the value means.
void TestProposalKinds::fieldDescriptions()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(bool, editing);
    QFETCH(QString, key);
    ProposalKindsShown shown(kind, payload,
                             {.size = SingleProposalTest::kCardWindow, .settled = true});
    if (editing) {
        proposalKindsStartEditing(shown.body());
    }
    QTEST(SingleProposalTest::fieldDescription(shown.body(), key), "description");
}

void TestProposalKinds::choiceLabels_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    // The accessible name of a segmented control or a select.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("labels");
    // The segment selected, or the text the select shows.
    QTest::addColumn<QString>("chosen");
    const Json memo = SingleProposalTest::memo();
    QTest::newRow("document: quality")
        << "document" << memo << "Quality" << QStringList{"Regular", "Good", "Best"} << "Good";
    QTest::newRow("document: writing")
        << "document" << memo << "Writing"
        << QStringList{"Straightforward", "Creative", "Highly creative"} << "Straightforward";
    QTest::newRow("video: style") << "video" << SingleProposalTest::video() << "Style"
                                  << QStringList{"Animated", "Presenter"} << "Animated";
    QTest::newRow("presentation: theme") << "presentation" << SingleProposalTest::deck() << "Theme"
                                         << QStringList{"Light", "Dark"} << "Light";
    QTest::newRow("presentation: every ratio")
        << "presentation" << SingleProposalTest::deck() << "Shape"
        << QStringList{"16:9",
                       "4:3",
                       "16:10",
                       "Vertical (9:16)",
                       "Portrait (3:4)",
                       "Square (1:1)",
                       "Portrait (4:5)",
                       "Print (A4)",
                       "Print (US Letter)",
                       "Portrait (2:3)"}
        << "16:9";
    QTest::newRow("presentation: every placement")
        << "presentation"
        << SingleProposalTest::deck(
               Json{{"placementPreset", "square-post"}, {"aspectRatio", "1:1"}})
        << "Shape" << QStringList{"LinkedIn carousel",  "Instagram portrait post",
                                  "Story / Reel",       "Square post",
                                  "Print (A4)",         "Print (US Letter)",
                                  "Poster / Pin (2:3)", "Widescreen deck",
                                  "Classic deck"}
        << "Square post";
}

// The options of a choice as first shown, and the proposed one chosen.
void TestProposalKinds::choiceLabels()
{
    using namespace SingleProposalTest;
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QString, name);
    ProposalKindsShown shown(kind, payload, {.size = kCardWindow, .settled = true});
    if (auto* segments = named<ElegantSegmentedControl>(shown.body(), name)) {
        QTEST(optionLabels(segments), "labels");
        QTEST(selectedSegment(segments), "chosen");
        return;
    }
    auto* select = named<ElegantSelect>(shown.body(), name);
    QVERIFY(select);
    QTEST(optionLabels(select), "labels");
    QTEST(select->shownText(), "chosen");
    QCOMPARE(select->placeholder(), QStringLiteral("Select"));
}

void TestProposalKinds::typedTitle_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    QTest::addColumn<QString>("typed");
    // The hero title once typed (read-only again, where the card has an edit toggle).
    QTest::addColumn<QString>("hero");
    QTest::addColumn<QString>("sent");
    const Json memo = SingleProposalTest::memo();
    // A document's hero title is the proposal's, whatever is typed.
    QTest::newRow("document: cleared keeps the proposed title") << "document" << memo << ""
                                                                << "Feed costs"
                                                                << "Feed costs";
    QTest::newRow("document: blanks keep the proposed title") << "document" << memo << "   "
                                                              << "Feed costs"
                                                              << "Feed costs";
    QTest::newRow("document: typed title trimmed") << "document" << memo << "  Costs of feed  "
                                                   << "Feed costs"
                                                   << "Costs of feed";
    QTest::newRow("storyProject: blanks show the kind's default, send none")
        << "storyProject" << SingleProposalTest::comic() << "   "
        << "New comic"
        << "";
}

void TestProposalKinds::typedTitle()
{
    using namespace SingleProposalTest;
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    ProposalKindsShown shown(kind, payload, {.size = kCardWindow, .settled = true});
    proposalKindsStartEditing(shown.body());
    ProposalTextField* title = fieldNamed(shown.body(), QStringLiteral("Title"));
    QVERIFY(title);
    typeInto(title, typed);
    if (shown.body()->findChild<EditModeToggle*>()) {
        tapEditToggle(shown.body());
        QApplication::processEvents();
    }
    QTEST(shownCard(shown.body())->heroTitle(), "hero");
    QCOMPARE(jsonText(shown.sentItem()["title"]), jsonText(Json(sent.toStdString())));
}

void TestProposalKinds::fieldsInBothModes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("hero");
    // The keys of the field blocks in read mode, in order.
    QTest::addColumn<QStringList>("keys");
    // "<block key>: <its texts joined by " / ">" in read mode.
    QTest::addColumn<QStringList>("blocks");
    // The keys once the edit toggle is tapped, and the blocks shown then (as `blocks`).
    QTest::addColumn<QStringList>("editKeys");
    QTest::addColumn<QStringList>("editBlocks");
    // The hints of the text fields that take several lines while editing.
    QTest::addColumn<QStringList>("multiline");
    QTest::newRow("goal: summaries under the hero title")
        << "goal" << Json{{"spec", goalEggSpec()}} << "Here's what I drafted for you"
        << "168 eggs per bird" << QStringList{"metric", "target", "horizon"}
        << QStringList{"metric: Eggs per bird / Higher is better", "target: 168 eggs",
                       "horizon: ?  \u2192  5 Mar 2026"}
        << QStringList{"name", "metric", "target", "horizon"} << QStringList() << QStringList();
    const QString watch = QStringLiteral("Here's the entity I'm setting up to watch");
    QTest::newRow("subject: chips and the reference")
        << "subject" << specEntry(subjectAcmeSpec()) << watch << "Acme Bakery"
        << QStringList{"category", "aliases", "canonicalId"}
        << QStringList{"category: Organisation", "aliases: @acme / Acme",
                       "canonicalId: matched: wd:Q42"}
        << QStringList{"name", "category", "aliases", "canonicalId"} << QStringList()
        << QStringList();
    Json plainSubject = subjectAcmeSpec();
    plainSubject["aliases"] = Json::array();
    plainSubject["canonicalId"] = "   ";
    QTest::newRow("subject: no aliases is the dash, a blank reference no field")
        << "subject" << specEntry(plainSubject) << watch << "Acme Bakery"
        << QStringList{"category", "aliases"}
        << QStringList{"category: Organisation", "aliases: \u2014"}
        << QStringList{"name", "category", "aliases"} << QStringList() << QStringList();
    const QString checkIn = QStringLiteral("Here's a check-in I'd schedule for you");
    const QString actionHint =
        QStringLiteral("e.g. \"Pull the overnight mentions and send me a short summary\"");
    QTest::newRow("routine: what, when and why")
        << "routine" << indexedProposal(routineMorningSpec()) << checkIn << "Morning mentions"
        << QStringList{"action", "cadenceLabel", "intent"}
        << QStringList{"action: Summarise overnight mentions", "cadenceLabel: Weekdays at 8:00",
                       "intent: Start the day informed"}
        << QStringList{"name", "action", "cadenceLabel", "intent"} << QStringList()
        << QStringList{actionHint};
    Json unlabelled = routineMorningSpec();
    unlabelled["cadenceLabel"] = "  ";
    unlabelled["intent"] = " ";
    QTest::newRow("routine: a blank schedule label and purpose show no when and no why")
        << "routine" << indexedProposal(unlabelled) << checkIn << "Morning mentions"
        << QStringList{"action"} << QStringList{"action: Summarise overnight mentions"}
        << QStringList{"name", "action"} << QStringList() << QStringList{actionHint};
    const QString plan = QStringLiteral("Here's a follow-up plan I'd set up for you");
    // List order, not the steps' order numbers; a blank label falls back to the day.
    QTest::newRow("sequence: steps in list order")
        << "sequence" << indexedProposal(sequenceTastingSpec()) << plan << "After the tasting"
        << QStringList{"description", "steps", "stopOnReply"}
        << QStringList{"description: Thank them and book a call",
                       "steps: Day 3 / Ask for a call / Same day / Say thanks",
                       "stopOnReply: Stops automatically when they reply."}
        << QStringList{"name", "description", "steps", "stopOnReply"} << QStringList()
        << QStringList();
    QTest::newRow("sequence: a bare plan keeps going")
        << "sequence" << indexedProposal(Json{{"name", "Bare"}}) << plan << "Bare"
        << QStringList{"stopOnReply"}
        << QStringList{"stopOnReply: Keeps going even after they reply."}
        << QStringList{"name", "stopOnReply"} << QStringList() << QStringList();
    QTest::newRow("sequence: a blank description, one step")
        << "sequence" << indexedProposal(Json::parse(R"({"name": "N", "description": "  ",
               "steps": [{"cadenceLabel": "Week 2", "brief": "Nudge"}], "stopOnReply": false})"))
        << plan << "N" << QStringList{"steps", "stopOnReply"}
        << QStringList{"steps: Week 2 / Nudge", "stopOnReply: Keeps going even after they reply."}
        << QStringList{"name", "steps", "stopOnReply"} << QStringList() << QStringList();
    const QString project = QStringLiteral("Here's a project I'd set up for you");
    QTest::newRow("project: brief, date and members")
        << "project" << indexedProposal(Json::parse(R"({"name": "Spring launch",
               "brief": "Everything for the April launch.", "targetDate": "2025-03-07",
               "initialMemberLinks": [{"memberKind": "task", "memberId": "t-1",
                                       "memberName": "Book venue"}]})"))
        << project << "Spring launch" << QStringList{"brief", "targetDate", "members"}
        << QStringList{"brief: Everything for the April launch.", "targetDate: 7 Mar 2025"}
        << QStringList{"name", "brief", "targetDate", "members"} << QStringList() << QStringList();
    QTest::newRow("project: a name only is the title and no fields")
        << "project" << indexedProposal(Json{{"name", "Quiet project"}}) << project
        << "Quiet project" << QStringList() << QStringList() << QStringList{"name"} << QStringList()
        << QStringList();
    QTest::newRow("project: a blank brief and date are left out")
        << "project"
        << indexedProposal(Json::parse(
               R"({"name": "P", "brief": "   ", "targetDate": " ", "initialMemberLinks": []})"))
        << project << "P" << QStringList() << QStringList() << QStringList{"name"} << QStringList()
        << QStringList();
    QTest::newRow("project: a date in words shows as written")
        << "project" << indexedProposal(Json{{"name", "P"}, {"targetDate", "next spring"}})
        << project << "P" << QStringList{"targetDate"} << QStringList{"targetDate: next spring"}
        << QStringList{"name", "targetDate"} << QStringList() << QStringList();
    // A widget's subject and shape are not edited: they show the same in both modes.
    const QStringList widgetKeys{"subjectId", "synthesisFocus", "actionPolicy", "shapeId", "size"};
    const QString widget = QStringLiteral("Here's the widget I drafted");
    const auto widgetRow = [&](const char* name, const char* item, const char* hero,
                               const QString& subject, const QString& shape) {
        const QStringList blocks{QStringLiteral("subjectId: ") + subject,
                                 QStringLiteral("shapeId: ") + shape};
        QTest::addRow("widget: %s", name)
            << "widget" << Json::parse(item) << widget << hero << widgetKeys << blocks << widgetKeys
            << blocks << QStringList();
    };
    widgetRow("the headline as the subject, a known shape",
              R"({"headline": " Rival bakeries ",
                  "spec": {"shapeId": "common.mentions-dossier", "subjectId": "s"}})",
              "Rival bakeries", "Rival bakeries", "Mentions dossier");
    widgetRow("no headline, no subject yet",
              R"({"headline": "  ", "spec": {"shapeId": "retail.floor-pulse"}})", "",
              QStringLiteral("(new \u2014 will create on confirm)"), "Retail floor pulse");
    widgetRow("no headline, a subject id",
              R"({"spec": {"shapeId": "vet.clinic-pulse", "subjectId": "s-9"}})", "",
              "(unknown Subject)", "vet.clinic-pulse");
    widgetRow("a blank shape reads as the default",
              R"({"spec": {"shapeId": "   ", "subjectId": "s-9"}})", "", "(unknown Subject)",
              "Subject pulse");
    QTest::newRow("mandate: the rule under its name")
        << "mandate" << specEntry(mandateLaunchSpec()) << "Here's the rule I drafted"
        << "Competitor launches" << QStringList{"condition", "action",     "boundTo",
                                                "priority",  "actionType", "requiresApproval"}
        << QStringList{"condition: A rival announces a product"}
        << QStringList{"name",     "condition",  "action",          "boundTo",
                       "priority", "actionType", "requiresApproval"}
        << QStringList() << QStringList{"Describe the trigger"};
    QTest::newRow("playbook: a rule has no title")
        << "playbook" << specEntry(playbookMeetingRule()) << "Here's the rule I'm capturing"
        << "" << QStringList{"content", "scope", "subjectId"}
        << QStringList{"content: No meetings before 10 AM"}
        << QStringList{"content", "scope", "subjectId"} << QStringList()
        << QStringList{"e.g. \"Never schedule meetings before 10 AM\""};
}

// The card as first drawn, read-only under its hero title, and once the edit toggle is tapped:
// the toggle says so, the title goes and the fields to edit come first.
void TestProposalKinds::fieldsInBothModes()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QStringList, blocks);
    QFETCH(QStringList, editBlocks);
    QFETCH(QStringList, multiline);
    ProposalKindsShown shown(kind, payload);
    QVERIFY(qobject_cast<ProposalItemCard*>(shown.body()));
    QTEST(shown.card()->heading(), "heading");
    QTEST(shown.card()->heroTitle(), "hero");
    QTEST(shown.card()->fieldKeys(), "keys");
    QCOMPARE(proposalKindsBlocks(shown.card(), blocks), blocks);
    tapEditToggle(shown.body());
    QCOMPARE(shown.body()->findChild<EditModeToggle*>()->text(), QStringLiteral("Done editing"));
    QCOMPARE(shown.card()->heroTitle(), QString());
    QTEST(shown.card()->fieldKeys(), "editKeys");
    QCOMPARE(proposalKindsBlocks(shown.card(), editBlocks), editBlocks);
    for (const QString& hint : multiline) {
        ProposalTextField* field = fieldWithHint(shown.body(), hint);
        QVERIFY2(field && field->isMultiline(), qPrintable(hint));
    }
}

void TestProposalKinds::headingAndBadge_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("hero");
    // The update badge's text, or the kind's own badge's accessible name; empty: none.
    QTest::addColumn<QString>("badge");
    const QString goalUpdate = QStringLiteral("Here's the update I drafted");
    const QString thisGoal =
        QStringLiteral("I found this goal already \u2014 I'll update it in place.");
    const auto goalRow = [&](const char* name, bool updates, const Json& existingName,
                             const QString& heading, const QString& badge) {
        Json spec = goalEggSpec();
        if (updates) {
            spec["updatesGoalId"] = "goal-9";
        }
        QTest::addRow("goal: %s", name)
            << "goal" << Json::array({specEntry(spec, {{"existingGoalName", existingName}})})
            << heading << "168 eggs per bird" << badge;
    };
    goalRow("a named goal, trimmed", true, Json("  Q3 revenue  "), goalUpdate,
            QStringLiteral("I found \"Q3 revenue\" already \u2014 I'll update it in place."));
    goalRow("a blank name", true, Json("   "), goalUpdate, thisGoal);
    goalRow("a name that is not text", true, Json(42), goalUpdate, thisGoal);
    goalRow("no update, no badge", false, Json("Q3 revenue"),
            QStringLiteral("Here's what I drafted for you"), QString());
    // A bare spec (both "name" and "anchorSubjectId") is read as a goal without a name to update.
    Json bare = goalEggSpec();
    bare["existingGoalName"] = "Ignored";
    bare["updatesGoalId"] = "goal-1";
    QTest::newRow("goal: a bare spec has no name to update")
        << "goal" << bare << goalUpdate << "168 eggs per bird" << thisGoal;

    const auto mandateRow = [&](const char* name, Json envelope, const char* heading,
                                const QString& badge) {
        envelope["spec"] = mandateLaunchSpec();
        QTest::addRow("mandate: %s", name)
            << "mandate" << envelope << heading << "Competitor launches" << badge;
    };
    mandateRow("extend in capitals",
               Json{{"disposition", "EXTEND"},
                    {"extendsMandateName", " Launch watch "},
                    {"boundToAddenda", {"youtube"}}},
               "Here's what I'd add to the rule",
               QStringLiteral("I'm extending \"Launch watch\" \u2014 adding YouTube."));
    mandateRow("update with a name",
               Json{{"disposition", "Update"}, {"existingMandateName", "  Launch watch "}},
               "Here's the update I drafted",
               QStringLiteral("I found \"Launch watch\" already \u2014 I'll update it in place."));
    mandateRow("update with a name that is not text",
               Json{{"disposition", "update"}, {"existingMandateName", 3}},
               "Here's the update I drafted",
               QStringLiteral("I found this rule already \u2014 I'll update it in place."));
    mandateRow("another word is a new rule",
               Json{{"disposition", "merge"}, {"existingMandateName", "Launch watch"}},
               "Here's the rule I drafted", QString());
    mandateRow("no disposition", Json::object(), "Here's the rule I drafted", QString());

    const QString matched = QStringLiteral("I already track this \u2014 confirm to keep using it");
    const QString knownThis =
        QStringLiteral("I already know this \u2014 using the existing entry. Confirm to proceed.");
    const QString watch = QStringLiteral("Here's the entity I'm setting up to watch");
    const auto subjectRow = [&](const char* name, const char* extra, const QString& heading,
                                const QString& badge) {
        QTest::addRow("subject: %s", name)
            << "subject" << specEntry(subjectAcmeSpec(), Json::parse(extra)) << heading
            << "Acme Bakery" << badge;
    };
    subjectRow("match with a name",
               R"({"disposition": "match-existing", "matchesExistingSubjectName": "  Acme  "})",
               matched,
               QStringLiteral("I already know \"Acme\" \u2014 using the existing entry. Confirm "
                              "to proceed."));
    subjectRow("match with a blank name",
               R"({"disposition": "matchExisting", "matchesExistingSubjectName": "  "})", matched,
               knownThis);
    subjectRow("capitals match, a name that is not text is none",
               R"({"disposition": "MATCH-EXISTING", "matchesExistingSubjectName": 5})", matched,
               knownThis);
    subjectRow("an underscore reads as create",
               R"({"disposition": "match_existing", "matchesExistingSubjectName": "Acme"})", watch,
               QString());
    subjectRow("create", "{}", watch, QString());

    const auto streamRow = [&](const char* name, Json envelope, const char* heading,
                               const QString& badge) {
        envelope["spec"] = streamPollSpec();
        QTest::addRow("inputStream: %s", name)
            << "inputStream" << envelope << heading << "Rival tweets" << badge;
    };
    streamRow("update in any letter case",
              Json{{"disposition", "UPDATE"}, {"existingStreamName", " Rival tweets "}},
              "Here's the update I drafted",
              QStringLiteral("I found \"Rival tweets\" already \u2014 I'll update it in place."));
    streamRow("a blank name", Json{{"disposition", "update"}, {"existingStreamName", "  "}},
              "Here's the update I drafted",
              QStringLiteral("I found this stream already \u2014 I'll update it in place."));
    streamRow("an unknown disposition",
              Json{{"disposition", "replace"}, {"existingStreamName", "x"}},
              "Here's the stream I drafted", QString());

    const QString refresh = QStringLiteral("Here's the refresh I drafted");
    const auto widgetRow = [&](const char* name, const char* extra, const QString& heading,
                               const char* hero, const QString& badge) {
        QTest::addRow("widget: %s", name)
            << "widget" << specEntry(widgetRivalSpec(), Json::parse(extra)) << heading << hero
            << badge;
    };
    widgetRow("an update names the existing card",
              R"({"disposition": "update", "existingWidgetName": " Weekly pulse "})", refresh,
              "Weekly pulse",
              QStringLiteral("I found \"Weekly pulse\" already \u2014 I'll refresh it in place."));
    widgetRow("an update in capitals without a name",
              R"({"disposition": "UPDATE", "headline": "Rivals"})", refresh, "Rivals",
              QStringLiteral("I found this widget already \u2014 I'll refresh it in place."));
    widgetRow("the headline wins over the existing name",
              R"({"disposition": "update", "headline": " Rivals ", "existingWidgetName": "Old"})",
              refresh, "Rivals",
              QStringLiteral("I found \"Old\" already \u2014 I'll refresh it in place."));
    widgetRow("create, a blank headline, no title",
              R"({"disposition": "create", "headline": "  ", "existingWidgetName": 7})",
              QStringLiteral("Here's the widget I drafted"), "", QString());
}

// An update or a match says so in its heading and a badge beside it; a new item has neither.
void TestProposalKinds::headingAndBadge()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    ProposalKindsShown shown(kind, payload, {.size = {560, 1000}});
    QTEST(shown.card()->heading(), "heading");
    QTEST(shown.card()->heroTitle(), "hero");
    QTEST(shownBadge(shown.body()), "badge");
}

void TestProposalKinds::editsOutliveUnmountAndReadMode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    // After the edit toggle, one step after another (see proposalKindsStep).
    QTest::addColumn<QStringList>("steps");
    // The exact confirm event while no card is shown, when the row pins it (it is always the
    // untouched card's).
    QTest::addColumn<QString>("proposed");
    // The exact confirm event once the card is drawn again, when the row pins it.
    QTest::addColumn<QString>("confirm");
    // JSON pointers into the sent item, and the values they must have.
    QTest::addColumn<Json>("sent");
    // Once editing is done: the hero title, and "<block key>: <texts joined by " / ">".
    QTest::addColumn<QString>("hero");
    QTest::addColumn<QStringList>("blocks");
    QTest::newRow("goal") << "goal" << Json::array({specEntry(goalEggSpec())})
                          << QStringList{"type|Metric name|Yield", "tap|Qualitative",
                                         "type|Describe the outcome|Happy hens"}
                          << QString() << QString()
                          << Json{{"/metricName", "Yield"},
                                  {"/targetKind", "qualitative"},
                                  {"/targetDescription", "Happy hens"}}
                          << "168 eggs per bird"
                          << QStringList{"metric: Yield / Higher is better", "target: Happy hens"};
    QTest::newRow("inputStream: the source shows in read mode")
        << "inputStream" << Json::array({specEntry(streamPollSpec())})
        << QStringList{"type|e.g. @keldcoffee (Twitter handle)|@rival_eu"} << QString() << QString()
        << Json{{"/source", "@rival_eu"}} << "Rival tweets"
        << QStringList{"source: Twitter / @rival_eu"};
    QTest::newRow("playbook: an emptied rule is sent empty and shows the dash")
        << "playbook" << specEntry(playbookMeetingRule())
        << QStringList{"type|e.g. \"Never schedule meetings before 10 AM\"|   "} << QString()
        << QString() << Json{{"/spec/content", ""}} << QString() << QStringList{"content: \u2014"};
    QTest::newRow("project: an emptied name is sent empty")
        << "project" << Json{{"proposalIndexId", "p-1"}, {"spec", {{"name", "Old name"}}}}
        << QStringList{"type|e.g. \"Q3 website refresh\"|"}
        << QStringLiteral(R"({"kind":"confirm-proposal-v1","proposalId":"int-1",)"
                          R"("editedPayload":[{"name":"Old name","initialMemberLinks":[]}]})")
        << QStringLiteral(R"({"kind":"confirm-proposal-v1","proposalId":"int-1",)"
                          R"("editedPayload":[{"name":"","initialMemberLinks":[]}]})")
        << Json::object() << QString() << QStringList();
}

// Edits live in the proposal's state, not in its card: a card no longer shown is not read (the
// item goes as proposed), the card drawn again shows the edits still being made, and they stay
// through leaving edit mode and coming back.
void TestProposalKinds::editsOutliveUnmountAndReadMode()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QStringList, steps);
    QFETCH(QString, proposed);
    QFETCH(QString, confirm);
    QFETCH(Json, sent);
    QFETCH(QStringList, blocks);
    ProposalKindsShown kindShown(kind, payload);
    const QString untouched = kindShown.event();
    tapEditToggle(kindShown.body());
    const QStringList shown = proposalKindsRunSteps(kindShown.body(), steps);
    if (QTest::currentTestFailed()) {
        return;
    }
    kindShown.host.clear();
    QCOMPARE(kindShown.event(), untouched);
    if (!proposed.isEmpty()) {
        QCOMPARE(untouched, proposed);
    }
    kindShown.draw();
    QVERIFY(kindShown.body()->findChild<EditModeToggle*>()->isEditing());
    const auto compareShown = [&] {
        for (qsizetype i = 0; i < steps.size(); ++i) {
            QCOMPARE(proposalKindsShown(kindShown.body(), steps.at(i)), shown.at(i));
        }
    };
    compareShown();
    if (!confirm.isEmpty()) {
        QCOMPARE(kindShown.event(), confirm);
    }
    proposalKindsCompareSent(kindShown.sentItem(), sent);
    tapEditToggle(kindShown.body());
    QTEST(kindShown.card()->heroTitle(), "hero");
    QCOMPARE(proposalKindsBlocks(kindShown.card(), blocks), blocks);
    tapEditToggle(kindShown.body());
    compareShown();
}

void TestProposalKinds::newProposalsGetNewStates_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    // Drawn next under the same card; its first item's state is the first one's when `same`.
    QTest::addColumn<Json>("next");
    QTest::addColumn<bool>("same");
    QTest::newRow("goal: the same goal again")
        << "goal" << specEntry(goalEggSpec()) << specEntry(goalEggSpec()) << true;
    Json changed = goalEggSpec();
    changed["targetValue"] = 170;
    QTest::newRow("goal: a changed goal")
        << "goal" << specEntry(goalEggSpec()) << specEntry(changed) << false;
    Json second = mandateLaunchSpec();
    second["name"] = "Price watch";
    QTest::newRow("mandate: the second of two rules alone")
        << "mandate" << Json::array({specEntry(mandateLaunchSpec()), specEntry(second)})
        << specEntry(second) << false;
}

// A proposal drawn again keeps its state; a different one gets a state of its own.
void TestProposalKinds::newProposalsGetNewStates()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(Json, next);
    QFETCH(bool, same);
    ProposalKindsShown shown(kind, payload, {.size = {560, 1000}});
    const auto first = itemCard(shown.body())->state();
    QVERIFY(first);
    shown.host.show(interruptMessage(next), shown.controller);
    QCOMPARE(itemCard(shown.body())->state() == first, same);
}

void TestProposalKinds::keyboardPickKeepsItsPlace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    QTest::addColumn<QString>("chip");
    // A JSON pointer into the sent item and the value the pick gives it.
    QTest::addColumn<Json>("sent");
    QTest::newRow("goal") << "goal" << specEntry(goalEggSpec()) << "Lifespan of anchor"
                          << Json{{"/horizonKind", "lifespan_of_anchor"}};
    QTest::newRow("mandate") << "mandate" << specEntry(mandateLaunchSpec()) << "low"
                             << Json{{"/priority", "LOW"}};
}

// Picking a chip from the keyboard redraws the card with the focus on the new chip in its place.
void TestProposalKinds::keyboardPickKeepsItsPlace()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QString, chip);
    QFETCH(Json, sent);
    ProposalKindsShown shown(kind, payload);
    QApplication::setActiveWindow(shown.host.window.get());
    QVERIFY(QTest::qWaitForWindowActive(shown.host.window.get()));
    auto* toggle = shown.body()->findChild<EditModeToggle*>()->button();
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    QTRY_VERIFY(shown.body()->findChild<EditModeToggle*>()->isEditing());
    ProposalChoiceChip* before = chipLabelled(shown.body(), chip);
    QVERIFY(before);
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Space);
    ProposalChoiceChip* picked = chipLabelled(shown.body(), chip);
    QVERIFY(picked != before);
    QVERIFY(picked->isSelected());
    QCOMPARE(QApplication::focusWidget(), picked);
    proposalKindsCompareSent(shown.sentItem(), sent);
}

void TestProposalKinds::typedFieldIsSent_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("typed");
    // A JSON pointer into the sent item, and its value as text ("null" where it has none).
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("sent");
    const auto goalRow = [](const char* name, const char* typed, const char* sent) {
        QTest::addRow("goal: %s", name)
            << "goal" << specEntry(goalEggSpec()) << "e.g. 168" << typed << "/targetValue" << sent;
    };
    goalRow("letters keep the proposed value", "lots", "168.0");
    goalRow("empty keeps the proposed value", "", "168.0");
    goalRow("a number", " 200 ", "200.0");
    goalRow("a fraction", "2.75", "2.75");
    goalRow("infinite keeps the proposed value", "1e999", "168.0");
    goalRow("not a number keeps the proposed value", "nan", "168.0");
    const auto streamRow = [](const char* name, const Json& spec, const char* typed,
                              const char* sent) {
        QTest::addRow("inputStream: %s", name)
            << "inputStream" << specEntry(spec) << "60" << typed << "/cadenceMinutes" << sent;
    };
    streamRow("letters keep the proposed cadence", streamPollSpec(), "often", "60");
    streamRow("empty keeps the proposed cadence", streamPollSpec(), "", "60");
    streamRow("a fraction is not a whole number", streamPollSpec(), "7.5", "60");
    streamRow("out of the suggested range is sent as typed", streamPollSpec(), "2", "2");
    Json none = streamPollSpec();
    none.erase("cadenceMinutes");
    streamRow("no proposed cadence stays absent", none, "x", "null");
    const auto aliasRow = [](const char* name, const char* typed, const char* sent) {
        QTest::addRow("subject: %s", name)
            << "subject" << specEntry(subjectAcmeSpec()) << "e.g. \"@harbourbakes, Harbour Bakery\""
            << typed << "/aliases" << sent;
    };
    aliasRow("empty pieces dropped", ", a,, b", R"(["a","b"])");
    aliasRow("blanks only", "   ", "[]");
    aliasRow("empty", "", "[]");
    aliasRow("order kept, inner blanks kept", " New York Times , nyt ",
             R"(["New York Times","nyt"])");
}

// A typed field is sent as the kind reads it: a number only when the text reads as one (else
// the proposed value), a list split at its commas.
void TestProposalKinds::typedFieldIsSent()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QString, hint);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    ProposalKindsShown shown(kind, payload);
    tapEditToggle(shown.body());
    ProposalTextField* field = fieldWithHint(shown.body(), hint);
    QVERIFY(field);
    typeInto(field, typed);
    const Json item = shown.sentItem();
    QTEST(QString::fromStdString(item.value(Json::json_pointer(key.toStdString()), Json()).dump()),
          "sent");
}

void TestProposalKinds::emptiedNameRemovesHeroTitle_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    QTest::addColumn<QString>("hint");
    QTest::newRow("goal") << "goal" << specEntry(goalEggSpec())
                          << "e.g. \"168 eggs per bird this FY\"";
    QTest::newRow("subject") << "subject" << specEntry(subjectAcmeSpec())
                             << "e.g. \"Harbour Street Bakery\"";
}

// A name emptied to blanks leaves no hero title and no name field in read mode, and is sent
// empty.
void TestProposalKinds::emptiedNameRemovesHeroTitle()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QString, hint);
    ProposalKindsShown shown(kind, payload);
    tapEditToggle(shown.body());
    typeInto(fieldWithHint(shown.body(), hint), QStringLiteral("   "));
    tapEditToggle(shown.body());
    InteractiveProposalCard* card = shown.card();
    QCOMPARE(card->heroTitle(), QString());
    QVERIFY(!card->findChild<QWidget*>(QStringLiteral("proposalHeroTitle")));
    QVERIFY(!card->fieldKeys().contains(QStringLiteral("name")));
    QVERIFY(!card->fieldBlock(QStringLiteral("name")));
    QCOMPARE(jsonText(shown.sentItem()["name"]), jsonText(Json("")));
}

void TestProposalKinds::restoredDraftBringsBackTheEdits_data()
{
    QTest::addColumn<QString>("kind");
    // One entry: its spec under "spec", with the envelope's other keys beside it.
    QTest::addColumn<Json>("payload");
    // After the edit toggle, one step after another (see proposalKindsStep); the radio rows
    // tapped are selected again after the restore.
    QTest::addColumn<QStringList>("steps");
    // In the restored card, read-only: "<block key>: <texts joined by " / ">", and
    // "<object name>: <text>" of the kind's own chips and labels (see namedText).
    QTest::addColumn<QStringList>("blocks");
    QTest::addColumn<QStringList>("named");
    QTest::newRow("playbook: the sent item wraps the spec under spec itself")
        << "playbook"
        << specEntry(playbookMeetingRule(),
                     {{"disposition", "conflicts-with-existing"},
                      {"conflictsWith", Json::array({{{"content", "Stand-up at 9"}}})}})
        << QStringList{"type|e.g. \"Never schedule meetings before 10 AM\"|No calls before 11 AM",
                       "tap|Operations", "radio|Keep old (discard new)"}
        << QStringList{"content: No calls before 11 AM"}
        << QStringList{"playbookScopeChip: Operations"};
    QTest::newRow("goal") << "goal" << specEntry(goalEggSpec())
                          << QStringList{"type|Metric name|Yield", "tap|lower is better"}
                          << QStringList{"metric: Yield / Lower is better"} << QStringList();
}

// The approval card restores a saved draft by merging each sent item into its entry's "spec":
// the card drawn from the merged entry shows the edits and sends the same items again.
void TestProposalKinds::restoredDraftBringsBackTheEdits()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, blocks);
    QFETCH(QStringList, named);
    ProposalKindsShown shown(kind, payload);
    tapEditToggle(shown.body());
    for (const QString& step : steps) {
        proposalKindsStep(shown.body(), step);
    }
    const Json saved = shown.sent();
    Json merged = payload;
    for (const auto& [key, value] : saved[0].items()) {
        merged["spec"][key] = value;
    }
    ProposalKindsShown again(kind, Json::array({merged}));
    QCOMPARE(proposalKindsBlocks(again.card(), blocks), blocks);
    QCOMPARE(proposalKindsNamed(again.body(), named), named);
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("radio|"))) {
            QCOMPARE(proposalKindsShown(again.body(), step), QStringLiteral("selected"));
        }
    }
    QCOMPARE(jsonText(again.sent()), jsonText(saved));
}

void TestProposalKinds::batchRowShows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("payload");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("rows");
    // The row compared, and what it shows ("<none>": no tag or subtitle).
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QStringList>("details");
    QTest::addColumn<QStringList>("platforms");
    const QString none = QStringLiteral("<none>");

    const Json subjects = Json::parse(R"([
        {"spec": {"name": "Acme Bakery", "aliases": ["@acme", "Acme"], "category": "ORGANIZATION",
                  "canonicalId": "wd:Q42"},
         "watchOn": [{"platform": "  X  "}, {"platform": ""}, {"platform": "LinkedIn"}, "x",
                     {"platform": 3}]},
        {"spec": {"name": "Leeds", "category": "REGION", "canonicalId": "  "}, "watchOn": "x"}])");
    const QString watch = QStringLiteral("Who and what I'll watch for you");
    QTest::newRow("subject: tag, aliases, reference and platforms")
        << "subject" << subjects << watch << 2 << 0 << "Acme Bakery"
        << "Organisation" << QStringLiteral("@acme \u00B7 Acme") << QStringList{"matched: wd:Q42"}
        << QStringList{"x", "linkedin"};
    QTest::newRow("subject: a blank reference and no platforms")
        << "subject" << subjects << watch << 2 << 1 << "Leeds"
        << "Place / region" << none << QStringList() << QStringList();

    const Json streams = Json::array(
        {specEntry(streamPollSpec()),
         specEntry(Json{
             {"name", "Channel"}, {"provider", "youtube"}, {"source", "   "}, {"kind", "manual"}}),
         specEntry(Json{{"name", "Headlines"},
                        {"provider", "news"},
                        {"source", " AI chips "},
                        {"kind", "webhook"}})});
    const QString check = QStringLiteral("Where I'll check");
    QTest::newRow("inputStream: provider, source and cadence")
        << "inputStream" << streams << check << 3 << 0 << "Rival tweets" << none
        << QStringLiteral("Twitter \u00B7 @rival \u2014 Check every hour") << QStringList()
        << QStringList();
    QTest::newRow("inputStream: a blank source is left out")
        << "inputStream" << streams << check << 3 << 1 << "Channel" << none
        << QStringLiteral("YouTube \u2014 When you upload") << QStringList() << QStringList();
    QTest::newRow("inputStream: the source trimmed")
        << "inputStream" << streams << check << 3 << 2 << "Headlines" << none
        << QStringLiteral("News \u00B7 AI chips \u2014 Push when ready") << QStringList()
        << QStringList();

    // A check-in's row: the first of two, the second a plain morning check-in.
    const auto routineRow = [&](const char* name, const char* extra, const char* cadence,
                                const char* title, const QString& tag, const QString& subtitle) {
        Json spec = routineMorningSpec();
        spec["cadenceLabel"] = cadence;
        QTest::addRow("routine: %s", name)
            << "routine"
            << Json::array({indexedProposal(spec, Json::parse(extra)),
                            indexedProposal(routineMorningSpec())})
            << "Check-ins I'd schedule" << 2 << 0 << title << tag << subtitle << QStringList()
            << QStringList();
    };
    routineRow("a new check-in", "{}", "Weekdays at 8:00", "Morning mentions", none,
               QStringLiteral("Weekdays at 8:00"));
    routineRow("a new check-in without a schedule label", "{}", "", "Morning mentions", none, none);
    routineRow("an adjustment with a note",
               R"({"disposition": "adjust-existing", "existingRoutineName": " Daily mentions ",
                   "adjustmentNote": " Earlier "})",
               "Weekdays at 7:00", "Adjusting: Daily mentions", QStringLiteral("Adjustment"),
               QStringLiteral("Earlier"));
    routineRow("an adjustment of a blank name, without a note",
               R"({"disposition": "adjust-existing", "existingRoutineName": "  "})",
               "Weekdays at 7:00", "Adjusting: Morning mentions", QStringLiteral("Adjustment"),
               QStringLiteral("Weekdays at 7:00"));
    routineRow("another disposition reads as new", R"({"disposition": "Adjust-Existing"})",
               "Weekdays at 8:00", "Morning mentions", none, QStringLiteral("Weekdays at 8:00"));
    // The heading: dates when every check-in is yearly.
    const auto cronRow = [&](const char* name, const QStringList& crons, const char* heading) {
        Json payload = Json::array();
        for (const QString& cron : crons) {
            Json spec = routineMorningSpec();
            spec["clockCron"] = cron.toStdString();
            payload.push_back(indexedProposal(spec));
        }
        QTest::addRow("routine: %s", name)
            << "routine" << payload << heading << 2 << 0 << "Morning mentions" << none
            << QStringLiteral("Weekdays at 8:00") << QStringList() << QStringList();
    };
    cronRow("every one yearly", {"0 0 1 1 *", "0 0 1 1 *"}, "Dates I'll keep an eye on");
    cronRow("one of them daily", {"0 0 1 1 *", "0 8 * * *"}, "Check-ins I'd schedule");
    cronRow("close but not the same text", {"0 0 1 1 *", " 0 0 1 1 *"}, "Check-ins I'd schedule");

    // A plan's row: the first of two, the second the tasting plan.
    const auto sequenceRow = [&](const char* name, const Json& spec, const QString& subtitle) {
        QTest::addRow("sequence: %s", name)
            << "sequence"
            << Json::array({indexedProposal(spec), indexedProposal(sequenceTastingSpec())})
            << "Plans I'd set up for you" << 2 << 0 << "A" << none << subtitle << QStringList()
            << QStringList();
    };
    const auto steps = [](int count) {
        return Json::array_t(std::size_t(count), Json{{"brief", "b"}});
    };
    sequenceRow("one step", Json{{"name", "A"}, {"steps", steps(1)}}, QStringLiteral("1 step"));
    sequenceRow("four steps", Json{{"name", "A"}, {"description", "d"}, {"steps", steps(4)}},
                QStringLiteral("4 steps"));
    sequenceRow("no steps: the description", Json{{"name", "A"}, {"description", "Say hi"}},
                QStringLiteral("Say hi"));
    sequenceRow("no steps, no description", Json{{"name", "A"}}, none);

    // An entry without a spec is no row.
    const Json projects = Json::parse(R"([
        {"proposalIndexId": "p-1", "spec": {"name": "Spring launch",
         "brief": "Everything for the April launch.", "targetDate": "2025-03-07"}},
        {"proposalIndexId": "p-2", "spec": {"name": "Hiring", "brief": ""}},
        {"proposalIndexId": "p-3"}])");
    const QString start = QStringLiteral("Projects I'd start for you");
    QTest::newRow("project: the brief as the subtitle")
        << "project" << projects << start << 2 << 0 << "Spring launch" << none
        << QStringLiteral("Everything for the April launch.") << QStringList() << QStringList();
    QTest::newRow("project: an empty brief is none")
        << "project" << projects << start << 2 << 1 << "Hiring" << none << none << QStringList()
        << QStringList();
}

// A batch of two or more is a table under the kind's heading, a row for each readable item.
void TestProposalKinds::batchRowShows()
{
    QFETCH(QString, kind);
    QFETCH(Json, payload);
    QFETCH(int, row);
    QFETCH(QStringList, details);
    ProposalKindsShown shown(kind, payload);
    BatchProposalTable* table = shown.host.table();
    QVERIFY(table);
    QVERIFY(!shown.controller.unreadable);
    QTEST(table->heading(), "heading");
    QTEST(table->rowCount(), "rows");
    const BatchProposalRow& shownRow = table->row(row)->row();
    QTEST(shownRow.title, "title");
    QTEST(shownRow.tag.value_or(QStringLiteral("<none>")), "tag");
    QTEST(shownRow.subtitle.value_or(QStringLiteral("<none>")), "subtitle");
    QCOMPARE(shownRow.detailLines, details);
    QCOMPARE(table->row(row)->hasDetails(), !details.isEmpty());
    QTEST(shownRow.platforms, "platforms");
}

KELD_TEST(TestProposalKinds);
#include "tst_proposal_kinds.moc"

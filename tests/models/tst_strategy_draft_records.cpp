#include "support/test_registry.h"

#include "chat_payload_test_support.h"
#include "models/strategy_draft_payload_v1.h"
#include "models/strategy_draft_payload_v2.h"
#include "models/strategy_draft_resolution_payload.h"
#include "support/fixtures.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace PayloadTest;
using namespace Qt::Literals::StringLiterals;

namespace {

Json described(const SufficiencyAssessment& sufficiency)
{
    return {{"rating", wireString(sufficiency.rating()).toStdString()},
            {"note", sufficiency.note().toStdString()}};
}

Json described(const ProposedSubjectManifest& subject)
{
    return {{"proposalId", subject.proposalId().toStdString()},
            {"proposedName", subject.proposedName().toStdString()},
            {"category", subject.category().toStdString()},
            {"identifiers", subject.identifiers() ? *subject.identifiers() : Json()},
            {"relationship", textOrNull(subject.relationship())},
            {"reasoning", textOrNull(subject.reasoning())}};
}

Json described(const ProposedDecisionManifest& decision)
{
    auto actions = Json::array();
    for (const auto& action : decision.actions()) {
        actions.push_back({{"prose", action.prose().toStdString()},
                           {"relevanceScore", numberOrNull(action.relevanceScore())}});
    }
    return {{"proposalId", decision.proposalId().toStdString()},
            {"name", decision.name().toStdString()},
            {"templateKey", decision.templateKey().toStdString()},
            {"subjectProposalIds", texts(decision.subjectProposalIds())},
            {"actions", actions},
            {"boundTo", decision.boundTo() ? texts(*decision.boundTo()) : Json()},
            {"priority", textOrNull(decision.priority())},
            {"cadence",
             {{"requested", decision.cadence().requested().toStdString()},
              {"clampedMinutes", decision.cadence().clampedMinutes()}}},
            {"sufficiency", described(decision.sufficiency())},
            {"reasoning", textOrNull(decision.reasoning())}};
}

Json described(const AutoProvisionedInputStreamManifest& stream)
{
    return {{"derivedFromDecisionProposalId", stream.derivedFromDecisionProposalId().toStdString()},
            {"provider", stream.provider().toStdString()},
            {"observationKind", stream.observationKind().toStdString()},
            {"cadenceMinutes", stream.cadenceMinutes()},
            {"sufficiency", described(stream.sufficiency())}};
}

Json described(const StrategyDraftPayloadV1& draft)
{
    Json json = {{"narrative", draft.narrative().toStdString()},
                 {"conversationId", draft.conversationId().toStdString()},
                 {"goalId", textOrNull(draft.goalId())},
                 {"goalSummary", textOrNull(draft.goalSummary())}};
    json["subjects"] = Json::array();
    for (const auto& subject : draft.subjects()) {
        json["subjects"].push_back(described(subject));
    }
    json["decisions"] = Json::array();
    for (const auto& decision : draft.decisions()) {
        json["decisions"].push_back(described(decision));
    }
    json["inputStreams"] = Json::array();
    for (const auto& stream : draft.inputStreams()) {
        json["inputStreams"].push_back(described(stream));
    }
    json["playbookAttachments"] = Json::array();
    for (const auto& playbook : draft.playbookAttachments()) {
        json["playbookAttachments"].push_back({{"proposalId", playbook.proposalId().toStdString()},
                                               {"tag", playbook.tag().toStdString()},
                                               {"title", textOrNull(playbook.title())},
                                               {"reasoning", textOrNull(playbook.reasoning())}});
    }
    json["routines"] = Json::array();
    for (const auto& routine : draft.routines()) {
        json["routines"].push_back({{"routineType", routine.routineType().toStdString()},
                                    {"description", routine.description().toStdString()},
                                    {"cadence", routine.cadence().toStdString()}});
    }
    const auto& histogram = draft.summary().sufficiencyHistogram();
    json["summary"] = {{"totalStreams", draft.summary().totalStreams()},
                       {"sufficiencyHistogram",
                        {histogram.sufficient(), histogram.marginal(), histogram.insufficient(),
                         histogram.unknown()}}};
    return json;
}

QString readDraftV1(const Json& json)
{
    const auto draft = StrategyDraftPayloadV1::fromJson(json);
    return draft ? dumpOf(described(*draft)) : u"<none>"_s;
}

// A draft around one extra key, so that one manifest's reading can be looked at alone.
Json draftWith(const QString& key, const QString& value)
{
    return parsed(uR"({"narrative":"N","conversationId":"c",)"_s + u"\""_s + key + u"\":"_s +
                  value + u"}"_s);
}

Json described(const CommittedStreamRef& stream)
{
    return {{"id", stream.id().toStdString()},
            {"label", stream.label().toStdString()},
            {"provider", stream.provider().toStdString()},
            {"cadenceMinutes", numberOrNull(stream.cadenceMinutes())},
            {"cadenceLabel", textOrNull(stream.cadenceLabel())},
            {"isCalendar", stream.isCalendar()}};
}

Json described(const StrategyDraftPayloadV2& draft)
{
    const auto refs = [](const QList<CommittedEntityRef>& list) {
        auto json = Json::array();
        for (const auto& ref : list) {
            json.push_back({ref.id().toStdString(), ref.name().toStdString()});
        }
        return json;
    };
    Json json = {{"proposedName", draft.proposedName().toStdString()},
                 {"proposedNarrative", draft.proposedNarrative().toStdString()},
                 {"subjects", refs(draft.subjects())},
                 {"decisions", refs(draft.decisions())}};
    json["routines"] = Json::array();
    for (const auto& routine : draft.routines()) {
        json["routines"].push_back({routine.id().toStdString(), routine.name().toStdString(),
                                    routine.cadenceLabel().toStdString()});
    }
    json["playbooks"] = refs(draft.playbooks());
    json["streams"] = Json::array();
    for (const auto& stream : draft.streams()) {
        json["streams"].push_back(described(stream));
    }
    json["attachToStrategy"] =
        draft.attachToStrategy() ? refs({*draft.attachToStrategy()})[0] : Json();
    json["paused"] = draft.paused();
    return json;
}

QString readDraftV2(const Json& json)
{
    const auto draft = StrategyDraftPayloadV2::fromJson(json);
    return draft ? dumpOf(described(*draft)) : u"<none>"_s;
}

Json draftV2With(const QString& key, const QString& value)
{
    return parsed(uR"({"proposedName":"N","proposedNarrative":"P",)"_s + u"\""_s + key + u"\":"_s +
                  value + u"}"_s);
}

constexpr char kEmptyDraftV1[] =
    R"({"narrative":"N","conversationId":"c","goalId":null,"goalSummary":null,"subjects":[],)"
    R"("decisions":[],"inputStreams":[],"playbookAttachments":[],"routines":[],)"
    R"("summary":{"totalStreams":0,"sufficiencyHistogram":[0,0,0,0]}})";

constexpr char kEmptyDraftV2[] =
    R"({"proposedName":"N","proposedNarrative":"P","subjects":[],"decisions":[],)"
    R"("routines":[],"playbooks":[],"streams":[],"attachToStrategy":null,"paused":false})";

} // namespace

class TestStrategyDraftRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheExampleDraftV1()
    {
        QCOMPARE(
            readDraftV1(Fixtures::json(u"models/chat_payloads/strategy_draft_v1.json"_s)),
            uR"({"narrative":)"
            uR"("Win the Nordics by answering competitor launches within a day.",)"
            uR"("conversationId":"conv-81",)"
            uR"("goalId":"goal-7","goalSummary":"200 qualified leads by Q3",)"
            uR"("subjects":[{"proposalId":"subj-1","proposedName":"Northwind",)"
            uR"("category":"competitor","identifiers":{"linkedin":"northwind-ab",)"
            uR"("handles":["@northwind"]},"relationship":"direct competitor",)"
            uR"("reasoning":"Largest share in the region"}],)"
            uR"("decisions":[{"proposalId":"dec-1","name":"Answer competitor launches",)"
            uR"("templateKey":"competitor-launch-response","subjectProposalIds":["subj-1","subj-2"],)"
            uR"("actions":[{"prose":"Draft a response post","relevanceScore":7},)"
            uR"({"prose":"Brief the sales team","relevanceScore":10},)"
            uR"({"prose":"Log the launch","relevanceScore":null}],"boundTo":null,)"
            uR"("priority":"high","cadence":{"requested":"hourly","clampedMinutes":59},)"
            uR"("sufficiency":{"rating":"marginal","note":"Only public posts are visible"},)"
            uR"("reasoning":"Launches drive the category conversation"}],)"
            uR"("inputStreams":[{"derivedFromDecisionProposalId":"dec-1","provider":"linkedin",)"
            uR"("observationKind":"company-posts","cadenceMinutes":60,)"
            uR"("sufficiency":{"rating":"unknown","note":""}}],)"
            uR"("playbookAttachments":[{"proposalId":"pb-1","tag":"launch-response",)"
            uR"("title":"Launch response","reasoning":null}],)"
            uR"("routines":[{"routineType":"weekly-digest",)"
            uR"("description":"A digest of competitor moves","cadence":"Mondays at 9"}],)"
            uR"("summary":{"totalStreams":2,"sufficiencyHistogram":[0,1,0,1]}})"_s);
    }

    void readsDraftV1_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("expected");
        const QString empty = QString::fromLatin1(kEmptyDraftV1);
        const auto withDecisions = [&](const char* decisions) {
            return QString(empty).replace(u"\"decisions\":[]"_s,
                                          u"\"decisions\":"_s + QLatin1String(decisions));
        };
        const char* decision = R"({"proposalId":"d","name":"D","templateKey":"t"})";
        const char* decisionRead =
            R"([{"proposalId":"d","name":"D","templateKey":"t","subjectProposalIds":[],)"
            R"("actions":[],"boundTo":null,"priority":null,)"
            R"("cadence":{"requested":"","clampedMinutes":0},)"
            R"("sufficiency":{"rating":"unknown","note":""},"reasoning":null}])";

        QTest::newRow("narrative missing") << parsed(uR"({"conversationId":"c"})"_s) << "<none>";
        QTest::newRow("conversation id missing") << parsed(uR"({"narrative":"N"})"_s) << "<none>";
        QTest::newRow("not an object") << parsed(u"[]"_s) << "<none>";
        QTest::newRow("only the required keys")
            << parsed(uR"({"narrative":"N","conversationId":"c"})"_s) << empty;
        QTest::newRow("mandates stand in for absent decisions")
            << draftWith(u"mandates"_s, QLatin1String("[") + decision + "]")
            << withDecisions(decisionRead);
        QTest::newRow("null decisions also fall back to mandates")
            << parsed(uR"({"narrative":"N","conversationId":"c","decisions":null,"mandates":[)"_s +
                      QLatin1String(decision) + u"]}"_s)
            << withDecisions(decisionRead);
        QTest::newRow("an empty decision list wins over mandates")
            << parsed(uR"({"narrative":"N","conversationId":"c","decisions":[],"mandates":[)"_s +
                      QLatin1String(decision) + u"]}"_s)
            << empty;
        QTest::newRow("list keys that are not lists give empty lists")
            << parsed(uR"({"narrative":"N","conversationId":"c","subjects":{},"decisions":"d",)"
                      uR"("inputStreams":3,"playbookAttachments":true,"routines":{"a":1}})"_s)
            << empty;
        QTest::newRow("bound to only numbers is absent, subject ids not a list are empty")
            << draftWith(u"decisions"_s,
                         uR"([{"proposalId":"d","name":"D","templateKey":"t","boundTo":[1,2],)"
                         uR"("subjectProposalIds":"s-1"}])"_s)
            << withDecisions(decisionRead);
        QTest::newRow("bound to keeps its texts")
            << draftWith(
                   u"decisions"_s,
                   uR"([{"proposalId":"d","name":"D","templateKey":"t","boundTo":[1,"e-1"]}])"_s)
            << withDecisions(QString::fromLatin1(decisionRead)
                                 .replace(u"\"boundTo\":null"_s, u"\"boundTo\":[\"e-1\"]"_s)
                                 .toLatin1()
                                 .constData());
        QTest::newRow("decision without template key is left out")
            << draftWith(u"decisions"_s, uR"([{"proposalId":"d","name":"D"},7])"_s) << empty;
        QTest::newRow("capitalised rating is unknown")
            << draftWith(u"decisions"_s, uR"([{"proposalId":"d","name":"D","templateKey":"t",)"
                                         uR"("sufficiency":{"rating":"SUFFICIENT","note":"n"}}])"_s)
            << withDecisions(QString::fromLatin1(decisionRead)
                                 .replace(uR"("note":"")"_s, uR"("note":"n")"_s)
                                 .toLatin1()
                                 .constData());
        QTest::newRow("summary without histogram")
            << draftWith(u"summary"_s, uR"({"totalStreams":3.8})"_s)
            << QString(empty).replace(uR"("totalStreams":0)"_s, uR"("totalStreams":3)"_s);
        QTest::newRow("identifiers that are not an object are absent")
            << draftWith(
                   u"subjects"_s,
                   uR"([{"proposalId":"s","proposedName":"S","category":"c","identifiers":"@s"}])"_s)
            << QString(empty).replace(
                   u"\"subjects\":[]"_s,
                   uR"("subjects":[{"proposalId":"s","proposedName":"S","category":"c",)"
                   uR"("identifiers":null,"relationship":null,"reasoning":null}])"_s);
    }

    void readsDraftV1()
    {
        QFETCH(Json, input);
        QFETCH(QString, expected);
        QCOMPARE(readDraftV1(input), expected);
    }

    void readsActionScores_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fraction dropped") << R"({"prose":"a","relevanceScore":7.9})"
                                          << "7";
        QTest::newRow("text holding a whole number") << R"({"prose":"a","relevanceScore":"7"})"
                                                     << "7";
        QTest::newRow("text with a sign") << R"({"prose":"a","relevanceScore":"+4"})"
                                          << "4";
        QTest::newRow("zero reads 1") << R"({"prose":"a","relevanceScore":0})"
                                      << "1";
        QTest::newRow("twelve reads 10") << R"({"prose":"a","relevanceScore":12})"
                                         << "10";
        QTest::newRow("negative reads 1") << R"({"prose":"a","relevanceScore":-3})"
                                          << "1";
        QTest::newRow("huge number reads 10") << R"({"prose":"a","relevanceScore":1e300})"
                                              << "10";
        QTest::newRow("huge whole number reads 10")
            << R"({"prose":"a","relevanceScore":18446744073709551615})"
            << "10";
        QTest::newRow("text beyond qint64 reads 10")
            << R"({"prose":"a","relevanceScore":"99999999999999999999"})"
            << "10";
        QTest::newRow("text holding a word is absent") << R"({"prose":"a","relevanceScore":"high"})"
                                                       << "absent";
        QTest::newRow("text holding a fraction is absent")
            << R"({"prose":"a","relevanceScore":"7.5"})"
            << "absent";
        QTest::newRow("text with blanks is absent") << R"({"prose":"a","relevanceScore":" 7"})"
                                                    << "absent";
        QTest::newRow("a list is absent") << R"({"prose":"a","relevanceScore":[7]})"
                                          << "absent";
        QTest::newRow("blank prose leaves the action out")
            << R"({"prose":" \t ","relevanceScore":5})"
            << "no action";
    }

    void readsActionScores()
    {
        QFETCH(QString, action);
        QFETCH(QString, expected);
        const auto read = ProposedActionManifest::fromJson(parsed(action));
        const QString actual = !read                    ? u"no action"_s
                               : read->relevanceScore() ? QString::number(*read->relevanceScore())
                                                        : u"absent"_s;
        QCOMPARE(actual, expected);
    }

    void readsStreamManifests_data()
    {
        QTest::addColumn<QString>("stream");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mandate key stands in")
            << R"({"derivedFromMandateProposalId":"m","provider":"p","observationKind":"o",)"
               R"("cadenceMinutes":30})"
            << R"({"derivedFromDecisionProposalId":"m","provider":"p","observationKind":"o",)"
               R"("cadenceMinutes":30,"sufficiency":{"rating":"unknown","note":""}})";
        QTest::newRow("decision key wins")
            << R"({"derivedFromMandateProposalId":"m","derivedFromDecisionProposalId":"d",)"
               R"("provider":"p","observationKind":"o","cadenceMinutes":59.9,)"
               R"("sufficiency":{"rating":"insufficient"}})"
            << R"({"derivedFromDecisionProposalId":"d","provider":"p","observationKind":"o",)"
               R"("cadenceMinutes":59,"sufficiency":{"rating":"insufficient","note":""}})";
        QTest::newRow("cadence minutes required")
            << R"({"derivedFromDecisionProposalId":"d","provider":"p","observationKind":"o"})"
            << "<none>";
    }

    void readsStreamManifests()
    {
        QFETCH(QString, stream);
        QFETCH(QString, expected);
        const auto read = AutoProvisionedInputStreamManifest::fromJson(parsed(stream));
        QCOMPARE(read ? dumpOf(described(*read)) : u"<none>"_s, expected);
    }

    void draftV1RejectsWrongTypes_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("key");
        QTest::newRow("numeric goal summary")
            << draftWith(u"goalSummary"_s, u"5"_s) << "goalSummary";
        QTest::newRow("text as cadence")
            << draftWith(
                   u"decisions"_s,
                   uR"([{"proposalId":"d","name":"D","templateKey":"t","cadence":"hourly"}])"_s)
            << "decisions[0].cadence";
        QTest::newRow("list as summary") << draftWith(u"summary"_s, u"[]"_s) << "summary";
        QTest::newRow("text histogram count")
            << draftWith(u"summary"_s, uR"({"sufficiencyHistogram":{"marginal":"1"}})"_s)
            << "summary.sufficiencyHistogram.marginal";
        QTest::newRow("numeric prose inside an action")
            << draftWith(u"mandates"_s, uR"([{"proposalId":"d","name":"D","templateKey":"t",)"
                                        uR"("actions":[{"prose":"a"},{"prose":4}]}])"_s)
            << "mandates[0].actions[1].prose";
        QTest::newRow("numeric rating")
            << draftWith(
                   u"inputStreams"_s,
                   uR"([{"derivedFromDecisionProposalId":"d","provider":"p",)"
                   uR"("observationKind":"o","cadenceMinutes":1,"sufficiency":{"rating":2}}])"_s)
            << "inputStreams[0].sufficiency.rating";
        QTest::newRow("text cadence minutes")
            << draftWith(u"inputStreams"_s,
                         uR"([{"derivedFromDecisionProposalId":"d","provider":"p",)"
                         uR"("observationKind":"o","cadenceMinutes":"60"}])"_s)
            << "inputStreams[0].cadenceMinutes";
        QTest::newRow("numeric subject category")
            << draftWith(u"subjects"_s,
                         uR"([{"proposalId":"s","proposedName":"S","category":1}])"_s)
            << "subjects[0].category";
    }

    void draftV1RejectsWrongTypes()
    {
        QFETCH(Json, input);
        QFETCH(QString, key);
        QCOMPARE(errorKeyOf([&] { return StrategyDraftPayloadV1::fromJson(input); }), key);
    }

    void deeplyNestedIdentifiersAreNotKept()
    {
        const int depth = 100000;
        const QString deep = QString(depth, u'[') + QString(depth, u']');
        const auto draft = StrategyDraftPayloadV1::fromJson(draftWith(
            u"subjects"_s,
            uR"([{"proposalId":"s","proposedName":"S","category":"c","identifiers":{"a":)"_s +
                deep + u"}}]"_s));
        QVERIFY(draft);
        QCOMPARE(draft->subjects().size(), 1);
        QVERIFY(!draft->subjects().first().identifiers());
    }

    void readsTheExampleDraftV2()
    {
        QCOMPARE(
            readDraftV2(Fixtures::json(u"models/chat_payloads/strategy_draft_v2.json"_s)),
            uR"({"proposedName":"Nordic demand",)"
            uR"("proposedNarrative":"Watch two competitors and answer their launches within a day.",)"
            uR"("subjects":[["s-1","Northwind"]],)"
            uR"("decisions":[["d-1","Answer competitor launches"]],)"
            uR"("routines":[["r-1","Weekly digest","Mondays at 9"],["r-2","Daily scan",""]],)"
            uR"("playbooks":[["p-1","Launch response"]],"streams":[)"
            uR"({"id":"is-1","label":"Northwind posts","provider":"linkedin","cadenceMinutes":60,)"
            uR"("cadenceLabel":"hourly","isCalendar":false},)"
            uR"({"id":"is-2","label":"Team calendar","provider":"google-calendar",)"
            uR"("cadenceMinutes":null,"cadenceLabel":null,"isCalendar":true},)"
            uR"({"id":"is-3","label":"Press","provider":"","cadenceMinutes":null,)"
            uR"("cadenceLabel":null,"isCalendar":false}],)"
            uR"("attachToStrategy":["st-4","Nordic expansion"],"paused":true})"_s);
    }

    void readsDraftV2_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("expected");
        const QString empty = QString::fromLatin1(kEmptyDraftV2);
        QTest::newRow("name missing") << parsed(uR"({"proposedNarrative":"P"})"_s) << "<none>";
        QTest::newRow("narrative missing") << parsed(uR"({"proposedName":"N"})"_s) << "<none>";
        QTest::newRow("routines as an object give an empty list")
            << draftV2With(u"routines"_s, uR"({"id":"r","name":"R"})"_s) << empty;
        QTest::newRow("paused strategy without id: no strategy, still paused")
            << draftV2With(u"attachToStrategy"_s, uR"({"name":"S","paused":true})"_s)
            << QString(empty).replace(u"\"paused\":false"_s, u"\"paused\":true"_s);
        QTest::newRow("paused as text reads false")
            << draftV2With(u"attachToStrategy"_s, uR"({"id":"s","name":"S","paused":"true"})"_s)
            << QString(empty).replace(u"\"attachToStrategy\":null"_s,
                                      uR"("attachToStrategy":["s","S"])"_s);
        QTest::newRow("attach to strategy not an object")
            << draftV2With(u"attachToStrategy"_s, uR"("st-4")"_s) << empty;
        QTest::newRow("capitalised calendar provider is not a calendar")
            << draftV2With(u"streams"_s, uR"([{"id":"i","label":"L","provider":"Calendar"}])"_s)
            << QString(empty).replace(
                   u"\"streams\":[]"_s,
                   uR"("streams":[{"id":"i","label":"L","provider":"Calendar",)"
                   uR"("cadenceMinutes":null,"cadenceLabel":null,"isCalendar":false}])"_s);
        QTest::newRow("stream without label left out")
            << draftV2With(u"streams"_s, uR"([{"id":"i","cadenceMinutes":"x"}])"_s) << empty;
    }

    void readsDraftV2()
    {
        QFETCH(Json, input);
        QFETCH(QString, expected);
        QCOMPARE(readDraftV2(input), expected);
    }

    void draftV2RejectsWrongTypes_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("key");
        QTest::newRow("cadence minutes written with a fraction")
            << draftV2With(u"streams"_s, uR"([{"id":"i","label":"L","cadenceMinutes":15.0}])"_s)
            << "streams[0].cadenceMinutes";
        QTest::newRow("cadence minutes as text")
            << draftV2With(u"streams"_s, uR"([{"id":"i","label":"L","cadenceMinutes":"15"}])"_s)
            << "streams[0].cadenceMinutes";
        QTest::newRow("numeric provider")
            << draftV2With(u"streams"_s, uR"([{"id":"i","label":"L","provider":3}])"_s)
            << "streams[0].provider";
        QTest::newRow("numeric routine cadence label")
            << draftV2With(u"routines"_s, uR"([{},{"id":"r","name":"R","cadenceLabel":1}])"_s)
            << "routines[1].cadenceLabel";
        QTest::newRow("numeric id of the strategy to attach to")
            << draftV2With(u"attachToStrategy"_s, uR"({"id":4,"name":"S"})"_s)
            << "attachToStrategy.id";
    }

    void draftV2RejectsWrongTypes()
    {
        QFETCH(Json, input);
        QFETCH(QString, key);
        QCOMPARE(errorKeyOf([&] { return StrategyDraftPayloadV2::fromJson(input); }), key);
    }

    void streamCadenceMinutes()
    {
        const auto read = [](const char* text) {
            return CommittedStreamRef::fromJson(parsed(QString::fromLatin1(text)));
        };
        QCOMPARE(read(R"({"id":"i","label":"L","cadenceMinutes":15})")->cadenceMinutes(),
                 std::optional<qint64>(15));
        QCOMPARE(read(R"({"id":"i","label":"L"})")->cadenceMinutes(), std::optional<qint64>());
    }

    void readsResolution_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<std::optional<QString>>("note");
        QTest::newRow("the example")
            << QString::fromUtf8(
                   Fixtures::bytes(u"models/chat_payloads/strategy_draft_resolution.json"_s))
            << std::optional<QString>(u"Drop the weekly digest and add a second competitor."_s);
        QTest::newRow("empty object") << "{}" << std::optional<QString>();
        QTest::newRow("blank note kept as it came")
            << R"({"refinementNote":"  "})" << std::optional<QString>(u"  "_s);
    }

    void readsResolution()
    {
        QFETCH(QString, input);
        QFETCH(std::optional<QString>, note);
        QCOMPARE(StrategyDraftResolutionPayload::fromJson(parsed(input)).refinementNote(), note);
    }

    void resolutionRejectsNonTextNote()
    {
        const Json json = parsed(uR"({"refinementNote":["a"]})"_s);
        QCOMPARE(errorKeyOf([&] { return StrategyDraftResolutionPayload::fromJson(json); }),
                 u"refinementNote"_s);
    }

    void ratingReading_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sufficient")
            << std::optional<QString>(u"sufficient"_s) << "SufficiencyRating.sufficient";
        QTest::newRow("marginal") << std::optional<QString>(u"marginal"_s)
                                  << "SufficiencyRating.marginal";
        QTest::newRow("capitals") << std::optional<QString>(u"Sufficient"_s)
                                  << "SufficiencyRating.unknown";
        QTest::newRow("absent") << std::optional<QString>() << "SufficiencyRating.unknown";
    }

    void ratingReading()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, expected);
        QCOMPARE(enumText(sufficiencyRatingFromWire(text)), expected);
    }
};

KELD_TEST(TestStrategyDraftRecords);
#include "tst_strategy_draft_records.moc"

#include "support/test_registry.h"

#include "chat_payload_test_support.h"
#include "models/project_proposal_payload_v1.h"
#include "models/routine_proposal_payload_v1.h"
#include "models/sequence_proposal_payload_v1.h"
#include "support/fixtures.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace PayloadTest;
using namespace Qt::Literals::StringLiterals;

namespace {

Json described(const QList<ProposalAmbiguity>& ambiguities)
{
    auto json = Json::array();
    for (const auto& ambiguity : ambiguities) {
        json.push_back({ambiguity.field().toStdString(), ambiguity.question().toStdString(),
                        textOrNull(ambiguity.suggestion())});
    }
    return json;
}

// The common payload shape around the spec's toJson.
template <class Payload> Json describedCommon(const Payload& payload)
{
    return {{"spec", payload.spec().toJson()},
            {"proposalIndexId", payload.proposalIndexId().toStdString()},
            {"ambiguities", described(payload.ambiguities())},
            {"reasoning", textOrNull(payload.reasoning())}};
}

QString readRoutine(const Json& json)
{
    const auto payload = RoutineProposalPayloadV1::fromJson(json);
    if (!payload) {
        return u"<none>"_s;
    }
    Json described = describedCommon(*payload);
    described["disposition"] = payload->disposition().toStdString();
    described["existingRoutineId"] = textOrNull(payload->existingRoutineId());
    described["existingRoutineName"] = textOrNull(payload->existingRoutineName());
    described["adjustmentNote"] = textOrNull(payload->adjustmentNote());
    return dumpOf(described);
}

template <class Payload> QString readWithDisposition(const Json& json)
{
    const auto payload = Payload::fromJson(json);
    if (!payload) {
        return u"<none>"_s;
    }
    Json described = describedCommon(*payload);
    described["disposition"] = textOrNull(payload->disposition());
    return dumpOf(described);
}

constexpr char kRoutineSpec[] = R"({"name":"R","action":"A","clockCron":"0 9 * * 1"})";
constexpr char kRoutineSpecWritten[] =
    R"({"name":"R","intent":"","action":"A","clockCron":"0 9 * * 1","timezone":"",)"
    R"("cadenceLabel":""})";

Json routineWith(const QString& extra)
{
    return parsed(uR"({"spec":)"_s + QLatin1String(kRoutineSpec) + uR"(,"proposalIndexId":"i")"_s +
                  extra + u"}"_s);
}

QString routineRead(const char* disposition)
{
    return uR"({"spec":)"_s + QLatin1String(kRoutineSpecWritten) +
           uR"(,"proposalIndexId":"i","ambiguities":[],"reasoning":null,"disposition":)"_s +
           u"\""_s + QLatin1String(disposition) + u"\","_s +
           uR"("existingRoutineId":null,"existingRoutineName":null,"adjustmentNote":null})"_s;
}

} // namespace

class TestWorkProposalRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheExamples_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("expected");
        QTest::newRow("routine")
            << readRoutine(Fixtures::json(u"models/chat_payloads/routine_proposal_v1.json"_s))
            << R"({"spec":{"name":"Monday pipeline review","intent":"Keep the pipeline honest",)"
               R"("action":"Summarise deals that did not move last week","clockCron":"0 9 * * 1",)"
               R"("timezone":"Europe/Stockholm","cadenceLabel":"Mondays at 9"},)"
               R"("proposalIndexId":"rp-1","ambiguities":[["timezone","Which office?",)"
               R"("Stockholm"]],"reasoning":"You asked for a weekly look at stalled deals",)"
               R"("disposition":"adjust-existing","existingRoutineId":"rt-9",)"
               R"("existingRoutineName":"Pipeline review",)"
               R"("adjustmentNote":"Moves the run from Friday to Monday"})";
        QTest::newRow("sequence")
            << readWithDisposition<SequenceProposalPayloadV1>(
                   Fixtures::json(u"models/chat_payloads/sequence_proposal_v1.json"_s))
            << R"({"spec":{"name":"Webinar follow-up",)"
               R"("description":"Three touches after the webinar",)"
               R"("steps":[{"order":1,"offsetDays":0,"offsetHours":2,"offsetMinutes":0,)"
               R"("channel":"email","brief":"Thank you and recording",)"
               R"("cadenceLabel":"2 hours after"},{"order":2,"offsetDays":3,"offsetHours":0,)"
               R"("offsetMinutes":0,"channel":"linkedin","brief":"Connect","cadenceLabel":""},)"
               R"({"order":0,"offsetDays":7,"offsetHours":0,"offsetMinutes":0,"channel":"",)"
               R"("brief":"","cadenceLabel":""}],"stopOnReply":true,"maxSteps":3,)"
               R"("enrollContactIds":["c-1","12","null","true"]},"proposalIndexId":"sq-1",)"
               R"("ambiguities":[["steps[1].channel","LinkedIn or email?",null]],)"
               R"("reasoning":"Attendees convert best within a week","disposition":"create"})";
        QTest::newRow("project")
            << readWithDisposition<ProjectProposalPayloadV1>(
                   Fixtures::json(u"models/chat_payloads/project_proposal_v1.json"_s))
            << R"({"spec":{"name":"Spring launch",)"
               R"("brief":"Launch the spring collection across three markets",)"
               R"("targetDate":"2024-04-15","initialMemberLinks":[)"
               R"({"memberKind":"subject","memberId":"s-1","memberName":"Northwind",)"
               R"("role":"benchmark"},{"memberKind":"goal","memberId":"g-2",)"
               R"("memberName":"Spring revenue"}]},"proposalIndexId":"pj-1","ambiguities":[],)"
               R"("reasoning":"The launch spans several goals","disposition":null})";
    }

    void readsTheExamples()
    {
        QFETCH(QString, read);
        QFETCH(QString, expected);
        QCOMPARE(read, expected);
    }

    void routineDisposition_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("expected");
        QTest::newRow("adjust-existing")
            << R"(,"disposition":"adjust-existing")" << routineRead("adjust-existing");
        QTest::newRow("other capitals")
            << R"(,"disposition":"Adjust-Existing")" << routineRead("create");
        QTest::newRow("underscore")
            << R"(,"disposition":"adjust_existing")" << routineRead("create");
        QTest::newRow("absent") << "" << routineRead("create");
        QTest::newRow("ambiguity with question but no field is left out")
            << R"(,"ambiguities":[{"question":"Q","suggestion":5},{"field":"f"}])"
            << routineRead("create");
    }

    void routineDisposition()
    {
        QFETCH(QString, extra);
        QFETCH(QString, expected);
        QCOMPARE(readRoutine(routineWith(extra)), expected);
    }

    void payloadNeedsSpecAndId_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("spec not an object") << R"({"spec":"R","proposalIndexId":"i"})";
        QTest::newRow("spec without action")
            << R"({"spec":{"name":"R","clockCron":"c"},"proposalIndexId":"i"})";
        QTest::newRow("spec without cron")
            << R"({"spec":{"name":"R","action":"A"},"proposalIndexId":"i"})";
        QTest::newRow("index id missing")
            << R"({"spec":{"name":"R","action":"A","clockCron":"c"}})";
        QTest::newRow("not an object") << R"([{"spec":{}}])";
    }

    void payloadNeedsSpecAndId()
    {
        QFETCH(QString, input);
        const Json json = parsed(input);
        QVERIFY(!RoutineProposalPayloadV1::fromJson(json));
    }

    void specsNeedTheirName()
    {
        const Json json = parsed(uR"({"spec":{"description":"d"},"proposalIndexId":"i"})"_s);
        QVERIFY(!SequenceProposalPayloadV1::fromJson(json));
        QVERIFY(!ProjectProposalPayloadV1::fromJson(json));
    }

    void writesSpecs_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        const auto routine = [](const char* text) {
            return writtenOf(*RoutineProposalSpecV1::fromJson(parsed(QString::fromLatin1(text))));
        };
        const auto sequence = [](const char* text) {
            return writtenOf(*SequenceProposalSpecV1::fromJson(parsed(QString::fromLatin1(text))));
        };
        const auto project = [](const char* text) {
            return writtenOf(*ProjectProposalSpec::fromJson(parsed(QString::fromLatin1(text))));
        };
        QTest::newRow("routine without intent writes the empty text")
            << routine(kRoutineSpec) << kRoutineSpecWritten;
        QTest::newRow("sequence without limit and description")
            << sequence(R"({"name":"S"})")
            << R"({"name":"S","steps":[],"stopOnReply":false,"enrollContactIds":[]})";
        QTest::newRow("contact ids as one text give an empty list")
            << sequence(R"({"name":"S","enrollContactIds":"c-1","steps":{}})")
            << R"({"name":"S","steps":[],"stopOnReply":false,"enrollContactIds":[]})";
        QTest::newRow("contact ids: number, text, fraction, object")
            << sequence(R"({"name":"S","enrollContactIds":[12,"c-2",1.5,{"id":3}]})")
            << R"({"name":"S","steps":[],"stopOnReply":false,)"
               R"("enrollContactIds":["12","c-2","1.5",)"
               "\"{\\\"id\\\":3}\"]}";
        QTest::newRow("step with one offset writes all seven keys")
            << writtenOf(SequenceProposalStepV1::fromJson(parsed(uR"({"offsetDays":1})"_s)))
            << R"({"order":0,"offsetDays":1,"offsetHours":0,"offsetMinutes":0,"channel":"",)"
               R"("brief":"","cadenceLabel":""})";
        QTest::newRow("project without brief and target date")
            << project(R"({"name":"P","initialMemberLinks":"x"})")
            << R"({"name":"P","initialMemberLinks":[]})";
        QTest::newRow("member link without role writes three keys")
            << project(R"({"name":"P","initialMemberLinks":[{"memberKind":"goal","memberId":"g",)"
                       R"("memberName":"G","role":null}]})")
            << R"({"name":"P","initialMemberLinks":[{"memberKind":"goal","memberId":"g",)"
               R"("memberName":"G"}]})";
    }

    void writesSpecs()
    {
        QFETCH(QString, written);
        QFETCH(QString, expected);
        QCOMPARE(written, expected);
    }

    void copyWithKeepsTheRest()
    {
        const auto routine = *RoutineProposalSpecV1::fromJson(
            parsed(uR"({"name":"R","intent":"I","action":"A","clockCron":"c","timezone":"Z",)"
                   uR"("cadenceLabel":"L"})"_s));
        QCOMPARE(writtenOf(routine.copyWith(u"New"_s, u"Act"_s)),
                 uR"({"name":"New","intent":"I","action":"Act","clockCron":"c","timezone":"Z",)"
                 uR"("cadenceLabel":"L"})"_s);
        QCOMPARE(writtenOf(routine.copyWith(std::nullopt, u"Act"_s)),
                 uR"({"name":"R","intent":"I","action":"Act","clockCron":"c","timezone":"Z",)"
                 uR"("cadenceLabel":"L"})"_s);

        const auto sequence = *SequenceProposalSpecV1::fromJson(
            parsed(uR"({"name":"S","description":"D","maxSteps":2,"steps":[{"order":1}]})"_s));
        QCOMPARE(
            writtenOf(sequence.copyWith(u"T"_s)),
            uR"({"name":"T","description":"D","steps":[{"order":1,"offsetDays":0,)"
            uR"("offsetHours":0,"offsetMinutes":0,"channel":"","brief":"","cadenceLabel":""}],)"
            uR"("stopOnReply":false,"maxSteps":2,"enrollContactIds":[]})"_s);

        const auto project =
            *ProjectProposalSpec::fromJson(parsed(uR"({"name":"P","targetDate":"2024-05"})"_s));
        QCOMPARE(writtenOf(project.copyWith(u"Q"_s)),
                 uR"({"name":"Q","targetDate":"2024-05","initialMemberLinks":[]})"_s);
    }

    void rejectsWrongTypes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        QTest::newRow("numeric disposition")
            << "routine"
            << QString(uR"({"spec":)"_s + QLatin1String(kRoutineSpec) +
                       uR"(,"proposalIndexId":"i","disposition":1})"_s)
            << "disposition";
        QTest::newRow("numeric spec name")
            << "routine"
            << R"({"spec":{"name":1,"action":"A","clockCron":"c"},"proposalIndexId":"i"})"
            << "spec.name";
        QTest::newRow("stop on reply as text")
            << "sequence"
            << R"({"spec":{"name":"S","stopOnReply":"yes"},"proposalIndexId":"i"})"
            << "spec.stopOnReply";
        QTest::newRow("max steps 1.0")
            << "sequence"
            << R"({"spec":{"name":"S","maxSteps":1.0},"proposalIndexId":"i"})"
            << "spec.maxSteps";
        QTest::newRow("offset with a fraction")
            << "sequence"
            << R"({"spec":{"name":"S","steps":[{"offsetHours":1.5}]},"proposalIndexId":"i"})"
            << "spec.steps[0].offsetHours";
        QTest::newRow("numeric member name")
            << "project"
            << R"({"spec":{"name":"P","initialMemberLinks":[{"memberKind":"g","memberId":"1",)"
               R"("memberName":2}]},"proposalIndexId":"i"})"
            << "spec.initialMemberLinks[0].memberName";
        QTest::newRow("numeric ambiguity suggestion")
            << "project"
            << R"({"spec":{"name":"P"},"proposalIndexId":"i","ambiguities":[{"field":"f",)"
               R"("question":"q","suggestion":3}]})"
            << "ambiguities[0].suggestion";
        QTest::newRow("numeric index id") << "sequence"
                                          << R"({"spec":{"name":"S"},"proposalIndexId":5})"
                                          << "proposalIndexId";
    }

    void rejectsWrongTypes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, key);
        const Json json = parsed(input);
        const auto read = [&] {
            if (kind == QLatin1String("routine")) {
                return RoutineProposalPayloadV1::fromJson(json).has_value();
            }
            if (kind == QLatin1String("sequence")) {
                return SequenceProposalPayloadV1::fromJson(json).has_value();
            }
            return ProjectProposalPayloadV1::fromJson(json).has_value();
        };
        QCOMPARE(errorKeyOf(read), key);
    }
};

KELD_TEST(TestWorkProposalRecords);
#include "tst_work_proposal_records.moc"

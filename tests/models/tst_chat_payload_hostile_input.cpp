#include "support/test_registry.h"

#include "chat_payload_test_support.h"
#include "models/broadcast_batch_approval_payload_v1.h"
#include "models/chat_entity_changed_sse_event.h"
#include "models/document_proposal_payload_v1.h"
#include "models/manuscript_edit_proposal_payload_v1.h"
#include "models/presentation_edit_proposal_payload_v1.h"
#include "models/presentation_proposal_payload_v1.h"
#include "models/project_proposal_payload_v1.h"
#include "models/question_card_payload_v1.h"
#include "models/question_card_resolution_payload.h"
#include "models/routine_proposal_payload_v1.h"
#include "models/sequence_proposal_payload_v1.h"
#include "models/story_project_proposal_payload_v1.h"
#include "models/strategy_draft_payload_v1.h"
#include "models/strategy_draft_payload_v2.h"
#include "models/strategy_draft_resolution_payload.h"
#include "models/video_proposal_payload_v1.h"
#include "models/widget_spec.h"
#include "support/fixtures.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <vector>

using namespace PayloadTest;
using namespace Qt::Literals::StringLiterals;

namespace {

using Reader = std::function<void(const Json&)>;

// Reads the payload and writes back whatever the record writes.
template <class T> void chatPayloadHostileInputReadAndWrite(const Json& json)
{
    if (const auto record = T::fromJson(json)) {
        (void)record->toJson().dump();
    }
}

template <class T> void readSpec(const Json& json)
{
    if (const auto payload = T::fromJson(json)) {
        (void)payload->spec().toJson().dump();
    }
}

template <class T> void readOnly(const Json& json)
{
    (void)T::fromJson(json);
}

const std::map<QString, Reader>& readers()
{
    static const std::map<QString, Reader> kReaders{
        {u"question_card_v1"_s, readOnly<QuestionCardPayloadV1>},
        {u"question_card_resolution"_s, readOnly<QuestionCardResolutionPayload>},
        {u"strategy_draft_v1"_s, readOnly<StrategyDraftPayloadV1>},
        {u"strategy_draft_v2"_s, readOnly<StrategyDraftPayloadV2>},
        {u"strategy_draft_resolution"_s, readOnly<StrategyDraftResolutionPayload>},
        {u"routine_proposal_v1"_s, readSpec<RoutineProposalPayloadV1>},
        {u"sequence_proposal_v1"_s, readSpec<SequenceProposalPayloadV1>},
        {u"project_proposal_v1"_s, readSpec<ProjectProposalPayloadV1>},
        {u"presentation_proposal_v1"_s, readSpec<PresentationProposalPayloadV1>},
        {u"presentation_edit_proposal_v1"_s,
         chatPayloadHostileInputReadAndWrite<PresentationEditProposalPayloadV1>},
        {u"broadcast_batch_approval_v1"_s, readOnly<BroadcastBatchApprovalPayloadV1>},
        {u"story_project_proposal_v1"_s,
         chatPayloadHostileInputReadAndWrite<StoryProjectProposalPayloadV1>},
        {u"manuscript_edit_proposal_v1"_s,
         chatPayloadHostileInputReadAndWrite<ManuscriptEditProposalPayloadV1>},
        {u"video_proposal_v1"_s, chatPayloadHostileInputReadAndWrite<VideoProposalPayloadV1>},
        {u"document_proposal_v1"_s, chatPayloadHostileInputReadAndWrite<DocumentProposalPayloadV1>},
        {u"widget_proposal_v1"_s,
         [](const Json& json) { (void)WidgetSpec::fromJson(json).toJson().dump(); }},
        {u"entity_changed"_s, readOnly<ChatEntityChangedSseEvent>},
    };
    return kReaders;
}

// Every position in the document, the root included.
void collectPointers(const Json& json, const Json::json_pointer& at,
                     std::vector<Json::json_pointer>& out)
{
    out.push_back(at);
    if (json.is_object()) {
        for (const auto& [key, value] : json.items()) {
            collectPointers(value, at / key, out);
        }
    } else if (json.is_array()) {
        for (std::size_t i = 0; i < json.size(); ++i) {
            collectPointers(json[i], at / i, out);
        }
    }
}

// Built from text: parsing does not recurse, copying would.
Json deepList(int depth)
{
    return parsed(QString(depth, u'[') + QString(depth, u']'));
}

Json deepObject(int depth)
{
    QString text;
    for (int i = 0; i < depth; ++i) {
        text += u"{\"a\":"_s;
    }
    text += u"1"_s + QString(depth, u'}');
    return parsed(text);
}

const std::vector<Json>& hostileValues()
{
    static const std::vector<Json> kValues{
        Json("text"),
        Json(""),
        Json(7),
        Json(-2.5),
        Json(1e300),
        Json(-1e300),
        parsed(u"18446744073709551615"_s),
        parsed(u"-9223372036854775808"_s),
        Json(true),
        Json(false),
        Json(),
        Json::array(),
        Json::object(),
        parsed(uR"([1,"a",null,{},[],true,2.5])"_s),
        parsed(uR"({"a":[{"b":null}],"":1})"_s),
    };
    return kValues;
}

// Runs the reader; a reading error is an answer, anything else thrown is a fault.
void runGuarded(const QString& name, const Reader& read, const Json& json, const QString& where)
{
    try {
        read(json);
    } catch (const JsonReadError&) {
    } catch (const std::exception& e) {
        QFAIL(qPrintable(name + u" at "_s + where + u": "_s + QString::fromUtf8(e.what())));
    }
}

} // namespace

class TestChatPayloadHostileInput final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hostileValueAtEveryPosition_data()
    {
        QTest::addColumn<QString>("name");
        for (const auto& [name, reader] : readers()) {
            QTest::newRow(qPrintable(name)) << name;
        }
    }

    void hostileValueAtEveryPosition()
    {
        QFETCH(QString, name);
        const Reader& read = readers().at(name);
        const Json fixture = Fixtures::json(u"models/chat_payloads/"_s + name + u".json"_s);
        // The fixture itself reads as a record, so every mutation starts from a valid payload.
        runGuarded(name, read, fixture, u"the fixture"_s);

        std::vector<Json::json_pointer> pointers;
        collectPointers(fixture, Json::json_pointer(), pointers);
        Json deep[] = {deepList(100000), deepObject(100000)};
        for (const auto& pointer : pointers) {
            const QString where = QString::fromStdString(pointer.to_string());
            for (const Json& value : hostileValues()) {
                Json document = fixture;
                document[pointer] = value;
                runGuarded(name, read, document, where);
                if (QTest::currentTestFailed()) {
                    return;
                }
            }
            for (Json& value : deep) {
                Json document = fixture;
                // Moved in and out again, never copied.
                document[pointer] = std::move(value);
                runGuarded(name, read, document, where + u" (deep)"_s);
                value = std::move(document[pointer]);
                if (QTest::currentTestFailed()) {
                    return;
                }
            }
        }
    }

    void hugeListsAtEveryList_data() { hostileValueAtEveryPosition_data(); }

    void hugeListsAtEveryList()
    {
        QFETCH(QString, name);
        const Reader& read = readers().at(name);
        const Json fixture = Fixtures::json(u"models/chat_payloads/"_s + name + u".json"_s);
        std::vector<Json::json_pointer> pointers;
        collectPointers(fixture, Json::json_pointer(), pointers);
        for (const auto& pointer : pointers) {
            if (!fixture[pointer].is_array()) {
                continue;
            }
            const Json& list = fixture[pointer];
            Json huge = Json::array();
            for (int i = 0; i < 20000; ++i) {
                huge.push_back(list.empty() ? Json(i) : list[std::size_t(i) % list.size()]);
            }
            Json document = fixture;
            document[pointer] = std::move(huge);
            runGuarded(name, read, document, QString::fromStdString(pointer.to_string()));
        }
    }

    void sameWrongTypeEverywhere_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Json>("value");
        for (const auto& [name, reader] : readers()) {
            QTest::newRow(qPrintable(name + u" / text"_s)) << name << Json("x");
            QTest::newRow(qPrintable(name + u" / number"_s)) << name << Json(3.5);
            QTest::newRow(qPrintable(name + u" / flag"_s)) << name << Json(true);
            QTest::newRow(qPrintable(name + u" / list"_s)) << name << Json::array();
        }
    }

    void sameWrongTypeEverywhere()
    {
        QFETCH(QString, name);
        QFETCH(Json, value);
        Json document = Fixtures::json(u"models/chat_payloads/"_s + name + u".json"_s);
        std::vector<Json::json_pointer> pointers;
        collectPointers(document, Json::json_pointer(), pointers);
        for (const auto& pointer : pointers) {
            if (!document[pointer].is_structured()) {
                document[pointer] = value;
            }
        }
        runGuarded(name, readers().at(name), document, u"every leaf"_s);
    }
};

KELD_TEST(TestChatPayloadHostileInput);
#include "tst_chat_payload_hostile_input.moc"

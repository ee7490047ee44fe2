#include "support/test_registry.h"

#include "chat_payload_test_support.h"
#include "models/question_card_payload_v1.h"
#include "models/question_card_resolution_payload.h"
#include "support/fixtures.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace PayloadTest;
using namespace Qt::Literals::StringLiterals;

namespace {

Json described(const QuestionCardPayloadV1& payload)
{
    auto options = Json::array();
    for (const auto& option : payload.options()) {
        options.push_back({{"value", option.value().toStdString()},
                           {"label", option.label().toStdString()},
                           {"description", textOrNull(option.description())}});
    }
    return {{"question", payload.question().toStdString()},
            {"kind", wireString(payload.kind()).toStdString()},
            {"options", options},
            {"minSelections", numberOrNull(payload.minSelections())},
            {"maxSelections", numberOrNull(payload.maxSelections())},
            {"allowFreeText", payload.allowFreeText()},
            {"allowEmpty", payload.allowEmpty()}};
}

// The description, or "<none>" when the reader yields no payload.
QString readPayload(const Json& json)
{
    const auto payload = QuestionCardPayloadV1::fromJson(json);
    return payload ? dumpOf(described(*payload)) : u"<none>"_s;
}

Json described(const QuestionCardResolutionPayload& resolution)
{
    return {{"selectedValues", texts(resolution.selectedValues())},
            {"freeText", textOrNull(resolution.freeText())},
            {"confirmed", numberOrNull(resolution.confirmed())}};
}

constexpr char kProseNoOptions[] =
    R"("kind":"prose","options":[],"minSelections":null,"maxSelections":null,)";

} // namespace

class TestQuestionCardRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheExamplePayload()
    {
        QCOMPARE(
            readPayload(Fixtures::json(u"models/chat_payloads/question_card_v1.json"_s)),
            uR"({"question":"Which channels should the launch cover?","kind":"multi_select",)"
            uR"("options":[{"value":"linkedin","label":"LinkedIn",)"
            uR"("description":"Company page and founders"},)"
            uR"({"value":"newsletter","label":"Newsletter","description":null},)"
            uR"({"value":"events","label":"Events","description":null}],)"
            uR"("minSelections":1,"maxSelections":2,"allowFreeText":true,"allowEmpty":false})"_s);
    }

    void readsPayload_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        const QString none = u"<none>"_s;
        const auto prose = [](const char* rest) {
            return uR"({"question":"Q",)"_s + QLatin1String(kProseNoOptions) + QLatin1String(rest);
        };

        QTest::newRow("prose with an empty option list is valid")
            << R"({"question":"Q","kind":"prose","options":[]})"
            << prose(R"("allowFreeText":false,"allowEmpty":false})");
        QTest::newRow("value name of the kind is no kind")
            << R"({"question":"Q","kind":"multiSelect"})" << none;
        QTest::newRow("wire string in capitals is no kind")
            << R"({"question":"Q","kind":"MULTI_SELECT"})" << none;
        QTest::newRow("kind missing") << R"({"question":"Q"})" << none;
        QTest::newRow("question missing") << R"({"kind":"radio"})" << none;
        QTest::newRow("question missing: nothing else is read")
            << R"({"kind":"radio","minSelections":"many"})" << none;
        QTest::newRow("not an object") << R"("Q")" << none;
        QTest::newRow("negative fraction goes toward zero")
            << R"({"question":"Q","kind":"prose","minSelections":-1.5})"
            << uR"({"question":"Q","kind":"prose","options":[],"minSelections":-1,)"
               uR"("maxSelections":null,"allowFreeText":false,"allowEmpty":false})"_s;
        QTest::newRow("text true and 1 are not the literal true")
            << R"({"question":"Q","kind":"prose","allowFreeText":"true","allowEmpty":1})"
            << prose(R"("allowFreeText":false,"allowEmpty":false})");
        QTest::newRow("options not a list")
            << R"({"question":"Q","kind":"prose","options":{}})"
            << prose(R"("allowFreeText":false,"allowEmpty":false})");
        QTest::newRow("option without label is skipped unread")
            << R"({"question":"Q","kind":"radio","options":[{"value":"a","description":5},)"
               R"({"value":"b","label":"B"}]})"
            << uR"({"question":"Q","kind":"radio","options":[{"value":"b","label":"B",)"
               uR"("description":null}],"minSelections":null,"maxSelections":null,)"
               uR"("allowFreeText":false,"allowEmpty":false})"_s;
        QTest::newRow("option with null label is skipped")
            << R"({"question":"Q","kind":"confirmation","options":[{"value":1,"label":null}]})"
            << uR"({"question":"Q","kind":"confirmation","options":[],"minSelections":null,)"
               uR"("maxSelections":null,"allowFreeText":false,"allowEmpty":false})"_s;
    }

    void readsPayload()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(readPayload(parsed(input)), expected);
    }

    void rejectsWrongTypes_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        QTest::newRow("numeric question") << R"({"question":5,"kind":"prose"})"
                                          << "question";
        QTest::newRow("numeric kind") << R"({"question":"Q","kind":1})"
                                      << "kind";
        QTest::newRow("numeric value in a complete option")
            << R"({"question":"Q","kind":"radio","options":[{"value":1,"label":"A"}]})"
            << "options[0].value";
        QTest::newRow("numeric description in a complete option")
            << R"({"question":"Q","kind":"radio","options":["x",{"value":"a","label":"A",)"
               R"("description":5}]})"
            << "options[1].description";
        QTest::newRow("text limit") << R"({"question":"Q","kind":"radio","maxSelections":"2"})"
                                    << "maxSelections";
    }

    void rejectsWrongTypes()
    {
        QFETCH(QString, input);
        QFETCH(QString, key);
        const Json json = parsed(input);
        QCOMPARE(errorKeyOf([&] { return QuestionCardPayloadV1::fromJson(json); }), key);
    }

    void readsResolution_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the example")
            << QString::fromUtf8(
                   Fixtures::bytes(u"models/chat_payloads/question_card_resolution.json"_s))
            << R"({"selectedValues":["linkedin","newsletter"],"freeText":"Also the partner blog",)"
               R"("confirmed":false})";
        QTest::newRow("empty object")
            << "{}"
            << R"({"selectedValues":[],"freeText":null,"confirmed":null})";
        QTest::newRow("selected values not a list")
            << R"({"selectedValues":"a","freeText":""})"
            << R"({"selectedValues":[],"freeText":"","confirmed":null})";
        QTest::newRow("not an object")
            << "[1]"
            << R"({"selectedValues":[],"freeText":null,"confirmed":null})";
    }

    void readsResolution()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(dumpOf(described(QuestionCardResolutionPayload::fromJson(parsed(input)))),
                 expected);
    }

    void resolutionRejectsWrongTypes_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        QTest::newRow("numeric free text") << R"({"freeText":3})"
                                           << "freeText";
        QTest::newRow("text confirmation") << R"({"confirmed":"yes"})"
                                           << "confirmed";
    }

    void resolutionRejectsWrongTypes()
    {
        QFETCH(QString, input);
        QFETCH(QString, key);
        const Json json = parsed(input);
        QCOMPARE(errorKeyOf([&] { return QuestionCardResolutionPayload::fromJson(json); }), key);
    }

    void kindWireStrings_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("text");
        QTest::newRow("multi select") << "multi_select"
                                      << "QuestionCardKind.multiSelect";
        QTest::newRow("radio") << "radio"
                               << "QuestionCardKind.radio";
        QTest::newRow("prose") << "prose"
                               << "QuestionCardKind.prose";
        QTest::newRow("confirmation") << "confirmation"
                                      << "QuestionCardKind.confirmation";
    }

    void kindWireStrings()
    {
        QFETCH(QString, wire);
        QFETCH(QString, text);
        const auto kind = questionCardKindFromWire(wire);
        QVERIFY(kind);
        QCOMPARE(wireString(*kind), wire);
        QCOMPARE(enumText(*kind), text);
    }
};

KELD_TEST(TestQuestionCardRecords);
#include "tst_question_card_records.moc"

#include "support/test_registry.h"

#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>

using Json = nlohmann::ordered_json;

namespace {

// A small record to drive the nested readers.
struct Item {
    QString name;
    static Item fromJson(const Json& json)
    {
        JsonRead::requireObject(json);
        return {JsonRead::requiredText(json, "name")};
    }
};

enum class Shade { Unknown, Light, Dark };

// Runs one reader on the key "k" and writes what it read as JSON text, or "TypeError" /
// "FormatError" when it threw.
QString runReader(const QString& reader, const Json& object)
{
    using namespace JsonRead;
    using Reader = std::function<Json(const Json&)>;
    static const std::map<QString, Reader> readers{
        {"strictText", [](const Json& o) { return JsonWrite::text(strictText(o, "k", "dflt")); }},
        {"requiredText", [](const Json& o) { return JsonWrite::text(requiredText(o, "k")); }},
        {"optionalText", [](const Json& o) { return JsonWrite::text(optionalText(o, "k")); }},
        {"lenientText", [](const Json& o) { return JsonWrite::text(lenientText(o, "k")); }},
        {"strictFlag", [](const Json& o) { return Json(strictFlag(o, "k", true)); }},
        {"optionalFlag", [](const Json& o) { return JsonWrite::flag(optionalFlag(o, "k")); }},
        {"lenientFlag", [](const Json& o) { return Json(lenientFlag(o, "k", true)); }},
        {"trueOnlyFlag", [](const Json& o) { return Json(trueOnlyFlag(o, "k")); }},
        {"strictInt", [](const Json& o) { return Json(strictInt(o, "k", 7)); }},
        {"optionalInt", [](const Json& o) { return JsonWrite::wholeNumber(optionalInt(o, "k")); }},
        {"lenientInt", [](const Json& o) { return JsonWrite::wholeNumber(lenientInt(o, "k")); }},
        {"anyAsText", [](const Json& o) { return JsonWrite::text(anyAsText(o, "k")); }},
        {"strictObject",
         [](const Json& o) {
             const Json* v = strictObject(o, "k");
             return v ? *v : Json();
         }},
        {"lenientObject",
         [](const Json& o) {
             const Json* v = lenientObject(o, "k");
             return v ? *v : Json();
         }},
        {"textList",
         [](const Json& o) {
             Json out = Json::array();
             for (const QString& s : textList(o, "k")) {
                 out.push_back(s.toStdString());
             }
             return out;
         }},
        {"textFormList",
         [](const Json& o) {
             Json out = Json::array();
             for (const QString& s : textFormList(o, "k")) {
                 out.push_back(s.toStdString());
             }
             return out;
         }},
        {"anyCopy",
         [](const Json& o) {
             const auto v = anyCopy(o, "k");
             return v ? *v : Json();
         }},
        {"strictObjectCopy",
         [](const Json& o) {
             const auto v = strictObjectCopy(o, "k");
             return v ? *v : Json();
         }},
        {"lenientObjectCopy",
         [](const Json& o) {
             const auto v = lenientObjectCopy(o, "k");
             return v ? *v : Json();
         }},
        {"strictTime", [](const Json& o) { return JsonWrite::time(strictTime(o, "k")); }},
        {"lenientTime", [](const Json& o) { return JsonWrite::time(lenientTime(o, "k")); }},
    };
    const auto it = readers.find(reader);
    if (it == readers.end()) {
        qFatal("unknown reader");
    }
    try {
        return QString::fromStdString(it->second(object).dump());
    } catch (const JsonReadError& e) {
        return e.kind() == JsonReadError::Kind::Type ? QStringLiteral("TypeError")
                                                     : QStringLiteral("FormatError");
    }
}

} // namespace

class TestJsonRead final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readers_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("expected");

        auto row = [](const char* name, const char* reader, const char* object,
                      const char* expected) {
            QTest::newRow(name) << QString::fromLatin1(reader) << QString::fromUtf8(object)
                                << QString::fromUtf8(expected);
        };
        row("strict text", "strictText", R"({"k":"a"})", R"("a")");
        row("strict text absent gives default", "strictText", R"({})", R"("dflt")");
        row("strict text null gives default", "strictText", R"({"k":null})", R"("dflt")");
        row("strict text empty stays empty", "strictText", R"({"k":""})", R"("")");
        row("strict text rejects number", "strictText", R"({"k":1})", "TypeError");
        row("strict text rejects flag", "strictText", R"({"k":true})", "TypeError");
        row("strict text keeps unicode", "strictText", R"({"k":"Grüße ✓"})", R"("Grüße ✓")");
        row("required text", "requiredText", R"({"k":"a"})", R"("a")");
        row("required text absent fails", "requiredText", R"({})", "TypeError");
        row("required text null fails", "requiredText", R"({"k":null})", "TypeError");
        row("required text rejects list", "requiredText", R"({"k":[]})", "TypeError");
        row("optional text absent", "optionalText", R"({})", "null");
        row("optional text", "optionalText", R"({"k":"x"})", R"("x")");
        row("optional text rejects object", "optionalText", R"({"k":{}})", "TypeError");
        row("lenient text reads number as absent", "lenientText", R"({"k":5})", "null");
        row("strict flag", "strictFlag", R"({"k":false})", "false");
        row("strict flag absent gives default", "strictFlag", R"({})", "true");
        row("strict flag rejects text true", "strictFlag", R"({"k":"true"})", "TypeError");
        row("strict flag rejects one", "strictFlag", R"({"k":1})", "TypeError");
        row("optional flag absent", "optionalFlag", R"({"k":null})", "null");
        row("optional flag", "optionalFlag", R"({"k":true})", "true");
        row("optional flag rejects text", "optionalFlag", R"({"k":"no"})", "TypeError");
        row("lenient flag reads text as default", "lenientFlag", R"({"k":"no"})", "true");
        row("lenient flag", "lenientFlag", R"({"k":false})", "false");
        row("true only", "trueOnlyFlag", R"({"k":true})", "true");
        row("true only ignores text true", "trueOnlyFlag", R"({"k":"true"})", "false");
        row("true only ignores one", "trueOnlyFlag", R"({"k":1})", "false");
        row("true only absent", "trueOnlyFlag", R"({})", "false");
        row("strict int", "strictInt", R"({"k":-3})", "-3");
        row("strict int absent gives default", "strictInt", R"({})", "7");
        row("strict int rejects fraction", "strictInt", R"({"k":2.5})", "TypeError");
        row("strict int rejects whole-valued fraction", "strictInt", R"({"k":2.0})", "TypeError");
        row("strict int rejects text", "strictInt", R"({"k":"2"})", "TypeError");
        row("strict int out of range", "strictInt", R"({"k":18446744073709551615})", "FormatError");
        row("optional int", "optionalInt", R"({"k":9007199254740993})", "9007199254740993");
        row("optional int absent", "optionalInt", R"({})", "null");
        row("lenient int reads fraction as absent", "lenientInt", R"({"k":2.5})", "null");
        row("lenient int reads text as absent", "lenientInt", R"({"k":"3"})", "null");
        row("lenient int reads out of range as absent", "lenientInt",
            R"({"k":18446744073709551615})", "null");
        row("lenient int", "lenientInt", R"({"k":3})", "3");
        row("any as text keeps text", "anyAsText", R"({"k":"2024-05-01"})", R"("2024-05-01")");
        row("any as text of whole number", "anyAsText", R"({"k":42})", R"("42")");
        row("any as text of fraction", "anyAsText", R"({"k":2.5})", R"("2.5")");
        row("any as text of flag", "anyAsText", R"({"k":false})", R"("false")");
        row("any as text of object", "anyAsText", R"({"k":{}})", R"("{}")");
        row("any as text of list", "anyAsText", R"({"k":[1, 2.5]})", R"("[1,2.5]")");
        row("any as text absent", "anyAsText", R"({})", "null");
        row("strict object", "strictObject", R"({"k":{"a":1}})", R"({"a":1})");
        row("strict object absent", "strictObject", R"({})", "null");
        row("strict object rejects list", "strictObject", R"({"k":[]})", "TypeError");
        row("strict object rejects text", "strictObject", R"({"k":"{}"})", "TypeError");
        row("lenient object reads text as absent", "lenientObject", R"({"k":"yes"})", "null");
        row("lenient object", "lenientObject", R"({"k":{}})", "{}");
        row("text list", "textList", R"({"k":["a","b"]})", R"(["a","b"])");
        row("text list absent is empty", "textList", R"({"k":null})", "[]");
        row("text list rejects a number element", "textList", R"({"k":["a",1]})", "TypeError");
        row("text list rejects text", "textList", R"({"k":"a"})", "TypeError");
        row("strict time", "strictTime", R"({"k":"2024-05-01T10:20:30+02:00"})",
            R"("2024-05-01T08:20:30.000Z")");
        row("strict time absent", "strictTime", R"({})", "null");
        row("strict time unparsable", "strictTime", R"({"k":"yesterday"})", "FormatError");
        row("strict time rejects number", "strictTime", R"({"k":1714558830})", "TypeError");
        row("lenient time unparsable is absent", "lenientTime", R"({"k":"yesterday"})", "null");
        row("lenient time number is absent", "lenientTime", R"({"k":5})", "null");
        row("lenient time with zone on a date is absent", "lenientTime", R"({"k":"2024-05-01Z"})",
            "null");
        row("lenient time utc", "lenientTime", R"({"k":"2024-05-01T00:00:00Z"})",
            R"("2024-05-01T00:00:00.000Z")");
        row("value that is not an object reads as absent", "optionalText", R"(["k"])", "null");
    }

    void readers()
    {
        QFETCH(QString, reader);
        QFETCH(QString, object);
        QFETCH(QString, expected);
        const auto json = JsonRead::parse(object);
        QVERIFY(json);
        QCOMPARE(runReader(reader, *json), expected);
    }

    // Copying, writing and turning into text recurse once per level: a value nested beyond
    // JsonRead::kMaxDepth is refused instead of exhausting the stack.
    void deepValuesAreRefused_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("inList");
        QTest::addColumn<QString>("outcome");
        const int limit = JsonRead::kMaxDepth;
        QTest::newRow("text of a value at the limit") << "anyAsText" << limit << false << "kept";
        QTest::newRow("text of a value beyond the limit")
            << "anyAsText" << limit + 1 << false << "FormatError";
        QTest::newRow("text list element beyond the limit")
            << "textFormList" << limit + 1 << true << "FormatError";
        QTest::newRow("copy at the limit") << "anyCopy" << limit << false << "kept";
        QTest::newRow("copy beyond the limit") << "anyCopy" << limit + 1 << false << "FormatError";
        QTest::newRow("strict object copy beyond the limit")
            << "strictObjectCopy" << limit + 1 << false << "FormatError";
        QTest::newRow("lenient object copy beyond the limit reads as absent")
            << "lenientObjectCopy" << limit + 1 << false << "null";
        QTest::newRow("hostile depth") << "anyAsText" << 100000 << false << "FormatError";
    }

    void deepValuesAreRefused()
    {
        QFETCH(QString, reader);
        QFETCH(int, depth);
        QFETCH(bool, inList);
        QFETCH(QString, outcome);
        QByteArray value;
        for (int i = 1; i < depth; ++i) {
            value += "{\"a\":";
        }
        value += "{}" + QByteArray(depth - 1, '}');
        if (inList) {
            value = '[' + value + ']';
        }
        const auto json = JsonRead::parse(QByteArray("{\"k\":") + value + '}');
        QVERIFY(json);
        const QString result = runReader(reader, *json);
        QCOMPARE(result == u"FormatError" || result == u"null" ? result : QStringLiteral("kept"),
                 outcome);
    }

    void errorsNameTheKeyButNotTheValue()
    {
        const Json json = Json::parse(R"({"secret":"hunter2-token"})");
        try {
            (void)JsonRead::strictFlag(json, "secret");
            QFAIL("no error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.kind(), JsonReadError::Kind::Type);
            QCOMPARE(e.key(), QStringLiteral("secret"));
            QCOMPARE(e.message(), QStringLiteral("secret: expected a flag, found text"));
            QVERIFY(!QString::fromUtf8(e.what()).contains(QStringLiteral("hunter2")));
        }
    }

    void nestedFailuresCarryTheirPath_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("key");
        QTest::newRow("element not an object") << R"({"items":[{"name":"a"},"b"]})"
                                               << "items[1]";
        QTest::newRow("inside an element") << R"({"items":[{"name":"a"},{"name":5}]})"
                                           << "items[1].name";
        QTest::newRow("list not a list") << R"({"items":{"name":"a"}})"
                                         << "items";
        QTest::newRow("inside an object") << R"({"item":{"name":null}})"
                                          << "item.name";
        QTest::newRow("object not an object") << R"({"item":"a"})"
                                              << "item";
    }

    void nestedFailuresCarryTheirPath()
    {
        QFETCH(QString, object);
        QFETCH(QString, key);
        const Json json = *JsonRead::parse(object);
        try {
            (void)JsonRead::objectList<Item>(json, "items");
            (void)JsonRead::object<Item>(json, "item");
            QFAIL("no error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.key(), key);
            QCOMPARE(e.kind(), JsonReadError::Kind::Type);
            QVERIFY(e.message().startsWith(key + QStringLiteral(": ")));
        }
    }

    void nestedReadersReadInOrder()
    {
        const Json json = *JsonRead::parse(QStringLiteral(
            R"({"items":[{"name":"a"},{"name":"b"}],"item":{"name":"c"},"none":null})"));
        const QList<Item> items = JsonRead::objectList<Item>(json, "items");
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].name, QStringLiteral("a"));
        QCOMPARE(items[1].name, QStringLiteral("b"));
        QCOMPARE(JsonRead::object<Item>(json, "item")->name, QStringLiteral("c"));
        QVERIFY(!JsonRead::object<Item>(json, "none"));
        QVERIFY(JsonRead::objectList<Item>(json, "none").isEmpty());
        QVERIFY(!JsonRead::optionalObjectList<Item>(json, "none"));
        const auto empty = JsonRead::optionalObjectList<Item>(*JsonRead::parse(R"({"l":[]})"), "l");
        QVERIFY(empty);
        QVERIFY(empty->isEmpty());
    }

    void tolerantEnum_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<Shade>("expected");
        QTest::newRow("known") << R"({"shade":"dark"})" << Shade::Dark;
        QTest::newRow("other case") << R"({"shade":"LIGHT"})" << Shade::Light;
        QTest::newRow("unknown name") << R"({"shade":"sepia"})" << Shade::Unknown;
        QTest::newRow("not text") << R"({"shade":1})" << Shade::Unknown;
        QTest::newRow("absent") << R"({})" << Shade::Unknown;
    }

    void tolerantEnum()
    {
        QFETCH(QString, object);
        QFETCH(Shade, expected);
        const Json json = *JsonRead::parse(object);
        const Shade shade =
            JsonRead::tolerantEnum(json, "shade", {{"light", Shade::Light}, {"dark", Shade::Dark}},
                                   Shade::Unknown, Qt::CaseInsensitive);
        QCOMPARE(shade, expected);
    }

    void tryFromJsonTellsWhy()
    {
        QString error;
        QVERIFY(!JsonRead::tryFromJson<Item>(*JsonRead::parse(R"({})"), &error));
        QCOMPARE(error, QStringLiteral("name: required text is missing"));
        QVERIFY(!JsonRead::tryFromJson<Item>(Json::array(), &error));
        QCOMPARE(error, QStringLiteral("expected an object, found a list"));
        const auto item = JsonRead::tryFromJson<Item>(*JsonRead::parse(R"({"name":"n"})"));
        QVERIFY(item);
        QCOMPARE(item->name, QStringLiteral("n"));
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("object") << QByteArray(R"({"a":[1,2.0,"x"]})") << true;
        QTest::newRow("scalar") << QByteArray("5") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("cut") << QByteArray(R"({"a":)") << false;
        QTest::newRow("trailing garbage") << QByteArray("{} x") << false;
        QTest::newRow("invalid utf-8") << QByteArray("\"\xff\"") << false;
        QTest::newRow("html error page") << QByteArray("<html>502</html>") << false;
    }

    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        const auto json = JsonRead::parse(text);
        QCOMPARE(json.has_value(), valid);
        if (valid) {
            QCOMPARE(QByteArray::fromStdString(json->dump()), text);
        }
    }

    void parseKeepsOrderAndNumberKinds()
    {
        const auto json = JsonRead::parse(QStringLiteral(R"({"z":5,"a":5.0,"ü":"ß"})"));
        QVERIFY(json);
        QCOMPARE(QString::fromStdString(json->dump()),
                 QStringLiteral(R"({"z":5,"a":5.0,"ü":"ß"})"));
        QVERIFY((*json)["z"].is_number_integer());
        QVERIFY((*json)["a"].is_number_float());
    }
};

KELD_TEST(TestJsonRead);
#include "tst_json_read.moc"

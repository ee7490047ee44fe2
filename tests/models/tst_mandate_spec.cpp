#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "models/mandate_spec.h"
#include "support/fixtures.h"
#include "support/json_test_support.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

constexpr char kMandateSpecEmptySpec[] =
    R"({"name":"","condition":"","action":"","boundTo":[],"actionType":"NOTIFY",)"
    R"("priority":"MEDIUM","requiresApproval":false,"anchorSubjectIds":[],"boundToAddenda":[]})";

constexpr char kFullSpec[] =
    R"({"name":"Discount requests","condition":"A customer asks for a discount",)"
    R"("action":"Hand the conversation to the owner",)"
    R"("description":"Keep price questions with a person",)"
    R"("boundTo":["pipeline:messaging","content.layer2"],"actionType":"ESCALATE",)"
    R"("priority":"URGENT","requiresApproval":true,"anchorSubjectIds":["s1","42"],)"
    R"("updatesMandateId":"m1","extendsMandateId":"m2","boundToAddenda":["pipeline:engagement"]})";

using JsonTest::parsed;

// A fixture name ("mandates/mandate_spec_full.json") or inline JSON text.
Json mandateSpecInput(const QString& source)
{
    return source.endsWith(QLatin1String(".json"))
               ? Fixtures::json(QStringLiteral("models/") + source)
               : parsed(source);
}

QString mandateSpecDumpOf(const MandateSpec& spec)
{
    return QString::fromStdString(spec.toJson().dump());
}

QString emptySpecWith(const char* from, const char* to)
{
    return QString::fromLatin1(kMandateSpecEmptySpec)
        .replace(QLatin1String(from), QLatin1String(to));
}

} // namespace

class TestMandateSpec final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsSpec_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("written");
        QTest::newRow("no keys") << "{}" << kMandateSpecEmptySpec;
        QTest::newRow("every field, written in the documented order")
            << "mandates/mandate_spec_full.json" << kFullSpec;
        QTest::newRow("priority critical is not in this list")
            << R"({"priority":"critical"})" << kMandateSpecEmptySpec;
        QTest::newRow("priority urgent in lower case")
            << R"({"priority":"urgent"})"
            << emptySpecWith(R"("priority":"MEDIUM")", R"("priority":"URGENT")");
        QTest::newRow("action type in lower case")
            << R"({"actionType":"escalate"})"
            << emptySpecWith(R"("actionType":"NOTIFY")", R"("actionType":"ESCALATE")");
        QTest::newRow("empty action type")
            << R"({"actionType":"empty_action"})"
            << emptySpecWith(R"("actionType":"NOTIFY")", R"("actionType":"EMPTY_ACTION")");
        QTest::newRow("action type outside the list reads as notify")
            << R"({"actionType":"call"})" << kMandateSpecEmptySpec;
        QTest::newRow("scope tags given as numbers read as text")
            << R"({"boundTo":[1,2]})" << emptySpecWith(R"("boundTo":[])", R"("boundTo":["1","2"])");
        QTest::newRow("any value as text")
            << R"({"name":12,"condition":false,"action":[1,2]})"
            << emptySpecWith(R"("name":"","condition":"","action":"")",
                             R"("name":"12","condition":"false","action":"[1,2]")");
        QTest::newRow("empty description is present")
            << R"({"description":""})"
            << emptySpecWith(R"("action":"",)", R"("action":"","description":"",)");
        QTest::newRow("nulls read as absent")
            << R"({"description":null,"boundTo":null,"requiresApproval":null})"
            << kMandateSpecEmptySpec;
    }

    void readsSpec()
    {
        QFETCH(QString, source);
        QFETCH(QString, written);
        const MandateSpec spec = MandateSpec::fromJson(mandateSpecInput(source));
        QCOMPARE(mandateSpecDumpOf(spec), written);
        QCOMPARE(mandateSpecDumpOf(MandateSpec::fromJson(spec.toJson())), written);
    }

    void emptySpec()
    {
        QCOMPARE(mandateSpecDumpOf(MandateSpec()), QString::fromLatin1(kMandateSpecEmptySpec));
    }

    void readingFails_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("key");
        QTest::newRow("not an object") << "true"
                                       << "";
        QTest::newRow("approval as text true") << R"({"requiresApproval":"true"})"
                                               << "requiresApproval";
        QTest::newRow("scope as single text") << R"({"boundTo":"pipeline:messaging"})"
                                              << "boundTo";
        QTest::newRow("anchors as object") << R"({"anchorSubjectIds":{}})"
                                           << "anchorSubjectIds";
        QTest::newRow("addenda as number") << R"({"boundToAddenda":3})"
                                           << "boundToAddenda";
        QTest::newRow("description as number") << R"({"description":1})"
                                               << "description";
        QTest::newRow("updated mandate as list") << R"({"updatesMandateId":[]})"
                                                 << "updatesMandateId";
        QTest::newRow("extended mandate as flag") << R"({"extendsMandateId":true})"
                                                  << "extendsMandateId";
        QTest::newRow("action type as number") << R"({"actionType":2})"
                                               << "actionType";
        QTest::newRow("priority as list") << R"({"priority":["HIGH"]})"
                                          << "priority";
    }

    void readingFails()
    {
        QFETCH(QString, source);
        QFETCH(QString, key);
        try {
            (void)MandateSpec::fromJson(mandateSpecInput(source));
            QFAIL("read without error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.kind(), JsonReadError::Kind::Type);
            QCOMPARE(e.key(), key);
        }
    }

    void copyWith_data()
    {
        QTest::addColumn<bool>("changeAll");
        QTest::addColumn<QString>("written");
        QTest::newRow("nothing given keeps every field") << false << kFullSpec;
        QTest::newRow("every argument given, the rest copied")
            << true
            << QString::fromLatin1(kFullSpec)
                   .replace(QStringLiteral(R"("name":"Discount requests")"),
                            QStringLiteral(R"("name":"Discounts")"))
                   .replace(QStringLiteral(R"("condition":"A customer asks for a discount")"),
                            QStringLiteral(R"("condition":"Someone haggles")"))
                   .replace(QStringLiteral(R"("action":"Hand the conversation to the owner")"),
                            QStringLiteral(R"("action":"Draft a polite refusal")"))
                   .replace(QStringLiteral(R"("actionType":"ESCALATE")"),
                            QStringLiteral(R"("actionType":"DRAFT")"))
                   .replace(QStringLiteral(R"("priority":"URGENT")"),
                            QStringLiteral(R"("priority":"LOW")"))
                   .replace(QStringLiteral(R"("requiresApproval":true)"),
                            QStringLiteral(R"("requiresApproval":false)"));
    }

    void copyWith()
    {
        QFETCH(bool, changeAll);
        QFETCH(QString, written);
        const MandateSpec spec = MandateSpec::fromJson(
            Fixtures::json(QStringLiteral("models/mandates/mandate_spec_full.json")));
        MandateSpec::Changes changes;
        if (changeAll) {
            changes = {.name = QStringLiteral("Discounts"),
                       .condition = QStringLiteral("Someone haggles"),
                       .action = QStringLiteral("Draft a polite refusal"),
                       .actionType = MandateActionType::DRAFT,
                       .priority = MandateSpecPriority::LOW,
                       .requiresApproval = false};
        }
        QCOMPARE(mandateSpecDumpOf(spec.copyWith(changes)), written);
    }

    void disposition_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("text");
        QTest::newRow("upper-case extend") << "EXTEND"
                                           << "MandateProposalDisposition.extend";
        QTest::newRow("update") << "Update"
                                << "MandateProposalDisposition.update";
        QTest::newRow("absent") << QString() << "MandateProposalDisposition.create";
        QTest::newRow("unknown") << "replace"
                                 << "MandateProposalDisposition.create";
    }

    void disposition()
    {
        QFETCH(QString, wire);
        QFETCH(QString, text);
        const std::optional<QString> given =
            wire.isNull() ? std::nullopt : std::optional<QString>(wire);
        QCOMPARE(enumText(mandateProposalDispositionFromWire(given)), text);
    }

    void enumerationTexts()
    {
        QCOMPARE(enumText(mandateActionTypeFromString(QStringLiteral("Alert"))),
                 QStringLiteral("MandateActionType.ALERT"));
        QCOMPARE(enumText(mandateSpecPriorityFromString(std::nullopt)),
                 QStringLiteral("MandateSpecPriority.MEDIUM"));
    }
};

KELD_TEST(TestMandateSpec);
#include "tst_mandate_spec.moc"

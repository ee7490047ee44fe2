#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "models/operates_candidate.h"
#include "models/operates_candidates.h"
#include "models/operator_place.h"
#include "models/skill_catalog_item.h"
#include "support/fixtures.h"
#include "support/json_test_support.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

using JsonTest::parsed;

// A fixture name ("skill_catalogue/operates_candidates.json") or inline JSON text.
Json skillCatalogueInput(const QString& source)
{
    return source.endsWith(QLatin1String(".json"))
               ? Fixtures::json(QStringLiteral("models/") + source)
               : parsed(source);
}

QString optionalText(const std::optional<QString>& text)
{
    return text ? QStringLiteral("\"%1\"").arg(*text) : QStringLiteral("-");
}

QString describe(const SkillCatalogItem& skill)
{
    return QStringList({skill.key(), skill.label(), skill.description(), skill.category(),
                        skill.status(),
                        skill.isEnabled() ? QStringLiteral("on") : QStringLiteral("off")})
        .join(QStringLiteral(" | "));
}

QString describe(const OperatesCandidates& candidates)
{
    QStringList parts = {candidates.hintedCategory(), candidates.candidateDiscovery(),
                         optionalText(candidates.state()),
                         candidates.isCanonical() ? QStringLiteral("canonical")
                                                  : QStringLiteral("discovered")};
    for (const OperatesCandidate& candidate : candidates.candidates()) {
        parts.append(candidate.name() + u'=' + optionalText(candidate.canonicalId()));
    }
    return parts.join(QStringLiteral(" | "));
}

QString describe(const OperatorPlace& place)
{
    return QStringList({place.subjectId(), place.name(), optionalText(place.hint()),
                        place.isUsable() ? QStringLiteral("usable") : QStringLiteral("unusable")})
        .join(QStringLiteral(" | "));
}

template <class T> QString describedOrError(const QString& source)
{
    try {
        return describe(T::fromJson(skillCatalogueInput(source)));
    } catch (const JsonReadError& e) {
        return QStringLiteral("fails: ") + e.message().section(u':', 0, 0);
    }
}

void addColumns()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("described");
}

} // namespace

class TestSkillCatalogue final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsSkill_data()
    {
        addColumns();
        QTest::newRow("every field")
            << R"({"key":"carousel","label":"Carousels","description":"Slides for feeds",)"
               R"("category":"Social","status":"live","isEnabled":true})"
            << "carousel | Carousels | Slides for feeds | Social | live | on";
        QTest::newRow("no keys: status tbd, switched off") << "{}"
                                                           << " |  |  |  | tbd | off";
        QTest::newRow("null status reads as tbd") << R"({"status":null})"
                                                  << " |  |  |  | tbd | off";
        QTest::newRow("enabled flag as text") << R"({"isEnabled":"true"})"
                                              << "fails: isEnabled";
        QTest::newRow("numeric key") << R"({"key":3})"
                                     << "fails: key";
        QTest::newRow("label as list") << R"({"label":[]})"
                                       << "fails: label";
    }

    void readsSkill()
    {
        QFETCH(QString, source);
        QFETCH(QString, described);
        QCOMPARE(describedOrError<SkillCatalogItem>(source), described);
    }

    void skillWithEnabled()
    {
        const auto skill = SkillCatalogItem::fromJson(
            parsed(R"({"key":"memo","label":"Memos","description":"One page","category":"Docs",)"
                   R"("status":"beta","isEnabled":false})"));
        QCOMPARE(describe(skill.withEnabled(true)), "memo | Memos | One page | Docs | beta | on");
        QCOMPARE(describe(skill.withEnabled(true).withEnabled(false)), describe(skill));
    }

    void readsOperatesCandidates_data()
    {
        addColumns();
        QTest::newRow("research reply, text element skipped")
            << "skill_catalogue/operates_candidates.json"
            << "REGION | DISCOVERED | \"Kerala\" | discovered | Ernakulam=\"reg_ekm\" | "
               "Kottayam=-";
        QTest::newRow("no keys") << "{}"
                                 << "OTHER | DISCOVERED | - | discovered";
        QTest::newRow("canonical picker") << R"({"discovery_mode":"CANONICAL_PICKER"})"
                                          << "OTHER | CANONICAL_PICKER | - | canonical";
        QTest::newRow("canonical picker in lower case is not canonical")
            << R"({"discovery_mode":"canonical_picker"})"
            << "OTHER | canonical_picker | - | discovered";
        QTest::newRow("object and text element") << R"({"candidates":[{"name":"Ward 4"},"x"]})"
                                                 << "OTHER | DISCOVERED | - | discovered | "
                                                    "Ward 4=-";
        QTest::newRow("candidates as object") << R"({"candidates":{"name":"Ward 4"}})"
                                              << "fails: candidates";
        QTest::newRow("candidate confidence as text")
            << R"({"candidates":[{"name":"Ward 4","confidence":"high"}]})"
            << "fails: candidates[0].confidence";
        QTest::newRow("failing candidate counted among all elements")
            << R"({"candidates":["x",{"source_evidence":5}]})"
            << "fails: candidates[1].source_evidence";
        QTest::newRow("numeric candidate name") << R"({"candidates":[{"name":1}]})"
                                                << "fails: candidates[0].name";
        QTest::newRow("numeric canonical id") << R"({"candidates":[{"canonical_id":1}]})"
                                              << "fails: candidates[0].canonical_id";
        QTest::newRow("numeric country is checked though not kept") << R"({"country":91})"
                                                                    << "fails: country";
        QTest::newRow("level as flag") << R"({"level":true})"
                                       << "fails: level";
        QTest::newRow("numeric category hint") << R"({"category_hint":2})"
                                               << "fails: category_hint";
        QTest::newRow("not an object") << "[]"
                                       << "fails: expected an object, found a list";
    }

    void readsOperatesCandidates()
    {
        QFETCH(QString, source);
        QFETCH(QString, described);
        QCOMPARE(describedOrError<OperatesCandidates>(source), described);
    }

    void readsOperatorPlace_data()
    {
        addColumns();
        QTest::newRow("every field, hint trimmed")
            << R"({"subjectId":"sub_4","name":"Ward 4","hint":"  North bank \n"})"
            << "sub_4 | Ward 4 | \"North bank\" | usable";
        QTest::newRow("blank hint is no hint") << R"({"subjectId":"sub_4","name":"W","hint":" "})"
                                               << "sub_4 | W | - | usable";
        QTest::newRow("empty name is not usable") << R"({"subjectId":"sub_4","name":""})"
                                                  << "sub_4 |  | - | unusable";
        QTest::newRow("absent subject id is not usable") << R"({"name":"Ward 4"})"
                                                         << " | Ward 4 | - | unusable";
        QTest::newRow("numeric subject id") << R"({"subjectId":4})"
                                            << "fails: subjectId";
        QTest::newRow("hint as list") << R"({"hint":["a"]})"
                                      << "fails: hint";
    }

    void readsOperatorPlace()
    {
        QFETCH(QString, source);
        QFETCH(QString, described);
        QCOMPARE(describedOrError<OperatorPlace>(source), described);
    }
};

KELD_TEST(TestSkillCatalogue);
#include "tst_skill_catalogue.moc"

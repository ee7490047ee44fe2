#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "models/subject.h"
#include "models/subject_spec.h"
#include "models/subject_spec_category.h"
#include "support/fixtures.h"
#include "support/json_test_support.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

using JsonTest::parsed;

// A fixture name ("subjects/subject_full.json") or inline JSON text.
Json subjectsInput(const QString& source)
{
    return source.endsWith(QLatin1String(".json"))
               ? Fixtures::json(QStringLiteral("models/") + source)
               : parsed(source);
}

template <class T> QString subjectsDumpOf(const T& record)
{
    return QString::fromStdString(record.toJson().dump());
}

// A null text stands for absent.
std::optional<QString> optional(const QString& text)
{
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

template <class T>
void expectFailure(const QString& source, JsonReadError::Kind kind, const QString& key)
{
    try {
        (void)T::fromJson(subjectsInput(source));
        QFAIL("read without error");
    } catch (const JsonReadError& e) {
        QCOMPARE(e.kind(), kind);
        QCOMPARE(e.key(), key);
    }
}

constexpr char kSpec[] = R"({"name":"Board","aliases":["KWB"],"category":"ORGANIZATION",)"
                         R"("metadata":{"sector":"utilities"},"canonicalId":"cat_12",)"
                         R"("matchesExistingSubjectId":"sub_7"})";

} // namespace

class TestSubjects final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsSubject_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("written");
        QTest::newRow("every field, written in the documented order")
            << "subjects/subject_full.json"
            << R"({"id":"sub_1","name":"City reservoir","category":"PHENOMENON",)"
               R"("canonicalId":"cat_778","metadata":{"sector":"water","capacityMl":1200,)"
               R"("tags":["infrastructure"]},"aliases":["The reservoir","Lake Keld"]})";
        QTest::newRow("no keys: absent values written as null")
            << "{}"
            << R"({"id":"","name":"","category":"OTHER","canonicalId":null,)"
               R"("metadata":null,"aliases":[]})";
        QTest::newRow("numeric id reads as text")
            << R"({"id":42})"
            << R"({"id":"42","name":"","category":"OTHER","canonicalId":null,)"
               R"("metadata":null,"aliases":[]})";
        QTest::newRow("category kept as sent")
            << R"({"category":"region"})"
            << R"({"id":"","name":"","category":"region","canonicalId":null,)"
               R"("metadata":null,"aliases":[]})";
        QTest::newRow("aliases as text read as an empty list")
            << R"({"aliases":"Lake Keld"})"
            << R"({"id":"","name":"","category":"OTHER","canonicalId":null,)"
               R"("metadata":null,"aliases":[]})";
        QTest::newRow("aliases of any type become text")
            << R"({"aliases":["a",3,null,true]})"
            << R"({"id":"","name":"","category":"OTHER","canonicalId":null,)"
               R"("metadata":null,"aliases":["a","3","null","true"]})";
        QTest::newRow("empty metadata object stays an object")
            << R"({"metadata":{}})"
            << R"({"id":"","name":"","category":"OTHER",)"
               R"("canonicalId":null,"metadata":{},"aliases":[]})";
    }

    void readsSubject()
    {
        QFETCH(QString, source);
        QFETCH(QString, written);
        const auto subject = Subject::fromJson(subjectsInput(source));
        QCOMPARE(subjectsDumpOf(subject), written);
        QCOMPARE(subjectsDumpOf(Subject::fromJson(subject.toJson())), written);
    }

    void subjectReadingFails_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<JsonReadError::Kind>("kind");
        QTest::addColumn<QString>("key");
        using K = JsonReadError::Kind;
        QTest::newRow("not an object") << "[]" << K::Type << "";
        QTest::newRow("numeric name") << R"({"name":5})" << K::Type << "name";
        QTest::newRow("numeric category") << R"({"category":1})" << K::Type << "category";
        QTest::newRow("canonical id as flag")
            << R"({"canonicalId":true})" << K::Type << "canonicalId";
        QTest::newRow("metadata as list") << R"({"metadata":[]})" << K::Type << "metadata";
        QTest::newRow("metadata as text") << R"({"metadata":"water"})" << K::Type << "metadata";
    }

    void subjectReadingFails()
    {
        QFETCH(QString, source);
        QFETCH(JsonReadError::Kind, kind);
        QFETCH(QString, key);
        expectFailure<Subject>(source, kind, key);
    }

    void readsSpec_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("written");
        QTest::newRow("every field, written in the documented order")
            << "subjects/subject_spec_full.json"
            << R"({"name":"Keld Water Board","aliases":["KWB","Water board"],)"
               R"("category":"ORGANIZATION","metadata":{"sector":"utilities"},)"
               R"("canonicalId":"cat_12","matchesExistingSubjectId":"sub_7"})";
        QTest::newRow("no keys: optional ids left out")
            << "{}"
            << R"({"name":"","aliases":[],"category":"OTHER","metadata":{}})";
        QTest::newRow("metadata as list reads as an empty object")
            << R"({"metadata":[1]})"
            << R"({"name":"","aliases":[],"category":"OTHER","metadata":{}})";
        QTest::newRow("category in lower case")
            << R"({"category":"media_outlet"})"
            << R"({"name":"","aliases":[],"category":"MEDIA_OUTLET","metadata":{}})";
        QTest::newRow("category outside the list")
            << R"({"category":"PLANET"})"
            << R"({"name":"","aliases":[],"category":"OTHER","metadata":{}})";
        QTest::newRow("numeric name and aliases become text")
            << R"({"name":12,"aliases":[1,"b"]})"
            << R"({"name":"12","aliases":["1","b"],"category":"OTHER","metadata":{}})";
        QTest::newRow("one optional id present")
            << R"({"matchesExistingSubjectId":"sub_7"})"
            << R"({"name":"","aliases":[],"category":"OTHER","metadata":{},)"
               R"("matchesExistingSubjectId":"sub_7"})";
    }

    void readsSpec()
    {
        QFETCH(QString, source);
        QFETCH(QString, written);
        const auto spec = SubjectSpec::fromJson(subjectsInput(source));
        QCOMPARE(subjectsDumpOf(spec), written);
        QCOMPARE(subjectsDumpOf(SubjectSpec::fromJson(spec.toJson())), written);
    }

    void specReadingFails_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<JsonReadError::Kind>("kind");
        QTest::addColumn<QString>("key");
        using K = JsonReadError::Kind;
        QTest::newRow("not an object") << "7" << K::Type << "";
        QTest::newRow("aliases as text") << R"({"aliases":"KWB"})" << K::Type << "aliases";
        QTest::newRow("numeric category") << R"({"category":3})" << K::Type << "category";
        QTest::newRow("numeric canonical id")
            << R"({"canonicalId":12})" << K::Type << "canonicalId";
        QTest::newRow("matched subject id as object")
            << R"({"matchesExistingSubjectId":{}})" << K::Type << "matchesExistingSubjectId";
    }

    void specReadingFails()
    {
        QFETCH(QString, source);
        QFETCH(JsonReadError::Kind, kind);
        QFETCH(QString, key);
        expectFailure<SubjectSpec>(source, kind, key);
    }

    void specCopyWith_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("aliases");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("written");
        const QString kept = QStringLiteral(R"("metadata":{"sector":"utilities"},)"
                                            R"("canonicalId":"cat_12",)"
                                            R"("matchesExistingSubjectId":"sub_7"})");
        QTest::newRow("nothing given keeps everything")
            << QString() << QString() << QString()
            << R"({"name":"Board","aliases":["KWB"],"category":"ORGANIZATION",)" + kept;
        QTest::newRow("name only")
            << "Water Board" << QString() << QString()
            << R"({"name":"Water Board","aliases":["KWB"],"category":"ORGANIZATION",)" + kept;
        QTest::newRow("empty aliases replace the old ones")
            << QString() << "" << QString()
            << R"({"name":"Board","aliases":[],"category":"ORGANIZATION",)" + kept;
        QTest::newRow("category only")
            << QString() << QString() << "REGION"
            << R"({"name":"Board","aliases":["KWB"],"category":"REGION",)" + kept;
    }

    void specCopyWith()
    {
        QFETCH(QString, name);
        QFETCH(QString, aliases);
        QFETCH(QString, category);
        QFETCH(QString, written);
        const auto spec = SubjectSpec::fromJson(parsed(QString::fromLatin1(kSpec)));
        SubjectSpec::Changes changes{.name = optional(name)};
        if (!aliases.isNull()) {
            changes.aliases = aliases.isEmpty() ? QStringList() : aliases.split(u',');
        }
        if (!category.isNull()) {
            changes.category = subjectSpecCategoryFromString(category);
        }
        QCOMPARE(subjectsDumpOf(spec.copyWith(changes)), written);
        QCOMPARE(subjectsDumpOf(spec), QString::fromLatin1(kSpec));
    }

    void categoryFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("category");
        QTest::newRow("lower case") << "region"
                                    << "SubjectSpecCategory.REGION";
        QTest::newRow("mixed case with underscore") << "Media_Outlet"
                                                    << "SubjectSpecCategory.MEDIA_OUTLET";
        QTest::newRow("hyphen instead of underscore") << "media-outlet"
                                                      << "SubjectSpecCategory.OTHER";
        QTest::newRow("self") << "SELF"
                              << "SubjectSpecCategory.SELF";
        QTest::newRow("empty text") << ""
                                    << "SubjectSpecCategory.OTHER";
        QTest::newRow("absent") << QString() << "SubjectSpecCategory.OTHER";
    }

    void categoryFromString()
    {
        QFETCH(QString, text);
        QFETCH(QString, category);
        QCOMPARE(enumText(subjectSpecCategoryFromString(optional(text))), category);
    }

    void disposition_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("disposition");
        QTest::newRow("hyphenated") << "match-existing"
                                    << "SubjectProposalDisposition.matchExisting";
        QTest::newRow("hyphenated in upper case") << "MATCH-EXISTING"
                                                  << "SubjectProposalDisposition.matchExisting";
        QTest::newRow("joined camel case") << "matchExisting"
                                           << "SubjectProposalDisposition.matchExisting";
        QTest::newRow("joined by an underscore") << "match_existing"
                                                 << "SubjectProposalDisposition.create";
        QTest::newRow("create") << "create"
                                << "SubjectProposalDisposition.create";
        QTest::newRow("absent") << QString() << "SubjectProposalDisposition.create";
    }

    void disposition()
    {
        QFETCH(QString, text);
        QFETCH(QString, disposition);
        QCOMPARE(enumText(subjectProposalDispositionFromWire(optional(text))), disposition);
    }
};

KELD_TEST(TestSubjects);
#include "tst_subjects.moc"

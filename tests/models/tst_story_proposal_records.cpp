#include "support/test_registry.h"

#include "chat_payload_test_support.h"
#include "models/manuscript_edit_proposal_payload_v1.h"
#include "models/story_project_proposal_payload_v1.h"
#include "support/fixtures.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace PayloadTest;
using namespace Qt::Literals::StringLiterals;

namespace {

template <class T> QString readAndWrite(const Json& json)
{
    const auto record = T::fromJson(json);
    return record ? writtenOf(*record) : u"<none>"_s;
}

constexpr char kMinimalStory[] =
    R"({"proposalId":"p","workKind":"story","title":"T","premise":"","characters":"",)"
    R"("setting":"","visualStyle":"","chapterPlan":[]})";

} // namespace

class TestStoryProposalRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAndWrites_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        const auto story = [](const char* text) {
            return readAndWrite<StoryProjectProposalPayloadV1>(parsed(QString::fromLatin1(text)));
        };
        const auto change = [](const char* text) {
            return readAndWrite<ManuscriptChangeV1>(parsed(QString::fromLatin1(text)));
        };
        const QString minimal = QString::fromLatin1(kMinimalStory);

        QTest::newRow("the story example")
            << readAndWrite<StoryProjectProposalPayloadV1>(
                   Fixtures::json(u"models/chat_payloads/story_project_proposal_v1.json"_s))
            << R"({"proposalId":"sp-1","workKind":"course","title":"Negotiation in five evenings",)"
               R"("premise":"A practical course for first-time managers",)"
               R"("characters":"Ada, a new team lead; Sam, her mentor",)"
               R"("setting":"A mid-sized logistics firm","visualStyle":"clean line drawings",)"
               R"("chapterPlan":["Preparing","Opening","Trading","Closing"],"cadence":"weekly"})";
        QTest::newRow("required keys only writes the empty texts")
            << story(R"({"proposalId":"p","title":"T"})") << minimal;
        QTest::newRow("empty cadence is not written")
            << story(R"({"proposalId":"p","title":"T","cadence":""})") << minimal;
        QTest::newRow("unlisted work kind reads story")
            << story(R"({"proposalId":"p","title":"T","workKind":"novel"})") << minimal;
        QTest::newRow("capitalised comic reads story")
            << story(R"({"proposalId":"p","title":"T","workKind":"Comic"})") << minimal;
        QTest::newRow("chapter plan not a list")
            << story(R"({"proposalId":"p","title":"T","chapterPlan":"one"})") << minimal;
        QTest::newRow("target date written when not empty")
            << story(R"({"proposalId":"p","title":"T","workKind":"comic","targetDate":"2024-09"})")
            << QString(minimal)
                   .replace(u"\"story\""_s, u"\"comic\""_s)
                   .replace(u"[]}"_s, uR"([],"targetDate":"2024-09"})"_s);
        QTest::newRow("story without title") << story(R"({"proposalId":"p"})") << "<none>";
        QTest::newRow("story without proposal id") << story(R"({"title":"T"})") << "<none>";

        QTest::newRow("the manuscript example")
            << readAndWrite<ManuscriptEditProposalPayloadV1>(
                   Fixtures::json(u"models/chat_payloads/manuscript_edit_proposal_v1.json"_s))
            << R"({"proposalId":"me-1","artifactId":"doc-9",)"
               R"("documentTitle":"Negotiation in five evenings","changes":[)"
               R"({"operation":"retitle","summary":"Sharper title for chapter two",)"
               R"("newTitle":"Opening strong"},{"operation":"reorder",)"
               R"("summary":"Move closing before trading","slug":"closing",)"
               R"("chapterTitle":"Closing","toIndex":3},{"operation":"add",)"
               R"("summary":"A recap chapter","slug":"recap","body":"# Recap\n\nWhat we learned."}],)"
               R"("summary":"Tightens the middle of the course"})";
        QTest::newRow("every change unlisted gives an empty list")
            << readAndWrite<ManuscriptEditProposalPayloadV1>(
                   parsed(uR"({"proposalId":"p","artifactId":"a","documentTitle":"D",)"
                          uR"("changes":[{"operation":"merge","summary":"s"},3]})"_s))
            << R"({"proposalId":"p","artifactId":"a","documentTitle":"D","changes":[]})";
        QTest::newRow("manuscript without document title")
            << readAndWrite<ManuscriptEditProposalPayloadV1>(
                   parsed(uR"({"proposalId":"p","artifactId":"a"})"_s))
            << "<none>";
        QTest::newRow("retitle without slug")
            << change(R"({"operation":"retitle","summary":"s","newTitle":"N"})")
            << R"({"operation":"retitle","summary":"s","newTitle":"N"})";
        QTest::newRow("move index drops its fraction")
            << change(R"({"operation":"reorder","summary":"s","toIndex":3.6})")
            << R"({"operation":"reorder","summary":"s","toIndex":3})";
        QTest::newRow("change without summary") << change(R"({"operation":"add"})") << "<none>";
        QTest::newRow("operation in capitals")
            << change(R"({"operation":"Add","summary":"s"})") << "<none>";
    }

    void readsAndWrites()
    {
        QFETCH(QString, written);
        QFETCH(QString, expected);
        QCOMPARE(written, expected);
    }

    void rejectsWrongTypes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        QTest::newRow("numeric premise") << "story"
                                         << R"({"proposalId":"p","title":"T","premise":1})"
                                         << "premise";
        QTest::newRow("numeric work kind") << "story"
                                           << R"({"proposalId":"p","title":"T","workKind":2})"
                                           << "workKind";
        QTest::newRow("textual move index inside a change")
            << "manuscript"
            << R"({"proposalId":"p","artifactId":"a","documentTitle":"D","changes":[)"
               R"({"operation":"reorder","summary":"s","toIndex":"3"}]})"
            << "changes[0].toIndex";
        QTest::newRow("numeric body inside a change")
            << "manuscript"
            << R"({"proposalId":"p","artifactId":"a","documentTitle":"D","changes":[)"
               R"({"operation":"add","summary":"s"},{"operation":"add","summary":"s","body":[]}]})"
            << "changes[1].body";
        QTest::newRow("numeric manuscript summary")
            << "manuscript"
            << R"({"proposalId":"p","artifactId":"a","documentTitle":"D","summary":0})"
            << "summary";
    }

    void rejectsWrongTypes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, key);
        const Json json = parsed(input);
        const auto read = [&] {
            return kind == QLatin1String("story")
                       ? StoryProjectProposalPayloadV1::fromJson(json).has_value()
                       : ManuscriptEditProposalPayloadV1::fromJson(json).has_value();
        };
        QCOMPARE(errorKeyOf(read), key);
    }

    void enumerations()
    {
        QCOMPARE(storyWorkKindFromWire(u"course"_s), StoryWorkKind::course);
        QCOMPARE(storyWorkKindFromWire(std::nullopt), StoryWorkKind::story);
        QCOMPARE(enumText(StoryWorkKind::comic), u"StoryWorkKind.comic"_s);
        QCOMPARE(manuscriptChangeOperationFromWire(u"remove"_s),
                 std::optional(ManuscriptChangeOperation::remove));
        QCOMPARE(manuscriptChangeOperationFromWire(std::nullopt),
                 std::optional<ManuscriptChangeOperation>());
        QCOMPARE(enumText(ManuscriptChangeOperation::retitle),
                 u"ManuscriptChangeOperation.retitle"_s);
    }
};

KELD_TEST(TestStoryProposalRecords);
#include "tst_story_proposal_records.moc"

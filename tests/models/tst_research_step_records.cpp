#include "support/test_registry.h"

#include "models/research_step_records.h"
#include "utils/json_read.h"
#include "utils/text_controller.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace ResearchRecordsTest {

using Json = nlohmann::ordered_json;

Json parsed(const char* text)
{
    return Json::parse(text);
}

} // namespace ResearchRecordsTest

using ResearchRecordsTest::Json;
using ResearchRecordsTest::parsed;

class TestResearchStepRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseBullets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("findings");
        QTest::newRow("bullet, blank line, hyphen, lone asterisk")
            << QStringLiteral("• Bakes bread\n\n  - Sells online\n*")
            << QStringList{QStringLiteral("Bakes bread"), QStringLiteral("Sells online")};
        QTest::newRow("a minus sign before a number is lost")
            << QStringLiteral("-5 degrees in winter")
            << QStringList{QStringLiteral("5 degrees in winter")};
        QTest::newRow("stars and tabs")
            << QStringLiteral("\t** Two stars \n- ") << QStringList{QStringLiteral("Two stars")};
        QTest::newRow("empty") << QString() << QStringList{};
    }

    void parseBullets()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, findings);
        QCOMPARE(ResearchFindings::parseBullets(text), findings);
    }

    void bulletLinesAndFindingsOfAResult()
    {
        QCOMPARE(ResearchFindings::asBulletLines(QStringLiteral("Word\n• Other")),
                 QStringLiteral("- Word\n- Other"));
        SubstepGenerateResult result;
        result.candidates = {{QStringLiteral("a"), QStringLiteral("First"), 1.0},
                             {QStringLiteral("b"), QStringLiteral("Second"), 0.5}};
        QCOMPARE(ResearchFindings::fromResult(result), QStringLiteral("- First\n- Second"));
    }

    void proposalsAndOutcomes()
    {
        const CompetitorProposalEntry proposal = CompetitorProposalEntry::fromJson(
            parsed(R"({"id":"c1","name":"Acme","website":"   "})"));
        QVERIFY(!proposal.website);
        QVERIFY(proposal.platforms.isEmpty());
        const CompetitorProposalEntry site = CompetitorProposalEntry::fromJson(
            parsed("{\"id\":\"c2\",\"website\":\" https://acme.test/ "
                   "\",\"platforms\":[{\"platform\":\"x\"},3]}"));
        QCOMPARE(site.website, std::optional<QString>(QStringLiteral("https://acme.test/")));
        QCOMPARE(site.platforms.size(), 1);
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 (void)CompetitorProposalEntry::fromJson(parsed(R"({"name":5})")));
        QVERIFY_THROWS_EXCEPTION(
            JsonReadError, (void)CompetitorProposalEntry::fromJson(parsed(R"({"platforms":{}})")));

        const CompetitorOutcomeEntry tracked =
            CompetitorOutcomeEntry::fromJson(parsed(R"({"name":"Acme","identityWarning":"  "})"));
        QCOMPARE(tracked.status, QStringLiteral("tracked"));
        QVERIFY(tracked.isClean());
        const CompetitorOutcomeEntry partial = CompetitorOutcomeEntry::fromJson(
            parsed(R"({"status":"partial","platformsResolved":["twitter",4],)"
                   R"("platformsFailed":["bare",{"reason":""},{"reason":"No such account"}]})"));
        QCOMPARE(partial.platformsResolved, QStringList{QStringLiteral("twitter")});
        QCOMPARE(partial.platformsFailed, QStringList{QStringLiteral("No such account")});
        QVERIFY(!partial.isClean());
        const CompetitorOutcomeEntry warned = CompetitorOutcomeEntry::fromJson(
            parsed(R"({"status":"tracked","identityWarning":"Two shops share this name"})"));
        QVERIFY(!warned.isClean());
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 (void)CompetitorOutcomeEntry::fromJson(parsed(R"({"id":7})")));
    }

    void operatesConfig_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<int>("rows");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<bool>("single");
        QTest::newRow("a bare list is the locations")
            << R"({"operatesCandidates":[{"name":"Lyon","isHq":true},{"name":"Paris"},"x"]})" << 2
            << qint64(8) << false;
        QTest::newRow("maxLocations as text reads 8")
            << R"({"operatesCandidates":{"maxLocations":"8","locations":[]}})" << 1 << qint64(8)
            << false;
        QTest::newRow("maxLocations as an integer")
            << R"({"operatesCandidates":{"maxLocations":3}})" << 1 << qint64(3) << false;
        QTest::newRow("single likely with given rows not prefilled: list mode")
            << R"({"operatesCandidates":{"singleLocationLikely":true,"prefilled":false,)"
               R"("locations":[{"name":"A"},{"name":"B"}]}})"
            << 2 << qint64(8) << false;
        QTest::newRow("single likely with given rows prefilled: single mode")
            << R"({"operatesCandidates":{"singleLocationLikely":true,"prefilled":true,)"
               R"("locations":[{"name":"A"},{"name":"B"}]}})"
            << 2 << qint64(8) << true;
        QTest::newRow("single likely without rows")
            << R"({"operatesCandidates":{"singleLocationLikely":true}})" << 1 << qint64(8) << true;
        QTest::newRow("anything else is an empty object")
            << R"({"operatesCandidates":"x"})" << 1 << qint64(8) << false;
    }

    void operatesConfig()
    {
        QFETCH(QString, config);
        QFETCH(int, rows);
        QFETCH(qint64, max);
        QFETCH(bool, single);
        const OperatesChapterConfig read =
            OperatesChapterConfig::fromConfig(Json::parse(config.toStdString()));
        QCOMPARE(read.locations.size(), rows);
        QCOMPARE(read.maxLocations, max);
        QCOMPARE(read.singleLocationMode, single);
    }

    void chaptersExistByKind()
    {
        QVERIFY(OperatesChapterConfig::exists(parsed(R"({"operatesCandidates":[]})")));
        QVERIFY(!OperatesChapterConfig::exists(parsed(R"({"operatesCandidates":"x"})")));
        QVERIFY(CompetitorsChapterConfig::exists(parsed(R"({"competitorProposals":[]})")));
        QVERIFY(!CompetitorsChapterConfig::exists(parsed(R"({"competitorProposals":{}})")));
        QVERIFY(!CompetitorsChapterConfig::exists(parsed("{}")));
    }

    void locationRowCommits()
    {
        OperatesLocationRow head(QStringLiteral("  Lyon "), true);
        QVERIFY(head.hasName());
        QCOMPARE(QString::fromStdString(head.toCommitJson().dump()),
                 QStringLiteral(R"({"name":"Lyon","isHq":true})"));
        OperatesLocationRow blank(QStringLiteral("   "));
        QVERIFY(!blank.hasName());
        QCOMPARE(QString::fromStdString(blank.toCommitJson().dump()),
                 QStringLiteral(R"({"name":""})"));
    }

    void pieceStates()
    {
        TextController text;
        SubstepGenerateResult defaults;
        defaults.candidates = {{QString(), QStringLiteral("x"), 1}};
        QCOMPARE(ResearchSectionState::ready(&text, {}, defaults).pieceState(),
                 ResearchPieceState::couldNotFind);
        SubstepGenerateResult found = SubstepGenerateResult::fromJson(
            parsed(R"({"source":"web","candidates":[{"label":"x"}]})"));
        QCOMPARE(ResearchSectionState::ready(&text, {}, found).pieceState(),
                 ResearchPieceState::good);
        found.candidates.clear();
        const ResearchSectionState thin = ResearchSectionState::ready(&text, {}, found);
        QCOMPARE(thin.pieceState(), ResearchPieceState::thin);
        QVERIFY(thin.needsChoice());
        QCOMPARE(ResearchSectionState::loading(&text).pieceState(),
                 ResearchPieceState::lookingIntoIt);
        const ResearchSectionState failed = ResearchSectionState::error(&text, QString());
        QCOMPARE(failed.pieceState(), ResearchPieceState::troubleLoading);
        QCOMPARE(ResearchPieceCopy::of(failed.pieceState()).chipLabel,
                 QStringLiteral("Couldn't load"));
        QCOMPARE(ResearchPieceCopy::of(ResearchPieceState::thin).line,
                 std::optional<QString>(QStringLiteral("I found very little on this.")));
        QVERIFY(!ResearchPieceCopy::of(ResearchPieceState::good).line);
    }
};

KELD_TEST(TestResearchStepRecords);
#include "tst_research_step_records.moc"

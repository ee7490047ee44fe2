#include "support/json_test_support.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "models/digest.h"
#include "models/digest_list_response.h"
#include "models/report_detail.h"
#include "models/reports_list_response.h"
#include "state/mentions_report_view_model.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// JSON written with apostrophes for quotes.
Json reportJson(const char* text)
{
    return JsonTest::parsed(QString::fromUtf8(text).replace(QLatin1Char('\''), QLatin1Char('"')));
}

// 2026-03-09T12:00:00Z.
constexpr qint64 kReportNowMicros = 1773057600LL * 1000000;

} // namespace

class TestReportRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reportHeadDefaults();
    void reportKindAndPeriod_data();
    void reportKindAndPeriod();
    void reportSections();
    void reportLenientNumbers_data();
    void reportLenientNumbers();
    void reportRefusesWrongTypes_data();
    void reportRefusesWrongTypes();
    void reportsIndex();
    void specialReports_data();
    void specialReports();
    void digestTimeOfDay_data();
    void digestTimeOfDay();
    void digestFormattedDate_data();
    void digestFormattedDate();
    void digestContentPreview_data();
    void digestContentPreview();
    void digestListAndWriter();
    void mentionsSynthesis();
    void mentionsCounters();
    void mentionsRows();
};

void TestReportRecords::reportHeadDefaults()
{
    TestClock clock(kReportNowMicros);
    for (const char* text : {"{}", "{'generatedAt':null,'report':null}", "{'generatedAt':''}",
                             "{'generatedAt':'soon','report':[1]}"}) {
        const ReportDetail detail = ReportDetail::fromJson(reportJson(text));
        QCOMPARE(detail.id(), QString());
        QCOMPARE(detail.kind(), ReportKind::subject);
        QCOMPARE(detail.generatedAt().toMicrosSinceEpoch(), kReportNowMicros);
        QVERIFY(!detail.report());
    }
    const ReportDetail numbered = ReportDetail::fromJson(reportJson("{'id':42,'report':{}}"));
    QCOMPARE(numbered.id(), QStringLiteral("42"));
    QVERIFY(numbered.report());
    QVERIFY(!numbered.report()->whatImSeeing && !numbered.report()->whereYouStand &&
            !numbered.report()->whatMoved && !numbered.report()->whoElseMoved &&
            !numbered.report()->whatIdDoNextWeek);
}

void TestReportRecords::reportKindAndPeriod_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("period");
    QTest::newRow("goal in capitals")
        << "{'kind':'GOAL'}" << int(ReportKind::goal) << int(ReportPeriod::unknown);
    QTest::newRow("other kind is a subject")
        << "{'kind':'team','period':'Weekly'}" << int(ReportKind::subject)
        << int(ReportPeriod::weekly);
    QTest::newRow("daily unknown here")
        << "{'period':'daily'}" << int(ReportKind::subject) << int(ReportPeriod::unknown);
    QTest::newRow("numeric period")
        << "{'period':7}" << int(ReportKind::subject) << int(ReportPeriod::unknown);
}

void TestReportRecords::reportKindAndPeriod()
{
    QFETCH(QString, json);
    QFETCH(int, kind);
    QFETCH(int, period);
    const ReportDetail detail = ReportDetail::fromJson(reportJson(qPrintable(json)));
    QCOMPARE(int(detail.kind()), kind);
    QCOMPARE(int(detail.period()), period);
}

void TestReportRecords::reportSections()
{
    const ReportDetail detail = ReportDetail::fromJson(reportJson(
        "{'id':'r1','generatedAt':'2026-03-01T08:00:00Z','report':{"
        "'whatImSeeing':{'source':'subject-brief-weekly','headline':'Up','bullets':['a',3,'b']},"
        "'whereYouStand':{'goals':[{'goalId':'g1','name':'Grow'},'skip']},"
        "'whatMoved':{'notes':[{'id':'n1','title':'T'}],'mentions':[],"
        "'pendingActionsResolved':'0'},"
        "'whoElseMoved':{'framing':'what-your-dependencies-did','touchedSubjects':"
        "[{'subjectName':'Rival','untracked':'true','briefBullets':['x']}]},"
        "'whatIdDoNextWeek':{'actions':[{'title':'Call','tone':'Critical'},{'tone':'warning'}]}}"
        "}"));
    QCOMPARE(detail.generatedAt(), *Timestamp::parseIso8601("2026-03-01T08:00:00Z"));
    const SubjectReport& report = *detail.report();
    QCOMPARE(report.whatImSeeing->source, WhatImSeeingSource::subjectBriefWeekly);
    QCOMPARE(report.whatImSeeing->bullets, QStringList({"a", "b"}));
    QCOMPARE(report.whereYouStand->goals.size(), 1);
    QCOMPARE(report.whereYouStand->goals[0].status, QStringLiteral("active"));
    QVERIFY(!report.whatMoved->isEmpty());
    const TouchedSubjectActivity& touched = report.whoElseMoved->touchedSubjects[0];
    QCOMPARE(report.whoElseMoved->framing, WhoElseMovedFraming::whatYourDependenciesDid);
    QCOMPARE(touched.relationship, QStringLiteral("UNKNOWN"));
    QVERIFY(!touched.untracked);
    QCOMPARE(report.whatIdDoNextWeek->actions[0].tone, NextWeekActionTone::unknown);
    QCOMPARE(report.whatIdDoNextWeek->actions[1].tone, NextWeekActionTone::warning);
    // Empty lists and counts that read 0 or none: nothing moved.
    QVERIFY(WhatMoved::fromJson(reportJson("{'notes':[],'pendingActionsResolved':'0'}")).isEmpty());
    QVERIFY(!WhatMoved::fromJson(reportJson("{'tasksCompleted':2}")).isEmpty());
    QCOMPARE(WhoElseMoved::fromJson(reportJson("{}")).framing,
             WhoElseMovedFraming::whoElseMattered);
}

void TestReportRecords::reportLenientNumbers_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("days");
    QTest::newRow("whole target") << "{'targetValue':12,'daysToHorizon':3.9}"
                                  << "12"
                                  << "3";
    QTest::newRow("text target") << "{'targetValue':'12.5','daysToHorizon':'3x'}"
                                 << "12.5"
                                 << "none";
    QTest::newRow("flag target") << "{'targetValue':true,'daysToHorizon':'4'}"
                                 << "none"
                                 << "4";
}

void TestReportRecords::reportLenientNumbers()
{
    QFETCH(QString, json);
    QFETCH(QString, target);
    QFETCH(QString, days);
    const GoalProgressItem item = GoalProgressItem::fromJson(reportJson(qPrintable(json)));
    QCOMPARE(item.targetValue ? QString::number(*item.targetValue) : QStringLiteral("none"),
             target);
    QCOMPARE(item.daysToHorizon ? QString::number(*item.daysToHorizon) : QStringLiteral("none"),
             days);
}

void TestReportRecords::reportRefusesWrongTypes_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("kind") << "{'kind':1}";
    QTest::newRow("anchor id") << "{'anchorSubjectId':5}";
    QTest::newRow("anchor primitive") << "{'anchorPrimitiveAvailable':'yes'}";
    QTest::newRow("period label") << "{'periodLabel':[]}";
    QTest::newRow("target text") << "{'report':{'whereYouStand':{'goals':[{'targetValue':'x'}]}}}";
    QTest::newRow("headline") << "{'report':{'whatImSeeing':{'headline':1}}}";
    QTest::newRow("tone") << "{'report':{'whatIdDoNextWeek':{'actions':[{'tone':2}]}}}";
    QTest::newRow("sentiment") << "{'report':{'whatMoved':{'mentions':[{'sentiment':false}]}}}";
}

void TestReportRecords::reportRefusesWrongTypes()
{
    QFETCH(QString, json);
    QString error;
    QVERIFY(!JsonRead::tryFromJson<ReportDetail>(reportJson(qPrintable(json)), &error));
    QVERIFY(!error.isEmpty());
}

void TestReportRecords::reportsIndex()
{
    const ReportsListResponse fallback = ReportsListResponse::fromJson(reportJson(
        "{'subjects':[{'subjectId':'s1','olderCount':4.7,'lastWeek':{'id':'w1','summary':'ok'},"
        "'yesterday':'x'},{'olderCount':'4'}],'groups':[{'subjectId':'s1','reports':"
        "[{'id':'a','period':'DAILY'},{'id':'b'}]}]}"));
    QCOMPARE(fallback.subjects[0].olderCount, 4);
    QCOMPARE(fallback.subjects[1].olderCount, 0);
    QCOMPARE(fallback.subjects[0].lastWeek->summary, QStringLiteral("ok"));
    QVERIFY(!fallback.subjects[0].yesterday);
    QCOMPARE(fallback.groups().size(), 1);
    QCOMPARE(fallback.subjectGroups[0].reports[0].period, ReportPeriod::daily);
    QCOMPARE(fallback.subjectGroups[0].reports[1].period, ReportPeriod::unknown);
    const ReportsListResponse both = ReportsListResponse::fromJson(
        reportJson("{'subjectGroups':[],'groups':[{'subjectId':'s1'}]}"));
    QVERIFY(both.subjectGroups.isEmpty());
    QVERIFY(both.isEmpty());
    QVERIFY(ReportsListResponse::fromJson(reportJson("{}")).isEmpty());
    QVERIFY(!JsonRead::tryFromJson<ReportsListResponse>(
        reportJson("{'goals':[{'lastMonth':{'periodLabel':3}}]}")));
}

void TestReportRecords::specialReports_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("expected");
    QTest::newRow("running") << "running" << int(SpecialReportStatus::processing);
    QTest::newRow("completed") << "Completed" << int(SpecialReportStatus::completed);
    QTest::newRow("cancelled") << "cancelled" << int(SpecialReportStatus::unknown);
}

void TestReportRecords::specialReports()
{
    QFETCH(QString, status);
    QFETCH(int, expected);
    const SpecialReportsListResponse list = SpecialReportsListResponse::fromJson(
        reportJson(qPrintable("{'rows':[{'id':'x','status':'" + status + "'},7]}")));
    QCOMPARE(list.rows.size(), 1);
    QCOMPARE(int(list.rows[0].status), expected);
    QVERIFY(SpecialReportsListResponse::fromJson(reportJson("{'rows':{}}")).rows.isEmpty());
    QVERIFY(!JsonRead::tryFromJson<SpecialReportsListResponse>(reportJson("{'rows':[{'id':42}]}")));
}

void TestReportRecords::digestTimeOfDay_data()
{
    QTest::addColumn<QString>("createdAt");
    QTest::addColumn<QString>("expected");
    QTest::newRow("after midnight") << "2026-03-07T00:05:00Z"
                                    << "12:05 AM";
    QTest::newRow("noon") << "2026-03-07T12:30:00Z"
                          << "12:30 PM";
    QTest::newRow("afternoon") << "2026-03-07T13:07:00Z"
                               << "1:07 PM";
    QTest::newRow("morning local") << "2026-03-07T09:00:00"
                                   << "9:00 AM";
}

void TestReportRecords::digestTimeOfDay()
{
    QFETCH(QString, createdAt);
    QFETCH(QString, expected);
    const Digest digest = Digest::fromJson(Json{{"createdAt", createdAt.toStdString()}});
    QCOMPARE(digest.timeOfDay(), expected);
}

void TestReportRecords::digestFormattedDate_data()
{
    QTest::addColumn<QString>("createdAt");
    QTest::addColumn<QString>("expected");
    QTest::newRow("today") << "2026-03-09T07:00:00"
                           << "Today";
    QTest::newRow("late yesterday") << "2026-03-08T23:30:00"
                                    << "Yesterday";
    QTest::newRow("two days ago") << "2026-03-07T10:00:00"
                                  << "Mar 7";
}

void TestReportRecords::digestFormattedDate()
{
    QFETCH(QString, createdAt);
    QFETCH(QString, expected);
    TestClock clock(
        Timestamp::parseIso8601(QStringLiteral("2026-03-09T15:00:00"))->toMicrosSinceEpoch());
    const Digest digest = Digest::fromJson(Json{{"createdAt", createdAt.toStdString()}});
    QCOMPARE(digest.formattedDate(), expected);
}

void TestReportRecords::digestContentPreview_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("heading, bold, link")
        << "## Morning\n\nSales **rose** see [the report](https://x.y/r)."
        << "Morning Sales rose see the report.";
    QTest::newRow("hashtag stays") << "#launch day `code`"
                                   << "#launch day code";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("exactly 100") << QString(100, QLatin1Char('a'))
                                 << QString(100, QLatin1Char('a'));
    QTest::newRow("101 is cut") << QString(101, QLatin1Char('a'))
                                << QString(100, QLatin1Char('a')) + QStringLiteral("...");
}

void TestReportRecords::digestContentPreview()
{
    QFETCH(QString, content);
    QFETCH(QString, expected);
    const Digest digest = Digest::fromJson(Json{{"content", content.toStdString()}});
    QCOMPARE(digest.contentPreview(), expected);
}

void TestReportRecords::digestListAndWriter()
{
    const DigestListResponse list = DigestListResponse::fromJson(reportJson(
        "{'data':{'items':[{'id':'d1','digestType':'EVENING','createdAt':'2026-03-07T08:00:00Z',"
        "'audioUrl':''}],'pagination':{'page':2,'totalPages':3}}}"));
    QCOMPARE(list.digests().size(), 1);
    QCOMPARE(list.pagination().page(), 2);
    QCOMPARE(list.pagination().totalPages(), 3);
    QCOMPARE(list.digests()[0].digestType(), QStringLiteral("EVENING"));
    QVERIFY(!list.digests()[0].hasAudio());
    QCOMPARE(JsonTest::writtenOf(list.digests()[0]),
             QStringLiteral("{\"id\":\"d1\",\"userId\":\"\",\"digestType\":\"EVENING\","
                            "\"content\":\"\",\"audioUrl\":\"\",\"summary\":null,"
                            "\"createdAt\":\"2026-03-07T08:00:00.000Z\",\"updatedAt\":null}"));
    const DigestListResponse bare = DigestListResponse::fromJson(reportJson("{'digests':[]}"));
    QCOMPARE(bare.pagination().page(), 1);
    QCOMPARE(bare.pagination().totalPages(), 1);
    QCOMPARE(Digest::fromJson(Json::object()).digestType(), QStringLiteral("MORNING"));
    QVERIFY(!JsonRead::tryFromJson<DigestListResponse>(reportJson("{'digests':[{},'x']}")));
    // A local time is written without a zone.
    const Digest local = Digest::fromJson(reportJson("{'createdAt':'2026-03-07T08:00:00'}"));
    QCOMPARE(local.toJson()["createdAt"].get<std::string>(),
             std::string("2026-03-07T08:00:00.000"));
}

void TestReportRecords::mentionsSynthesis()
{
    const MentionsSynthesis nested = MentionsSynthesis::fromLiveSynthesis(
        reportJson("{'executiveSummary':'','aiAnalysis':{'executiveSummary':'Calm week','counters':"
                   "{'urgent':1}},'composedAt':'2026-03-07T08:00:00Z'}"));
    QCOMPARE(nested.executiveSummary.value_or(QString()), QStringLiteral("Calm week"));
    QCOMPARE(nested.counters->urgent, 1);
    QVERIFY(nested.composedAt);
    QVERIFY(MentionsSynthesis::fromLiveSynthesis(reportJson("[1]")).isEmpty());
    QVERIFY(MentionsSynthesis::fromLiveSynthesis(Json()).isEmpty());
    const MentionsSynthesis report = MentionsSynthesis::fromReportAiAnalysis(
        reportJson("{'executiveSummary':'S','counters':3}"));
    QCOMPARE(report.executiveSummary.value_or(QString()), QStringLiteral("S"));
    QVERIFY(!report.counters && !report.composedAt);
}

void TestReportRecords::mentionsCounters()
{
    const MentionsCounters counters = MentionsCounters::fromJson(reportJson(
        "{'byType':{'news':3,'social':'2','blog':'x','video':1.8},'bySentiment':[],'urgent':'4'}"));
    const QList<std::pair<QString, qint64>> byType{{"news", 3}, {"social", 2}, {"video", 1}};
    QCOMPARE(counters.byType, byType);
    QVERIFY(counters.bySentiment.isEmpty());
    QCOMPARE(counters.urgent, 4);
}

void TestReportRecords::mentionsRows()
{
    const MentionRowItem live = MentionRowItem::fromLiveJson(reportJson(
        "{'platform':5,'title':'   ','snippet':' kept ','sentiment':'POSITIVE','sourceUrl':'',"
        "'id':''}"));
    QCOMPARE(live.platform, QString());
    QVERIFY(!live.title && !live.sourceUrl && !live.id);
    QCOMPARE(live.snippet.value_or(QString()), QStringLiteral(" kept "));
    QCOMPARE(live.sentiment.value_or(QString()), QStringLiteral("positive"));
    // Neither id nor address: no row key of its own.
    QVERIFY(!live.rowKey());
    const MentionRowItem report = MentionRowItem::fromReportJson(reportJson(
        "{'url':'','mentionCharacter':{'type':'press','relevanceScore':'7','sentiment':'NEG'}}"));
    QCOMPARE(report.platform, QStringLiteral("news"));
    QCOMPARE(report.author.value_or(QString()), QStringLiteral("Unknown"));
    QCOMPARE(report.content.value_or(QStringLiteral("none")), QString());
    QVERIFY(!report.sourceUrl);
    QCOMPARE(report.relevanceScore.value_or(0), 7);
    QCOMPARE(report.sentiment.value_or(QString()), QStringLiteral("neg"));
    const MentionRowItem bare = MentionRowItem::fromReportJson(reportJson("{'url':'https://a'}"));
    QVERIFY(!bare.type && !bare.relevanceScore && !bare.rationale && !bare.sentiment);
    QCOMPARE(bare.rowKey().value_or(QString()), QStringLiteral("https://a"));
    QVERIFY_THROWS_EXCEPTION(JsonReadError,
                             MentionRowItem::fromReportJson(reportJson("{'author':1}")));
}

KELD_TEST(TestReportRecords);
#include "tst_report_records.moc"

#include "support/test_clock.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "state/reports/audit_rules.h"
#include "state/reports/digest_rules.h"
#include "state/reports/report_rules.h"

#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace ReportRulesTest {

SubjectReportRow subject(const QString& id, std::optional<QString> state,
                         std::optional<QString> district, bool withRegion = true)
{
    SubjectReportRow row;
    row.subjectId = id;
    row.subjectName = id;
    if (withRegion) {
        row.region = SubjectRegion{std::move(state), std::move(district)};
    }
    return row;
}

GoalProgressItem goal(std::optional<double> target, std::optional<QString> unit,
                      std::optional<QString> description)
{
    GoalProgressItem item;
    item.metricName = QStringLiteral("Revenue");
    item.targetValue = target;
    item.metricUnit = std::move(unit);
    item.targetDescription = std::move(description);
    return item;
}

Digest digest(const QString& id, const QString& createdAt)
{
    return Digest::fromJson(
        ordered_json{{"id", id.toStdString()}, {"createdAt", createdAt.toStdString()}});
}

} // namespace ReportRulesTest

// The rules of the reports, audit and digest screens that hold without a widget: grouping,
// counts and labels, the time texts against a scripted clock, and the analysis read by shape.
class TestReportRules final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows with a region go under their state (or "Other") and district (or "Other"); rows
    // without either stay ungrouped, in service order; regions sort as plain strings.
    void subjectsGroupByRegionAndDistrict()
    {
        using ReportRulesTest::subject;
        const ReportRules::SubjectGroups groups = ReportRules::groupSubjects({
            subject(u"a"_qs, u"Zeta"_qs, u"North"_qs),
            subject(u"b"_qs, std::nullopt, u"East"_qs),
            subject(u"c"_qs, u"Zeta"_qs, std::nullopt),
            subject(u"d"_qs, std::nullopt, std::nullopt),
            subject(u"e"_qs, std::nullopt, std::nullopt, false),
            subject(u"f"_qs, u"Alpha"_qs, u"North"_qs),
        });
        QCOMPARE(groups.regions.keys(), QStringList({u"Alpha"_qs, u"Other"_qs, u"Zeta"_qs}));
        QCOMPARE(groups.regions[u"Other"_qs].keys(), QStringList{u"East"_qs});
        QCOMPARE(groups.regions[u"Zeta"_qs].keys(), QStringList({u"North"_qs, u"Other"_qs}));
        QCOMPARE(groups.regions[u"Zeta"_qs][u"Other"_qs].first().subjectId, u"c"_qs);
        QCOMPARE(groups.ungrouped.size(), 2);
        QCOMPARE(groups.ungrouped.at(0).subjectId, u"d"_qs);
        QCOMPARE(groups.ungrouped.at(1).subjectId, u"e"_qs);
        QCOMPARE(ReportRules::subjectCountLabel(1), u"1 Subject"_qs);
        QCOMPARE(ReportRules::subjectCountLabel(2), u"2 Subjects"_qs);
    }

    // A card's four lines: a period without a report is dimmed "—" and opens nothing; the
    // archive counts its reports.
    void stripLines()
    {
        const QList<ReportRules::StripLine> lines =
            ReportRules::stripLines(ReportSlot{u"r1"_qs, u"Quiet day"_qs},
                                    ReportSlot{u"r2"_qs, QString()}, std::nullopt, 1);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0).text, u"Quiet day"_qs);
        QCOMPARE(lines.at(0).reportId, u"r1"_qs);
        QVERIFY(lines.at(1).active);
        QCOMPARE(lines.at(1).text, u"\u2014"_qs);
        QVERIFY(!lines.at(2).active);
        QVERIFY(lines.at(2).reportId.isEmpty());
        QCOMPARE(lines.at(3).text, u"1 older report in the archive"_qs);
        QVERIFY(lines.at(3).active);
        const QList<ReportRules::StripLine> none =
            ReportRules::stripLines(std::nullopt, std::nullopt, std::nullopt, 0);
        QCOMPARE(none.at(3).text, u"None yet"_qs);
        QVERIFY(!none.at(3).active);
        QCOMPARE(ReportRules::archiveText(3), u"3 older reports in the archive"_qs);
    }

    void metricLine_data()
    {
        QTest::addColumn<std::optional<double>>("target");
        QTest::addColumn<std::optional<QString>>("unit");
        QTest::addColumn<std::optional<QString>>("description");
        QTest::addColumn<QString>("line");
        QTest::newRow("decimals") << std::optional<double>(12.5) << std::optional(u" k "_qs)
                                  << std::optional<QString>() << u"Revenue  ·  Target: 12.50 k"_qs;
        QTest::newRow("whole") << std::optional<double>(12) << std::optional(u"k"_qs)
                               << std::optional<QString>() << u"Revenue  ·  Target: 12 k"_qs;
        QTest::newRow("description") << std::optional<double>() << std::optional<QString>()
                                     << std::optional(u" double last year "_qs)
                                     << u"Revenue  ·  Target: double last year"_qs;
        QTest::newRow("no target") << std::optional<double>() << std::optional(u"k"_qs)
                                   << std::optional(u"  "_qs) << u"Revenue"_qs;
    }
    void metricLine()
    {
        QFETCH(std::optional<double>, target);
        QFETCH(std::optional<QString>, unit);
        QFETCH(std::optional<QString>, description);
        QFETCH(QString, line);
        QCOMPARE(ReportRules::metricLine(ReportRulesTest::goal(target, unit, description)), line);
    }

    // The horizon from the days sent, else from the date against the clock.
    void horizonLabel()
    {
        // 10 January, 10:00 local time; the days are calendar days.
        TestClock clock(
            QDateTime(QDate(2024, 1, 10), QTime(10, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
        GoalProgressItem item;
        item.horizonEnd =
            QDateTime::fromMSecsSinceEpoch(Clock::nowMillis() + 36LL * 3600 * 1000, Qt::UTC)
                .toString(Qt::ISODate);
        QCOMPARE(ReportRules::daysToHorizonLabel(item), std::optional(u"1d to go"_qs));
        item.horizonEnd =
            QDateTime::fromMSecsSinceEpoch(Clock::nowMillis() + 20LL * 3600 * 1000, Qt::UTC)
                .toString(Qt::ISODate);
        QCOMPARE(ReportRules::daysToHorizonLabel(item), std::optional(u"1d to go"_qs));
        item.horizonEnd =
            QDateTime::fromMSecsSinceEpoch(Clock::nowMillis() - 2LL * 24 * 3600 * 1000, Qt::UTC)
                .toString(Qt::ISODate);
        QCOMPARE(ReportRules::daysToHorizonLabel(item), std::optional(u"overdue 2d"_qs));
        item.daysToHorizon = 0;
        QCOMPARE(ReportRules::daysToHorizonLabel(item), std::optional(u"today"_qs));
        item.daysToHorizon.reset();
        item.horizonEnd = u"soon"_qs;
        QCOMPARE(ReportRules::daysToHorizonLabel(item), std::optional<QString>());
    }

    void timeAgo_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("future") << qint64(-30) << u"just now"_qs;
        QTest::newRow("61 s") << qint64(61) << u"1 minute ago"_qs;
        QTest::newRow("2 h") << qint64(7200) << u"2 hours ago"_qs;
        QTest::newRow("14 days") << qint64(14 * 86400) << u"2 weeks ago"_qs;
        QTest::newRow("45 days") << qint64(45 * 86400) << u"1 month ago"_qs;
        QTest::newRow("800 days") << qint64(800 * 86400) << u"2 years ago"_qs;
    }
    void timeAgo()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        TestClock clock;
        const Timestamp when =
            Timestamp::fromMicrosSinceEpoch(clock.nowMicros() - secondsAgo * 1000000, true);
        QCOMPARE(ReportRules::timeAgo(when), text);
    }

    // What-moved counters, tones and the quiet/calm rule of the section list.
    void detailTexts()
    {
        WhatMoved moved;
        moved.pendingActionsResolved = 1;
        moved.tasksCompleted = 3;
        QCOMPARE(ReportRules::countersLine(moved),
                 std::optional(u"1 pending action resolved  ·  3 tasks completed"_qs));
        QCOMPARE(ReportRules::countersLine(WhatMoved{}), std::optional<QString>());
        QCOMPARE(ReportRules::sentimentTone(u"Hostile"_qs), ReportRules::Tone::critical);
        QCOMPARE(ReportRules::relationshipLabel(u"partner"_qs), QString());
        QCOMPARE(ReportRules::relationshipLabel(u"rival"_qs), u"Rival"_qs);
        QCOMPARE(ReportRules::goalStatusTone(u"ON_PACE"_qs), ReportRules::Tone::success);
        QCOMPARE(ReportRules::nextStepsTitle(ReportPeriod::weekly), u"What I'd do next week"_qs);
        QCOMPARE(ReportRules::nextStepsTitle(ReportPeriod::lifetime),
                 u"What I'd do next period"_qs);
        SubjectReport onlyNext;
        onlyNext.whatIdDoNextWeek = WhatIdDoNext{};
        onlyNext.whatMoved = WhatMoved{};
        onlyNext.whatImSeeing = WhatImSeeing{};
        QCOMPARE(ReportRules::shownSections(onlyNext),
                 QList<ReportRules::Section>{ReportRules::Section::whatIdDoNext});
        QVERIFY(ReportRules::shownSections(SubjectReport{}).isEmpty());
        QCOMPARE(ReportRules::humanCategory(u"area"_qs), u"Business area"_qs);
        QCOMPARE(ReportRules::humanCategory(u"Galaxy"_qs), u"Galaxy"_qs);
    }

    // Ids from a report enter the locations it opens as one encoded segment each.
    void locationsEncodeIds()
    {
        QCOMPARE(ReportRules::noteLocation(u"a/../b c"_qs), u"/notes/a%2F..%2Fb%20c"_qs);
        QCOMPARE(ReportRules::conversationLocation(u"c?x=1"_qs), u"/conversation/c%3Fx%3D1"_qs);
        QCOMPARE(ReportRules::goalLocation(u".."_qs), QString());
        QCOMPARE(ReportRules::reportLocation(u"r1"_qs), u"/reports/r1"_qs);
    }

    void sentiment_data()
    {
        QTest::addColumn<QByteArray>("breakdown");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QList<qint64>>("figures");
        QTest::newRow("percent") << QByteArray(R"({"positive":60,"neutral":30,"negative":10})")
                                 << true << QList<qint64>{60, 30, 10, 60, 30, 10};
        QTest::newRow("fractions") << QByteArray(R"({"positive":0.6,"neutral":0.4})") << true
                                   << QList<qint64>{60, 40, 0, 1, 0, 0};
        QTest::newRow("halves away from zero")
            << QByteArray(R"({"positive":1,"neutral":1,"negative":2})") << true
            << QList<qint64>{25, 25, 50, 1, 1, 2};
        QTest::newRow("thirds") << QByteArray(R"({"positive":1,"neutral":1,"negative":1})") << true
                                << QList<qint64>{33, 33, 33, 1, 1, 1};
        QTest::newRow("all zero") << QByteArray(R"({"positive":0})") << false
                                  << QList<qint64>{0, 0, 0, 0, 0, 0};
        QTest::newRow("texts count as absent") << QByteArray(R"({"positive":"60","neutral":5})")
                                               << true << QList<qint64>{0, 100, 0, 0, 5, 0};
        QTest::newRow("a list") << QByteArray(R"([60,40])") << false
                                << QList<qint64>{0, 0, 0, 0, 0, 0};
    }
    void sentiment()
    {
        QFETCH(QByteArray, breakdown);
        QFETCH(bool, shown);
        QFETCH(QList<qint64>, figures);
        const AuditRules::SentimentSplit split =
            AuditRules::sentimentSplit(ordered_json::parse(breakdown.toStdString()));
        QCOMPARE(split.shown, shown);
        QCOMPARE((QList<qint64>{split.positiveShare, split.neutralShare, split.negativeShare,
                                split.positiveLegend, split.neutralLegend, split.negativeLegend}),
                 figures);
    }

    // The analysis read by shape: a value of another shape reads as absent.
    void analysisShapes()
    {
        const ordered_json analysis = ordered_json::parse(R"({
            "narratives": {"a": [{"narrative": "N"}, 7, "x"]},
            "opportunities": ["not", "a", "map"],
            "executiveBriefing": 42
        })");
        QVERIFY(AuditRules::hasUserData(analysis, "narratives", u"a"_qs));
        QVERIFY(!AuditRules::hasUserData(analysis, "narratives", u"b"_qs));
        QVERIFY(!AuditRules::hasUserData(analysis, "opportunities", u"a"_qs));
        QCOMPARE(AuditRules::text(analysis, "executiveBriefing"), std::optional<QString>());
        ordered_json wrapped = {{"items", analysis["narratives"]["a"]}};
        QCOMPARE(AuditRules::objects(wrapped, "items").size(), size_t(1));
        QVERIFY(AuditRules::objects(analysis, "opportunities").empty());
        QVERIFY(AuditRules::object(analysis, "opportunities").is_null());
        const QString hundred(100, u'x');
        QCOMPARE(AuditRules::postExcerpt(hundred), hundred);
        QCOMPARE(AuditRules::postExcerpt(hundred + u'y'), hundred + u"..."_qs);
    }

    // Tabs only for a completed report with analysis and several audited ids.
    void auditTabs_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("three ids, one named")
            << QByteArray(R"({"id":"r","status":"COMPLETED","aiAnalysis":{},
                "auditedUserIds":["a","b","c"],"auditedUsers":{"c":"Cara"}})")
            << QStringList{u"Overview"_qs, u"You"_qs, u"Competitor 1"_qs, u"Cara"_qs};
        QTest::newRow("one id") << QByteArray(R"({"id":"r","status":"COMPLETED","aiAnalysis":{},
                "auditedUserIds":["a"]})")
                                << QStringList{};
        QTest::newRow("no analysis") << QByteArray(R"({"id":"r","status":"COMPLETED",
                "auditedUserIds":["a","b"]})")
                                     << QStringList{};
        QTest::newRow("odd status") << QByteArray(R"({"id":"r","status":"QUEUED","aiAnalysis":{},
                "auditedUserIds":["a","b"]})")
                                    << QStringList{};
    }
    void auditTabs()
    {
        QFETCH(QByteArray, report);
        QFETCH(QStringList, tabs);
        QCOMPARE(
            AuditRules::tabLabels(AuditReport::fromJson(ordered_json::parse(report.toStdString()))),
            tabs);
        QCOMPARE(AuditRules::statusTone(u"QUEUED"_qs), AuditRules::StatusTone::watch);
    }

    void digestTexts()
    {
        QCOMPARE(DigestRules::typeLabel(u"EVENING"_qs), u"Evening Brief"_qs);
        QCOMPARE(DigestRules::typeLabel(u"evening"_qs), u"Daily Brief"_qs);
        QCOMPARE(DigestRules::typeLabel(u"MORNING"_qs), u"Daily Brief"_qs);
        QCOMPARE(DigestRules::formatDuration(75000), u"1:15"_qs);
        QCOMPARE(DigestRules::formatDuration(9000), u"0:09"_qs);
        QCOMPARE(DigestRules::formatDuration(75 * 60000 + 3000), u"75:03"_qs);
        QCOMPARE(DigestRules::sliderValue(5000, 0), 0.0);
        QCOMPARE(DigestRules::sliderValue(12000, 10000), 1.0);
        QCOMPARE(DigestRules::sliderValue(2500, 10000), 0.25);
        QCOMPARE(DigestRules::seekTarget(0.3333, 1000), qint64(333));
    }

    // Same day (also in another year) shares one header; groups keep first-seen order.
    void digestGroups()
    {
        TestClock clock(QDateTime(QDate(2026, 3, 20), QTime(12, 0)).toMSecsSinceEpoch() * 1000);
        using ReportRulesTest::digest;
        const QList<DigestRules::DateGroup> groups = DigestRules::groupByDate({
            digest(u"1"_qs, u"2026-03-04T08:00:00"_qs),
            digest(u"2"_qs, u"2026-03-02T08:00:00"_qs),
            digest(u"3"_qs, u"2025-03-04T19:00:00"_qs),
        });
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0).label, u"Mar 4"_qs);
        QCOMPARE(groups.at(0).digests.size(), 2);
        QCOMPARE(groups.at(0).digests.at(1).id(), u"3"_qs);
        QCOMPARE(groups.at(1).label, u"Mar 2"_qs);
    }
};

KELD_TEST(TestReportRules);
#include "tst_report_rules.moc"

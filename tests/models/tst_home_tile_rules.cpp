#include "support/json_cell.h"
#include "support/test_registry.h"

#include "models/home_tile_rules.h"
#include "models/home_widget.h"
#include "models/home_widget_preview.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {
namespace TileRulesTest {

HomeWidget card(const ordered_json& metadata)
{
    HomeWidget::Fields fields;
    fields.id = QStringLiteral("news_feed");
    fields.title = QStringLiteral("News");
    fields.metadata = std::make_shared<const ordered_json>(metadata);
    return HomeWidget(std::move(fields));
}

HomeWidgetPreviewItem row(const ordered_json& json)
{
    ordered_json full = json;
    if (!full.contains("id")) {
        full["id"] = "r";
    }
    if (!full.contains("title")) {
        full["title"] = "Row";
    }
    return HomeWidgetPreviewItem::fromJson(full);
}

const ordered_json kRows = ordered_json::array({{{"id", "a"}, {"title", "A"}}});
const ordered_json kStats = {{"kind", "statGrid"},
                             {"stats", ordered_json::array({{{"label", "Leads"}, {"value", 4}}})}};
const ordered_json kQueue = {{"items", ordered_json::array({{{"id", "q1"}, {"draft", "Hi"}}})}};

} // namespace TileRulesTest
} // namespace

class TestHomeTileRules final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Which body draws a card at each size, whether its visual shows, and the row limit.
    void bodyChoice_data()
    {
        using namespace TileRulesTest;
        QTest::addColumn<JsonCell>("metadata");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("maxItems"); // -1: none
        QTest::addColumn<bool>("rich");
        QTest::addColumn<bool>("visual");
        QTest::addColumn<int>("limit");
        const auto S = int(WidgetTileSize::small);
        const auto M = int(WidgetTileSize::medium);
        const auto L = int(WidgetTileSize::large);
        QTest::newRow("rows at small: small body")
            << JsonCell{{{"previewItems", kRows}}} << S << -1 << false << false << 3;
        QTest::newRow("rows at medium: rich, 3 rows")
            << JsonCell{{{"previewItems", kRows}}} << M << -1 << true << true << 3;
        QTest::newRow("rows at large: rich, 7 rows")
            << JsonCell{{{"previewItems", kRows}}} << L << -1 << true << true << 7;
        QTest::newRow("maxItems replaces the limit")
            << JsonCell{{{"previewItems", kRows}}} << L << -1 + 3 << true << true << 2;
        QTest::newRow("queue at small: rich without visual")
            << JsonCell{{{"actionQueue", kQueue}}} << S << -1 << true << false << 3;
        QTest::newRow("stat grid at medium")
            << JsonCell{{{"previewVisual", kStats}}} << M << -1 << true << true << 3;
        QTest::newRow("stat grid at small: small body")
            << JsonCell{{{"previewVisual", kStats}}} << S << -1 << false << false << 3;
        QTest::newRow("empty analysis map makes it rich")
            << JsonCell{{{"analysis", ordered_json::object()}}} << M << -1 << true << true << 3;
        QTest::newRow("sparkline only: small body at every size")
            << JsonCell{{{"previewVisual", {{"kind", "sparkline"}, {"series", {1, 2, 3}}}}}} << L
            << -1 << false << false << 3;
        QTest::newRow("play bar only: small body")
            << JsonCell{{{"playbar", {{"digestId", "d1"}}}}} << L << -1 << false << false << 3;
        QTest::newRow("queue with only its empty text at small: not renderable")
            << JsonCell{{{"actionQueue", {{"items", ordered_json::array()}}}}} << S << -1 << false
            << false << 3;
    }
    void bodyChoice()
    {
        QFETCH_JSON(metadata);
        QFETCH(int, size);
        QFETCH(int, maxItems);
        QFETCH(bool, rich);
        QFETCH(bool, visual);
        QFETCH(int, limit);
        const auto choice =
            HomeTileRules::chooseBody(TileRulesTest::card(metadata), WidgetTileSize(size),
                                      maxItems >= 0 ? std::optional<int>(maxItems) : std::nullopt);
        QCOMPARE(choice.body == HomeTileRules::TileBody::rich, rich);
        QCOMPARE(choice.showVisual, visual);
        QCOMPARE(choice.rowLimit, limit);
    }

    // Repeated ids are dropped before the limit; the footer counts the rest plus the remainder.
    void shownRowsDropRepeatsAndCountTheRest()
    {
        using namespace TileRulesTest;
        const QList<HomeWidgetPreviewItem> items{row({{"id", "A"}}), row({{"id", "B"}}),
                                                 row({{"id", "A"}}), row({{"id", "C"}})};
        const auto shown = HomeTileRules::shownRows(items, 2, 0);
        QCOMPARE(shown.rows.size(), 2);
        QCOMPARE(shown.rows.at(0).id(), QStringLiteral("A"));
        QCOMPARE(shown.rows.at(1).id(), QStringLiteral("B"));
        QCOMPARE(shown.notShown, 1);
        QCOMPARE(HomeTileRules::shownRows(items, 7, 5).notShown, 5);
        QCOMPARE(HomeTileRules::footerText(3), QStringLiteral("and 3 more"));
    }

    // The first rule that applies picks a row's leading mark.
    void leadingRulePrecedence_data()
    {
        QTest::addColumn<JsonCell>("row");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail"); // asset, extension, tone or "MAR 1"
        using K = HomeTileRules::LeadingKind;
        QTest::newRow("marker beats audio")
            << JsonCell{{{"marker", {{"tone", "critical"}}}, {"meta", {{"audioPlayable", true}}}}}
            << true << int(K::dot) << "critical";
        QTest::newRow("audio with an audio state")
            << JsonCell{{{"meta", {{"audioPlayable", true}}}}} << true << int(K::audio) << "";
        QTest::newRow("audio without a state falls through")
            << JsonCell{{{"meta", {{"audioPlayable", true}, {"platform", "linkedin"}}}}} << false
            << int(K::sourceIcon) << "assets/icons/linkedin.svg";
        QTest::newRow("content type")
            << JsonCell{{{"meta", {{"contentType", "tweet"}, {"source", "NEW_YOUTUBE_VIDEO"}}}}}
            << false << int(K::sourceIcon) << "assets/icons/x.svg";
        QTest::newRow("unknown content type falls to source")
            << JsonCell{{{"meta", {{"contentType", "blog"}, {"source", "NEW_NEWS"}}}}} << false
            << int(K::sourceIcon) << "assets/icons/newspaper.svg";
        QTest::newRow("lower-case source does not match")
            << JsonCell{{{"meta", {{"source", "new_tweet"}}}}} << false << int(K::dot) << "card";
        QTest::newRow("lower-case platform matches")
            << JsonCell{{{"meta", {{"platform", "youtube"}}}}} << false << int(K::sourceIcon)
            << "assets/icons/youtube.svg";
        QTest::newRow("event with a UTC time: its UTC date")
            << JsonCell{{{"meta", {{"eventType", "meeting"}}},
                         {"trailing", {{"kind", "time"}, {"value", "2025-03-01T02:00:00Z"}}}}}
            << false << int(K::dateChip) << "MAR 1 warm";
        QTest::newRow("other event type: lilac chip")
            << JsonCell{{{"meta", {{"eventType", "BIRTHDAY"}}},
                         {"trailing", {{"kind", "time"}, {"value", "2025-12-24T23:30:00+00:00"}}}}}
            << false << int(K::dateChip) << "DEC 24 lilac";
        QTest::newRow("event with an unreadable time is skipped")
            << JsonCell{{{"meta", {{"eventType", "MEETING"}}},
                         {"trailing", {{"kind", "time"}, {"value", "soon"}}}}}
            << false << int(K::dot) << "card";
        QTest::newRow("processed file: pdf badge")
            << JsonCell{{{"title", "Report.pdf"}, {"meta", {{"processed", false}}}}} << false
            << int(K::fileBadge) << "PDF";
        QTest::newRow("six-letter extension: no badge")
            << JsonCell{{{"title", "Data.backup"}, {"meta", {{"processed", true}}}}} << false
            << int(K::dot) << "card";
        QTest::newRow("title ending in a dot: no badge")
            << JsonCell{{{"title", "Notes."}, {"meta", {{"processed", true}}}}} << false
            << int(K::dot) << "card";
        QTest::newRow("urgent priority in lower case: critical")
            << JsonCell{{{"meta", {{"priority", "urgent"}}}}} << false << int(K::dot) << "critical";
        QTest::newRow("priority outside the table: card colour")
            << JsonCell{{{"meta", {{"priority", "normal"}}}}} << false << int(K::dot) << "card";
        QTest::newRow("trailing tone without priority")
            << JsonCell{{{"trailing", {{"kind", "badge"}, {"value", "x"}, {"tone", "success"}}}}}
            << false << int(K::dot) << "success";
        QTest::newRow("meta of the wrong type counts as absent")
            << JsonCell{{{"meta", {{"platform", 7}, {"priority", true}}}}} << false << int(K::dot)
            << "card";
    }
    void leadingRulePrecedence()
    {
        QFETCH_JSON(row);
        QFETCH(bool, audio);
        QFETCH(int, kind);
        QFETCH(QString, detail);
        const auto mark = HomeTileRules::resolveLeading(TileRulesTest::row(row), audio);
        QCOMPARE(int(mark.kind), kind);
        using K = HomeTileRules::LeadingKind;
        switch (K(kind)) {
        case K::sourceIcon:
            QCOMPARE(mark.asset, detail);
            break;
        case K::fileBadge:
            QCOMPARE(mark.extension, detail);
            break;
        case K::dateChip:
            QCOMPARE(HomeTileRules::monthAbbreviation(mark.month) + u' ' +
                         QString::number(mark.day) + u' ' +
                         (mark.warmAccent ? QStringLiteral("warm") : QStringLiteral("lilac")),
                     detail);
            break;
        case K::dot:
            if (detail == u"card") {
                QVERIFY(mark.inCardColour);
            } else {
                QVERIFY(!mark.inCardColour);
                QCOMPARE(PreviewNames::name(mark.tone), detail);
            }
            break;
        case K::audio:
            break;
        }
    }

    void relativeTime_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s ago") << qint64(-59) << "just now";
        QTest::newRow("exactly now") << qint64(0) << "now";
        QTest::newRow("5 min ago") << qint64(-300) << "5m ago";
        QTest::newRow("61 min ahead") << qint64(61 * 60) << "in 1h";
        QTest::newRow("3 days ago") << qint64(-3 * 86400) << "3d ago";
        QTest::newRow("45 days ago") << qint64(-45 * 86400) << "1mo ago";
        QTest::newRow("40 days ahead") << qint64(40 * 86400) << "in 1mo";
    }
    void relativeTime()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(HomeTileRules::relativeTime(seconds), text);
    }

    void trailingText_data()
    {
        QTest::addColumn<JsonCell>("trailing");
        QTest::addColumn<QString>("text");
        QTest::newRow("count 12") << JsonCell{{{"kind", "count"}, {"value", 12}}} << "12";
        QTest::newRow("count without value: nothing") << JsonCell{{{"kind", "count"}}} << "";
        QTest::newRow("time that parses: relative")
            << JsonCell{{{"kind", "time"}, {"value", "2030-01-01T00:05:00Z"}}} << "in 5m";
        QTest::newRow("time that does not parse: as written")
            << JsonCell{{{"kind", "time"}, {"value", "Tomorrow"}}} << "Tomorrow";
        QTest::newRow("time as a number: text form")
            << JsonCell{{{"kind", "time"}, {"value", 2.5}}} << "2.5";
        QTest::newRow("status text") << JsonCell{{{"kind", "status"}, {"value", "Late"}}} << "Late";
    }
    void trailingText()
    {
        QFETCH_JSON(trailing);
        QFETCH(QString, text);
        const Timestamp now = *Timestamp::parseIso8601(QStringLiteral("2030-01-01T00:00:00Z"));
        QCOMPARE(HomeTileRules::formatTrailing(PreviewItemTrailing::fromJson(trailing), now), text);
    }

    void metersDurationsAndTexts()
    {
        QCOMPARE(HomeTileRules::meterPercentText(1.7), QStringLiteral("100%"));
        QCOMPARE(HomeTileRules::meterFraction(1.7), 1.0);
        QCOMPARE(HomeTileRules::meterPercentText(-0.2), QStringLiteral("0%"));
        QCOMPARE(HomeTileRules::meterPercentText(0.425), QStringLiteral("43%"));
        QCOMPARE(HomeTileRules::formatDuration(65000), QStringLiteral("1:05"));
        QCOMPARE(HomeTileRules::formatDuration(3725000), QStringLiteral("2:05"));
        const auto beyond = HomeTileRules::audioProgress(9000, 5000);
        QCOMPARE(beyond.position, 5000);
        QCOMPARE(beyond.length, 5000);
        HomeWidgetPlaybar bar;
        QCOMPARE(HomeTileRules::playbarReadText(bar),
                 QStringLiteral("Play or Read the Audio summary Digest  (audio generating)"));
        bar.audioReady = true;
        bar.title = QStringLiteral("Morning");
        QCOMPARE(HomeTileRules::playbarReadText(bar),
                 QStringLiteral("Play or Read the Morning Digest"));
        QCOMPARE(HomeTileRules::moreSuggestionsText(1), QStringLiteral("1 more suggestion"));
        QCOMPARE(HomeTileRules::moreSuggestionsText(2), QStringLiteral("2 more suggestions"));
        QCOMPARE(HomeTileRules::itemCountSummary(0), std::nullopt);
        QCOMPARE(HomeTileRules::itemCountSummary(1), QStringLiteral("1 item"));
        QList<SuggestedAction> actions(3);
        actions[0].title = QStringLiteral("Call Ravi");
        QCOMPARE(HomeTileRules::suggestionsSummary(actions),
                 QStringLiteral("Call Ravi  ·  +2 more"));
    }

    void statGridRows()
    {
        QCOMPARE(HomeTileRules::statGridRows(1), (QList<QList<int>>{{0}}));
        QCOMPARE(HomeTileRules::statGridRows(3), (QList<QList<int>>{{0, 1}, {2}}));
        QCOMPARE(HomeTileRules::statGridRows(6), (QList<QList<int>>{{0, 1}, {2, 3}}));
    }

    void analysisContent()
    {
        QVERIFY(!HomeTileRules::analysisHasContent(std::nullopt));
        HomeWidgetAnalysis blank;
        blank.headline = QStringLiteral("   ");
        QVERIFY(!HomeTileRules::analysisHasContent(blank));
        blank.bullets = {QStringLiteral("One")};
        QVERIFY(HomeTileRules::analysisHasContent(blank));
    }

    // One section open at a time; the open later section's header gives the first back.
    void sectionGroup()
    {
        using HomeTileRules::sectionAfterRebuild;
        using HomeTileRules::sectionAfterTap;
        QCOMPARE(sectionAfterTap(0, 2), std::optional<int>(2));
        QCOMPARE(sectionAfterTap(2, 2), std::optional<int>(0));
        QCOMPARE(sectionAfterTap(0, 0), std::optional<int>(0));
        QCOMPARE(sectionAfterRebuild(2, 1), std::optional<int>(0));
        QCOMPARE(sectionAfterRebuild(1, 0), std::nullopt);
        QCOMPARE(sectionAfterRebuild(std::nullopt, 3), std::nullopt);
        QCOMPARE(HomeTileRules::sectionBodyCap(100, 1), 100.0);
        QCOMPARE(HomeTileRules::sectionBodyCap(400, 3), 232.0);
        QCOMPARE(HomeTileRules::sectionBodyCap(200, 3), 120.0);
    }
};

KELD_TEST(TestHomeTileRules);
#include "tst_home_tile_rules.moc"

#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/painted_ink.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "pages/reports/audit_page.h"
#include "pages/reports/audit_detail_page.h"
#include "pages/reports/digest_pages.h"
#include "pages/reports/report_detail_page.h"
#include "pages/reports/reports_page.h"
#include "pages/reports/report_parts.h"
#include "models/digest.h"
#include "services/net/dio_client.h"
#include "state/active_screen_context.h"
#include "state/router_state.h"
#include "state/theme_provider.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/page_states.h"
#include "utils/async_errors.h"
#include "theme/ui/shell/page_scaffold.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "widgets/media/media_mpv_player.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QtEndian>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

using nlohmann::ordered_json;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace ReportPagesTest {

RouterState stateAt(const QString& path)
{
    RouterState state;
    state.location = path;
    state.path = path;
    return state;
}

bool showsText(QWidget* root, const QString& text)
{
    for (auto* label : root->findChildren<StyledTextLabel*>()) {
        if (label->text() == text && label->isVisibleTo(root)) {
            return true;
        }
    }
    return false;
}

QString isoDaysAgo(double days)
{
    return QDateTime::fromMSecsSinceEpoch(Clock::nowMillis() - qint64(days * 86400000), Qt::UTC)
        .toString(Qt::ISODate);
}

ordered_json subjectsIndex()
{
    const ordered_json slot = {{"id", "r-week"},
                               {"summary", "Turnout pressure eased in the north."}};
    return {{"data",
             {{"subjects",
               {{{"subjectId", "s1"},
                 {"subjectName", "Vijayawada Central"},
                 {"subjectCategory", "REGION"},
                 {"region", {{"state", "Andhra Pradesh"}, {"district", "Krishna"}}},
                 {"lastWeek", slot},
                 {"olderCount", 3}},
                {{"subjectId", "s2"},
                 {"subjectName", "Port Authority"},
                 {"subjectCategory", "ORGANIZATION"},
                 {"region", {{"district", "Harbour"}}},
                 {"olderCount", 1}},
                {{"subjectId", "s3"},
                 {"subjectName", "Ada Lovelace"},
                 {"subjectCategory", "PERSON"},
                 {"yesterday", {{"id", "r-day"}, {"summary", "Two mentions, both positive."}}},
                 {"lastMonth", {{"id", "r-month"}, {"summary", "A steady month."}}}}}},
              {"goals",
               {{{"goalId", "g1"},
                 {"goalName", "Hire 3 senior ICs"},
                 {"anchorSubjectName", "Engineering"},
                 {"lastWeek", {{"id", "r-g"}, {"summary", "Two offers out, one accepted."}}},
                 {"olderCount", 0}}}}}}};
}

ordered_json specials(const char* capability)
{
    return {{"rows",
             {{{"id", std::string(capability) + "-1"},
               {"capabilityLabel",
                capability == std::string("sm_audit") ? "SOCIAL AUDIT" : "MENTIONS DOSSIER"},
               {"title", "Week of March 9"},
               {"subtitle", "42 mentions across news and social"},
               {"status", "COMPLETED"},
               {"detailRoute", "/mentions/reports/d1"}}}}};
}

ordered_json detailReport()
{
    return {{"id", "r1"},
            {"title", "Vijayawada Central — weekly"},
            {"kind", "subject"},
            {"period", "weekly"},
            {"generatedAt", isoDaysAgo(14).toStdString()},
            {"report",
             {{"whatImSeeing",
               {{"headline", "The ground game is working."},
                {"bullets", {"Turnout pledges up 12 %.", "Two new volunteer hubs opened."}}}},
              {"whereYouStand",
               {{"goals",
                 {{{"goalId", "g/1"},
                   {"name", "Grow revenue"},
                   {"metricName", "Revenue"},
                   {"metricUnit", "k"},
                   {"targetValue", 12.5},
                   {"status", "on_pace"},
                   {"statusLabel", "On pace"},
                   {"daysToHorizon", 12}}}}}},
              {"whatMoved", {{"pendingActionsResolved", 1}, {"tasksCompleted", 3}}},
              {"whatIdDoNextWeek", {{"actions", ordered_json::array()}}}}}};
}

ordered_json analysis()
{
    const std::string longPost(101, 'p');
    return {{"dashboardTeaser", "You lead on reach, trail on replies."},
            {"executiveBriefing", "Your accounts grew 8 % while competitors stalled."},
            {"competitiveAnalysis",
             {{"headToHeadVerdict", "Ahead on Instagram, behind on YouTube."},
              {"narrativeOverlap", {{{"topic", "Jobs"}, {"insight", "Both of you own it."}}}}}},
            {"narratives",
             {{"me",
               {{{"narrative", "Local jobs"},
                 {"engagementTrend", "rising"},
                 {"description", "Posts on hiring draw twice the replies."},
                 {"recommendation", "Post one hiring story a week."}}}}}},
            {"contentEffectiveness",
             {{"me",
               {{"bestPerformingPosts", {{{"content", longPost}, {"whyItWorked", "A clear ask."}}}},
                {"contentMix", {{"recommendation", "More video."}}}}}}},
            {"audienceIntelligence",
             {{"me",
               {{"audienceProfile", "Young parents in the city."},
                {"sentimentBreakdown", {{"positive", 0.6}, {"neutral", 0.4}}},
                {"riskSignals", {"A boycott call is circulating."}}}}}},
            {"recommendations",
             {{"me",
               {{{"priority", "critical"},
                 {"action", "Answer the boycott call"},
                 {"rationale", "It spreads."}},
                {{"priority", "Critical"}, {"action", "Refresh the bio"}}}}}}};
}

ordered_json auditReport(const char* status, bool withAnalysis = true)
{
    ordered_json report = {{"id", "a1"},
                           {"status", status},
                           {"startDate", "2026-01-05T00:00:00"},
                           {"endDate", "2026-02-04T00:00:00"},
                           {"platforms", {"INSTAGRAM", "X"}},
                           {"auditedUserIds", {"me", "p1", "p2"}},
                           {"auditedUsers", {{"p2", "Rua Bakery"}}},
                           {"userCount", 3},
                           {"dashboardTeaser", "You lead on reach, trail on replies."},
                           {"errorMessage", "The Instagram account could not be read."}};
    if (withAnalysis) {
        report["aiAnalysis"] = analysis();
    }
    return {{"status", "success"}, {"data", report}};
}

ordered_json digestsPage()
{
    const auto digest = [](const char* id, const char* type, const char* at, bool audio) {
        ordered_json d = {
            {"id", id},
            {"digestType", type},
            {"content", "## Morning\n**Turnout** pledges rose again; two hubs opened."},
            {"createdAt", at}};
        if (audio) {
            d["audioUrl"] = "https://cdn.example/a.mp3";
        }
        return d;
    };
    return {{"success", true},
            {"data",
             {{"digests",
               {digest("d1", "EARLY_MORNING", "2026-03-20T06:05:00", true),
                digest("d2", "evening", "2026-03-20T19:00:00", false),
                digest("d3", "AFTERNOON", "2026-03-19T13:00:00", false)}},
              {"pagination", {{"page", 1}, {"totalPages", 1}}}}}};
}

// A mono 16-bit PCM WAV of `ms` milliseconds: a quiet 440 Hz tone at 8 kHz.
QByteArray wavTone(int ms)
{
    constexpr int rate = 8000;
    const int samples = rate * ms / 1000;
    QByteArray out;
    const auto put = [&out](auto value) {
        const auto little = qToLittleEndian(value);
        out.append(reinterpret_cast<const char*>(&little), sizeof little);
    };
    const quint32 dataBytes = quint32(samples) * 2;
    out.append("RIFF");
    put(quint32(36 + dataBytes));
    out.append("WAVEfmt ");
    put(quint32(16));
    put(quint16(1)); // PCM
    put(quint16(1)); // one channel
    put(quint32(rate));
    put(quint32(rate * 2)); // bytes a second
    put(quint16(2));        // bytes a frame
    put(quint16(16));       // bits a sample
    out.append("data");
    put(dataBytes);
    for (int i = 0; i < samples; ++i) {
        put(qint16(std::lround(3000 * std::sin(2 * std::numbers::pi * 440 * i / rate))));
    }
    return out;
}

// The history's day headings ("#" and the day) and cards (their type label), top to bottom.
QStringList historyLines(QWidget* page)
{
    QList<std::pair<int, QString>> lines;
    for (auto* heading : page->findChildren<StyledTextLabel*>(u"digestsDate"_s)) {
        if (heading->isVisibleTo(page)) {
            lines.append({heading->mapTo(page, QPoint()).y(), u"#"_s + heading->text()});
        }
    }
    for (auto* card : page->findChildren<QWidget*>(u"digestCard"_s)) {
        if (card->isVisibleTo(page)) {
            auto* type = card->findChild<StyledTextLabel*>(u"digestType"_s);
            lines.append({card->mapTo(page, QPoint()).y(), type ? type->text() : QString()});
        }
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList texts;
    for (const auto& line : lines) {
        texts.append(line.second);
    }
    return texts;
}

} // namespace ReportPagesTest

// The report, audit and digest pages against the fake service: what each state shows, and the
// gallery of their screens in light and dark.
// A widget that trades height for width and notes every width it is asked about, as a long
// text that lays itself out for each width does.
class WidthProbe final : public QWidget {
public:
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // The layouts ask at the hint's own width too; only the others are widths a text would
        // be laid out at for nothing.
        if (width != kHintWidth) {
            asked.insert(width);
        }
        return heightAt(width);
    }
    [[nodiscard]] QSize sizeHint() const override { return {kHintWidth, heightAt(kHintWidth)}; }
    static constexpr int kHintWidth = 100;
    // Taller than the window at every width: the scroll bar shows.
    [[nodiscard]] static int heightAt(int width) { return 2'000'000 / std::max(1, width); }
    mutable QSet<int> asked;
};

class TestReportPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup()
    {
        m_host.reset();
        m_fixture.tearDown();
    }

    // A column centred at most 900 wide in the scrolling page body is asked for its height only
    // at the width it is given (the band's width, or all of a narrower room): a text in it lays
    // itself out once, not again at a share of a size hint or at a default size first.
    void centredColumnIsMeasuredAtItsWidth_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("expected");
        QTest::newRow("wider than the band") << 1200 << 900;
        // All of the room inside the gutters, beside the theme's scroll bar.
        const int bar = int(ThemedScrollBar::kHandleWidth + 2 * ThemedScrollBar::kEdgeGap);
        QTest::newRow("narrower than the band") << 700 << 700 - 48 - bar;
    }
    void centredColumnIsMeasuredAtItsWidth()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, expected);
        QWidget window;
        window.resize(windowWidth, 600);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* probe = new WidthProbe;
        auto* column = new QWidget;
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->addWidget(probe);
        // As the pages place it: sized for the room it will get, the scroll bar's width aside.
        layout->addWidget(ReportParts::scrolling(column, 900, 24, window.size()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(probe->width(), expected);
        QCOMPARE(probe->asked, QSet<int>{expected});
    }

    // A strip's summary and a special report's title and subtitle keep to two lines each, the
    // second ending with an ellipsis.
    void longTextsStopAtTwoLines_data()
    {
        QTest::addColumn<bool>("special");
        QTest::newRow("a subject's strip") << false;
        QTest::newRow("a special report") << true;
    }
    void longTextsStopAtTwoLines()
    {
        using namespace ReportPagesTest;
        QFETCH(bool, special);
        const std::string words(
            "Turnout pressure eased in the north while the south saw new volunteer hubs open ");
        const std::string longText = words + words + words + words;
        FakeService& fake = m_fixture.fake();
        QStringList names;
        if (special) {
            ordered_json rows = specials("mentions_dossier");
            rows["rows"][0]["title"] = longText;
            rows["rows"][0]["subtitle"] = longText;
            fake.on("GET", u"/reports/special"_qs, FakeService::Reply::json(rows));
            names = {u"reportsSpecialTitle"_s, u"reportsSpecialSubtitle"_s};
        } else {
            ordered_json index = subjectsIndex();
            index["data"]["subjects"][0]["lastWeek"]["summary"] = longText;
            fake.on("GET", u"/reports"_qs, FakeService::Reply::json(index));
            names = {u"reportsStripText"_s};
        }
        auto* page =
            show(reportsPage(special ? ReportRules::Kind::mentions : ReportRules::Kind::subjects));
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        if (!special) {
            page->toggleRegion(u"Andhra Pradesh"_qs);
        }
        const QString expected = QString::fromStdString(longText);
        for (const QString& name : names) {
            StyledTextLabel* label = nullptr;
            QTRY_VERIFY([&] {
                for (auto* found : page->findChildren<StyledTextLabel*>(name)) {
                    if (found->text() == expected && found->isVisibleTo(page)) {
                        label = found;
                    }
                }
                return label != nullptr;
            }());
            const QStringList drawn = label->shownLines(label->width());
            QCOMPARE(drawn.size(), qsizetype(2));
            QVERIFY2(drawn.last().endsWith(u'\u2026'), qPrintable(name + u": "_s + drawn.last()));
        }
    }

    // A subject with a district and no state sits under "Other"; a failed load shows the
    // fixed text and "Try again" loads again.
    void subjectsGroupAndRetry()
    {
        using namespace ReportPagesTest;
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/reports"_qs, FakeService::Reply::json(subjectsIndex()));
        auto* page = show(reportsPage(ReportRules::Kind::subjects));
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QVERIFY(showsText(page, u"Other"_qs));
        QVERIFY(showsText(page, u"Andhra Pradesh"_qs));
        QVERIFY(!showsText(page, u"Harbour"_qs));
        page->toggleRegion(u"Other"_qs);
        QTRY_VERIFY(showsText(page, u"Harbour"_qs));
        QVERIFY(showsText(page, u"1 older report in the archive"_qs));

        fake.on("GET", u"/reports"_qs, FakeService::Reply::json({{"message", "down"}}, 500));
        AsyncErrors::detach(page->controller().load());
        QTRY_VERIFY(showsText(page, u"I couldn't load your reports."_qs));
        QVERIFY(!showsText(page, u"Andhra Pradesh"_qs));
        fake.on("GET", u"/reports"_qs, FakeService::Reply::json(subjectsIndex()));
        auto* retry = page->findChild<QWidget*>(u"reportsRetry"_qs);
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QCOMPARE(fake.count("GET", u"/reports"_qs), 3);
    }

    // "Compile mine now": the period menu, one request for "Last 7 days", the toast, then the
    // dossiers again; the button refuses a second menu meanwhile.
    void compileFromTheEmptyState()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/reports/special"_qs,
                FakeService::Reply::json({{"rows", ordered_json::array()}}));
        fake.on("POST", u"/dossier/mentions/self"_qs,
                FakeService::Reply::json({{"status", "success"}}).withDelay(1500ms));
        auto* page = show(reportsPage(ReportRules::Kind::mentions));
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::empty);
        auto* button = page->findChild<QWidget*>(u"reportsCompile"_qs);
        QVERIFY(button);
        QTRY_VERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        ElegantPopupMenu* menu = nullptr;
        QTRY_VERIFY((menu = m_host->findChild<ElegantPopupMenu*>()));
        QStringList labels;
        for (const ElegantPopupItem& item : menu->items()) {
            labels.append(item.label);
        }
        QCOMPARE(labels, (QStringList{u"Last 24 hours"_qs, u"Last 7 days"_qs, u"Last 30 days"_qs,
                                      u"All time (up to a year)"_qs}));
        // Down to the second row, then Enter.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(page->controller().isCompiling());
        // Meanwhile the button is disabled and shows its ring in place of the label.
        auto* ring = button->findChild<QWidget*>(u"reportsCompileRing"_qs);
        QVERIFY(ring);
        QVERIFY(!button->isEnabled());
        QVERIFY(ring->isVisibleTo(button));
        QCOMPARE(ring->size(), QSize(16, 16));
        QCOMPARE(ring->geometry().center(), button->rect().center());
        QVERIFY(qobject_cast<QAbstractButton*>(button)->text().isEmpty());
        QVERIFY(button->width() > 100);
        for (const bool dark : {false, true}) {
            Gallery::applyLook(m_host.get(), dark, 1.0);
            QVERIFY(!Gallery::save(m_host.get(), u"reports_compiling_"_s + Gallery::tag(dark, 1.0),
                                   m_host->size())
                         .isEmpty());
        }
        Gallery::applyLook(m_host.get(), false, 1.0);
        page->pickPeriodAndCompile(button);
        QTRY_VERIFY(!page->controller().isCompiling());
        // The empty state may be built anew by the reload: read the button shown now.
        QAbstractButton* again = nullptr;
        QTRY_VERIFY((again = page->findChild<QAbstractButton*>(u"reportsCompile"_qs)) &&
                    again->isEnabled());
        QCOMPARE(again->text(), u"Compile mine now"_qs);
        QVERIFY(!again->findChild<QWidget*>(u"reportsCompileRing"_qs)->isVisibleTo(again));
        const auto posts = fake.requestsTo("POST", u"/dossier/mentions/self"_qs);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().json().dump(), std::string(R"({"period":"7d"})"));
        QCOMPARE(fake.count("GET", u"/reports/special"_qs), 2);
    }

    // The calm card, the counters, the metric line and the time written.
    void detailTexts()
    {
        using namespace ReportPagesTest;
        TestClock clock;
        m_fixture.fake().on("GET", u"/reports/r1"_qs, FakeService::Reply::json(detailReport()));
        auto* page = show(detailPage());
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QVERIFY(showsText(
            page,
            u"I don't have specific suggestions for the next period \u2014 the briefing is calm."_qs));
        QVERIFY(showsText(page, u"1 pending action resolved  ·  3 tasks completed"_qs));
        QVERIFY(showsText(page, u"Revenue  ·  Target: 12.50 k"_qs));
        QVERIFY(showsText(page, u"Generated 2 weeks ago"_qs));
        QVERIFY(showsText(page, u"What I'd do next week"_qs));
        QVERIFY(!showsText(page, u"This period was quiet \u2014 no movement worth flagging."_qs));
        QStringList opened;
        m_opened = &opened;
        auto* goal = page->findChild<InkTapSurface*>(u"reportGoal"_qs);
        QVERIFY(goal);
        QTest::mouseClick(goal, Qt::LeftButton, {}, goal->rect().center());
        QTRY_COMPARE(opened, QStringList{u"/goals/g%2F1"_qs});
        m_opened = nullptr;

        m_fixture.fake().on("GET", u"/reports/r1"_qs,
                            FakeService::Reply::json(ordered_json::array({1})));
        AsyncErrors::detach(page->controller().load());
        QTRY_VERIFY(showsText(page, u"I couldn't load this report."_qs));
    }

    // The sections read by shape: a 101-character post is cut, the sentiment legend is not
    // normalised, a capitalised priority keeps the neutral tone.
    void auditSections()
    {
        using namespace ReportPagesTest;
        std::unique_ptr<QWidget> block(AuditDetailPage::buildPerUser(analysis(), u"me"_qs));
        auto* post = block->findChild<StyledTextLabel*>(u"auditPostText"_qs);
        QVERIFY(post);
        QCOMPARE(post->text(), QString(100, u'p') + u"..."_qs);
        QStringList legend;
        for (auto* label : block->findChildren<StyledTextLabel*>(u"auditLegend"_qs)) {
            legend.append(label->text());
        }
        QCOMPARE(legend, (QStringList{u"Positive 1%"_qs, u"Neutral 0%"_qs, u"Negative 0%"_qs}));
        std::unique_ptr<QWidget> other(AuditDetailPage::buildPerUser(analysis(), u"p1"_qs));
        QVERIFY(other->findChildren<QWidget*>(u"auditSection"_qs).isEmpty());
        // A value of another shape gives an empty body, never a failure.
        const ordered_json odd = {{"narratives", {{"me", "not a list"}}},
                                  {"audienceIntelligence", {{"me", {{"sentimentBreakdown", 7}}}}},
                                  {"executiveBriefing", 12}};
        std::unique_ptr<QWidget> oddBlock(AuditDetailPage::buildPerUser(odd, u"me"_qs));
        QCOMPARE(oddBlock->findChildren<QWidget*>(u"auditSection"_qs).size(), 2);
        std::unique_ptr<QWidget> overview(AuditDetailPage::buildOverview(odd));
        QVERIFY(showsText(overview.get(), u"No briefing available."_qs) ||
                overview->findChildren<StyledTextLabel*>().size() > 0);
    }

    // Advice lines (a narrative's recommendation, a post's reason) are painted italic in the
    // accent; a post's excerpt keeps to two lines, the second ending with an ellipsis.
    void auditAdviceAndExcerptLook()
    {
        using namespace ReportPagesTest;
        std::unique_ptr<QWidget> block(AuditDetailPage::buildPerUser(analysis(), u"me"_qs));
        const auto labelled = [&block](const QString& text) -> StyledTextLabel* {
            for (auto* label : block->findChildren<StyledTextLabel*>()) {
                if (label->text() == text) {
                    return label;
                }
            }
            return nullptr;
        };
        for (const QString& advice : {u"Post one hiring story a week."_qs, u"A clear ask."_qs}) {
            StyledTextLabel* drawn = labelled(advice);
            QVERIFY2(drawn, qPrintable(advice));
            drawn->resize(drawn->sizeHint());
            // The first paint lets the section's layout place the label; compare after it.
            PaintedInk::painted(drawn);
            const auto paintedAs = [drawn, &advice](const TextStyle& style) {
                QWidget holder;
                auto* expected = new StyledTextLabel(
                    advice, style, [](const QWidget* w) { return AppTheme::tokens(w).accent; },
                    &holder);
                expected->resize(drawn->size());
                return PaintedInk::painted(expected);
            };
            const QImage shown = PaintedInk::painted(drawn);
            const TextStyle upright = drawn->textStyle().withItalic(false);
            QCOMPARE(shown, paintedAs(upright.withItalic()));
            QVERIFY(shown != paintedAs(upright));
        }

        auto* post = block->findChild<StyledTextLabel*>(u"auditPostText"_qs);
        QVERIFY(post);
        post->resize(200, post->heightForWidth(200));
        const QStringList lines = post->shownLines(200);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.last().endsWith(u'…'));
        QCOMPARE(post->height(), int(std::ceil(post->lineHeight() * 2)));
    }

    // A completed report with several audited ids shows its tabs; no PDF link toasts.
    void auditReportTabs()
    {
        using namespace ReportPagesTest;
        m_fixture.fake().on("GET", u"/sm-audit/reports/a1"_qs,
                            FakeService::Reply::json(auditReport("COMPLETED")));
        auto* page = show(auditReportPage());
        QTRY_VERIFY(page->findChild<QWidget*>(u"auditTabs"_qs));
        QStringList tabs;
        for (auto* tab : page->findChildren<QWidget*>(u"auditTab"_qs)) {
            tabs.append(tab->accessibleName());
        }
        QCOMPARE(tabs,
                 (QStringList{u"Overview"_qs, u"You"_qs, u"Competitor 1"_qs, u"Rua Bakery"_qs}));
        QVERIFY(showsText(page, u"3 users"_qs));
        page->selectTab(1);
        QTRY_VERIFY(page->findChild<QWidget*>(u"auditPerUser"_qs));
    }

    void digestTexts()
    {
        using namespace ReportPagesTest;
        m_fixture.fake().on("GET", u"/digest/history"_qs, FakeService::Reply::json(digestsPage()));
        auto* page = show(new DigestsListPage(
            {.controller = std::make_unique<DigestsHistoryController>(DigestRepository())}));
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QStringList titles;
        for (auto* label : page->findChildren<StyledTextLabel*>(u"digestType"_qs)) {
            titles.append(label->text());
        }
        QCOMPARE(titles, (QStringList{u"Early Morning Brief"_qs, u"Daily Brief"_qs,
                                      u"Afternoon Brief"_qs}));
        QCOMPARE(page->findChildren<QWidget*>(u"digestAudioIcon"_qs).size(), 1);
    }

    // The history read page by page: a next page's digests join the day heading they fall
    // under, whether that day ends the list so far or was shown before it.
    void digestHistoryPagesGroupByDay_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("shown");
        // Each digest is "<type>@<ISO time>"; each shown line a heading ("#<ISO day>") or a
        // card's type label.
        QTest::newRow("the last day goes on")
            << QStringList{u"EVENING@2026-03-20T19:00:00"_s, u"AFTERNOON@2026-03-20T13:00:00"_s}
            << QStringList{u"LATE_MORNING@2026-03-20T10:00:00"_s,
                           u"EARLY_MORNING@2026-03-19T06:00:00"_s}
            << QStringList{u"#2026-03-20T19:00:00"_s, u"Evening Brief"_s,
                           u"Afternoon Brief"_s,      u"Late Morning Brief"_s,
                           u"#2026-03-19T06:00:00"_s, u"Early Morning Brief"_s};
        QTest::newRow("an earlier day again")
            << QStringList{u"EVENING@2026-03-20T19:00:00"_s, u"AFTERNOON@2026-03-19T13:00:00"_s}
            << QStringList{u"LATE_MORNING@2026-03-20T10:00:00"_s}
            << QStringList{u"#2026-03-20T19:00:00"_s, u"Evening Brief"_s, u"Late Morning Brief"_s,
                           u"#2026-03-19T13:00:00"_s, u"Afternoon Brief"_s};
    }
    void digestHistoryPagesGroupByDay()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QStringList, shown);
        const auto page = [](const QStringList& digests, int number) {
            ordered_json items = ordered_json::array();
            for (const QString& digest : digests) {
                const QStringList parts = digest.split(u'@');
                items.push_back({{"id", (parts[0] + parts[1]).toStdString()},
                                 {"digestType", parts[0].toStdString()},
                                 {"content", "## Brief"},
                                 {"createdAt", parts[1].toStdString()}});
            }
            return ordered_json{
                {"success", true},
                {"data",
                 {{"digests", items}, {"pagination", {{"page", number}, {"totalPages", 2}}}}}};
        };
        const ordered_json one = page(first, 1);
        const ordered_json two = page(second, 2);
        m_fixture.fake().on("GET", u"/digest/history"_qs,
                            [one, two](const FakeService::RecordedRequest& request) {
                                return FakeService::Reply::json(
                                    request.query.queryItemValue(u"page"_s) == u"2"_s ? two : one);
                            });
        auto* list = show(new DigestsListPage(
            {.controller = std::make_unique<DigestsHistoryController>(DigestRepository())}));
        QTRY_COMPARE(list->controller().digests().size(), first.size());
        QTRY_COMPARE(list->states()->phase(), PageStates::Phase::content);
        AsyncErrors::detach(list->controller().loadMore());
        QTRY_COMPARE(list->controller().digests().size(), first.size() + second.size());
        QTRY_VERIFY(!list->controller().isLoadingMore());
        QStringList expected;
        for (const QString& line : shown) {
            if (line.startsWith(u'#')) {
                expected.append(
                    u"#"_s +
                    Digest::fromJson({{"id", "x"}, {"createdAt", line.mid(1).toStdString()}})
                        .formattedDate());
            } else {
                expected.append(line);
            }
        }
        QTRY_COMPARE(ReportPagesTest::historyLines(list), expected);
    }

    void latestWithoutDigest()
    {
        m_fixture.fake().on("GET", u"/digest/latest"_qs,
                            FakeService::Reply::json({{"success", true}, {"data", nullptr}}));
        auto* page = show(digestPage(std::nullopt));
        QTRY_VERIFY(ReportPagesTest::showsText(page, u"No digest available"_qs));
        auto* scaffold = page->findChild<PageScaffold*>();
        QVERIFY(scaffold);
        QCOMPARE(scaffold->chrome().title, std::optional<QString>(u"Digest"_s));
        QVERIFY(scaffold->chrome().actions->isEmpty());
    }

    // The digest's title, back control and "View History" are published to the shell's top bar
    // as the digest loads; the page draws no title row of its own under it.
    void digestTitleGoesToTheShellBar()
    {
        QStringList opened;
        m_opened = &opened;
        DigestDetailPage* page = shownDigest();
        QVERIFY(page);
        QVERIFY(!page->findChild<PageTopBar*>());
        auto* scaffold = page->findChild<PageScaffold*>();
        QVERIFY(scaffold);
        const PageChrome& chrome = scaffold->chrome();
        QCOMPARE(chrome.title, std::optional<QString>(u"Early Morning Brief"_s));
        QCOMPARE(chrome.showBack, std::optional<bool>(true));
        QCOMPARE(chrome.actions->size(), 1);
        std::unique_ptr<QWidget> history(chrome.actions->first()(nullptr));
        QVERIFY(history);
        QCOMPARE(history->accessibleName(), u"View History"_s);
        auto* button = qobject_cast<TopBarIconButton*>(history.get());
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(opened, QStringList{u"/digests"_s});
        m_opened = nullptr;
    }

    // The shell's bar may keep the page's "View History" after the page is gone: a button it
    // built before, or builds after, then reaches nothing.
    void theShellsHistoryButtonOutlivesThePage()
    {
        QStringList opened;
        m_opened = &opened;
        DigestDetailPage* page = shownDigest();
        QVERIFY(page);
        auto* scaffold = page->findChild<PageScaffold*>();
        QVERIFY(scaffold);
        QCOMPARE(scaffold->chrome().actions->size(), 1);
        const PageChrome::ActionFactory kept = scaffold->chrome().actions->first();
        std::unique_ptr<QWidget> before(kept(nullptr));
        QVERIFY(qobject_cast<TopBarIconButton*>(before.get()));
        QCOMPARE(before->objectName(), u"digestHistory"_s);
        delete page;
        std::unique_ptr<QWidget> after(kept(nullptr));
        for (QWidget* built : {before.get(), after.get()}) {
            QVERIFY(qobject_cast<TopBarIconButton*>(built));
            QCOMPARE(built->accessibleName(), u"View History"_s);
            QTest::mouseClick(built, Qt::LeftButton, {}, built->rect().center());
        }
        QVERIFY(opened.isEmpty());
        m_opened = nullptr;
    }

    // The player card sits on a dark gradient: lighter in the top left than in the bottom
    // right, both dark enough for its white texts.
    void digestPlayerOnADarkGradient()
    {
        using namespace ReportPagesTest;
        FakeService& fake = m_fixture.fake();
        ordered_json digest = digestsPage()["data"]["digests"][0];
        digest["audioUrl"] = fake.url(u"/audio/brief.wav"_s).toString().toStdString();
        fake.on("GET", u"/digest/d1"_qs, FakeService::Reply::json(digest));
        auto* page = show(digestPage(u"d1"_s));
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QWidget* card = nullptr;
        QTRY_VERIFY((card = page->findChild<QWidget*>(u"digestPlayer"_qs)) != nullptr);
        QTRY_VERIFY(card->isVisible() && card->width() > 100);
        const QImage drawn = card->grab().toImage();
        const qreal ratio = drawn.devicePixelRatio();
        const QColor topLeft = drawn.pixelColor(QPoint(8, 8) * ratio);
        const QColor bottomRight =
            drawn.pixelColor(QPoint(card->width() - 8, card->height() - 8) * ratio);
        QVERIFY2(topLeft.lightnessF() > bottomRight.lightnessF() + 0.03,
                 qPrintable(topLeft.name() + u" / "_s + bottomRight.name()));
        QVERIFY(topLeft.lightnessF() < 0.4);
    }

    // The spoken version, served by the service, plays through the real audio player (with no
    // sound device: nothing is heard, the timing is kept) to its end: the duration is read, the
    // position moves while playing, and at the end the player card offers play again.
    void digestPlaysItsSpokenVersion()
    {
        using namespace ReportPagesTest;
        // Long enough that a loaded machine still reports the position while it plays.
        constexpr qint64 kLengthMs = 2500;
        FakeService& fake = m_fixture.fake();
        ordered_json digest = digestsPage()["data"]["digests"][0];
        digest["audioUrl"] = fake.url(u"/audio/brief.wav"_s).toString().toStdString();
        fake.on("GET", u"/digest/d1"_qs, FakeService::Reply::json(digest));
        fake.on("GET", u"/audio/brief.wav"_qs,
                FakeService::Reply::bytes(wavTone(int(kLengthMs)), 200, "audio/wav"));
        auto* page = show(digestPage(u"d1"_s, [](const QString& url) {
            return std::make_unique<MpvAudioPlayer>(url, MpvAudioPlayer::Output::none);
        }));
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        DigestController& controller = page->controller();
        bool sawPlaying = false;
        qint64 furthest = 0;
        connect(&controller, &DigestController::changed, this, [&] {
            if (controller.isPlaying()) {
                sawPlaying = true;
                furthest = std::max(furthest, controller.positionMs());
            }
        });
        auto* play = page->findChild<QWidget*>(u"digestPlay"_qs);
        QVERIFY(play);
        QCOMPARE(play->accessibleName(), u"Play"_s);
        QTest::mouseClick(play, Qt::LeftButton, {}, play->rect().center());
        QVERIFY(controller.player());
        QSignalSpy finished(controller.player(), &MediaPreviewPlayer::finished);
        QSignalSpy failed(controller.player(), &MediaPreviewPlayer::failed);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() || !failed.isEmpty(), 30000);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
        QVERIFY(sawPlaying);
        QVERIFY(furthest > 0);
        QVERIFY2(std::abs(controller.durationMs() - kLengthMs) <= 50,
                 qPrintable(QString::number(controller.durationMs())));
        QVERIFY(furthest <= controller.durationMs());
        QVERIFY(!controller.isPlaying());
        QVERIFY(!controller.isBuffering());
        QTRY_VERIFY(page->findChild<QWidget*>(u"digestPlay"_qs) &&
                    page->findChild<QWidget*>(u"digestPlay"_qs)->accessibleName() == u"Play"_s);
        QVERIFY(fake.count("GET", u"/audio/brief.wav"_qs) >= 1);

        // Played to its end, Play plays it again from the start.
        sawPlaying = false;
        furthest = 0;
        QTest::mouseClick(page->findChild<QWidget*>(u"digestPlay"_qs), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(finished.size() == 2 || !failed.isEmpty(), 30000);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
        QVERIFY(sawPlaying);
        QVERIFY(furthest > 0);
        QVERIFY(!controller.isPlaying());
    }

    void gallery_data() { Gallery::addLookRows(); }
    void gallery()
    {
        using namespace ReportPagesTest;
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough for these pages");
        }
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/reports"_qs, FakeService::Reply::json(subjectsIndex()));
        fake.on("GET", u"/reports/special"_qs,
                FakeService::Reply::json(specials("mentions_dossier")));
        fake.on("GET", u"/reports/r1"_qs, FakeService::Reply::json(detailReport()));
        fake.on("GET", u"/sm-audit/reports"_qs,
                FakeService::Reply::json({{"status", "success"},
                                          {"data",
                                           {auditReport("COMPLETED")["data"],
                                            auditReport("PROCESSING", false)["data"]}}}));
        fake.on("GET", u"/competitors"_qs,
                FakeService::Reply::json({{"status", "success"},
                                          {"data",
                                           {{"items",
                                             {{{"competitorUserId", "p1"},
                                               {"name", "Rua Bakery"},
                                               {"accounts",
                                                {{{"id", "a1"},
                                                  {"platform", "INSTAGRAM"},
                                                  {"platformHandle", "rua"}}}}}}}}}}));
        fake.on("GET", u"/sm-audit/reports/a1"_qs,
                FakeService::Reply::json(auditReport("COMPLETED")));
        fake.on("GET", u"/sm-audit/reports/a2"_qs,
                FakeService::Reply::json(auditReport("PROCESSING", false)));
        fake.on("GET", u"/sm-audit/reports/a3"_qs,
                FakeService::Reply::json(auditReport("FAILED", false)));
        fake.on("GET", u"/digest/history"_qs, FakeService::Reply::json(digestsPage()));
        fake.on("GET", u"/digest/d1"_qs,
                FakeService::Reply::json(digestsPage()["data"]["digests"][0]));
        ThemeProvider theme;
        theme.setThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
        const QString tag = Gallery::tag(dark, zoom);
        const QList<std::pair<QString, std::function<QWidget*()>>> pages{
            {u"reports_subjects"_s, [this] { return reportsPage(ReportRules::Kind::subjects); }},
            {u"reports_goals"_s, [this] { return reportsPage(ReportRules::Kind::goals); }},
            {u"reports_mentions"_s, [this] { return reportsPage(ReportRules::Kind::mentions); }},
            {u"reports_social"_s, [this] { return reportsPage(ReportRules::Kind::socialMedia); }},
            {u"report_detail"_s, [this] { return detailPage(); }},
            {u"audit"_s, [this] { return auditPage(); }},
            {u"audit_report_tabs"_s, [this] { return auditReportPage(u"a1"_s); }},
            {u"audit_report_processing"_s, [this] { return auditReportPage(u"a2"_s); }},
            {u"audit_report_failed"_s, [this] { return auditReportPage(u"a3"_s); }},
            {u"digests"_s,
             [] {
                 return new DigestsListPage(
                     {.controller =
                          std::make_unique<DigestsHistoryController>(DigestRepository())});
             }},
            {u"digest"_s, [this] { return digestPage(u"d1"_s); }},
        };
        for (const auto& [name, make] : pages) {
            Gallery::Backdrop root;
            Gallery::applyLook(&root, dark, zoom);
            auto* layout = new QVBoxLayout(&root);
            layout->setContentsMargins(0, 0, 0, 0);
            QWidget* page = make();
            layout->addWidget(page);
            root.resize(kPage);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            QTest::qWait(300);
            if (auto* states = page->findChild<PageStates*>()) {
                QTRY_VERIFY_WITH_TIMEOUT(states->phase() != PageStates::Phase::loading, 3000);
            }
            if (name == u"reports_subjects") {
                static_cast<ReportsPage*>(page)->toggleRegion(u"Andhra Pradesh"_s);
            }
            QTest::qWait(100);
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, name + QLatin1Char('_') + tag, kPage).isEmpty());
        }
    }

private:
    static constexpr QSize kPage{1100, 900};

    template <class Page> Page* show(Page* page)
    {
        m_host.reset(openOverlayWindow(page, QSize(1100, 900)));
        return page;
    }
    ScreenContextRegistrar::Lookup lookup()
    {
        return [this] { return &m_screen; };
    }
    std::function<void(const QString&)> opener()
    {
        return [this](const QString& location) {
            if (m_opened) {
                m_opened->append(location);
            }
        };
    }
    ReportsPage* reportsPage(ReportRules::Kind kind)
    {
        return new ReportsPage(
            ReportPagesTest::stateAt(u"/reports/x"_s),
            {.controller = std::make_unique<ReportsIndexController>(
                 kind, ReportsIndexController::Services{ReportsService(),
                                                        std::make_shared<MentionsDossierService>(
                                                            DioClient::instance())}),
             .open = opener()},
            lookup());
    }
    ReportDetailPage* detailPage()
    {
        return new ReportDetailPage(
            ReportPagesTest::stateAt(u"/reports/r1"_s),
            {.controller = std::make_unique<ReportDetailController>(ReportsService(), u"r1"_s),
             .open = opener()},
            lookup());
    }
    AuditPage* auditPage()
    {
        return new AuditPage(
            ReportPagesTest::stateAt(u"/audit"_s),
            {.controller = std::make_unique<AuditController>(AuditController::Services{
                 AuditService(DioClient::instance()), CompetitorService(DioClient::instance()),
                 [] { return std::optional<QString>(u"me"_s); }}),
             .open = opener()},
            lookup());
    }
    AuditDetailPage* auditReportPage(const QString& id = u"a1"_s)
    {
        return new AuditDetailPage(
            ReportPagesTest::stateAt(u"/audit/"_s + id),
            {.controller = std::make_unique<AuditReportController>(
                 AuditReportController::Services{AuditService(DioClient::instance()),
                                                 LeaseTimers::qtTimers(),
                                                 [](const QUrl&) { return true; }},
                 id)},
            lookup());
    }
    DigestDetailPage* digestPage(std::optional<QString> id,
                                 DigestController::PlayerFactory player = {})
    {
        return new DigestDetailPage(ReportPagesTest::stateAt(u"/digest/latest"_s),
                                    {.controller = std::make_unique<DigestController>(
                                         DigestRepository(), std::move(id), std::move(player)),
                                     .open = opener()},
                                    lookup());
    }

    // The digest d1 shown with its content; null when it did not load.
    DigestDetailPage* shownDigest()
    {
        m_fixture.fake().on(
            "GET", u"/digest/d1"_qs,
            FakeService::Reply::json(ReportPagesTest::digestsPage()["data"]["digests"][0]));
        auto* page = show(digestPage(u"d1"_s));
        return QTest::qWaitFor(
                   [page] { return page->states()->phase() == PageStates::Phase::content; }, 5000)
                   ? page
                   : nullptr;
    }

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<OverlayHost> m_host;
    ActiveScreenContext m_screen;
    QStringList* m_opened = nullptr;
};

KELD_TEST(TestReportPages);
#include "tst_report_pages.moc"

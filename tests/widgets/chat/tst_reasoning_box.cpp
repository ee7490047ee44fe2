#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "models/thinking_round.h"
#include "models/thinking_step.h"
#include "support/gallery_support.h"
#include "support/reasoning_fixtures.h"
#include "support/screenshot.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/ink_tap_surface.h"
#include "widgets/chat/expandable_reveal.h"
#include "widgets/chat/reasoning_box.h"
#include "widgets/chat/timeline_row_content.h"
#include "widgets/chat/tool_batch_row_content.h"
#include "widgets/chat/tool_step_row_content.h"
#include "widgets/shimmer_text.h"
#include "widgets/source_log_row_content.h"
#include "widgets/timeline_row_shell.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using ReasoningFixtures::round;
using ReasoningFixtures::sources;
using ReasoningFixtures::step;
using Inputs = ReasoningBox::Inputs;

namespace {

QList<ThinkingStep> steps(int n, const char* status = nullptr)
{
    QList<ThinkingStep> list;
    for (int i = 0; i < n; ++i) {
        Json json = {{"message", "Step " + std::to_string(i)},
                     {"toolCallId", "call-" + std::to_string(i)}};
        if (status) {
            json["status"] = status;
        }
        list.append(ThinkingStep::fromJson(json));
    }
    return list;
}

Inputs live(QList<ThinkingRound> rounds, QList<JsonObject> src = {},
            std::optional<QString> status = {})
{
    return {std::move(rounds), std::move(src), std::move(status), std::nullopt, true, false};
}

Inputs settled(Inputs inputs, std::optional<QString> duration = QStringLiteral("Thought for 12s"))
{
    inputs.isPending = false;
    inputs.hasAnswerText = true;
    inputs.durationLabel = std::move(duration);
    return inputs;
}

QStringList rowKeys(const ReasoningBox& box)
{
    QStringList keys;
    for (const TimelineRowShell* row : box.rows()) {
        keys.append(row->objectName());
    }
    return keys;
}

// A clock the test moves by hand.
struct FakeClock {
    qint64 now = 1'000'000;
    std::function<qint64()> fn()
    {
        return [this] { return now; };
    }
};

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
}

} // namespace

class TestReasoningBox final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void whatTheLineShows_data();
    void whatTheLineShows();
    void nothingToShowTakesNoSpace();
    void elapsedSuffixFollowsTheTicker();
    void tickerRunsOnlyWhileLive();
    void liveEndCollapsesAndSettles();
    void keyboardAndMouseToggle();
    void statusOnlyCannotExpand();
    void timelineEntries_data();
    void timelineEntries();
    void sourceLogMarksTheLatest();
    void rowsKeepStateAcrossUpdates();
    void entranceOnlyForSlowOrRunningSteps();
    void finishedBatchWhileLive();
    void rowClicksToggleTheirDetail();
    void accessibleNames();
    void gallery_data();
    void gallery();
};

void TestReasoningBox::whatTheLineShows_data()
{
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expandable");
    const QList<ThinkingRound> rounds{
        round(0, QStringLiteral("Looking at last week"), steps(2, "ok")),
        round(1, {}, {step(R"({"message":"Reading the menu"})")})};
    const QList<JsonObject> src = sources(R"([{"key":"a","ts":"1","message":"Opened sales"}])");
    QTest::newRow("live step") << live(rounds, src) << "Reading the menu" << true;
    QTest::newRow("settled summary")
        << settled(live(rounds, src)) << "Thought for 12s · 3 steps · 1 source" << true;
    QTest::newRow("only sources while live") << live({}, src) << "Opened sales" << true;
    QTest::newRow("status line while live")
        << live({}, {}, QStringLiteral("Looking at your data")) << "Looking at your data" << false;
    QTest::newRow("status line after the reply, no duration")
        << settled(live({}, {}, QStringLiteral("Looking")), std::nullopt) << "Thought for a moment"
        << false;
    QTest::newRow("duration only") << settled(live({}, {})) << "Thought for 12s" << false;
    QTest::newRow("live with nothing yet") << live({}) << "Thinking" << false;
}

void TestReasoningBox::whatTheLineShows()
{
    QFETCH(Inputs, inputs);
    QFETCH(QString, text);
    QFETCH(bool, expandable);
    ReasoningBox box(inputs);
    box.show();
    QCOMPARE(box.lineText(), text);
    QCOMPARE(box.canExpand(), expandable);
    QCOMPARE(box.lineWidget()->text(), text);
    QCOMPARE(box.lineWidget()->isShimmering(), box.isLive());
}

void TestReasoningBox::nothingToShowTakesNoSpace()
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* box = new ReasoningBox(settled(live({}), std::nullopt));
    box->setInputs({});
    column->addWidget(box);
    host.resize(400, 200);
    host.show();
    QVERIFY(box->isEmpty());
    QCOMPARE(box->height(), 0);
    QVERIFY(!box->isTicking());
}

void TestReasoningBox::elapsedSuffixFollowsTheTicker()
{
    FakeClock clock;
    ReasoningBox box(live({}, {}, QStringLiteral("Looking")));
    box.setClock(clock.fn());
    box.show();
    // The box's own ticker runs at its interval; the clock is scripted, so the test lets it tick
    // at once and waits for each tick instead of a second of real time.
    QTimer* ticker = nullptr;
    for (QTimer* timer : box.findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
        if (timer->isActive() && timer->interval() == ReasoningBox::kTickMs) {
            ticker = timer;
        }
    }
    QVERIFY(ticker);
    ticker->setInterval(1);
    QSignalSpy ticks(ticker, &QTimer::timeout);
    clock.now += 2900;
    QVERIFY(ticks.wait());
    QCOMPARE(box.lineWidget()->text(), QStringLiteral("Looking"));
    clock.now += 100;
    QVERIFY(ticks.wait());
    QCOMPARE(box.lineWidget()->text(), QStringLiteral("Looking · 3s"));
    clock.now += 57'000;
    QVERIFY(ticks.wait());
    QCOMPARE(box.lineWidget()->text(), QStringLiteral("Looking · 1:00"));
}

void TestReasoningBox::tickerRunsOnlyWhileLive()
{
    FakeClock clock;
    const QList<ThinkingRound> rounds{round(0, QStringLiteral("Plan"))};
    ReasoningBox box(settled(live(rounds)));
    QVERIFY(!box.isTicking());
    box.setClock(clock.fn());
    box.setInputs(live(rounds));
    QVERIFY(box.isTicking());
    clock.now += 10'000;
    QCOMPARE(box.lineText(), QStringLiteral("Plan · 10s"));
    // Status changes while live keep the same start.
    box.setInputs(live(rounds, {}, QStringLiteral("Working")));
    QCOMPARE(box.lineText(), QStringLiteral("Plan · 10s"));
    box.setInputs(settled(live(rounds)));
    QVERIFY(!box.isTicking());
    // A later live phase counts from zero again.
    box.setInputs(live(rounds));
    QCOMPARE(box.lineText(), QStringLiteral("Plan"));
    // Answer text arriving ends the live run even without a duration label.
    Inputs answered = live(rounds);
    answered.hasAnswerText = true;
    box.setInputs(answered);
    QVERIFY(!box.isTicking());
    QVERIFY(!box.isLive());
}

void TestReasoningBox::liveEndCollapsesAndSettles()
{
    const QList<ThinkingRound> rounds{round(0, QStringLiteral("Plan"), steps(2))};
    ReasoningBox box(live(rounds));
    box.resize(420, 300);
    box.show();
    box.setExpanded(true);
    QVERIFY(box.panel()->isOpen());
    // Streaming updates keep it open.
    box.setInputs(live(rounds, {}, QStringLiteral("Still going")));
    QVERIFY(box.isExpanded());
    box.setInputs(settled(live(rounds)));
    QVERIFY(!box.isExpanded());
    QVERIFY(!box.panel()->isOpen());
    QCOMPARE(box.lineText(), QStringLiteral("Thought for 12s · 2 steps"));
    QVERIFY(!box.lineWidget()->isShimmering());
    QTRY_VERIFY_WITH_TIMEOUT(box.panel()->isHidden(), 1000);
}

void TestReasoningBox::keyboardAndMouseToggle()
{
    ReasoningBox box(settled(live({round(0, QStringLiteral("Plan"), steps(1, "ok"))})));
    box.resize(420, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    click(box.quietRow());
    QVERIFY(box.isExpanded());
    QVERIFY(QTest::qWaitFor([&] { return !box.panel()->isAnimating(); }, 1000));
    QVERIFY(box.panel()->height() > 0);
    click(box.quietRow());
    QVERIFY(!box.isExpanded());

    box.quietRow()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box.quietRow(), Qt::Key_Space);
    QVERIFY(box.isExpanded());
    QTest::keyClick(box.quietRow(), Qt::Key_Return);
    QVERIFY(!box.isExpanded());
}

void TestReasoningBox::statusOnlyCannotExpand()
{
    ReasoningBox box(live({}, {}, QStringLiteral("Looking")));
    box.resize(420, 100);
    box.show();
    click(box.quietRow());
    QVERIFY(!box.isExpanded());
    QVERIFY(!box.quietRow()->isTappable());
    QCOMPARE(box.quietRow()->focusPolicy(), Qt::NoFocus);
}

void TestReasoningBox::timelineEntries_data()
{
    QTest::addColumn<QList<ThinkingRound>>("rounds");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("one round: every step alone")
        << QList<ThinkingRound>{round(3, QStringLiteral("Plan"), steps(5))}
        << QStringList{"round_3_reasoning",   "round_3_step_call-0", "round_3_step_call-1",
                       "round_3_step_call-2", "round_3_step_call-3", "round_3_step_call-4"};
    QTest::newRow("several rounds: a batch and a solo step")
        << QList<ThinkingRound>{round(0, {}, {step(R"({"message":"Look up"})")}),
                                round(1, QStringLiteral("  \nNext  "), steps(5))}
        << QStringList{"round_0_step_Look up", "round_1_reasoning", "round_1_batch"};
    QTest::newRow("same message twice stays two rows")
        << QList<ThinkingRound>{round(
               0, {}, {step(R"({"message":"Read"})"), step(R"({"message":"Read"})")})}
        << QStringList{"round_0_step_Read", "round_0_step_Read#2"};
}

void TestReasoningBox::timelineEntries()
{
    QFETCH(QList<ThinkingRound>, rounds);
    QFETCH(QStringList, keys);
    ReasoningBox box(live(rounds));
    box.setExpanded(true);
    QCOMPARE(rowKeys(box), keys);
    // Connectors join every row to the next, the last stands alone.
    const QList<TimelineRowShell*> rows = box.rows();
    QCOMPARE(rows.size(), keys.size());
}

void TestReasoningBox::sourceLogMarksTheLatest()
{
    const QList<JsonObject> src = sources(R"([
        {"key":"a","ts":"2026-01-01T10:00:05","message":"Reading reviews"},
        {"key":"b","ts":"2026-01-01T10:00:05","label":"Menu"},
        {"ts":7}])");
    ReasoningBox box(live({}, src));
    box.setExpanded(true);
    QCOMPARE(rowKeys(box), (QStringList{"source_log_a", "source_log_b", "source_log_2"}));
    QStringList texts;
    QList<bool> current;
    for (TimelineRowShell* row : box.rows()) {
        auto* content = qobject_cast<SourceLogRowContent*>(row->content());
        QVERIFY(content);
        current.append(content->isLive());
        texts.append(content->textWidget()->accessibleName());
    }
    QCOMPARE(texts, (QStringList{"Reading reviews", "Menu", "Working…"}));
    // Equal "ts": the later entry is the latest and the one that shimmers.
    QCOMPARE(current, (QList<bool>{false, true, false}));
    QCOMPARE(box.lineText(), QStringLiteral("Thinking"));

    box.setInputs(settled(live({}, src)));
    box.setExpanded(true);
    for (TimelineRowShell* row : box.rows()) {
        QVERIFY(!qobject_cast<SourceLogRowContent*>(row->content())->isLive());
    }
}

void TestReasoningBox::rowsKeepStateAcrossUpdates()
{
    QList<ThinkingStep> first{step(R"({"message":"Search","toolCallId":"s1","status":"ok",
        "argsDigest":"q=prices","durationMs":900})")};
    ReasoningBox box(live({round(0, QStringLiteral("Plan"), first)}));
    box.resize(420, 400);
    box.show();
    box.setExpanded(true);
    QPointer<ToolStepRowContent> content =
        qobject_cast<ToolStepRowContent*>(box.rows().at(1)->content());
    QVERIFY(content && content->canExpand());
    content->toggle();
    QVERIFY(content->isExpanded());

    // A second step streams in: the first row keeps its content and stays open.
    QList<ThinkingStep> more = first;
    more.append(step(R"({"message":"Reading","toolCallId":"s2"})"));
    box.setInputs(live({round(0, QStringLiteral("Plan"), more)}));
    QVERIFY(box.isExpanded());
    QCOMPARE(rowKeys(box),
             (QStringList{"round_0_reasoning", "round_0_step_s1", "round_0_step_s2"}));
    QVERIFY(content);
    QCOMPARE(box.rows().at(1)->content(), content.data());
    QVERIFY(content->isExpanded());
    QCOMPARE(box.rows().at(1)->entranceProgress(), 1.0);

    // The second step finishes: its row is rebuilt, the open first row is kept.
    more[1] = step(R"({"message":"Reading","toolCallId":"s2","status":"ok"})");
    QPointer<QWidget> secondBefore = box.rows().at(2)->content();
    box.setInputs(live({round(0, QStringLiteral("Plan"), more)}));
    QVERIFY(secondBefore.isNull());
    QCOMPARE(box.rows().at(1)->content(), content.data());
    // A rebuilt row does not replay its entrance.
    QCOMPARE(box.rows().at(2)->entranceProgress(), 1.0);
}

void TestReasoningBox::entranceOnlyForSlowOrRunningSteps()
{
    const QList<ThinkingStep> list{
        step(R"({"message":"fast","toolCallId":"a","status":"ok","durationMs":799})"),
        step(R"({"message":"slow","toolCallId":"b","status":"ok","durationMs":800})"),
        step(R"({"message":"running","toolCallId":"c"})")};
    ReasoningBox box(live({round(0, {}, list)}));
    box.setExpanded(true);
    QList<double> progress;
    for (const TimelineRowShell* row : box.rows()) {
        progress.append(row->entranceProgress());
    }
    QCOMPARE(progress, (QList<double>{1.0, 0.0, 0.0}));

    ReasoningBox done(settled(live({round(0, {}, list)})));
    done.setExpanded(true);
    for (const TimelineRowShell* row : done.rows()) {
        QCOMPARE(row->entranceProgress(), 1.0);
    }
}

void TestReasoningBox::finishedBatchWhileLive()
{
    ReasoningBox box(live({round(0, QStringLiteral("Plan")), round(1, {}, steps(2, "ok"))}));
    box.setExpanded(true);
    auto* batch = qobject_cast<ToolBatchRowContent*>(box.rows().at(1)->content());
    QVERIFY(batch);
    QVERIFY(!batch->isRunning());
    QCOMPARE(batch->headerText(), QStringLiteral("Ran 2 tasks"));
    QVERIFY(batch->header()->findChildren<IndeterminateSpinner*>().isEmpty());

    box.setInputs(live({round(0, QStringLiteral("Plan")), round(1, {}, steps(2))}));
    batch = qobject_cast<ToolBatchRowContent*>(box.rows().at(1)->content());
    QVERIFY(batch->isRunning());
    QCOMPARE(batch->headerText(), QStringLiteral("Working on 2 tasks · 0/2"));
    QCOMPARE(batch->header()->findChildren<IndeterminateSpinner*>().size(), 1);
}

void TestReasoningBox::rowClicksToggleTheirDetail()
{
    ReasoningBox box(
        live({round(0, QStringLiteral("First line\nand the rest of the thought"),
                    {step(R"({"message":"Plain","toolCallId":"p","status":"ok"})")})}));
    box.resize(420, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setExpanded(true);
    auto* reasoning = qobject_cast<TimelineRowContent*>(box.rows().at(0)->content());
    QVERIFY(reasoning);
    QCOMPARE(reasoning->headerText(), QStringLiteral("First line"));
    click(reasoning->header());
    QVERIFY(reasoning->isExpanded());
    QVERIFY(QTest::qWaitFor([&] { return !reasoning->detail()->isAnimating(); }, 1000));
    // A click in the open detail closes a reasoning row too.
    QTest::mouseClick(reasoning, Qt::LeftButton, {}, reasoning->detail()->geometry().center());
    QVERIFY(!reasoning->isExpanded());

    // A step without a digest has nothing to open and takes no focus.
    auto* plain = qobject_cast<ToolStepRowContent*>(box.rows().at(1)->content());
    QVERIFY(plain && !plain->canExpand());
    click(plain->header());
    QVERIFY(!plain->isExpanded());
    QCOMPARE(plain->header()->focusPolicy(), Qt::NoFocus);
}

void TestReasoningBox::accessibleNames()
{
    const QList<ThinkingRound> rounds{round(0, QStringLiteral("Plan"), steps(2, "ok")),
                                      round(1, {}, steps(3, "ok"))};
    ReasoningBox box(settled(live(rounds)));
    QCOMPARE(box.accessibleName(), QStringLiteral("Reasoning"));
    QCOMPARE(box.quietRow()->accessibleName(), QStringLiteral("Thought for 12s · 5 steps"));
    QCOMPARE(box.quietRow()->accessibleDescription(), QStringLiteral("Show reasoning"));
    box.setExpanded(true);
    QCOMPARE(box.quietRow()->accessibleDescription(), QStringLiteral("Hide reasoning"));
    QCOMPARE(rowKeys(box), (QStringList{"round_0_reasoning", "round_0_batch", "round_1_batch"}));
    auto* batch = qobject_cast<ToolBatchRowContent*>(box.rows().at(2)->content());
    QVERIFY(batch);
    QCOMPARE(batch->header()->accessibleName(), QStringLiteral("Ran 3 tasks"));
    QCOMPARE(batch->header()->accessibleDescription(), QStringLiteral("Show details"));
    // Only the header of a batch opens it; its steps are rows of their own.
    batch->header()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(batch->header(), Qt::Key_Space);
    QVERIFY(batch->isExpanded());
    QCOMPARE(batch->detail()->content()->findChildren<TimelineRowShell*>().size(), 3);
    for (TimelineRowContent* row : box.findChildren<TimelineRowContent*>()) {
        QVERIFY2(!row->header()->accessibleName().isEmpty() ||
                     qobject_cast<ToolStepRowContent*>(row),
                 qPrintable(row->objectName()));
    }
}

void TestReasoningBox::gallery_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestReasoningBox::gallery()
{
    QFETCH(bool, dark);
    const QList<ThinkingRound> liveRounds{
        round(0,
              QStringLiteral("The user wants last week's covers compared with the forecast.\n"
                             "Start with the booking system, then check the weather."),
              {step(R"({"message":"Looked up bookings for last week","toolName":"bookings",
                  "icon":"calendar","toolCallId":"t1","status":"ok","durationMs":1400,
                  "argsDigest":"from=2026-03-02 to=2026-03-08","resultDigest":"412 covers"})"),
               step(R"({"message":"Searching the weather archive","toolName":"web_search",
                  "icon":"search","toolCallId":"t2"})")})};
    const QList<JsonObject> src = sources(R"([
        {"key":"w1","ts":"2026-03-09T10:00:01","message":"Opened the booking export"},
        {"key":"w2","ts":"2026-03-09T10:00:04","message":"Reading the weather archive for March"}])");

    using Prepare = std::function<void(ReasoningBox*)>;
    auto page = [&](const QString& name, Inputs inputs, bool expand, int height,
                    const Prepare& prepare = {}) {
        Gallery::Backdrop root;
        Gallery::applyLook(&root, dark, 1.0);
        auto* column = new QVBoxLayout(&root);
        column->setContentsMargins(24, 20, 24, 20);
        auto* box = new ReasoningBox(std::move(inputs));
        column->addWidget(box);
        auto* answer =
            new QLabel(QStringLiteral("Last week you served 412 covers, 6% under the "
                                      "forecast; the rainy Thursday explains most of it."));
        answer->setWordWrap(true);
        column->addWidget(answer);
        column->addStretch(1);
        root.resize(560, height);
        root.show();
        if (expand) {
            box->setExpanded(true);
        }
        if (prepare) {
            prepare(box);
        }
        QVERIFY(SettleWait::finished(&root));
        const QString path = Screenshot::save(&root, name + (dark ? "_dark" : "_light"),
                                              QSize(560, height), Gallery::folder());
        QVERIFY(!path.isEmpty());
    };
    page(QStringLiteral("reasoning_live"), live(liveRounds, src), true, 300);
    page(QStringLiteral("reasoning_live_sources"), live({}, src), true, 170);
    page(QStringLiteral("reasoning_settled_collapsed"),
         settled(live(liveRounds, src), QStringLiteral("Thought for 14s")), false, 120);
    Inputs done = settled(live(liveRounds, src), QStringLiteral("Thought for 14s"));
    done.rounds.append(round(1, QStringLiteral("Compare with the forecast."),
                             {step(R"({"message":"Read the forecast","toolCallId":"t3",
                                 "status":"ok","durationMs":600})"),
                              step(R"({"message":"Fetched the weather","toolCallId":"t4",
                                 "status":"error","durationMs":2100})")}));
    page(QStringLiteral("reasoning_settled_expanded"), done, true, 420, [](ReasoningBox* box) {
        // The first batch open, with the digest of its first step.
        auto* batch = qobject_cast<ToolBatchRowContent*>(box->rows().at(1)->content());
        QVERIFY(batch);
        batch->setExpanded(true);
        const auto steps = batch->detail()->content()->findChildren<ToolStepRowContent*>();
        QVERIFY(!steps.isEmpty());
        steps.first()->setExpanded(true);
    });
}

KELD_TEST(TestReasoningBox);
#include "tst_reasoning_box.moc"

#include "support/await_task.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/painted_ink.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/tst_dio_client_support.h"

#include "pages/goals/goals_page.h"
#include "services/app_wide/entity_refresh_bus.h"
#include "state/active_screen_context.h"
#include "state/goals/goals_list_controller.h"
#include "state/strategies/strategy_session_launcher.h"
#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/goals/goal_card.h"
#include "widgets/goals/input_stream_card.h"
#include "widgets/goals/subject_card.h"
#include "widgets/pagination/paginated_list_view.h"

#include <QMouseEvent>
#include <QTest>
#include <QVariantAnimation>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace GoalsPagesTest {

using Reply = FakeService::Reply;
using Json = nlohmann::ordered_json;

// "2025-11-10T12:00:00Z".
constexpr qint64 kGoalsNowMicros = 1762776000LL * 1000000;

Json goalJson(const char* id, const char* name, Json extra = Json::object())
{
    Json row = {{"id", id},
                {"name", name},
                {"status", "ACTIVE"},
                {"metricName", "Revenue"},
                {"metricUnit", "₹/month"},
                {"targetValue", 200000},
                {"horizonKind", "window"},
                {"horizonStart", "2025-10-01T00:00:00Z"},
                {"horizonEnd", "2025-12-31T00:00:00Z"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        row[it.key()] = it.value();
    }
    return row;
}

Json goalsPageOf(const Json& items)
{
    return Json{{"status", "success"},
                {"data",
                 {{"items", items},
                  {"pagination",
                   {{"page", 1},
                    {"limit", 25},
                    {"total", items.size()},
                    {"totalPages", 1},
                    {"hasNext", false},
                    {"hasPrevious", false}}}}}};
}

Json strategyRowJson(const char* id, const char* name, const char* status, Json goalIds,
                     Json extra = Json::object())
{
    Json row = {{"id", id}, {"name", name}, {"status", status}, {"goalIds", std::move(goalIds)}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        row[it.key()] = it.value();
    }
    return row;
}

// "/strategies" answering each status with its own rows.
void serveStrategies(FakeService& fake, Json active, Json paused = Json::array(),
                     Json pending = Json::array())
{
    fake.on("GET", u"/strategies"_s,
            [active, paused, pending](const FakeService::RecordedRequest& request) {
                const QString status = request.query.queryItemValue(u"status"_s);
                const Json& rows = status == u"ACTIVE"_s   ? active
                                   : status == u"PAUSED"_s ? paused
                                                           : pending;
                return Reply::json(Json{{"status", "success"}, {"data", rows}});
            });
}

QStringList goalsTexts(const QWidget* root)
{
    QStringList out;
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>()) {
        if (label->isVisibleTo(root)) {
            out.append(label->text());
        }
    }
    for (const ClampedTextLabel* label : root->findChildren<ClampedTextLabel*>()) {
        if (label->isVisibleTo(root)) {
            out.append(label->text());
        }
    }
    for (const GoalStrategyList* list : root->findChildren<GoalStrategyList*>()) {
        for (const GoalStrategyList::Item& item : list->items()) {
            out << item.title << item.chip;
            if (item.alsoServes) {
                out << *item.alsoServes;
            }
            if (item.review) {
                out << *item.review;
            }
        }
    }
    return out;
}

// The strategies shown in the cards under `root`.
int goalsStrategyCount(const QWidget* root)
{
    int count = 0;
    for (const GoalStrategyList* list : root->findChildren<GoalStrategyList*>()) {
        count += int(list->items().size());
    }
    return count;
}

} // namespace GoalsPagesTest

using namespace GoalsPagesTest;

// The goals page against the fake service.
class TestGoalsPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
        m_pushed.clear();
    }
    void cleanup()
    {
        ReducedMotion::instance().setReducedForTesting(std::nullopt);
        m_fixture.tearDown();
    }

    // Each card's menu button hands itself to the page as the menu's anchor.
    void cardMenusOpenUnderTheirButton_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("name");
        QTest::newRow("subject") << u"subject"_s << u"More"_s;
        QTest::newRow("input stream") << u"stream"_s << u"Manage"_s;
        QTest::newRow("goal") << u"goal"_s << u"Goal actions"_s;
    }
    void cardMenusOpenUnderTheirButton()
    {
        QFETCH(QString, card);
        QFETCH(QString, name);
        QWidget* anchor = nullptr;
        const auto open = [&anchor](QWidget* button) { anchor = button; };
        std::unique_ptr<QWidget> built;
        TopBarIconButton* button = nullptr;
        if (card == u"subject"_s) {
            SubjectCard::Data data;
            data.name = u"Acme"_s;
            data.canStop = true;
            auto* subject = new SubjectCard(data, {.openMenu = open});
            button = subject->menuButton();
            built.reset(subject);
        } else if (card == u"stream"_s) {
            InputStreamCard::Data data;
            data.heading = u"Acme news"_s;
            auto* stream = new InputStreamCard(data, {.openMenu = open});
            button = stream->manageButton();
            built.reset(stream);
        } else {
            Goal::Fields fields;
            fields.id = u"g1"_s;
            auto* goal = new GoalCard({.goal = Goal(fields)}, {.openMenu = open});
            button = goal->menuButton();
            built.reset(goal);
        }
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), name);
        QCOMPARE(button->toolTip(), name);
        built->resize(600, 200);
        built->show();
        QVERIFY(QTest::qWaitForWindowExposed(built.get()));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(anchor, static_cast<QWidget*>(button));
    }

    // A strategy of several goals names the other loaded goals that have a name.
    void alsoServes_data()
    {
        QTest::addColumn<bool>("allNamed");
        QTest::addColumn<QString>("line");
        QTest::newRow("one other named") << false << u"Also serves: Grow"_s;
        QTest::newRow("three others named") << true << u"Also serves: Grow, Keep +1 more"_s;
    }
    void alsoServes()
    {
        QFETCH(bool, allNamed);
        FakeService& fake = m_fixture.fake();
        Json goals = Json::array(
            {goalJson("a", "Alpha"), goalJson("b", "Grow"), goalJson("c", allNamed ? "Keep" : "")});
        if (allNamed) {
            goals.push_back(goalJson("d", "Dare"));
        }
        fake.on("GET", u"/goals"_s, Reply::json(goalsPageOf(goals)));
        serveStrategies(fake, Json::array({strategyRowJson("s1", "Run", "ACTIVE",
                                                           Json::array({"a", "b", "c", "d"}))}));
        auto* page = new GoalsPage(environment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 1400)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(page->findChild<GoalCard*>(), 5000);
        QFETCH(QString, line);
        QTRY_VERIFY_WITH_TIMEOUT(goalsTexts(page).contains(line), 5000);
    }

    // A goal whose only strategy is paused offers "Restrategize"; one with only a proposal
    // offers "Strategize" and shows the proposal as a draft to review.
    void strategyHeaders()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/goals"_s,
                Reply::json(goalsPageOf(Json::array(
                    {goalJson("a", "Alpha"), goalJson("b", "Beta"), goalJson("c", "")}))));
        serveStrategies(fake, Json::array(),
                        Json::array({strategyRowJson("p1", "Rest", "PAUSED", Json::array({"a"}))}),
                        Json::array({strategyRowJson("d1", "Draft", "PENDING", Json::array({"b"}),
                                                     {{"proposedAt", "2025-11-09T10:00:00Z"}})}));
        auto* page = new GoalsPage(environment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 1400)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(goalsStrategyCount(page), 2, 5000);
        const QList<GoalCard*> cards = page->findChildren<GoalCard*>();
        QCOMPARE(cards.size(), 3);
        const auto textsOf = [](const GoalCard* card) { return goalsTexts(card); };
        const auto pillOf = [](const GoalCard* card) {
            return card->findChild<TextActionButton*>(u"goalStrategizePill"_s)->accessibleName();
        };
        GoalCard* alpha = nullptr;
        GoalCard* beta = nullptr;
        GoalCard* untitled = nullptr;
        for (GoalCard* card : cards) {
            const QStringList texts = textsOf(card);
            if (texts.contains(u"Alpha"_s)) {
                alpha = card;
            } else if (texts.contains(u"Beta"_s)) {
                beta = card;
            } else {
                untitled = card;
            }
        }
        QVERIFY(alpha && beta && untitled);
        QVERIFY(textsOf(alpha).contains(u"Strategies running"_s));
        QCOMPARE(pillOf(alpha), u"Restrategize"_s);
        QVERIFY(textsOf(beta).contains(u"Strategy proposed — review"_s));
        QVERIFY(!textsOf(beta).contains(u"No strategies running yet."_s));
        QCOMPARE(pillOf(beta), u"Strategize"_s);
        QVERIFY(textsOf(untitled).contains(u"(Untitled goal)"_s));
        QVERIFY(textsOf(untitled).contains(u"No strategies running yet."_s));
    }

    // Strategies that come after the cards fill the cards in; each row takes its new height.
    void lateStrategiesFillTheCards()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/goals"_s,
                Reply::json(
                    goalsPageOf(Json::array({goalJson("g1", "Grow"), goalJson("g2", "Keep")}))));
        fake.on("GET", u"/strategies"_s, [](const FakeService::RecordedRequest& request) {
            Json rows = Json::array();
            if (request.query.queryItemValue(u"status"_s) == u"ACTIVE"_s) {
                for (int i = 0; i < 6; ++i) {
                    rows.push_back(strategyRowJson("s", "Run", "ACTIVE", Json::array({"g1"})));
                }
            }
            return Reply::json(Json{{"status", "success"}, {"data", rows}})
                .withDelay(std::chrono::milliseconds(300));
        });
        auto* page = new GoalsPage(environment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 1400)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->findChildren<GoalCard*>().size(), 2, 5000);
        QVERIFY(goalsTexts(page).contains(u"No strategies running yet."_s));
        QTRY_COMPARE_WITH_TIMEOUT(goalsStrategyCount(page), 6, 5000);
        LazyListView* rows = page->list()->list();
        QTRY_VERIFY(rows->rowWidget(0) && rows->rowWidget(1));
        rows->layoutNow();
        QTRY_COMPARE(rows->rowBox(0).height(), rows->rowWidget(0)->height());
        QVERIFY(rows->rowBox(1).top() >= rows->rowBox(0).bottom());
        const GoalStrategyList* list = page->findChild<GoalStrategyList*>();
        QVERIFY(list->height() >= list->itemRect(5).bottom());
        QVERIFY(goalsTexts(page).contains(u"No strategies running yet."_s));
    }

    // A click on a strategy inside a card, or Enter on the current one, opens its detail page.
    void aStrategyOpensItsPage()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/goals"_s,
                Reply::json(goalsPageOf(Json::array({goalJson("g1", "Grow")}))));
        serveStrategies(fake,
                        Json::array({strategyRowJson("s 1", "Run", "ACTIVE", Json::array({"g1"}))}),
                        Json::array(),
                        Json::array({strategyRowJson("d1", "Draft", "PENDING", Json::array({"g1"}),
                                                     {{"proposedAt", "2025-11-09T10:00:00Z"}})}));
        auto* page = new GoalsPage(environment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        GoalStrategyList* list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = page->findChild<GoalStrategyList*>()), 5000);
        QTRY_VERIFY(list->height() >= list->itemRect(1).bottom());
        QCOMPARE(list->items().first().title, u"Strategy proposed — review"_s);
        QTest::mouseClick(list, Qt::LeftButton, {}, list->itemRect(1).center());
        QCOMPARE(m_pushed, QStringList({u"/strategies/s%201"_s}));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(m_pushed.last(), u"/strategies/d1"_s);
    }

    // Under the pointer a strategy's panel deepens its tint, moving there from the resting one
    // (its first frame is the resting look) and back when the pointer leaves; with less motion
    // it changes at once.
    void strategyHoverDeepensItsTint_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion") << false;
        QTest::newRow("less motion") << true;
    }
    void strategyHoverDeepensItsTint()
    {
        QFETCH(bool, reduced);
        ReducedMotion::instance().setReducedForTesting(reduced);
        QWidget root;
        auto* list = new GoalStrategyList(
            {{u"s1"_s, u"Run"_s, u"Active"_s}, {u"s2"_s, u"Second"_s, u"Paused"_s}}, {}, &root);
        list->resize(360, list->heightForWidth(360));
        const QRect first = list->itemRect(0);
        QVERIFY(!first.isEmpty());
        // A spot of the first panel that no text covers, clear of its rounded corners.
        const QPoint spot(first.center().x(), first.bottom() - 3);
        const auto tint = [&] { return PaintedInk::painted(list).pixelColor(spot); };
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
                   std::abs(a.blue() - b.blue()) <= 2;
        };
        const QColor rest = AppTheme::bgSecondary(list);
        const QColor lit = AppTheme::bgTertiary(list);
        QVERIFY(!near(rest, lit));
        QVERIFY2(near(tint(), rest), qPrintable(tint().name()));

        auto* change = list->findChild<QVariantAnimation*>(u"goalStrategyTint"_s);
        QVERIFY(change);
        const QPointF over = QRectF(first).center();
        QMouseEvent move(QEvent::MouseMove, over, list->mapToGlobal(over), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &move);
        QCOMPARE(list->hoveredIndex(), 0);
        if (reduced) {
            QCOMPARE(change->state(), QAbstractAnimation::Stopped);
        } else {
            QCOMPARE(change->state(), QAbstractAnimation::Running);
            QVERIFY2(near(tint(), rest), qPrintable(tint().name()));
            finishAnimations(&root);
        }
        QVERIFY2(near(tint(), lit), qPrintable(tint().name()));
        // The other panel stays at rest.
        const QRect second = list->itemRect(1);
        QVERIFY(near(PaintedInk::painted(list).pixelColor(second.center().x(), second.bottom() - 3),
                     rest));

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(list, &leave);
        finishAnimations(&root);
        QVERIFY2(near(tint(), rest), qPrintable(tint().name()));
    }

    // The pill opens a setup session and the conversation with its prompt encoded as the query;
    // a double press opens one; "&" in the name stays inside the query value.
    void strategizeOpensOneSession_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("location");
        QTest::newRow("strategize")
            << false << u"new"_s
            << u"/conversation/c1?query=Help+me+build+a+strategy+for%3A+R%26D+%26+growth."_s;
        QTest::newRow("restrategize")
            << true << u"restrategize"_s
            << u"/conversation/c1?query=I+want+to+restrategize+my+plan+for%3A+R%26D+%26+growth."_s;
    }
    void strategizeOpensOneSession()
    {
        QFETCH(bool, running);
        QFETCH(QString, hint);
        QFETCH(QString, location);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/goals"_s,
                Reply::json(goalsPageOf(Json::array({goalJson("g1", "R&D & growth")}))));
        serveStrategies(fake, running ? Json::array({strategyRowJson("s1", "Run", "ACTIVE",
                                                                     Json::array({"g1"}))})
                                      : Json::array());
        fake.on("POST", u"/setup/sessions"_s,
                Reply::json(Json{{"data", {{"conversationId", "c1"}}}})
                    .withDelay(std::chrono::milliseconds(150)));
        auto* page = new GoalsPage(environment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        if (running) {
            QTRY_VERIFY_WITH_TIMEOUT(page->findChild<GoalStrategyList*>(), 5000);
        }
        TextActionButton* pill = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (pill = page->findChild<TextActionButton*>(u"goalStrategizePill"_s)), 5000);
        QTest::mouseClick(pill, Qt::LeftButton);
        QTest::mouseClick(pill, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_pushed.size(), 1, 3000);
        QCOMPARE(m_pushed.first(), location);
        QCOMPARE(fake.count("POST", u"/setup/sessions"_s), 1);
        const Json body =
            Json::parse(fake.requestsTo("POST", u"/setup/sessions"_s).first().body.toStdString());
        QCOMPARE(QString::fromStdString(body.value("originHint", "")), hint);
        QCOMPARE(QString::fromStdString(body["context"].dump()), uR"({"goalId":"g1"})"_s);
    }

    // A delete asks first; a confirmed one reloads page 1 and the strategies once; a subjects
    // change afterwards reloads nothing.
    void deleteReloadsOnce()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/goals"_s,
                Reply::json(goalsPageOf(Json::array({goalJson("g1", "Grow")}))));
        serveStrategies(fake, Json::array());
        fake.on("DELETE", u"/goals/g1"_s, Reply::empty(204));
        auto* page = new GoalsPage(environment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(page->findChild<GoalCard*>(), 5000);
        QTRY_COMPARE(fake.count("GET", u"/strategies"_s), 3);
        QCOMPARE(fake.count("GET", u"/goals"_s), 1);

        AsyncErrors::detach(page->deleteGoal(u"g1"_s));
        ElegantDialogSurface* dialog = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (dialog = host->findChild<ElegantDialogSurface*>()); },
                                2000));
        QVERIFY(goalsTexts(dialog).contains(u"Delete this goal?"_s));
        // Deleting is the red button's: Enter would keep the goal.
        QTest::mouseClick(dialog->findChild<QWidget*>(u"dialogConfirm"_s), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("DELETE", u"/goals/g1"_s), 1, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("GET", u"/goals"_s), 2, 3000);
        QTRY_COMPARE(fake.count("GET", u"/strategies"_s), 6);
        QCOMPARE(fake.requestsTo("GET", u"/goals"_s).last().query.queryItemValue(u"page"_s),
                 u"1"_s);
        QVERIFY(shownToastTitles().contains(u"Deleted"_s));

        EntityRefreshBus::instance().notifySubjectsChanged();
        QTest::qWait(100);
        QCOMPARE(fake.count("GET", u"/goals"_s), 2);
        QCOMPARE(fake.count("GET", u"/strategies"_s), 6);
    }

    // What the shell is handed for the chat.
    void publishesTheLoadedGoals()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/goals"_s,
                Reply::json(goalsPageOf(Json::array(
                    {goalJson("g1", "Grow"), goalJson("g2", "Win", {{"status", "PENDING"}})}))));
        serveStrategies(fake, Json::array());
        auto* page = new GoalsPage(environment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->controller().loadedGoals().size(), 2, 5000);
        QTRY_VERIFY(page->screenContext().phase() == ScreenContextRegistrar::Phase::registered);
        const std::optional<ScreenSnapshot> snapshot = page->screenContext().build();
        QVERIFY(snapshot);
        QCOMPARE(snapshot->source(), u"goals.list"_s);
        QCOMPARE(snapshot->modules().first().summary().value_or(QString()),
                 u"1 Active, 1 Pending"_s);
        page->search()->setText(u"zebra"_s);
        QTRY_VERIFY(page->noMatchLine()->isVisibleTo(page));
        QVERIFY(page->controlsSlot()->isVisibleTo(page));
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void gallery()
    {
        QFETCH(bool, dark);
        m_fixture.clock().set(kGoalsNowMicros);
        FakeService& fake = m_fixture.fake();
        const QString tag = Gallery::tag(dark, 1.0);
        auto shoot = [&](QWidget* page, const QString& name, QSize size,
                         const std::function<bool()>& ready) {
            std::unique_ptr<OverlayHost> host(openOverlayWindow(page, size));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, 1.0);
            QTRY_VERIFY_WITH_TIMEOUT(ready(), 5000);
            finishAnimations(host.get());
            QTest::qWait(50);
            finishAnimations(host.get());
            QVERIFY(!Gallery::save(host.get(), name + tag, size).isEmpty());
        };
        fake.on("GET", u"/goals"_s,
                Reply::json(goalsPageOf(Json::array(
                    {goalJson("g1", "Grow recurring revenue to ₹2L/month",
                              {{"anchorSubjectName", "Acme Bakery"}, {"status", "on-pace"}}),
                     goalJson("g2", "Win the Coimbatore South seat",
                              {{"status", "off_pace"},
                               {"targetKind", "qualitative"},
                               {"targetDescription", "A majority in 9 of 12 wards"},
                               {"horizonKind", "ongoing"}}),
                     goalJson("g3", "Open a second outlet", {{"status", "PENDING"}})}))));
        serveStrategies(
            fake,
            Json::array({strategyRowJson(
                "s1", "Upsell regulars to the weekly box", "ACTIVE", Json::array({"g1", "g3"}),
                {{"lastReviewedAt", "2025-11-08T09:00:00Z"}, {"lastReviewVerdict", "ON_TRACK"}})}),
            Json::array({strategyRowJson(
                "s2", "Door knocking in wards 4 to 9", "PAUSED", Json::array({"g2"}),
                {{"lastReviewedAt", "2025-11-10T08:00:00Z"}, {"lastReviewVerdict", "FAILING"}})}),
            Json::array({strategyRowJson("s3", "Draft", "PENDING", Json::array({"g1"}),
                                         {{"proposedAt", "2025-11-09T10:00:00Z"}})}));
        auto* full = new GoalsPage(environment());
        shoot(full, u"goals_list_"_s, QSize(1100, 1300), [full] {
            if (goalsStrategyCount(full) != 4) {
                return false;
            }
            full->list()->list()->layoutNow();
            return true;
        });

        fake.on("GET", u"/goals"_s, Reply::json(goalsPageOf(Json::array())));
        auto* empty = new GoalsPage(environment());
        shoot(empty, u"goals_empty_"_s, QSize(1100, 800), [empty] {
            auto* card = empty->findChild<QWidget*>(u"goalsEmptyState"_s);
            auto* title = card ? card->findChild<QWidget*>(u"stateCardTitle"_s) : nullptr;
            return title && title->isVisible();
        });

        fake.on("GET", u"/goals"_s, Reply::hanging());
        auto* loading = new GoalsPage(environment());
        shoot(loading, u"goals_loading_"_s, QSize(1100, 700), [] { return true; });
    }

private:
    GoalsPage::Environment environment()
    {
        GoalsPage::Environment environment;
        environment.controller = std::make_unique<GoalsListController>(
            GoalsListController::Inputs{.bus = &EntityRefreshBus::instance()});
        environment.launcher =
            std::make_unique<StrategySessionLauncher>(StrategySessionLauncher::Inputs{
                .push = [this](const QString& to) { m_pushed.append(to); }});
        environment.push = [this](const QString& to) { m_pushed.append(to); };
        environment.screenContext = [this] { return &m_screen; };
        return environment;
    }

    DioTestSupport::Fixture m_fixture;
    ActiveScreenContext m_screen;
    QStringList m_pushed;
};

KELD_TEST(TestGoalsPages);
#include "tst_goals_pages.moc"

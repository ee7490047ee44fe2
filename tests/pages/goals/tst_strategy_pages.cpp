#include "support/await_task.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/popup_reading.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/tst_dio_client_support.h"

#include "pages/strategies/strategies_page.h"
#include "pages/strategies/strategy_detail_page.h"
#include "state/active_screen_context.h"
#include "state/strategies/strategies_list_controller.h"
#include "state/strategies/strategy_detail_controller.h"
#include "state/strategies/strategy_session_launcher.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_scaffold.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/mixins/single_entity_screen_context.h"
#include "widgets/pagination/paginated_list_view.h"
#include "widgets/strategies/strategy_proposal_card.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using Reply = FakeService::Reply;
using Json = nlohmann::ordered_json;

namespace StrategyPagesTest {

// "2025-11-10T12:00:00Z".
constexpr qint64 kNowMicros = 1762776000LL * 1000000;

Json strategyJson(const char* status, Json extra = Json::object())
{
    Json row = {{"id", "s1"},
                {"name", "Grow revenue"},
                {"narrative", "Run a weekly offer to lapsed customers and follow up within a day."},
                {"status", status},
                {"goalIds", Json::array({"g1"})},
                {"subjectIds", Json::array({"u1", "u2", "u3"})},
                {"playbookIds", Json::array()}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        row[it.key()] = it.value();
    }
    return row;
}

Json dataOf(const Json& value)
{
    return Json{{"data", value}};
}

Json twoNamedGoals()
{
    return Json{{"goalIds", Json::array({"g1", "g2"})},
                {"hydrated",
                 {{"goals", Json::array({{{"id", "g1"}, {"name", "Win ward 12"}},
                                         {{"id", "g2"}, {"name", "Grow turnout"}}})}}}};
}

Json listPage(const Json& items, int total = -1)
{
    return Json{{"items", items},
                {"pagination",
                 {{"page", 1},
                  {"limit", 25},
                  {"total", total < 0 ? int(items.size()) : total},
                  {"totalPages", 1},
                  {"hasNext", false},
                  {"hasPrev", false}}}};
}

QStringList visibleTexts(const QWidget* root)
{
    QStringList out;
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>()) {
        if (label->isVisibleTo(root)) {
            out.append(label->text());
        }
    }
    return out;
}

} // namespace StrategyPagesTest

using namespace StrategyPagesTest;

// The strategy detail page, its proposal card and the restrategize launcher against the fake
// service.
class TestStrategyPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
        m_pushed.clear();
        m_closed = 0;
    }
    void cleanup() { m_fixture.tearDown(); }

    // Pause asks first only when the plan serves two named goals; either way it is sent once
    // and the reply is shown without a reload.
    void pauseAsksOnlyWithSharedGoals_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::newRow("one goal pauses at once") << false;
        QTest::newRow("two named goals ask first") << true;
    }
    void pauseAsksOnlyWithSharedGoals()
    {
        QFETCH(bool, shared);
        FakeService& fake = m_fixture.fake();
        fake.on(
            "GET", u"/strategies/s1"_s,
            Reply::json(dataOf(strategyJson("ACTIVE", shared ? twoNamedGoals() : Json::object()))));
        fake.on("POST", u"/strategies/s1/pause"_s, Reply::json(dataOf(strategyJson("PAUSED"))));
        auto* page = new StrategyDetailPage(environment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(control(page), 5000);
        QCOMPARE(control(page)->text(), u"Pause"_s);
        QTest::mouseClick(control(page), Qt::LeftButton);
        if (shared) {
            ElegantDialogSurface* dialog = nullptr;
            QVERIFY(QTest::qWaitFor(
                [&] { return (dialog = host->findChild<ElegantDialogSurface*>()); }, 2000));
            const QStringList texts = visibleTexts(dialog);
            QVERIFY(texts.contains(u"Pause this strategy?"_s));
            QVERIFY(texts.contains(u"This plan also serves: Win ward 12, Grow turnout — pausing "
                                   u"stops work on those too."_s));
            QCOMPARE(fake.count("POST", u"/strategies/s1/pause"_s), 0);
            QTest::keyClick(dialog, Qt::Key_Return);
        }
        QTRY_COMPARE_WITH_TIMEOUT(page->controller().strategy()->status(), StrategyStatus::paused,
                                  3000);
        QCOMPARE(fake.count("POST", u"/strategies/s1/pause"_s), 1);
        QCOMPARE(fake.count("GET", u"/strategies/s1"_s), 1);
        QVERIFY(shownToastTitles().contains(u"Paused"_s));
        QTRY_COMPARE(control(page)->text(), u"Resume"_s);
    }

    // A proposal shows the card; pressing accept twice while the activate runs sends it once,
    // and the activated record replaces the card with the full view.
    void aDoubleAcceptActivatesOnce()
    {
        FakeService& fake = m_fixture.fake();
        fake.on(
            "GET", u"/strategies/s1"_s,
            Reply::json(dataOf(strategyJson("PENDING", {{"proposedAt", "2025-11-09T10:00:00Z"}}))));
        fake.on(
            "POST", u"/strategies/s1/activate"_s,
            Reply::json(dataOf(strategyJson("ACTIVE", {{"proposedAt", "2025-11-09T10:00:00Z"},
                                                       {"activatedAt", "2025-11-10T11:00:00Z"}})))
                .withDelay(std::chrono::milliseconds(200)));
        auto* page = new StrategyDetailPage(environment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        StrategyProposalCard* card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = page->findChild<StrategyProposalCard*>()), 5000);
        QTest::mouseClick(card->acceptButton(), Qt::LeftButton);
        QCOMPARE(card->acceptButton()->text(), u"Starting…"_s);
        QVERIFY(!card->acceptButton()->isEnabled());
        QTest::mouseClick(card->acceptButton(), Qt::LeftButton);
        AsyncErrors::detach(card->accept());
        QTRY_VERIFY_WITH_TIMEOUT(!page->findChild<StrategyProposalCard*>(), 3000);
        QCOMPARE(fake.count("POST", u"/strategies/s1/activate"_s), 1);
        QVERIFY(shownToastTitles().contains(u"Strategy running"_s));
        QVERIFY(visibleTexts(page).contains(u"Running"_s));
    }

    void restrategize_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("opened") << 200;
        QTest::newRow("refused") << 500;
    }
    // The link opens one session for a double click, with the goal and the strategy as its
    // context, then the conversation with the prompt as its query; a refusal shows a red bar.
    void restrategize()
    {
        QFETCH(int, status);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/strategies/s1"_s, Reply::json(dataOf(strategyJson("ACTIVE"))));
        fake.on("POST", u"/setup/sessions"_s,
                Reply::json(status == 200 ? dataOf(Json{{"conversationId", "c1"}})
                                          : Json{{"message", "boom"}},
                            status)
                    .withDelay(std::chrono::milliseconds(150)));
        auto* page = new StrategyDetailPage(environment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        TextActionButton* link = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((link = page->findChild<TextActionButton*>(u"restrategizeLink"_s)),
                                 5000);
        QTest::mouseClick(link, Qt::LeftButton);
        QTest::mouseClick(link, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            fake.count("POST", u"/setup/sessions"_s) == 1 && !m_launcher->isOpening(), 3000);
        QTest::qWait(50);
        QCOMPARE(fake.count("POST", u"/setup/sessions"_s), 1);
        QCOMPARE(
            QString::fromUtf8(fake.requestsTo("POST", u"/setup/sessions"_s).first().body),
            uR"({"kind":"strategy","originHint":"restrategize","context":{"goalId":"g1","existingStrategyId":"s1"}})"_s);
        if (status == 200) {
            QCOMPARE(
                m_pushed,
                QStringList{
                    u"/conversation/c1?query=I+want+to+restrategize+my+plan+for%3A+Grow+revenue."_s});
        } else {
            QVERIFY(m_pushed.isEmpty());
            const QList<ToastRecord> toasts = ToastLog::entries();
            QCOMPARE(toasts.size(), 1);
            QCOMPARE(toasts.first().title,
                     u"Couldn't start a Restrategize session — try again in a moment."_s);
            QCOMPARE(toasts.first().variant, ToastVariant::error);
        }
    }

    // What the full view and the card show for a strategy's fields.
    void fullViewAndCardTexts()
    {
        FakeService& fake = m_fixture.fake();
        m_fixture.clock().set(kNowMicros);
        fake.on("GET", u"/strategies/s1"_s,
                Reply::json(dataOf(strategyJson(
                    "ACTIVE", {{"activatedAt", "2025-11-10T09:00:00Z"},
                               {"expectedTimeToFirstSignalMin", 1440},
                               {"hydrated",
                                {{"goals", Json::array({{{"id", "g1"}, {"name", "Grow"}}})}}}}))));
        auto* page = new StrategyDetailPage(environment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 1200)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(control(page), 5000);
        const QStringList texts = visibleTexts(page);
        for (const QString& expected :
             {u"1 goal"_s, u"3 subjects"_s,
              u"No playbooks yet — proposal is anchored on your profile alone"_s,
              u"First signal expected in 1d"_s, u"Started 3h ago"_s,
              u"No reviews yet — I'll do the first check on schedule."_s}) {
            QVERIFY2(texts.contains(expected), qPrintable(expected));
        }
        QCOMPARE(
            page->menuActions(),
            (QList<StrategyDetailPage::MenuAction>{
                StrategyDetailPage::MenuAction::pause, StrategyDetailPage::MenuAction::markAchieved,
                StrategyDetailPage::MenuAction::abandon, StrategyDetailPage::MenuAction::remove}));
        const auto snapshot = page->screenContext()->buildSnapshot();
        QVERIFY(snapshot);
        QCOMPARE(snapshot->modules().first().envelope().json().at("status").get<std::string>(),
                 "active");
    }

    // The bar's menu opens under its own button with the strategy's actions. The shell's bar
    // may keep the button after the page is gone: a press then opens nothing.
    void theMenuOpensUnderItsButton()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/strategies/s1"_s, Reply::json(dataOf(strategyJson("ACTIVE"))));
        auto* page = new StrategyDetailPage(environment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 1200)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(control(page), 5000);
        auto* scaffold = page->findChild<PageScaffold*>();
        QVERIFY(scaffold);
        QCOMPARE(scaffold->chrome().actions->size(), 1);
        auto* button =
            qobject_cast<TopBarIconButton*>(scaffold->chrome().actions->first()(host.get()));
        QVERIFY(button);
        button->move(600, 100);
        button->show();
        button->raise();
        QCOMPARE(button->objectName(), u"strategyMenu"_s);
        QCOMPARE(button->accessibleName(), u"Strategy actions"_s);
        QCOMPARE(button->toolTip(), u"Strategy actions"_s);
        ElegantPopupMenu* popup = pressForPopup(button, host.get());
        QVERIFY(popup);
        QCOMPARE(popupLabels(popup),
                 (QStringList{u"Pause"_s, u"Mark reached"_s, u"Stop"_s, u"Delete"_s}));
        // The card stands below the button, its end at the button's end.
        const QRect at = rectIn(button, host.get());
        QCOMPARE(popupCardIn(popup, host.get()).right(), at.right());
        QVERIFY(popupCardIn(popup, host.get()).top() >= at.bottom());
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!host->findChild<ElegantPopupMenu*>());

        delete page;
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(!host->findChild<ElegantPopupMenu*>());
    }

    void missingStrategy()
    {
        m_fixture.fake().on("GET", u"/strategies/s1"_s, Reply::json(Json{{"status", "success"}}));
        auto* page = new StrategyDetailPage(environment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 700)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), PageStates::Phase::empty, 5000);
        QVERIFY(visibleTexts(page).contains(u"This strategy isn't here anymore"_s));
        QVERIFY(page->menuActions().isEmpty());
        auto* back = page->findChild<PrimaryButton*>(u"backToStrategies"_s);
        QVERIFY(back);
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(m_closed, 1);
    }

    // The goal id reaches the service only when the page was opened with one.
    void strategiesSendTheGoalOnlyWhenGiven_data()
    {
        QTest::addColumn<QString>("goalId");
        QTest::newRow("for one goal") << u"g1"_s;
        QTest::newRow("for all") << QString();
    }
    void strategiesSendTheGoalOnlyWhenGiven()
    {
        QFETCH(QString, goalId);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/strategies"_s,
                Reply::json(listPage(Json::array({strategyJson("ACTIVE")}))));
        auto* page = new StrategiesPage(
            listEnvironment(goalId.isEmpty() ? std::nullopt : std::optional(goalId)));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->controller().loadedStrategies().size(), 1, 5000);
        const auto sent = fake.requestsTo("GET", u"/strategies"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query.queryItemValue(u"page"_s), u"1"_s);
        QCOMPARE(sent.first().query.queryItemValue(u"limit"_s), u"25"_s);
        QCOMPARE(sent.first().query.hasQueryItem(u"goalId"_s), !goalId.isEmpty());
        QCOMPARE(sent.first().query.queryItemValue(u"goalId"_s), goalId);
        QVERIFY(!sent.first().query.hasQueryItem(u"status"_s));
    }

    // "Stopped" starts again from page 1 with the status; an empty answer shows the empty state
    // under the controls, which stay.
    void aFilterReloadsFromTheFirstPage()
    {
        FakeService& fake = m_fixture.fake();
        fake.onWhen(
            "GET", u"/strategies"_s,
            [](const FakeService::RecordedRequest& r) { return r.query.hasQueryItem(u"status"_s); },
            [](const FakeService::RecordedRequest&) {
                return Reply::json(listPage(Json::array()));
            });
        fake.on("GET", u"/strategies"_s,
                Reply::json(listPage(Json::array({strategyJson("ACTIVE")}))));
        auto* page = new StrategiesPage(listEnvironment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->controller().loadedStrategies().size(), 1, 5000);
        page->controller().setStatusFilter(StrategyStatus::abandoned);
        page->controller().setStatusFilter(StrategyStatus::abandoned);
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("GET", u"/strategies"_s), 2, 3000);
        const auto last = fake.requestsTo("GET", u"/strategies"_s).last();
        QCOMPARE(last.query.queryItemValue(u"status"_s), u"ABANDONED"_s);
        QCOMPARE(last.query.queryItemValue(u"page"_s), u"1"_s);
        QTRY_VERIFY_WITH_TIMEOUT(page->list() && page->list()->currentView() == page->emptyState(),
                                 3000);
        QVERIFY(page->controlsSlot()->isVisibleTo(page));
        QVERIFY(visibleTexts(page).contains(u"No play in motion yet"_s));
        QCOMPARE(page->controls()->filterPills().first()->label(), u"Stopped"_s);
    }

    // A pending proposal carries two "Draft" chips; a setup draft never listed leaves the
    // totals as the service gave them; the search hides and brings rows back without a load.
    void rowsDraftsAndSearch()
    {
        FakeService& fake = m_fixture.fake();
        const Json items = Json::array(
            {strategyJson(
                 "PENDING",
                 {{"id", "p1"}, {"name", "Door knocking"}, {"proposedAt", "2025-11-09T10:00:00Z"}}),
             strategyJson("PENDING", {{"id", "d1"}, {"name", "  (draft — Setup Session) "}}),
             strategyJson("ACTIVE", {{"id", "a1"},
                                     {"name", "(draft — Setup Session)"},
                                     {"narrative", "Upsell the PRO tier"}})});
        fake.on("GET", u"/strategies"_s, Reply::json(listPage(items, 30)));
        auto* page = new StrategiesPage(listEnvironment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->controller().loadedStrategies().size(), 2, 5000);
        QCOMPARE(page->controller().loadedStrategies().first().id(), u"p1"_s);
        QCOMPARE(page->controller().loadedStrategies().last().id(), u"a1"_s);
        QCOMPARE(page->list()->meta()->total(), 30);
        page->list()->list()->layoutNow();
        QStringList chips;
        for (const ElegantToneChip* chip :
             page->findChildren<ElegantToneChip*>(u"strategyRowChip"_s)) {
            chips.append(chip->label());
        }
        QCOMPARE(chips, (QStringList{u"Draft"_s, u"Draft"_s, u"Running"_s}));
        QVERIFY(visibleTexts(page).contains(u"1 goal · 3 subjects"_s));
        const auto snapshot = page->contextView()->buildSnapshot();
        QVERIFY(snapshot);
        QCOMPARE(snapshot->modules().first().summary(), u"1 Draft, 1 Running"_s);

        page->search()->setText(u"  pro TIER "_s);
        QVERIFY(!page->noMatchLine()->isVisibleTo(page));
        page->search()->setText(u"nothing like it"_s);
        QVERIFY(page->noMatchLine()->isVisibleTo(page));
        page->search()->setText(QString());
        QVERIFY(!page->noMatchLine()->isVisibleTo(page));
        QCOMPARE(fake.count("GET", u"/strategies"_s), 1);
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
        m_fixture.clock().set(kNowMicros);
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
        Json full = strategyJson(
            "ACTIVE", {{"activatedAt", "2025-10-01T09:00:00Z"},
                       {"lastReviewedAt", "2025-11-08T09:00:00Z"},
                       {"parentStrategyId", "s0"},
                       {"expectedTimeToFirstSignalMin", 90},
                       {"expectedTimeToOutcomeMin", 2160},
                       {"reviewCronSchedule", "0 9 * * 1"},
                       {"goalIds", Json::array({"g1", "g2"})},
                       {"hydrated",
                        {{"goals", Json::array({{{"id", "g1"}, {"name", "Grow revenue"}},
                                                {{"id", "g2"}, {"name", "Win back lapsed"}}})}}}});
        fake.on("GET", u"/strategies/s1"_s, Reply::json(dataOf(full)));
        auto* detail = new StrategyDetailPage(environment());
        shoot(detail, u"strategy_detail_"_s, QSize(1000, 1300),
              [detail] { return detail->states()->phase() == PageStates::Phase::content; });

        fake.on(
            "GET", u"/strategies/s1"_s,
            Reply::json(dataOf(strategyJson("PENDING", {{"proposedAt", "2025-11-09T10:00:00Z"},
                                                        {"expectedTimeToOutcomeMin", 45},
                                                        {"reviewCronSchedule", "0 9 * * 1"}}))));
        auto* proposal = new StrategyDetailPage(environment());
        shoot(proposal, u"strategy_proposal_"_s, QSize(1000, 1000),
              [proposal] { return proposal->findChild<StrategyProposalCard*>() != nullptr; });

        fake.on("GET", u"/strategies/s1"_s,
                Reply::json(dataOf(Json{
                    {"id", "s1"}, {"status", "PENDING"}, {"proposedAt", "2025-11-09T10:00:00Z"}})));
        auto* viewOnly = new StrategyDetailPage(environment(false));
        shoot(viewOnly, u"strategy_proposal_view_only_"_s, QSize(1000, 800),
              [viewOnly] { return viewOnly->findChild<StrategyProposalCard*>() != nullptr; });

        fake.on("GET", u"/strategies/s1"_s, Reply::json(Json{{"status", "success"}}));
        auto* missing = new StrategyDetailPage(environment());
        shoot(missing, u"strategy_missing_"_s, QSize(1000, 700),
              [missing] { return missing->states()->phase() == PageStates::Phase::empty; });

        fake.on("GET", u"/strategies"_s,
                Reply::json(listPage(Json::array(
                    {strategyJson("ACTIVE"),
                     strategyJson("PENDING", {{"id", "p1"},
                                              {"name", "Door knocking in ward 12"},
                                              {"proposedAt", "2025-11-09T10:00:00Z"},
                                              {"narrative", ""}}),
                     strategyJson("PAUSED", {{"id", "s3"},
                                             {"name", "Win back lapsed regulars"},
                                             {"goalIds", Json::array()}}),
                     strategyJson("ABANDONED", {{"id", "s4"}, {"name", "Radio spots"}})}))));
        auto* strategies = new StrategiesPage(listEnvironment());
        shoot(strategies, u"strategies_list_"_s, QSize(1100, 900), [strategies] {
            if (strategies->controller().loadedStrategies().size() != 4) {
                return false;
            }
            strategies->list()->list()->layoutNow();
            return true;
        });
        fake.on("GET", u"/strategies"_s, Reply::json(listPage(Json::array())));
        auto* empty = new StrategiesPage(listEnvironment(u"g1"_s));
        shoot(empty, u"strategies_empty_goal_"_s, QSize(1100, 700), [empty] {
            return empty->list() && empty->list()->currentView() == empty->emptyState();
        });

        fake.on("GET", u"/strategies/s1"_s, Reply::hanging());
        auto* loading = new StrategyDetailPage(environment());
        shoot(loading, u"strategy_loading_"_s, QSize(1000, 600), [] { return true; });
    }

private:
    static PrimaryButton* control(const QWidget* page)
    {
        return page->findChild<PrimaryButton*>(u"strategyControl"_s);
    }

    StrategiesPage::Environment listEnvironment(std::optional<QString> goalId = std::nullopt,
                                                bool mayManage = true)
    {
        StrategiesPage::Environment environment;
        environment.controller = std::make_unique<StrategiesListController>(
            StrategiesListController::Inputs{.goalId = std::move(goalId)});
        environment.launcher =
            std::make_unique<StrategySessionLauncher>(StrategySessionLauncher::Inputs{
                .push = [this](const QString& to) { m_pushed.append(to); }});
        environment.mayManage = mayManage;
        environment.push = [this](const QString& to) { m_pushed.append(to); };
        environment.screenContext = [this] { return &m_screen; };
        return environment;
    }

    StrategyDetailPage::Environment environment(bool mayManage = true)
    {
        StrategyDetailPage::Environment environment;
        environment.controller = std::make_unique<StrategyDetailController>(
            StrategyDetailController::Inputs{.id = u"s1"_s});
        environment.launcher =
            std::make_unique<StrategySessionLauncher>(StrategySessionLauncher::Inputs{
                .push = [this](const QString& to) { m_pushed.append(to); }});
        m_launcher = environment.launcher.get();
        environment.mayManage = mayManage;
        environment.push = [this](const QString& to) { m_pushed.append(to); };
        environment.close = [this](QWidget*) { ++m_closed; };
        environment.screenContext = [this] { return &m_screen; };
        environment.routePath = u"/strategies/s1"_s;
        return environment;
    }

    DioTestSupport::Fixture m_fixture;
    ActiveScreenContext m_screen;
    QStringList m_pushed;
    int m_closed = 0;
    StrategySessionLauncher* m_launcher = nullptr;
};

KELD_TEST(TestStrategyPages);
#include "tst_strategy_pages.moc"

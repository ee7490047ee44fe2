#include "support/await_task.h"
#include "support/dialog_wait.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/popup_reading.h"
#include "support/skeleton_reading.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/tst_dio_client_support.h"
#include "state/decision_fixtures.h"

#include "pages/decisions/decision_detail_page.h"
#include "pages/decisions/decisions_page.h"
#include "pages/decisions/widgets/decision_actions_section.h"
#include "pages/decisions/widgets/decision_scope_picker.h"
#include "state/active_screen_context.h"
#include "state/decisions/decision_detail_controller.h"
#include "state/decisions/decisions_list_controller.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_accordion.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/mixins/single_entity_screen_context.h"
#include "widgets/pagination/paginated_list_view.h"

#include <QApplication>
#include <QSlider>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace DecisionFixtures;
using Reply = FakeService::Reply;

namespace DecisionPagesTest {

QStringList labelTexts(const QWidget* root, const QString& name)
{
    QStringList out;
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>(name)) {
        if (label->isVisibleTo(root)) {
            out.append(label->text());
        }
    }
    return out;
}

Json manyRules(int count, int first = 0)
{
    Json items = Json::array();
    for (int i = first; i < first + count; ++i) {
        items.push_back(rule("r" + std::to_string(i), "Rule number " + std::to_string(i)));
    }
    return items;
}

Json bodyOf(const FakeService::RecordedRequest& request)
{
    return Json::parse(request.body.toStdString());
}

// "2025-04-11T12:00:00Z".
constexpr qint64 kNowMicros = 1744372800LL * 1000000;

} // namespace DecisionPagesTest

using namespace DecisionPagesTest;

// The standing rules list and detail pages against the fake service.
class TestDecisionPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
    }
    void cleanup() { m_fixture.tearDown(); }

    // Page 1 of 25; only a status change asks again; scrolling past 85% asks page 2.
    void listLoadsPagesAndOnlyTheStatusReloads()
    {
        FakeService& fake = m_fixture.fake();
        fake.onWhen(
            "GET", u"/decisions"_s,
            [](const FakeService::RecordedRequest& r) {
                return r.query.queryItemValue(u"page"_s) == u"2"_s;
            },
            [](const FakeService::RecordedRequest&) {
                return Reply::json(page(manyRules(5, 25), 2, 30));
            });
        fake.on("GET", u"/decisions"_s, Reply::json(page(manyRules(25), 1, 30)));
        auto* page = new DecisionsPage(environment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 700)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->controller().loadedRules().size(), 25, 5000);
        const auto first = fake.requestsTo("GET", u"/decisions"_s);
        QCOMPARE(first.size(), 1);
        QCOMPARE(first.first().query.queryItemValue(u"page"_s), u"1"_s);
        QCOMPARE(first.first().query.queryItemValue(u"limit"_s), u"25"_s);

        page->search()->setText(u"number 1"_s);
        page->controller().setScopeFilter(u"everywhere"_s);
        page->controller().setAutoSendFilter(true);
        QTest::qWait(50);
        QCOMPARE(fake.count("GET", u"/decisions"_s), 1);
        QCOMPARE(page->noMatchLine()->text(), u"Nothing matches your search."_s);
        QVERIFY(!page->contextView()->isVisibleTo(page));
        page->controller().clearFilters();
        page->search()->clear();
        QVERIFY(page->contextView()->isVisibleTo(page));

        LazyListView* rows = page->list()->list();
        rows->layoutNow();
        rows->scrollToOffset(1e9);
        QTRY_COMPARE_WITH_TIMEOUT(page->controller().loadedRules().size(), 30, 5000);
        QCOMPARE(fake.requestsTo("GET", u"/decisions"_s).last().query.queryItemValue(u"page"_s),
                 u"2"_s);

        fake.clearRequests();
        page->controller().setStatusFilter(u"PAUSED"_s);
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("GET", u"/decisions"_s), 1, 5000);
        QTest::qWait(50);
        QCOMPARE(fake.count("GET", u"/decisions"_s), 1);
        QCOMPARE(fake.requestsTo("GET", u"/decisions"_s).first().query.queryItemValue(u"status"_s),
                 u"PAUSED"_s);
    }

    void scopeQueryFiltersTheLoadedRules()
    {
        m_fixture.fake().on(
            "GET", u"/decisions"_s,
            Reply::json(page(
                Json::array({rule("r1", "Reddit", "ACTIVE", Json::array({"reddit.layer3"})),
                             rule("r2", "Everything", "ACTIVE", Json::array({"content.layer2"})),
                             rule("r3", "News", "PAUSED", Json::array({"news.layer3"})),
                             rule("r4", "Anywhere", "ACTIVE"), rule("r5", "Done", "ARCHIVED")}))));
        auto environmentFor = environment(u"watch:reddit"_s);
        auto* page = new DecisionsPage(std::move(environmentFor));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->controller().loadedRules().size(), 5, 5000);
        page->list()->list()->layoutNow();
        QCOMPARE(labelTexts(page, u"ruleSentence"_s).size(), 2);
        QCOMPARE(page->contextView()->inputs().summary, u"3 active, 2 paused"_s);
        QCOMPARE(page->contextView()->inputs().items.size(), 5);
    }

    void anUnknownScopeStillCountsAsAFilter()
    {
        m_fixture.fake().on("GET", u"/decisions"_s, Reply::json(page(Json::array())));
        auto* page = new DecisionsPage(environment(u"watch:nowhere"_s));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 700)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(page->list()->currentView() == page->list()->emptyState(), 5000);
        QVERIFY(page->controlsSlot()->isVisibleTo(page));
        QCOMPARE(page->controls()->filterPills().at(1)->label(), u"All places"_s);
        QTRY_COMPARE_WITH_TIMEOUT(labelTexts(page, u"decisionsEmptyTitle"_s),
                                  QStringList{u"No rules match this filter"_s}, 3000);
        QVERIFY(page->findChild<PrimaryButton*>(u"showAllRules"_s));
        QCOMPARE(page->contextView()->inputs().summary, u"No decisions yet."_s);
    }

    // Removing asks, shows the removal at once, and a failure brings the response back.
    void removingAResponseOnTheList()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/decisions"_s,
                Reply::json(
                    page(Json::array({rule("r1", "A", "ACTIVE", Json::array(), threeActions())}))));
        fake.on("PUT", u"/decisions/r1"_s, Reply::json({{"message", "no"}}, 500));
        auto* page = new DecisionsPage(environment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 700)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->controller().loadedRules().size(), 1, 5000);
        auto removing = page->confirmRemoveResponse(u"r1"_s, 1);
        ElegantDialogSurface* dialog = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (dialog = host->findChild<ElegantDialogSurface*>()); },
                                2000));
        // Removing is the red button's: Enter would keep the response.
        QTest::mouseClick(dialog->findChild<QWidget*>(u"dialogConfirm"_s), Qt::LeftButton);
        TestAwait::awaitTask(std::move(removing));
        const Json sent = bodyOf(fake.requestsTo("PUT", u"/decisions/r1"_s).first()).at("actions");
        QCOMPARE(int(sent.size()), 2);
        QCOMPARE(sent.at(1).at("sortOrder").get<int>(), 1);
        QCOMPARE(QString::fromStdString(sent.at(1).at("id").get<std::string>()), u"a3"_s);
        QVERIFY(shownToastTitles().contains(u"Couldn't remove"_s));
        QCOMPARE(page->controller().responsesOf(page->controller().loadedRules().first()).size(),
                 3);
    }

    void readOnlyWithoutTheManagementPermission()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/decisions"_s,
                Reply::json(page(Json::array(
                    {rule("r1", "A", "ACTIVE", Json::array({"news.layer3"}), threeActions())}))));
        fake.on("GET", u"/decisions/r1"_s,
                Reply::json(envelope(
                    rule("r1", "A", "ACTIVE", Json::array({"news.layer3"}), threeActions()))));
        fake.on("GET", u"/decisions/r1/executions"_s, Reply::json(envelope(Json::array())));
        auto listEnv = environment();
        listEnv.canManage = false;
        auto* list = new DecisionsPage(std::move(listEnv));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(list, QSize(1000, 700)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(list->controller().loadedRules().size(), 1, 5000);
        list->list()->list()->layoutNow();
        ElegantAccordion* row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = list->findChild<ElegantAccordion*>(u"ruleRow"_s)), 3000);
        row->setExpanded(true);
        QTRY_COMPARE_WITH_TIMEOUT(labelTexts(list, u"actionProse"_s).size(), 3, 3000);
        QVERIFY(!list->findChild<PrimaryButton*>(u"addRule"_s));
        QVERIFY(!list->findChild<QWidget*>(u"ruleEdit"_s));
        QVERIFY(!list->findChild<QWidget*>(u"actionMenu"_s));

        auto detailEnv = detailEnvironment(u"r1"_s);
        detailEnv.canManage = false;
        auto* detail = new DecisionDetailPage(std::move(detailEnv));
        std::unique_ptr<OverlayHost> detailHost(openOverlayWindow(detail, QSize(1000, 900)));
        QTRY_VERIFY_WITH_TIMEOUT(detail->controller().executions().has_value(), 5000);
        QVERIFY(!detail->findChild<QWidget*>(u"ruleToggle"_s));
        QVERIFY(!detail->findChild<QWidget*>(u"conditionEdit"_s));
        QVERIFY(!detail->findChild<QWidget*>(u"actionMenu"_s));
        QVERIFY(!detail->findChild<QWidget*>(u"scopeEdit"_s));
        QVERIFY(!detail->findChild<QWidget*>(u"ruleMenu"_s));
        ElegantSwitch* reach = detail->findChild<ElegantSwitch*>(u"reachMeSwitch"_s);
        QVERIFY(reach && !reach->isEnabled());
        const QList<TextActionButton*> chips =
            detail->findChildren<TextActionButton*>(u"priorityChip"_s);
        QCOMPARE(chips.size(), 4);
        for (TextActionButton* chip : chips) {
            QVERIFY(!chip->isEnabled());
        }
    }

    // The rule's menu stands in the bar only once the rule is known and opens under itself, its
    // Delete asking first; a response's menu lists what may be done with it.
    void theMenusOpenUnderTheirButtons()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/decisions/r1"_s,
                Reply::json(envelope(rule("r1", "A", "ACTIVE", Json::array(), threeActions())))
                    .withDelay(std::chrono::milliseconds(300)));
        fake.on("GET", u"/decisions/r1/executions"_s, Reply::json(envelope(Json::array())));
        auto* detail = new DecisionDetailPage(detailEnvironment(u"r1"_s));
        // Narrow: the page's own bar holds the menu.
        std::unique_ptr<OverlayHost> host(openOverlayWindow(detail, QSize(500, 900)));
        QVERIFY(host);
        auto* menu = detail->findChild<TopBarIconButton*>(u"ruleMenu"_s);
        QVERIFY(menu);
        QVERIFY(!detail->controller().rule().has_value());
        QVERIFY(!menu->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(detail->controller().rule().has_value(), 5000);
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->accessibleName(), u"More"_s);
        QCOMPARE(menu->toolTip(), u"More"_s);
        ElegantPopupMenu* popup = pressForPopup(menu, host.get());
        QVERIFY(popup);
        QCOMPARE(popupLabels(popup), QStringList{u"Delete"_s});
        QTest::mouseClick(popup->rowWidget(0), Qt::LeftButton);
        ElegantDialogSurface* dialog = waitForShownDialog(host.get());
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QWidget*>(u"dialogCancel"_s), Qt::LeftButton);
        QTRY_VERIFY(!host->findChild<ElegantDialogSurface*>());
        QTRY_VERIFY(!host->findChild<ElegantPopupMenu*>());
        QCOMPARE(fake.count("DELETE", u"/decisions/r1"_s), 0);

        QWidget* response = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((response = detail->findChild<QWidget*>(u"actionMenu"_s)), 3000);
        popup = pressForPopup(response, host.get());
        QVERIFY(popup);
        QCOMPARE(popupLabels(popup), (QStringList{u"Edit"_s, u"Move down"_s, u"Remove"_s}));
    }

    // The detail page's loads, the priority chips, status, and times by the injected clock.
    void detailShowsAndChangesTheRule()
    {
        m_fixture.clock().set(kNowMicros);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/decisions/r1"_s,
                Reply::json(envelope(rule("r1", "A supplier emails me", "COMPLETED"))));
        fake.on("GET", u"/decisions/r1/executions"_s,
                Reply::json(envelope(
                    Json{{"items", Json::array({{{"type", "DRAFT"},
                                                 {"summary", "Drafted"},
                                                 {"createdAt", "2025-04-11T10:30:00Z"}},
                                                {{"type", "CONVERSATION"},
                                                 {"summary", ""},
                                                 {"status", "sent"},
                                                 {"createdAt", "2025-04-03T12:00:00Z"}}})}})));
        Json failedPriority = {{"message", "no"}};
        fake.onWhen(
            "PUT", u"/decisions/r1"_s,
            [](const FakeService::RecordedRequest& r) { return r.body.contains("URGENT"); },
            [failedPriority](const FakeService::RecordedRequest&) {
                return Reply::json(failedPriority, 500);
            });
        fake.on("PUT", u"/decisions/r1"_s,
                Reply::json(envelope(rule("r1", "A supplier emails me", "ACTIVE"))));
        auto* detail = new DecisionDetailPage(detailEnvironment(u"r1"_s));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(detail, QSize(1000, 1200)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(detail->controller().executions().has_value(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(labelTexts(detail, u"executionWhen"_s),
                                  (QStringList{u"1h ago"_s, u"sent · 3/4/2025"_s}), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!labelTexts(detail, u"ruleProvenance"_s).isEmpty(), 3000);
        QVERIFY(labelTexts(detail, u"ruleProvenance"_s)
                    .first()
                    .startsWith(u"Added yesterday at 06:00 · Updated today at 11:00"_s));

        TestAwait::awaitTask(detail->controller().toggleStatus());
        QCOMPARE(QString::fromStdString(
                     bodyOf(fake.requestsTo("PUT", u"/decisions/r1"_s).last()).dump()),
                 uR"({"status":"ACTIVE"})"_s);
        TestAwait::awaitTask(detail->controller().setPriority(DecisionPriority::CRITICAL));
        QCOMPARE(QString::fromStdString(
                     bodyOf(fake.requestsTo("PUT", u"/decisions/r1"_s).last()).dump()),
                 uR"({"priority":"URGENT"})"_s);
        QVERIFY(shownToastTitles().contains(u"Couldn't save"_s));
        TextActionButton* selected = nullptr;
        for (TextActionButton* chip : detail->findChildren<TextActionButton*>(u"priorityChip"_s)) {
            if (chip->property("selected").toBool()) {
                selected = chip;
            }
        }
        QVERIFY(selected);
        QCOMPARE(selected->property("priority").toString(), u"Medium"_s);
    }

    // The pencil beside "What I watch for" opens its editor with the keyboard in it: select all,
    // erase and Enter edit the text, and Pause, the first control of the part built anew, takes
    // none of it.
    void theConditionEditorTakesTheKeyboard()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/decisions/r1"_s,
                Reply::json(envelope(rule("r1", "A supplier emails me", "ACTIVE"))));
        fake.on("GET", u"/decisions/r1/executions"_s,
                Reply::json(envelope(Json{{"items", Json::array()}})));
        auto* detail = new DecisionDetailPage(detailEnvironment(u"r1"_s));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(detail, QSize(1000, 1200)));
        QVERIFY(host);
        QWidget* edit = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((edit = detail->findChild<QWidget*>(u"conditionEdit"_s)), 5000);
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QTRY_VERIFY(detail->conditionField());
        QTRY_COMPARE(QApplication::focusWidget(), detail->conditionField()->editor());
        QTest::qWait(50);
        QCOMPARE(QApplication::focusWidget(), detail->conditionField()->editor());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(100);
        QCOMPARE(fake.count("PUT", u"/decisions/r1"_s), 0);
        QVERIFY(detail->conditionField());
        QVERIFY(!detail->conditionField()->text().contains(u"supplier"_s));
    }

    void aTransportFailureReadsAsAMissingRule()
    {
        m_fixture.fake().on("GET", u"/decisions/x"_s, Reply::dropped());
        auto* detail = new DecisionDetailPage(detailEnvironment(u"x"_s));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(detail, QSize(900, 700)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(detail->states()->phase(), PageStates::Phase::error, 5000);
        QCOMPARE(labelTexts(detail, u"stateCardTitle"_s), QStringList{u"I can't find this rule"_s});
        QCOMPARE(labelTexts(detail, u"stateCardMessage"_s),
                 QStringList{u"It may have been deleted."_s});
        auto* back = detail->findChild<QWidget*>(u"stateCardAction"_s);
        QVERIFY(back);
        QCOMPARE(back->accessibleName(), u"Back to your rules"_s);
        QVERIFY(!detail->screenContext()->buildSnapshot());
    }

    // While the rule loads the page shows two cards shaped like the hero card (the status chip,
    // the section label and two lines of the condition) and the scope section (its label over a
    // row of chips), each shape painted.
    void loadingShowsTheHeroAndScopeShapes()
    {
        m_fixture.fake().on("GET", u"/decisions/r1"_s,
                            Reply::json(envelope(rule("r1", "A supplier emails me")))
                                .withDelay(std::chrono::seconds(5)));
        auto* detail = new DecisionDetailPage(detailEnvironment(u"r1"_s));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(detail, QSize(900, 700)));
        QVERIFY(host);
        QWidget* skeleton = nullptr;
        QTRY_VERIFY((skeleton = detail->findChild<QWidget*>(u"ruleSkeleton"_s)) &&
                    skeleton->isVisible());
        QCOMPARE(detail->states()->phase(), PageStates::Phase::loading);
        const QList<SkeletonBlock*> cards = SkeletonReading::blocks(skeleton);
        QCOMPARE(cards.size(), 2);
        QVERIFY(cards.at(0)->mapTo(skeleton, QPoint()).y() <
                cards.at(1)->mapTo(skeleton, QPoint()).y());
        using Kind = SkeletonShape::Kind;
        struct Expected {
            int card;
            Kind kind;
            QRectF rect; // in the card's block; a width of 0 reaches 16 short of its right edge
            bool secondary;
        };
        const QList<Expected> table{
            {0, Kind::block, {16, 14, 72, 22}, false}, // status chip
            {0, Kind::bar, {16, 46, 120, 12}, false},  // "What I watch for"
            {0, Kind::bar, {16, 68, 0, 20}, false},    // the condition ...
            {0, Kind::bar, {16, 96, 220, 20}, true},   // ... and its second line
            {1, Kind::bar, {16, 14, 130, 12}, false},  // "Where this applies"
            {1, Kind::block, {16, 36, 96, 22}, false}, // scope chips
            {1, Kind::block, {120, 36, 128, 22}, false}, {1, Kind::block, {256, 36, 80, 22}, false},
        };
        QList<int> seen(2, 0);
        for (const Expected& row : table) {
            const SkeletonBlock* card = cards.at(row.card);
            QVERIFY(seen[row.card] < card->shapes().size());
            const SkeletonShape& shape = card->shapes().at(seen[row.card]++);
            QRectF want = row.rect;
            if (want.width() == 0) {
                want.setRight(card->width() - 16);
            }
            QCOMPARE(shape.kind, row.kind);
            QCOMPARE(shape.placed(card->width()), want);
            QCOMPARE(shape.secondary, row.secondary);
        }
        QCOMPARE(seen, (QList<int>{int(cards.at(0)->shapes().size()),
                                   int(cards.at(1)->shapes().size())}));
        QCOMPARE(SkeletonReading::firstUnpainted(skeleton->grab().toImage(),
                                                 SkeletonReading::shapes(skeleton)),
                 -1);
    }

    // The editor sheet: adding with "Send it when I'm sure", and a reply that kept asking first.
    void theOptionEditorReportsALostSendChoice()
    {
        FakeService& fake = m_fixture.fake();
        const Json two = Json::array({action("a1", "Draft a reply", 0), action("a2", "Tell", 1)});
        fake.on("GET", u"/decisions/r1"_s,
                Reply::json(envelope(rule("r1", "A", "ACTIVE", Json::array(), two))));
        fake.on("GET", u"/decisions/r1/executions"_s, Reply::json(envelope(Json::array())));
        Json three = two;
        three.push_back(action("a3", "Call them", 2, true));
        fake.on("PUT", u"/decisions/r1"_s,
                Reply::json(envelope(rule("r1", "A", "ACTIVE", Json::array(), three))));
        auto* detail = new DecisionDetailPage(detailEnvironment(u"r1"_s));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(detail, QSize(1000, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(detail->controller().rule().has_value(), 5000);
        auto opening = detail->openActionEditor(std::nullopt);
        DecisionActionEditorForm* form = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] { return (form = host->findChild<DecisionActionEditorForm*>()); }, 2000));
        QCOMPARE(form->slider()->value(), 6);
        QCOMPARE(form->importanceText(), u"Routine"_s);
        QVERIFY(!form->canSave());
        form->proseField()->setText(u"  Call them  "_s);
        form->slider()->setValue(9);
        QCOMPARE(form->importanceText(), u"Critical"_s);
        form->sendChoice()->setValue(false);
        Q_EMIT form->sendChoice()->changed(false);
        form->submit();
        TestAwait::awaitTask(std::move(opening));
        const Json sent = bodyOf(fake.requestsTo("PUT", u"/decisions/r1"_s).last()).at("actions");
        QCOMPARE(int(sent.size()), 3);
        QVERIFY(!sent.at(2).contains("id"));
        QCOMPARE(sent.at(2).at("sortOrder").get<int>(), 2);
        QCOMPARE(QString::fromStdString(sent.at(2).at("prose").get<std::string>()), u"Call them"_s);
        QCOMPARE(sent.at(2).at("requiresApproval").get<bool>(), false);
        QVERIFY(shownToastTitles().contains(u"Saved everything else"_s));
    }

    // The footer and the execution rows read the clock digits and date their text gives.
    void detailTimesReadAsWritten_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("updatedAt");
        QTest::addColumn<QString>("executedAt");
        QTest::addColumn<QString>("provenance");
        QTest::addColumn<QString>("when");
        QTest::newRow("offsets") << u"2025-04-10T11:30:00+05:30"_s << u"2025-04-11T16:00:00+05:00"_s
                                 << u"2025-04-03T23:00:00-05:00"_s
                                 << u"Added yesterday at 11:30 · Updated today at 16:00"_s
                                 << u"3/4/2025"_s;
        QTest::newRow("utc") << u"2025-04-10T06:00:00Z"_s << u"2025-04-11T11:00:00Z"_s
                             << u"2025-04-04T04:00:00Z"_s
                             << u"Added yesterday at 06:00 · Updated today at 11:00"_s
                             << u"4/4/2025"_s;
    }
    void detailTimesReadAsWritten()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, updatedAt);
        QFETCH(QString, executedAt);
        QFETCH(QString, provenance);
        QFETCH(QString, when);
        m_fixture.clock().set(kNowMicros);
        FakeService& fake = m_fixture.fake();
        Json shown = rule("r1", "A supplier emails me");
        shown["createdAt"] = createdAt.toStdString();
        shown["updatedAt"] = updatedAt.toStdString();
        fake.on("GET", u"/decisions/r1"_s, Reply::json(envelope(shown)));
        fake.on("GET", u"/decisions/r1/executions"_s,
                Reply::json(envelope(
                    Json{{"items", Json::array({{{"type", "DRAFT"},
                                                 {"summary", "Drafted"},
                                                 {"createdAt", executedAt.toStdString()}}})}})));
        auto* detail = new DecisionDetailPage(detailEnvironment(u"r1"_s));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(detail, QSize(1000, 1200)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(labelTexts(detail, u"executionWhen"_s), QStringList{when}, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!labelTexts(detail, u"ruleProvenance"_s).isEmpty(), 3000);
        QCOMPARE(labelTexts(detail, u"ruleProvenance"_s).first(), provenance);
    }

    void thePickerOpensOnTheScopeAndSavesWhatChanged()
    {
        int saves = 0;
        QStringList saved;
        DecisionScopeSection::Inputs inputs;
        inputs.tags = QStringList{u"pipeline:messaging"_s, u"subject:Abc"_s};
        inputs.canEdit = true;
        inputs.save = [&](QStringList tags) -> QCoro::Task<bool> {
            ++saves;
            saved = tags;
            co_return true;
        };
        inputs.loadSubjects = []() -> QCoro::Task<QList<DecisionSubjectChoice>> {
            co_return QList<DecisionSubjectChoice>{{u"Abc"_s, u"Ana"_s}};
        };
        auto* section = new DecisionScopeSection(inputs);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(section, QSize(700, 900)));
        QVERIFY(host);
        QCOMPARE(section->chipTexts(),
                 (QStringList{u"Every message channel"_s, u"1 person or topic"_s}));
        auto opening = section->openPicker();
        DecisionScopePickerForm* picker = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] { return (picker = host->findChild<DecisionScopePickerForm*>()); }, 2000));
        QCOMPARE(picker->model().messagingChannels().size(), 3);
        QCOMPARE(labelTexts(picker, u"scopeDropWarning"_s),
                 QStringList{u"Saving will remove: 1 person or topic."_s});
        picker->toggleKey(u"instagram-dm"_s);
        picker->submit();
        TestAwait::awaitTask(std::move(opening));
        QCOMPARE(saves, 1);
        QCOMPARE(saved, (QStringList{u"pipeline:messaging"_s, u"provider:whatsapp"_s,
                                     u"provider:facebook-messenger"_s}));
        QVERIFY(shownToastTitles().contains(u"Saved"_s));

        inputs.tags = QStringList{u"pipeline:messaging"_s};
        auto* plain = new DecisionScopeSection(inputs);
        host->setPage(plain);
        auto unchanged = plain->openPicker();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return (picker = host->findChild<DecisionScopePickerForm*>()) &&
                       picker->isVisible();
            },
            2000));
        picker->submit();
        TestAwait::awaitTask(std::move(unchanged));
        QCOMPARE(saves, 1);
    }

    // While a scope save waits for its reply, Edit shows a spinner and opens nothing, a second
    // save is refused, and the one save then reads "Saved" with the rule's new scope.
    void aScopeSaveHoldsTheSectionUntilItsReply()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/decisions/r1"_s,
                Reply::json(envelope(rule("r1", "A supplier emails me", "ACTIVE",
                                          Json::array({"pipeline:messaging"})))));
        fake.on("GET", u"/decisions/r1/executions"_s,
                Reply::json(envelope(Json{{"items", Json::array()}})));
        fake.on("PUT", u"/decisions/r1"_s,
                Reply::json(envelope(rule("r1", "A supplier emails me", "ACTIVE",
                                          Json::array({"news.layer3"}))))
                    .withDelay(std::chrono::milliseconds(800)));
        auto* detail = new DecisionDetailPage(detailEnvironment(u"r1"_s));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(detail, QSize(1000, 1200)));
        QVERIFY(host);
        auto section = [detail]() -> DecisionScopeSection* {
            return detail->findChild<DecisionScopeSection*>();
        };
        QTRY_VERIFY_WITH_TIMEOUT(section(), 5000);
        auto first = section()->applyPickerResult(QStringList{u"news.layer3"_s});
        QTRY_VERIFY_WITH_TIMEOUT(section() && section()->findChild<IndeterminateSpinner*>(), 500);
        auto* edit = section()->findChild<TextActionButton*>(u"scopeEdit"_s);
        QVERIFY(edit);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::qWait(100);
        QVERIFY(!host->findChild<DecisionScopePickerForm*>());
        TestAwait::awaitTask(section()->applyPickerResult(QStringList{u"pipeline:engagement"_s}));
        QVERIFY(!TestAwait::awaitTask(
            detail->controller().saveBoundTo(QStringList{u"pipeline:engagement"_s})));
        QCOMPARE(fake.count("PUT", u"/decisions/r1"_s), 1);
        QVERIFY(!shownToastTitles().contains(u"Couldn't save"_s));

        TestAwait::awaitTask(std::move(first));
        QVERIFY(shownToastTitles().contains(u"Saved"_s));
        QVERIFY(!shownToastTitles().contains(u"Couldn't save"_s));
        QCOMPARE(fake.count("PUT", u"/decisions/r1"_s), 1);
        QTRY_VERIFY_WITH_TIMEOUT(section() && !section()->findChild<IndeterminateSpinner*>() &&
                                     section()->chipTexts() == QStringList{u"News"_s},
                                 2000);
    }

    // The chosen mode's mark is a disc in the accent colour holding a check in the colour on it.
    void theChosenModeMarkIsFilled()
    {
        auto* form = new DecisionScopePickerForm(QStringList{u"pipeline:messaging"_s},
                                                 []() -> QCoro::Task<QList<DecisionSubjectChoice>> {
                                                     co_return QList<DecisionSubjectChoice>();
                                                 });
        std::unique_ptr<OverlayHost> host(openOverlayWindow(form, QSize(600, 900)));
        QVERIFY(host);
        const QList<QWidget*> marks = form->findChildren<QWidget*>(u"scopeChosenMark"_s);
        QCOMPARE(marks.size(), 1);
        QWidget* mark = marks.first();
        QTRY_VERIFY(mark->width() > 8);
        const QImage painted = mark->grab().toImage();
        const QColor accent = QColor::fromRgba(AppTheme::accent);
        const QColor on = AppTheme::tokens(mark).onAccent;
        auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 &&
                   qAbs(a.blue() - b.blue()) < 24;
        };
        // Above the check, inside the disc.
        const qreal ratio = painted.devicePixelRatio();
        QVERIFY(near(painted.pixelColor(int(painted.width() / 2), int(5 * ratio)), accent));
        int onPixels = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                onPixels += near(painted.pixelColor(x, y), on) ? 1 : 0;
            }
        }
        QVERIFY(onPixels > 4);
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
        const Json rules = Json::array(
            {rule("r1", "A supplier emails me about a late delivery", "ACTIVE",
                  Json::array({"pipeline:messaging", "provider:whatsapp"}), threeActions()),
             rule("r2", "Someone mentions our prices on Reddit", "PAUSED",
                  Json::array({"reddit.layer3"})),
             rule("r3", "A competitor launches a new product", "ACTIVE",
                  Json::array({"news.layer2"}), Json::array({action("b1", "Summarise it", 0)}))});
        fake.on("GET", u"/decisions"_s, Reply::json(page(rules)));
        fake.on("GET", u"/decisions/r1"_s,
                Reply::json(envelope(
                    rule("r1", "A supplier emails me about a late delivery", "ACTIVE",
                         Json::array({"pipeline:messaging", "provider:whatsapp", "news.layer3"}),
                         threeActions()))));
        fake.on("GET", u"/decisions/r1/executions"_s,
                Reply::json(envelope(
                    Json{{"items", Json::array({{{"type", "DRAFT"},
                                                 {"summary", "Drafted a reply to Porto Supplies"},
                                                 {"status", "pending"},
                                                 {"createdAt", "2025-04-11T10:30:00Z"}}})}})));
        const QString tag = Gallery::tag(dark, 1.0);
        auto shoot = [&](QWidget* page, const QString& name, QSize size,
                         const std::function<bool()>& ready,
                         const std::function<void(OverlayHost*)>& before = {}) {
            std::unique_ptr<OverlayHost> host(openOverlayWindow(page, size));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, 1.0);
            QTRY_VERIFY_WITH_TIMEOUT(ready(), 5000);
            if (before) {
                before(host.get());
            }
            finishAnimations(host.get());
            QTest::qWait(50);
            finishAnimations(host.get());
            QVERIFY(!Gallery::save(host.get(), name + tag, size).isEmpty());
        };
        auto* list = new DecisionsPage(environment());
        shoot(
            list, u"decisions_list_"_s, QSize(1100, 800),
            [list] { return list->controller().loadedRules().size() == 3; },
            [list](OverlayHost*) {
                list->list()->list()->layoutNow();
                if (auto* row = list->findChild<ElegantAccordion*>(u"ruleRow"_s)) {
                    row->setExpanded(true);
                }
            });
        auto* filtered = new DecisionsPage(environment(u"subject"_s));
        shoot(filtered, u"decisions_no_match_"_s, QSize(1100, 600),
              [filtered] { return filtered->noMatchLine()->isVisibleTo(filtered); });
        fake.on("GET", u"/decisions"_s, Reply::json(page(Json::array())));
        auto* empty = new DecisionsPage(environment());
        shoot(empty, u"decisions_empty_"_s, QSize(1100, 700), [empty] {
            return empty->list() && empty->list()->currentView() == empty->list()->emptyState();
        });
        auto* emptyFiltered = new DecisionsPage(environment(u"business"_s));
        shoot(emptyFiltered, u"decisions_empty_filtered_"_s, QSize(1100, 700), [emptyFiltered] {
            return emptyFiltered->list() &&
                   emptyFiltered->list()->currentView() == emptyFiltered->list()->emptyState();
        });
        auto* detail = new DecisionDetailPage(detailEnvironment(u"r1"_s));
        shoot(detail, u"decision_detail_"_s, QSize(1000, 1500),
              [detail] { return detail->controller().executions().has_value(); });
        fake.on(
            "GET", u"/decisions/slow"_s,
            Reply::json(envelope(rule("slow", "A slow rule"))).withDelay(std::chrono::seconds(30)));
        auto* loading = new DecisionDetailPage(detailEnvironment(u"slow"_s));
        shoot(loading, u"decision_detail_loading_"_s, QSize(1000, 700),
              [loading] { return loading->findChild<QWidget*>(u"ruleSkeleton"_s) != nullptr; });
        fake.on("GET", u"/decisions/gone"_s, Reply::dropped());
        auto* gone = new DecisionDetailPage(detailEnvironment(u"gone"_s));
        shoot(gone, u"decision_detail_not_found_"_s, QSize(1000, 700),
              [gone] { return gone->states()->phase() == PageStates::Phase::error; });
        auto* editorHost = new DecisionDetailPage(detailEnvironment(u"r1"_s));
        shoot(
            editorHost, u"decision_option_editor_"_s, QSize(1000, 900),
            [editorHost] { return editorHost->controller().rule().has_value(); },
            [editorHost](OverlayHost* host) {
                AsyncErrors::detach(editorHost->openActionEditor(0));
                QTest::qWaitFor([host] { return host->findChild<DecisionActionEditorForm*>(); },
                                2000);
            });
        DecisionScopeSection::Inputs inputs;
        inputs.tags = QStringList{u"pipeline:messaging"_s, u"subject:Abc"_s};
        inputs.canEdit = true;
        inputs.loadSubjects = []() -> QCoro::Task<QList<DecisionSubjectChoice>> {
            co_return QList<DecisionSubjectChoice>();
        };
        auto* section = new DecisionScopeSection(inputs);
        shoot(
            section, u"decision_scope_picker_"_s, QSize(800, 1000), [] { return true; },
            [section](OverlayHost* host) {
                AsyncErrors::detach(section->openPicker());
                QTest::qWaitFor([host] { return host->findChild<DecisionScopePickerForm*>(); },
                                2000);
            });
    }

private:
    DecisionsPage::Environment environment(std::optional<QString> scope = std::nullopt)
    {
        DecisionsPage::Environment environment;
        environment.controller = std::make_unique<DecisionsListController>(
            DecisionsListController::Inputs{.scope = std::move(scope)});
        environment.screenContext = [this] { return &m_screen; };
        return environment;
    }
    DecisionDetailPage::Environment detailEnvironment(const QString& id)
    {
        DecisionDetailPage::Environment environment;
        environment.controller =
            std::make_unique<DecisionDetailController>(DecisionDetailController::Inputs{.id = id});
        environment.screenContext = [this] { return &m_screen; };
        environment.routePath = u"/decisions/"_s + id;
        return environment;
    }

    DioTestSupport::Fixture m_fixture;
    ActiveScreenContext m_screen;
};

KELD_TEST(TestDecisionPages);
#include "tst_decision_pages.moc"

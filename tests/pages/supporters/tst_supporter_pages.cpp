#include "support/overlay_window.h"
#include "support/skeleton_reading.h"
#include "support/test_registry.h"
#include "support/wheel_pull.h"

#include "services/tst_dio_client_support.h"
#include "supporter_page_fixtures.h"

#include "app/router/page_results.h"
#include "pages/supporters/associates_page.h"
#include "pages/supporters/edit_support_page.h"
#include "pages/supporters/my_keld_card_page.h"
#include "pages/supporters/my_leaders_page.h"
#include "pages/supporters/my_supporters_page.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "widgets/supporters/supporter_widgets.h"
#include "pages/supporters/support_join_page.h"
#include "pages/supporters/support_url_entry_page.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/router_navigator.h"
#include "utils/async_errors.h"
#include "utils/page_pop_value.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace SupporterPageFixtures;
using Reply = FakeService::Reply;

namespace {

bool answerDialog(QWidget* host, const char* button)
{
    ElegantDialogSurface* dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = host->findChild<ElegantDialogSurface*>()); },
                         2000)) {
        return false;
    }
    auto* found = dialog->findChild<QAbstractButton*>(QString::fromLatin1(button));
    if (!found) {
        return false;
    }
    found->click();
    return true;
}

void typeInto(ElegantTextField* field, const QString& text)
{
    auto* editor = qobject_cast<QLineEdit*>(field->editor());
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, text);
}

AssociatesPage::Environment associates(bool canManage)
{
    return {.makeBotTab =
                [canManage] {
                    return std::make_unique<BotTabController>(
                        BotTabController::Inputs{.canGenerate = canManage});
                },
            .makeSupportersTab =
                [canManage] {
                    return std::make_unique<SupportersTabController>(
                        SupportersTabController::Inputs{.canManage = canManage});
                }};
}

bool reloads(const std::optional<QVariant>& value)
{
    return value && (value->toString() == QLatin1String("withdrawn") ||
                     (value->metaType() == QMetaType::fromType<bool>() && value->toBool()));
}

} // namespace

// The supporter pages over their controllers against the fake service: what the user sees after
// each step and where each action leads.
class TestSupporterPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    // Blank text says so and sends nothing; a 404 says the link was not found; a found card
    // pushes its join page, and coming back shows the text, no error and "Continue" enabled.
    void linkEntry()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters/by-slug/nope"), Reply::json({}, 404));
        fake.on("GET", QStringLiteral("/supporters/by-slug/dana-lee"),
                Reply::json(success(card())));
        QStringList pushed;
        auto* page = new SupportUrlEntryPage(
            {.controller = std::make_unique<SupportEntryController>(),
             .push = [&](const QString& location) { pushed.append(location); },
             .webHost = QStringLiteral("quobel-keld.invalid")});
        std::unique_ptr<QWidget> host(openOverlayWindow(page, QSize(800, 700)));
        QVERIFY(host);
        QCOMPARE(page->field()->hintText(), QStringLiteral("quobel-keld.invalid/support/…"));
        page->continueButton()->click();
        QCOMPARE(page->errorText(), QStringLiteral("Please paste a support link or slug."));
        QCOMPARE(fake.requests().size(), 0);
        typeInto(page->field(), QStringLiteral("https://x.org/support/nope"));
        QCOMPARE(page->errorText(), QString());
        page->continueButton()->click();
        QTRY_COMPARE(page->errorText(),
                     QStringLiteral("We couldn't find that support link. Make sure you copied it "
                                    "in full."));
        typeInto(page->field(), QStringLiteral("supporters/dana-lee"));
        page->continueButton()->click();
        QTRY_COMPARE(pushed, QStringList{QStringLiteral("/support-join/card-7")});
        QCOMPARE(page->field()->text(), QStringLiteral("supporters/dana-lee"));
        QCOMPARE(page->errorText(), QString());
        QVERIFY(page->continueButton()->isEnabled());
        QCOMPARE(page->continueButton()->text(), QStringLiteral("Continue"));
    }

    // Pledging shows the confirmed state; the office bot then goes home through
    // "/supporter-home"; a pledge refused as already supporting shows its text.
    void join_data()
    {
        QTest::addColumn<Reply>("pledge");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("pledged") << Reply::json(success({{"id", "r-1"}})) << true;
        QTest::newRow("already supporting")
            << Reply::json({{"message", "already supporting"}}, 400) << false;
    }
    void join()
    {
        QFETCH(Reply, pledge);
        QFETCH(bool, confirmed);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters/card/card-7"), Reply::json(success(card())));
        fake.on("POST", QStringLiteral("/supporters/confirm"),
                QList<Reply>{pledge, Reply::json(success({{"id", "r-1"}}))});
        QStringList went;
        auto* page = new SupportJoinPage(
            {.controller = std::make_unique<SupportJoinController>(SupportJoinController::Inputs{
                 .cardId = QStringLiteral("card-7"),
                 .refreshSession = []() -> QCoro::Task<void> { co_return; }}),
             .go = [&](const QString& location) { went.append(location); }});
        std::unique_ptr<QWidget> host(openOverlayWindow(page, QSize(800, 800)));
        QVERIFY(host);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        auto* pledgeButton = page->findChild<CleanButton*>(QStringLiteral("pledgeButton"));
        QVERIFY(pledgeButton);
        pledgeButton->click();
        if (!confirmed) {
            QTRY_COMPARE(page->states()->phase(), PageStates::Phase::error);
            QCOMPARE(page->states()->errorMessage(),
                     QStringLiteral("You are already supporting this leader."));
            return;
        }
        QTRY_VERIFY(page->findChild<CleanButton*>(QStringLiteral("officeBotButton")));
        page->findChild<CleanButton*>(QStringLiteral("officeBotButton"))->click();
        QTRY_COMPARE(went, QStringList{QStringLiteral("/supporter-home")});
    }

    // The leaders list loads again after a saved level or a withdrawal, not after the back
    // arrow.
    void leadersReload_data()
    {
        QTest::addColumn<QString>("leave"); // save, withdraw, back
        QTest::addColumn<int>("loads");
        QTest::newRow("saved") << "save" << 2;
        QTest::newRow("withdrawn") << "withdraw" << 2;
        QTest::newRow("back arrow") << "back" << 1;
    }
    void leadersReload()
    {
        QFETCH(QString, leave);
        QFETCH(int, loads);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters/my-leaders"),
                Reply::json(success({{"leaders",
                                      {{{"leader", {{"id", "l-1"}, {"name", "Dana Lee"}}},
                                        {"category", "i"},
                                        {"createdAt", "2026-01-01T00:00:00Z"}}}}})));
        fake.on("PUT", QStringLiteral("/supporters/l-1/relationship"),
                Reply::json(success({{"id", "r"}})));
        fake.on("DELETE", QStringLiteral("/supporters/l-1/relationship"),
                Reply::json(success({{"id", "r"}})));
        auto* navigator = new RouterNavigator(QStringLiteral("test"));
        QPointer<EditSupportPage> edit;
        auto* page = new MyLeadersPage(
            {.controller = std::make_unique<MyLeadersController>(),
             .openEditSupport = [&edit](QWidget* context, MyLeadersController::EditTarget target)
                 -> QCoro::Task<bool> {
                 edit = new EditSupportPage(std::make_unique<EditSupportController>(
                     EditSupportController::Inputs{.leaderId = target.leaderId,
                                                   .leaderName = target.leaderName,
                                                   .category = target.category}));
                 auto opening = pushPageForResult(context, edit);
                 const std::optional<QVariant> value = co_await std::move(opening);
                 co_return reloads(value);
             }});
        navigator->push({page});
        std::unique_ptr<QWidget> host(openOverlayWindow(navigator, QSize(1000, 800)));
        QVERIFY(host);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        AsyncErrors::detach(page->editSupport(page->controller()->entries().first()));
        QTRY_VERIFY(edit);
        QCOMPARE(edit->controller()->selectedLevel(), QStringLiteral("FULL"));
        if (leave == QLatin1String("save")) {
            edit->saveButton()->click();
        } else if (leave == QLatin1String("withdraw")) {
            edit->withdrawButton()->click();
            QVERIFY(answerDialog(host.get(), "dialogConfirm"));
        } else {
            navigator->pop();
        }
        QTRY_COMPARE(navigator->depth(), 1);
        QTRY_COMPARE(fake.count("GET", QStringLiteral("/supporters/my-leaders")), loads);
        QTest::qWait(100);
        QCOMPARE(fake.count("GET", QStringLiteral("/supporters/my-leaders")), loads);
    }

    // A pull with the wheel past the top loads the leaders again, over the list and over the
    // error card: a level changed elsewhere shows without reopening the page.
    void leadersPullToRefresh_data()
    {
        QTest::addColumn<bool>("failFirst");
        QTest::newRow("over the list") << false;
        QTest::newRow("over the error card") << true;
    }
    void leadersPullToRefresh()
    {
        QFETCH(bool, failFirst);
        const auto leaders = [](const char* name) {
            return Reply::json(success({{"leaders",
                                         {{{"leader", {{"id", "l-1"}, {"name", name}}},
                                           {"category", "i"},
                                           {"createdAt", "2026-01-01T00:00:00Z"}}}}}));
        };
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters/my-leaders"),
                QList<Reply>{failFirst ? Reply::json(Json{{"message", "down"}}, 500)
                                       : leaders("Dana Lee"),
                             leaders("Dana Lee-Park")});
        auto* page = new MyLeadersPage({.controller = std::make_unique<MyLeadersController>()});
        std::unique_ptr<QWidget> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        const PageStates::Phase first =
            failFirst ? PageStates::Phase::error : PageStates::Phase::content;
        QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), first, 5000);
        WheelPull::pullDown(page->states());
        QTRY_COMPARE(fake.count("GET", QStringLiteral("/supporters/my-leaders")), 2);
        QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), PageStates::Phase::content, 5000);
        QTRY_COMPARE(page->controller()->entries().size(), 1);
        const std::optional<MyLeadersController::EditTarget> target =
            MyLeadersController::editTargetOf(page->controller()->entries().first());
        QVERIFY(target);
        QCOMPARE(target->leaderName, QStringLiteral("Dana Lee-Park"));
    }

    // While the leaders load the page shows three cards, each a round 48 avatar beside two
    // bars (160 x 14 over a fainter 100 x 12), painted.
    void leadersLoadingShowsThreeAvatarCards()
    {
        m_fixture.fake().on(
            "GET", QStringLiteral("/supporters/my-leaders"),
            Reply::json(success({{"leaders", Json::array()}})).withDelay(std::chrono::seconds(5)));
        auto* page = new MyLeadersPage({.controller = std::make_unique<MyLeadersController>()});
        std::unique_ptr<QWidget> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QWidget* skeleton = nullptr;
        QTRY_VERIFY(
            (skeleton = page->findChild<QWidget*>(QStringLiteral("myLeadersPlaceholder"))) &&
            skeleton->isVisible());
        QCOMPARE(page->states()->phase(), PageStates::Phase::loading);
        const QList<SkeletonReading::Placed> circles =
            SkeletonReading::shapesOf(skeleton, SkeletonShape::Kind::circle);
        const QList<SkeletonReading::Placed> bars =
            SkeletonReading::shapesOf(skeleton, SkeletonShape::Kind::bar);
        QCOMPARE(SkeletonReading::sizes(circles), QList<QSize>(3, QSize(48, 48)));
        QCOMPARE(SkeletonReading::sizes(bars),
                 (QList<QSize>{{160, 14}, {100, 12}, {160, 14}, {100, 12}, {160, 14}, {100, 12}}));
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(bars.at(i).secondary, i % 2 == 1);
            QCOMPARE(bars.at(i).rect.left() - circles.at(i / 2).rect.right(), 16.0);
        }
        QCOMPARE(SkeletonReading::firstUnpainted(skeleton->grab().toImage(),
                                                 SkeletonReading::shapes(skeleton)),
                 -1);
    }

    // Cancelling the withdraw question sends nothing.
    void withdrawCancelled()
    {
        auto* page = new EditSupportPage(std::make_unique<EditSupportController>(
            EditSupportController::Inputs{.leaderId = QStringLiteral("l-1")}));
        std::unique_ptr<QWidget> host(openOverlayWindow(page, QSize(900, 900)));
        QVERIFY(host);
        page->withdrawButton()->click();
        QVERIFY(answerDialog(host.get(), "dialogCancel"));
        QTest::qWait(50);
        QCOMPARE(m_fixture.fake().requests().size(), 0);
    }

    // No card: no "Regenerate Card"; a card offers it, and "No. Cancel." sends nothing while
    // "Yes. Generate New." asks for a new card.
    void cardRegenerate()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters/card"),
                QList<Reply>{Reply::json({{"status", "error"}}), Reply::json(success(card()))});
        fake.on("POST", QStringLiteral("/supporters/generate-card"), Reply::json(success(card())));
        {
            auto* empty = new MyKeldCardPage(
                std::make_unique<KeldCardController>(KeldCardController::Inputs{}));
            std::unique_ptr<QWidget> host(openOverlayWindow(empty, QSize(700, 900)));
            QTRY_COMPARE(empty->states()->phase(), PageStates::Phase::empty);
            QVERIFY(!empty->offersRegenerate());
        }
        auto* page =
            new MyKeldCardPage(std::make_unique<KeldCardController>(KeldCardController::Inputs{}));
        std::unique_ptr<QWidget> host(openOverlayWindow(page, QSize(700, 900)));
        QVERIFY(host);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QVERIFY(page->offersRegenerate());
        AsyncErrors::detach(page->confirmRegenerate());
        QVERIFY(answerDialog(host.get(), "dialogCancel"));
        QTest::qWait(50);
        QCOMPARE(fake.count("POST", QStringLiteral("/supporters/generate-card")), 0);
        AsyncErrors::detach(page->confirmRegenerate());
        QVERIFY(answerDialog(host.get(), "dialogConfirm"));
        QTRY_COMPARE(fake.count("POST", QStringLiteral("/supporters/generate-card")), 1);
    }

    // Without the management right no generation is offered.
    void cardWithoutTheRight()
    {
        m_fixture.fake().on("GET", QStringLiteral("/supporters/card"),
                            Reply::json({{"status", "error"}}));
        auto* page = new MyKeldCardPage(
            std::make_unique<KeldCardController>(KeldCardController::Inputs{.canGenerate = false}));
        std::unique_ptr<QWidget> host(openOverlayWindow(page, QSize(700, 900)));
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::empty);
        QVERIFY(!page->findChild<CleanButton*>(QStringLiteral("generateCard")));
    }

    // The stat row from "byLevel" ("Full" only above 0); the search filters what is loaded and
    // sends nothing; a search without a match reads "No supporters found".
    void supportersSearch()
    {
        FakeService& fake = m_fixture.fake();
        Json items = Json::array();
        items.push_back(supporter("s1", "Ann Kerr", "REGULAR", "CONFIRMED", {"press"}));
        items.push_back(supporter("s2", "Bo Lind", "SENSITIVE", "PENDING"));
        fake.on("GET", QStringLiteral("/supporters"),
                Reply::json(
                    success({{"items", items},
                             {"pagination", {{"page", 1}, {"hasNext", false}}},
                             {"metadata", {{"byLevel", {{"SENSITIVE", 1}, {"REGULAR", 4}}}}}})));
        fake.on("GET", QStringLiteral("/supporters/tags"),
                Reply::json(success({{"tags", {"press", "door"}}})));
        auto* page = new MySupportersPageV2(
            std::make_unique<MySupportersController>(MySupportersController::Inputs{}));
        std::unique_ptr<QWidget> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QCOMPARE(page->statTexts(),
                 (QStringList{QStringLiteral("Total 5"), QStringLiteral("Sensitive 1"),
                              QStringLiteral("Regular 4")}));
        QCOMPARE(page->filterControls()->filterPills().size(), 2);
        // The cards are built once the list has its size.
        QTRY_COMPARE(page->builtCards(), 2);
        const qsizetype sent = fake.requests().size();
        typeInto(page->searchField(), QStringLiteral("KERR"));
        QCOMPARE(page->builtCards(), 1);
        typeInto(page->searchField(), QStringLiteral("nobody"));
        QCOMPARE(page->builtCards(), 0);
        auto* empty = page->findChild<ElegantEmptyState*>();
        QVERIFY(empty);
        QCOMPARE(empty->titleLabel()->text(), QStringLiteral("No supporters found"));
        QCOMPARE(fake.requests().size(), sent);
    }

    // While the search field has the focus the frame offers "Hide keyboard", which takes it.
    void supportersHideKeyboard()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters"),
                Reply::json(success({{"items", {supporter("s1", "Ann", "FULL", "CONFIRMED")}},
                                     {"pagination", {{"page", 1}, {"hasNext", false}}}})));
        fake.on("GET", QStringLiteral("/supporters/tags"), Reply::json(success({{"tags", {}}})));
        auto* page = new MySupportersPageV2(
            std::make_unique<MySupportersController>(MySupportersController::Inputs{}));
        std::unique_ptr<QWidget> host(openOverlayWindow(page, QSize(700, 900)));
        QVERIFY(host);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        auto* hide = page->findChild<QAbstractButton*>(QStringLiteral("hideKeyboard"));
        QVERIFY(hide);
        QVERIFY(!hide->isVisible());
        host->activateWindow();
        page->searchField()->editor()->setFocus();
        QTRY_VERIFY(hide->isVisible());
        hide->click();
        QTRY_VERIFY(!page->searchField()->editor()->hasFocus());
        QTRY_VERIFY(!hide->isVisible());
    }

    // Only the cards in view (and a margin) are built, named and in the focus chain; at the end of
    // the list the next page is asked for once, and it adds to the list without starting over.
    void supportersScrolling()
    {
        FakeService& fake = m_fixture.fake();
        Json items = Json::array();
        for (int i = 0; i < 45; ++i) {
            const std::string id = "s" + std::to_string(i);
            items.push_back(supporter(id.c_str(), ("Person " + std::to_string(i)).c_str(),
                                      "REGULAR", "CONFIRMED"));
        }
        fake.on("GET", QStringLiteral("/supporters"),
                Reply::json(
                    success({{"items", items}, {"pagination", {{"page", 1}, {"hasNext", true}}}})));
        fake.on("GET", QStringLiteral("/supporters/tags"), Reply::json(success({{"tags", {}}})));
        auto* page = new MySupportersPageV2(
            std::make_unique<MySupportersController>(MySupportersController::Inputs{}));
        std::unique_ptr<QWidget> host(openOverlayWindow(page, QSize(1000, 700)));
        QVERIFY(host);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QCOMPARE(page->filterControls()->filterPills().size(), 1);
        QScrollBar* bar = page->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > MySupportersPageV2::kNearEnd);
        QTRY_VERIFY(page->cardAt(0));
        QTest::qWait(50);
        QVERIFY(page->builtCards() < 45);
        QVERIFY(!page->cardAt(44));
        QCOMPARE(page->cardAt(0)->accessibleName(), QStringLiteral("Person 0"));
        QCOMPARE(page->cardAt(0)->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(fake.count("GET", QStringLiteral("/supporters")), 1);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                bar->setValue(bar->maximum());
                return page->cardAt(44) != nullptr;
            }(),
            5000);
        QVERIFY(!page->cardAt(0));
        QCOMPARE(page->cardAt(44)->accessibleName(), QStringLiteral("Person 44"));
        bar->setValue(bar->maximum());
        bar->setValue(bar->maximum() - 1);
        QTRY_COMPARE(fake.count("GET", QStringLiteral("/supporters")), 2);
        const auto asked = fake.requestsTo("GET", QStringLiteral("/supporters"));
        QCOMPARE(asked.last().query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
        QTRY_COMPARE(page->controller()->supporters().size(), 90);
        QVERIFY(bar->value() > 0);
        QVERIFY(page->cardAt(44));
        QVERIFY(page->builtCards() < 90);
        // Enter on a card built after scrolling opens that supporter's sheet.
        host->activateWindow();
        page->cardAt(44)->setFocus();
        QTest::keyClick(page->cardAt(44), Qt::Key_Return);
        QTRY_VERIFY(host->findChild<SupporterDetailBody*>());
    }

    // The detail sheet offers tag changes only with the management right.
    void supporterSheet_data()
    {
        QTest::addColumn<bool>("canManage");
        QTest::newRow("manager") << true;
        QTest::newRow("viewer") << false;
    }
    void supporterSheet()
    {
        QFETCH(bool, canManage);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters"),
                Reply::json(
                    success({{"items", {supporter("s1", "Ann", "FULL", "CONFIRMED", {"press"})}},
                             {"pagination", {{"page", 1}, {"hasNext", false}}}})));
        fake.on("GET", QStringLiteral("/supporters/tags"), Reply::json(success({{"tags", {}}})));
        auto* page = new MySupportersPageV2(std::make_unique<MySupportersController>(
            MySupportersController::Inputs{.canManage = canManage}));
        std::unique_ptr<QWidget> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        AsyncErrors::detach(page->openDetail(0));
        QTRY_VERIFY(host->findChild<SupporterDetailBody*>());
        auto* body = host->findChild<SupporterDetailBody*>();
        QCOMPARE(body->findChild<QWidget*>(QStringLiteral("addTag")) != nullptr, canManage);
    }

    // The Bot tab: a failed card read shows the error with "Try Again" and no "Generate Card";
    // "Refresh Card" asks first and "No. Cancel." sends nothing.
    void associatesBotTab()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters/card"),
                QList<Reply>{Reply::json({}, 500), Reply::json(success(card()))});
        fake.on("POST", QStringLiteral("/supporters/generate-card"), Reply::json(success(card())));
        auto* page = new AssociatesPage(associates(true));
        std::unique_ptr<QWidget> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        QTRY_VERIFY(page->botTab());
        QTRY_COMPARE(page->botTab()->phase(), BotTabController::Phase::error);
        QVERIFY(!page->tabWidget()->findChild<CleanButton*>(QStringLiteral("generateCard")));
        QTRY_VERIFY(page->tabWidget()->findChild<PrimaryButton*>());
        page->tabWidget()->findChild<PrimaryButton*>()->click();
        QTRY_COMPARE(page->botTab()->phase(), BotTabController::Phase::card);
        QTRY_VERIFY(page->tabWidget()->findChild<CleanButton*>(QStringLiteral("refreshCard")));
        page->tabWidget()->findChild<CleanButton*>(QStringLiteral("refreshCard"))->click();
        QVERIFY(answerDialog(host.get(), "dialogCancel"));
        QTest::qWait(50);
        QCOMPARE(fake.count("POST", QStringLiteral("/supporters/generate-card")), 0);
        page->tabWidget()->findChild<CleanButton*>(QStringLiteral("refreshCard"))->click();
        QVERIFY(answerDialog(host.get(), "dialogConfirm"));
        QTRY_COMPARE(fake.count("POST", QStringLiteral("/supporters/generate-card")), 1);
    }

    // Switching tabs starts the Supporters tab afresh; removal asks, then sends TERMINATED;
    // without the right no removal is offered.
    void associatesSupportersTab()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters/card"), Reply::json(success(card())));
        fake.on("GET", QStringLiteral("/supporters"),
                Reply::json(success({{"items",
                                      {supporter("s1", "Ann Kerr", "REGULAR", "CONFIRMED"),
                                       supporter("s2", "Bo Lind", "SENSITIVE", "PENDING")}},
                                     {"pagination", {{"page", 1}, {"hasNext", false}}}})));
        fake.on("PUT", QStringLiteral("/supporters/s1/status"),
                Reply::json(success({{"id", "s1"}})));
        auto* page = new AssociatesPage(associates(true));
        std::unique_ptr<QWidget> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        QTRY_VERIFY(page->isShowingTabs());
        page->selectTab(AssociatesPage::Tab::supporters);
        QTRY_COMPARE(page->supportersTab()->phase(), SupportersTabController::Phase::content);
        page->supportersTab()->setFilterKey(QStringLiteral("pending"));
        page->supportersTab()->setSearch(QStringLiteral("ann"));
        QCOMPARE(page->supportersTab()->phase(), SupportersTabController::Phase::empty);
        page->selectTab(AssociatesPage::Tab::bot);
        page->selectTab(AssociatesPage::Tab::supporters);
        QTRY_COMPARE(page->supportersTab()->phase(), SupportersTabController::Phase::content);
        QCOMPARE(page->supportersTab()->filterKey(), QStringLiteral("all"));
        QCOMPARE(page->supportersTab()->search(), QString());
        auto* remove = page->tabWidget()->findChild<CleanButton*>(QStringLiteral("remove-s1"));
        QVERIFY(remove);
        remove->click();
        QVERIFY(answerDialog(host.get(), "dialogConfirm"));
        QTRY_COMPARE(fake.count("PUT", QStringLiteral("/supporters/s1/status")), 1);
        QCOMPARE(
            QString::fromStdString(fake.requestsTo("PUT", QStringLiteral("/supporters/s1/status"))
                                       .first()
                                       .json()
                                       .dump()),
            QStringLiteral(R"({"status":"TERMINATED"})"));

        auto* viewer = new AssociatesPage(associates(false));
        std::unique_ptr<QWidget> other(openOverlayWindow(viewer, QSize(1000, 900)));
        QTRY_VERIFY(viewer->isShowingTabs());
        QTRY_COMPARE(viewer->botTab()->phase(), BotTabController::Phase::card);
        QVERIFY(!viewer->tabWidget()->findChild<CleanButton*>(QStringLiteral("refreshCard")));
        viewer->selectTab(AssociatesPage::Tab::supporters);
        QTRY_COMPARE(viewer->supportersTab()->phase(), SupportersTabController::Phase::content);
        QVERIFY(!viewer->tabWidget()->findChild<CleanButton*>(QStringLiteral("remove-s1")));
    }

    // The empty Supporters card says whether a search or filter left nothing, also as the
    // search changes while the list stays empty.
    void associatesEmptyCardFollowsTheSearch()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters/card"), Reply::json(success(card())));
        fake.on("GET", QStringLiteral("/supporters"),
                Reply::json(success({{"items", Json::array()},
                                     {"pagination", {{"page", 1}, {"hasNext", false}}}})));
        auto* page = new AssociatesPage(associates(true));
        std::unique_ptr<QWidget> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        QTRY_VERIFY(page->isShowingTabs());
        page->selectTab(AssociatesPage::Tab::supporters);
        QTRY_COMPARE(page->supportersTab()->phase(), SupportersTabController::Phase::empty);
        const auto emptyTitle = [page] {
            QStringList shown;
            for (auto* empty : page->tabWidget()->findChildren<ElegantEmptyState*>()) {
                if (!empty->isHidden()) {
                    shown.append(empty->titleLabel()->text());
                }
            }
            return shown;
        };
        QTRY_COMPARE(emptyTitle(), QStringList{QStringLiteral("No supporters yet")});
        const struct {
            QString search;
            QString filter;
            QString title;
        } steps[] = {
            {QStringLiteral("ann"), QStringLiteral("all"),
             QStringLiteral("No supporters match your filters")},
            {QString(), QStringLiteral("all"), QStringLiteral("No supporters yet")},
            {QString(), QStringLiteral("pending"),
             QStringLiteral("No supporters match your filters")},
        };
        for (const auto& step : steps) {
            page->supportersTab()->setFilterKey(step.filter);
            page->supportersTab()->setSearch(step.search);
            QCOMPARE(page->supportersTab()->phase(), SupportersTabController::Phase::empty);
            QTRY_COMPARE(emptyTitle(), QStringList{step.title});
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestSupporterPages);
#include "tst_supporter_pages.moc"

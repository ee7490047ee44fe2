#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"
#include "supporter_page_fixtures.h"

#include "pages/supporters/associates_page.h"
#include "pages/supporters/edit_support_page.h"
#include "pages/supporters/my_keld_card_page.h"
#include "pages/supporters/my_leaders_page.h"
#include "pages/supporters/my_supporters_page.h"
#include "support/overlay_window.h"
#include "utils/async_errors.h"
#include "widgets/supporters/supporter_widgets.h"
#include "pages/supporters/support_join_page.h"
#include "pages/supporters/support_url_entry_page.h"
#include "theme/app_fonts.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"

#include <QTest>

#include <memory>

using namespace SupporterPageFixtures;
using Reply = FakeService::Reply;

// The supporter pages rendered light and dark for looking at.
class TestGallerySupporters final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        AppFonts::ensureLoaded();
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    void screens_data() { Gallery::addLookRows(); }
    void screens()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough here");
        }
        const QString tag = Gallery::tag(dark, zoom);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters/by-slug/nope"), Reply::json({}, 404));
        fake.on("GET", QStringLiteral("/supporters/card/card-7"), Reply::json(success(card())));
        fake.on("POST", QStringLiteral("/supporters/confirm"), Reply::json(success({{"id", "r"}})));
        fake.on("GET", QStringLiteral("/supporters/my-leaders"),
                Reply::json(success(
                    {{"leaders",
                      {{{"leader",
                         {{"id", "l-1"},
                          {"name", "Dana Lee"},
                          {"email", "dana@example.org"},
                          {"introduction", "Councillor for the east ward."}}},
                        {"category", "I"},
                        {"createdAt", "2023-03-01T00:00:00Z"}},
                       {{"leader",
                         {{"id", "l-2"}, {"name", "Omar Haddad"}, {"email", "omar@example.org"}}},
                        {"category", "II"},
                        {"createdAt", "2022-11-20T00:00:00Z"}}}}})));
        fake.on("GET", QStringLiteral("/supporters/card"), Reply::json(success(card())));

        {
            auto* page =
                new SupportUrlEntryPage({.controller = std::make_unique<SupportEntryController>(),
                                         .webHost = QStringLiteral("quobel-keld.invalid")});
            std::unique_ptr<QWidget> owner(page);
            Gallery::applyLook(page, dark, zoom);
            page->show();
            page->continueButton()->click();
            QVERIFY(
                !Gallery::save(page, QStringLiteral("support_entry_error_") + tag, QSize(900, 640))
                     .isEmpty());
        }
        {
            auto* page = new SupportJoinPage(
                {.controller =
                     std::make_unique<SupportJoinController>(SupportJoinController::Inputs{
                         .cardId = QStringLiteral("card-7"),
                         .refreshSession = []() -> QCoro::Task<void> { co_return; }}),
                 .go = [](const QString&) {}});
            std::unique_ptr<QWidget> owner(page);
            Gallery::applyLook(page, dark, zoom);
            page->show();
            QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
            QVERIFY(!Gallery::save(page, QStringLiteral("support_join_") + tag, QSize(640, 760))
                         .isEmpty());
            page->findChild<CleanButton*>(QStringLiteral("pledgeButton"))->click();
            QTRY_VERIFY(page->findChild<CleanButton*>(QStringLiteral("officeBotButton")));
            QVERIFY(!Gallery::save(page, QStringLiteral("support_join_confirmed_") + tag,
                                   QSize(640, 760))
                         .isEmpty());
        }
        {
            auto* page = new MyLeadersPage({.controller = std::make_unique<MyLeadersController>()});
            std::unique_ptr<QWidget> owner(page);
            Gallery::applyLook(page, dark, zoom);
            // Before the reply: three cards, each a round avatar beside two bars.
            QCOMPARE(page->states()->phase(), PageStates::Phase::loading);
            QVERIFY(
                !Gallery::save(page, QStringLiteral("my_leaders_loading_") + tag, QSize(1100, 600))
                     .isEmpty());
            page->show();
            QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
            QVERIFY(!Gallery::save(page, QStringLiteral("my_leaders_") + tag, QSize(1100, 800))
                         .isEmpty());
        }
        {
            auto* page = new EditSupportPage(std::make_unique<EditSupportController>(
                EditSupportController::Inputs{.leaderId = QStringLiteral("l-1"),
                                              .leaderName = QStringLiteral("Dana Lee"),
                                              .category = QStringLiteral("II")}));
            std::unique_ptr<QWidget> owner(page);
            Gallery::applyLook(page, dark, zoom);
            QVERIFY(!Gallery::save(page, QStringLiteral("edit_support_") + tag, QSize(1000, 900))
                         .isEmpty());
        }
        {
            auto* page = new MyKeldCardPage(
                std::make_unique<KeldCardController>(KeldCardController::Inputs{}));
            std::unique_ptr<QWidget> owner(page);
            Gallery::applyLook(page, dark, zoom);
            page->show();
            QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
            finishAnimations(page);
            QVERIFY(!Gallery::save(page, QStringLiteral("keld_card_") + tag, QSize(800, 1000))
                         .isEmpty());
        }
        {
            Json items = Json::array();
            items.push_back(supporter("s1", "Ann Kerr", "REGULAR", "CONFIRMED", {"press", "door"}));
            items.push_back(supporter("s2", "Bo Lind", "SENSITIVE", "PENDING"));
            items.push_back(supporter("s3", "Chen Wei", "FULL", "CONFIRMED"));
            items.push_back(supporter("s4", "", "REGULAR", "SUSPENDED"));
            fake.on("GET", QStringLiteral("/supporters"),
                    Reply::json(success(
                        {{"items", items},
                         {"pagination", {{"page", 1}, {"hasNext", false}}},
                         {"metadata",
                          {{"byLevel", {{"SENSITIVE", 9}, {"REGULAR", 31}, {"FULL", 7}}}}}})));
            fake.on("GET", QStringLiteral("/supporters/tags"),
                    Reply::json(success({{"tags", {"press", "door", "events"}}})));
            auto* page = new MySupportersPageV2(
                std::make_unique<MySupportersController>(MySupportersController::Inputs{}));
            std::unique_ptr<QWidget> host(openOverlayWindow(page, QSize(1100, 900)));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, zoom);
            QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
            QVERIFY(
                !Gallery::save(host.get(), QStringLiteral("my_supporters_") + tag, QSize(1100, 900))
                     .isEmpty());
            AsyncErrors::detach(page->openDetail(0));
            QTRY_VERIFY(host->findChild<SupporterDetailBody*>());
            QTest::qWait(400);
            finishAnimations(host.get());
            QVERIFY(!Gallery::save(host.get(), QStringLiteral("my_supporters_sheet_") + tag,
                                   QSize(1100, 900))
                         .isEmpty());
        }
        {
            auto* page = new AssociatesPage(
                {.makeBotTab =
                     [] { return std::make_unique<BotTabController>(BotTabController::Inputs{}); },
                 .makeSupportersTab =
                     [] {
                         return std::make_unique<SupportersTabController>(
                             SupportersTabController::Inputs{});
                     }});
            std::unique_ptr<QWidget> owner(page);
            Gallery::applyLook(page, dark, zoom);
            page->show();
            QTRY_VERIFY(page->botTab());
            QTRY_COMPARE(page->botTab()->phase(), BotTabController::Phase::card);
            QVERIFY(!Gallery::save(page, QStringLiteral("associates_bot_") + tag, QSize(1000, 1100))
                         .isEmpty());
            page->selectTab(AssociatesPage::Tab::supporters);
            QTRY_COMPARE(page->supportersTab()->phase(), SupportersTabController::Phase::content);
            QVERIFY(!Gallery::save(page, QStringLiteral("associates_supporters_") + tag,
                                   QSize(1000, 1000))
                         .isEmpty());
        }
        fake.on("GET", QStringLiteral("/supporters"), Reply::json({{"message", "down"}}, 500));
        {
            // A list that failed: the error card with its retry.
            auto* page = new MySupportersPageV2(
                std::make_unique<MySupportersController>(MySupportersController::Inputs{}));
            std::unique_ptr<QWidget> host(openOverlayWindow(page, QSize(1100, 700)));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, zoom);
            QTRY_COMPARE(page->states()->phase(), PageStates::Phase::error);
            QVERIFY(!Gallery::save(host.get(), QStringLiteral("my_supporters_error_") + tag,
                                   QSize(1100, 700))
                         .isEmpty());
        }
        fake.on("GET", QStringLiteral("/supporters/card"), Reply::json({{"status", "error"}}));
        {
            auto* page = new MyKeldCardPage(
                std::make_unique<KeldCardController>(KeldCardController::Inputs{}));
            std::unique_ptr<QWidget> owner(page);
            Gallery::applyLook(page, dark, zoom);
            page->show();
            QTRY_COMPARE(page->states()->phase(), PageStates::Phase::empty);
            QVERIFY(!Gallery::save(page, QStringLiteral("keld_card_none_") + tag, QSize(800, 700))
                         .isEmpty());
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestGallerySupporters);
#include "tst_gallery_supporters.moc"

#include "support/gallery_support.h"
#include "support/json_metatype.h"
#include "support/test_metatypes.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/tst_dio_client_support.h"
#include "theme/tst_menu_test_support.h"

#include "pages/landing/leader/ccc_page.h"
#include "state/menu_counts_bus.h"
#include "state/navigation_sink.h"
#include "state/team_context_view_model.h"
#include "theme/ui/elegant/elegant_list_row_tile.h"
#include "theme/ui/elegant/elegant_list_section_card.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"

#include <QTest>

#include <qcorotimer.h>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

const QString kCountsPath = QStringLiteral("/dashboard/menu-counts");

FakeService::Reply countsReply(const ordered_json& data)
{
    return FakeService::Reply::json({{"status", "ok"}, {"data", data}});
}

QStringList sectionTitles(const QWidget* content)
{
    QStringList titles;
    for (const auto* card : content->findChildren<ElegantListSectionCard*>()) {
        titles.append(card->findChild<StyledTextLabel*>()->text());
    }
    return titles;
}

const ElegantListSectionCard* section(const QWidget* content, const QString& title)
{
    for (const auto* card : content->findChildren<ElegantListSectionCard*>()) {
        if (card->findChild<StyledTextLabel*>()->text() == title) {
            return card;
        }
    }
    return nullptr;
}

QStringList rowLabels(const ElegantListSectionCard* card)
{
    QStringList labels;
    if (!card) {
        return labels;
    }
    for (const auto* tile : card->tiles()) {
        labels.append(tile->accessibleName());
    }
    return labels;
}

CCCPage::Environment scripted(QSet<QString> platforms, std::optional<AuditReport> audit)
{
    CCCPage::Environment env;
    env.loadConnectedPlatforms = [platforms]() -> QCoro::Task<QSet<QString>> {
        co_return platforms;
    };
    // Like the service, the audit answers after the page's first frame.
    env.loadLatestAudit = [audit]() -> QCoro::Task<std::optional<AuditReport>> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return audit;
    };
    return env;
}

AuditReport report()
{
    return AuditReport::fromJson({{"id", "a1"},
                                  {"status", "COMPLETED"},
                                  {"startDate", "2024-03-04T10:00:00Z"},
                                  {"endDate", "2024-03-11T10:00:00Z"},
                                  {"platforms", {"Twitter", "LinkedIn", "YouTube"}},
                                  {"dashboardTeaser", ""},
                                  {"executiveBriefing", "Mentions doubled after the launch."}});
}

} // namespace

class TestCCCPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        MenuCountsBus::instance().resetForTesting();
        ToastLog::clear();
        m_pushed.clear();
        NavigationSink::instance().setPushHandler(
            [this](const QString& location) { m_pushed.append(location); });
    }

    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!MenuCountsBus::instance().isLoading(), 2000);
        MenuCountsBus::instance().resetForTesting();
        NavigationSink::instance().setPushHandler({});
        TeamContextViewModel::setSessionSourceForTesting({});
        m_fixture.tearDown();
    }

    void rightNow_data()
    {
        QTest::addColumn<ordered_json>("counts");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("all zero: no block") << ordered_json::object() << QStringList{};
        QTest::newRow("stalled and pending")
            << ordered_json{{"stalled", 2}, {"broadcastsPending", 1}}
            << QStringList{"2 waiting too long", "1 need your call"};
        QTest::newRow("all five in order")
            << ordered_json{{"tasks", 4},
                            {"notificationsUnread", 7},
                            {"systemAlerts", 1},
                            {"broadcastsPending", 3},
                            {"stalled", 5}}
            << QStringList{"5 waiting too long", "3 need your call", "1 stopped watching",
                           "7 unread", "4 open tasks"};
    }

    void rightNow()
    {
        QFETCH(ordered_json, counts);
        QFETCH(QStringList, rows);
        m_fixture.fake().on("GET", kCountsPath, countsReply(counts));
        CCCPage page(NavigationContext{}, scripted({}, std::nullopt));
        QTRY_VERIFY_WITH_TIMEOUT(MenuCountsBus::instance().isLoaded(), 3000);
        const auto* block = section(page.content(), QStringLiteral("RIGHT NOW"));
        QCOMPARE(rowLabels(block), rows);
        QCOMPARE(sectionTitles(page.content()).first(),
                 rows.isEmpty() ? QStringLiteral("INBOX") : QStringLiteral("RIGHT NOW"));
        if (!rows.isEmpty()) {
            QTest::mouseClick(block->tiles().first(), Qt::LeftButton);
            QCOMPARE(m_pushed, QStringList{QStringLiteral("/approvals")});
        }
    }

    void unconnectedPlatformAsksToConnect()
    {
        m_fixture.fake().on("GET", kCountsPath, countsReply(ordered_json::object()));
        auto* page =
            new CCCPage(NavigationContext{}, scripted({QStringLiteral("youtube")}, report()));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(420, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isAuditLoading(), 3000);
        const auto* platforms = section(page->content(), QStringLiteral("ANALYTICS BY PLATFORM"));
        QCOMPARE(rowLabels(platforms),
                 (QStringList{"Overview", "Twitter", "YouTube", "Facebook", "Instagram", "LinkedIn",
                              "Snapchat", "TikTok"}));
        QTest::mouseClick(platforms->tiles().at(2), Qt::LeftButton);
        QCOMPARE(m_pushed, QStringList{QStringLiteral("/analytics?platform=youtube")});
        QTest::mouseClick(platforms->tiles().at(1), Qt::LeftButton);
        QCOMPARE(m_pushed.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(QStringLiteral("Not connected")),
                                 2000);
        QCOMPARE(ToastLog::entries().last().message,
                 QStringLiteral("Connect your Twitter account to see analytics."));

        // The audit shows its range, the first two platforms and the briefing.
        QStringList chips;
        for (const auto* chip :
             page->content()->findChildren<QWidget*>(QStringLiteral("auditPlatform"))) {
            chips.append(chip->accessibleName());
        }
        QCOMPARE(chips, (QStringList{"twitter", "linkedin"}));
        QCOMPARE(
            page->content()->findChild<StyledTextLabel*>(QStringLiteral("auditSubtitle"))->text(),
            QStringLiteral("3/4/2024 - 3/11/2024"));
        QCOMPARE(
            page->content()->findChild<StyledTextLabel*>(QStringLiteral("auditSummary"))->text(),
            QStringLiteral("Mentions doubled after the launch."));
    }

    // A member without analytics access keeps the ANALYTICS section without the platform list,
    // the audit block and the onboarding row, and sees whose workspace it acts in.
    void memberWithoutAnalytics()
    {
        m_fixture.fake().on("GET", kCountsPath, countsReply(ordered_json::object()));
        std::optional<SessionContext> session = MenuTestSupport::session(
            {QStringLiteral("analytics_access")}, std::nullopt, std::nullopt);
        TeamContextViewModel::setSessionSourceForTesting([&session] { return session; });
        TeamContextViewModel team;
        MenuTestSupport::actAsMember(team, *session);
        NavigationContext navigation;
        navigation.teamContext = &team;
        CCCPage page(navigation, scripted({}, std::nullopt));
        QTRY_VERIFY_WITH_TIMEOUT(!page.isAuditLoading(), 3000);
        const QStringList titles = sectionTitles(page.content());
        QVERIFY(titles.contains(QStringLiteral("ANALYTICS")));
        QVERIFY(!titles.contains(QStringLiteral("ANALYTICS BY PLATFORM")));
        QVERIFY(!page.content()->findChild<QWidget*>(QStringLiteral("auditBlock")));
        QVERIFY(!rowLabels(section(page.content(), QStringLiteral("ANALYTICS")))
                     .contains(QStringLiteral("Your SM Analytics")));
        const QStringList account = rowLabels(section(page.content(), QStringLiteral("ACCOUNT")));
        QVERIFY(!account.contains(QStringLiteral("Onboarding")));
        QCOMPARE(account.last(), QStringLiteral("Logout"));
        QVERIFY(!titles.mid(titles.indexOf(QStringLiteral("ACCOUNT")) + 1)
                     .contains(QStringLiteral("ACCOUNT")));
    }

    void auditStates()
    {
        m_fixture.fake().on("GET", kCountsPath, countsReply(ordered_json::object()));
        CCCPage page(NavigationContext{}, scripted({}, std::nullopt));
        QVERIFY(page.isAuditLoading());
        QVERIFY(!page.content()->findChild<StyledTextLabel*>(QStringLiteral("auditTitle")));
        QTRY_VERIFY_WITH_TIMEOUT(!page.isAuditLoading(), 3000);
        QCOMPARE(page.content()->findChild<StyledTextLabel*>(QStringLiteral("auditTitle"))->text(),
                 QStringLiteral("No audits yet"));
        QTest::mouseClick(page.content()->findChild<QWidget*>(QStringLiteral("auditCard")),
                          Qt::LeftButton);
        QCOMPARE(m_pushed, QStringList{QStringLiteral("/audit")});
    }

    void bottomMargin_data()
    {
        QTest::addColumn<double>("composer");
        QTest::addColumn<double>("margin");
        QTest::newRow("hidden") << 0.0 << 160.0;
        QTest::newRow("120 high") << 120.0 << 160.0;
        QTest::newRow("200 high") << 200.0 << 240.0;
    }

    void bottomMargin()
    {
        QFETCH(double, composer);
        QFETCH(double, margin);
        QCOMPARE(CCCPage::bottomMargin(composer), margin);
    }

    void gallery_data() { Gallery::addLookRows(); }

    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        m_fixture.fake().on("GET", kCountsPath,
                            countsReply({{"stalled", 2},
                                         {"broadcastsPending", 1},
                                         {"tasks", 4},
                                         {"notificationsUnread", 12}}));
        auto* page =
            new CCCPage(NavigationContext{}, scripted({QStringLiteral("twitter")}, report()));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(420, 900)));
        QVERIFY(host);
        Gallery::applyLook(host.get(), dark, zoom);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isAuditLoading() && MenuCountsBus::instance().isLoaded(),
                                 3000);
        QVERIFY(!Gallery::save(host.get(), QStringLiteral("ccc_") + Gallery::tag(dark, zoom),
                               QSize(420, 900))
                     .isEmpty());
    }

private:
    DioTestSupport::Fixture m_fixture;
    QStringList m_pushed;
};

KELD_TEST(TestCCCPage);
#include "tst_ccc_page.moc"

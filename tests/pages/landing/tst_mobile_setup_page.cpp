#include "support/gallery_support.h"
#include "support/json_metatype.h"
#include "support/test_metatypes.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "pages/landing/leader/brand_avatar.h"
#include "pages/landing/leader/mobile_setup_page.h"
#include "state/menu_counts_bus.h"
#include "state/navigation_sink.h"
#include "theme/ui/elegant/elegant_list_row_tile.h"
#include "theme/ui/elegant/elegant_list_section_card.h"
#include "theme/ui/shell/menu_count_chip.h"
#include "theme/ui/styled_text_label.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

const QString kMobileSetupPageCountsPath = QStringLiteral("/dashboard/menu-counts");

const ElegantListSectionCard* mobileSetupPageSection(const QWidget* content, const QString& title)
{
    for (const auto* card : content->findChildren<ElegantListSectionCard*>()) {
        if (card->findChild<StyledTextLabel*>()->text() == title) {
            return card;
        }
    }
    return nullptr;
}

std::optional<User> userOf(const ordered_json& json)
{
    return User::fromJson(json);
}

} // namespace

class TestMobileSetupPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        MenuCountsBus::instance().resetForTesting();
        m_pushed.clear();
        NavigationSink::instance().setPushHandler(
            [this](const QString& location) { m_pushed.append(location); });
    }

    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!MenuCountsBus::instance().isLoading(), 2000);
        MenuCountsBus::instance().resetForTesting();
        NavigationSink::instance().setPushHandler({});
        m_fixture.tearDown();
    }

    // The tracked-source rows join "WHAT I AM TRACKING" when the counts arrive; a provider at 0
    // or missing gives no row.
    void trackedSourcesArriveWithTheCounts()
    {
        m_fixture.fake().on(
            "GET", kMobileSetupPageCountsPath,
            FakeService::Reply::json(
                {{"status", "ok"},
                 {"data", {{"inputStreamsByProvider", {{"twitter", 3}, {"reddit", 0}}}}}})
                .withDelay(150ms));
        MobileSetupPage page(NavigationContext{}, [] { return std::optional<User>(); });
        const auto* before =
            mobileSetupPageSection(page.content(), QStringLiteral("WHAT I AM TRACKING"));
        QVERIFY(before);
        const qsizetype fixedRows = before->tiles().size();
        QTRY_VERIFY_WITH_TIMEOUT(MenuCountsBus::instance().isLoaded(), 3000);
        const auto* after =
            mobileSetupPageSection(page.content(), QStringLiteral("WHAT I AM TRACKING"));
        QCOMPARE(after->tiles().size(), fixedRows + 1);
        const ElegantListRowTile* twitter = after->tiles().last();
        QCOMPARE(twitter->accessibleName(), QStringLiteral("Twitter"));
        QCOMPARE(twitter->findChild<MenuCountChip*>()->count(), 3);
        QTest::mouseClick(const_cast<ElegantListRowTile*>(twitter), Qt::LeftButton);
        QCOMPARE(m_pushed, QStringList{QStringLiteral("/input-streams?provider=twitter")});
        QVERIFY(!page.content()->findChild<QWidget*>(QStringLiteral("identityCard")));
    }

    void identityCard_data()
    {
        QTest::addColumn<ordered_json>("user");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<bool>("emailLine");
        QTest::newRow("named") << ordered_json{{"id", "u-1"},
                                               {"email", "ana@example.com"},
                                               {"name", " ana Lima "}}
                               << QStringLiteral("ana Lima") << QStringLiteral("A") << true;
        QTest::newRow("blank name shows the e-mail")
            << ordered_json{{"id", "u-1"}, {"email", "zoe@example.com"}, {"name", "  "}}
            << QStringLiteral("zoe@example.com") << QStringLiteral("Z") << false;
        QTest::newRow("nothing to show") << ordered_json{{"id", "u-1"}, {"email", ""}} << QString()
                                         << QStringLiteral("?") << false;
    }

    void identityCard()
    {
        QFETCH(ordered_json, user);
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QFETCH(bool, emailLine);
        m_fixture.fake().on(
            "GET", kMobileSetupPageCountsPath,
            FakeService::Reply::json({{"status", "ok"}, {"data", ordered_json::object()}}));
        MobileSetupPage page(NavigationContext{}, [user] { return userOf(user); });
        QCOMPARE(
            page.content()->findChild<StyledTextLabel*>(QStringLiteral("identityName"))->text(),
            name);
        QCOMPARE(page.content()->findChild<BrandAvatar*>()->initial(), initial);
        QCOMPARE(page.content()->findChild<StyledTextLabel*>(QStringLiteral("identityEmail")) !=
                     nullptr,
                 emailLine);
    }

    void gallery_data() { Gallery::addLookRows(); }

    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        m_fixture.fake().on("GET", kMobileSetupPageCountsPath,
                            FakeService::Reply::json(
                                {{"status", "ok"},
                                 {"data",
                                  {{"goals", 4},
                                   {"decisions", 2},
                                   {"inputStreamsByProvider", {{"twitter", 3}, {"news", 5}}}}}}));
        auto* page = new MobileSetupPage(NavigationContext{}, [] {
            return userOf({{"id", "u-1"}, {"email", "ana@example.com"}, {"name", "Ana Lima"}});
        });
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(420, 900)));
        QVERIFY(host);
        Gallery::applyLook(host.get(), dark, zoom);
        QTRY_VERIFY_WITH_TIMEOUT(MenuCountsBus::instance().isLoaded(), 3000);
        QVERIFY(!Gallery::save(host.get(),
                               QStringLiteral("mobile_setup_") + Gallery::tag(dark, zoom),
                               QSize(420, 900))
                     .isEmpty());
    }

private:
    DioTestSupport::Fixture m_fixture;
    QStringList m_pushed;
};

KELD_TEST(TestMobileSetupPage);
#include "tst_mobile_setup_page.moc"

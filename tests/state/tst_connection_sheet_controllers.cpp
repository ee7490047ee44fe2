#include "support/loopback_service_host.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "state/connections/oauth_asset_picker_controller.h"
#include "state/connections/publish_sheet_controller.h"
#include "state/onboarding/accounts_to_read_controller.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace ConnectionSheetsTest {

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

const QString kConnections = QStringLiteral("/oauth/connections");
const QString kLinkedInAssets = QStringLiteral("/oauth/connections/linkedin/available-assets");
const QString kLinkedInAttach = QStringLiteral("/oauth/connections/linkedin/attach-assets");

Json connection(const char* provider, bool connected)
{
    return {{"provider", provider}, {"connected", connected}};
}

Reply connections(const Json& list)
{
    return Reply::json({{"data", list}});
}

Json asset(const char* id, const char* name, bool attached = false)
{
    return {{"id", id}, {"name", name}, {"attached", attached}};
}

OAuthAssetPickerController::Inputs linkedInPicker()
{
    return OAuthAssetPickerController::overService(
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn"), QStringLiteral("pages"), {}, {}});
}

} // namespace ConnectionSheetsTest

class TestConnectionSheetControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_host->isListening());
    }
    void cleanup() { m_host.reset(); }

    // The accounts to read across two reads of the connections: what is picked and what is
    // connected after each.
    void accountsToReadAcrossReads_data()
    {
        using namespace ConnectionSheetsTest;
        QTest::addColumn<QList<Reply>>("reads");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QStringList>("connected");
        QTest::newRow("a provider without a tile is picked too")
            << QList<Reply>{connections(Json::array(
                                {connection("facebook", true), connection("linkedin", false)})),
                            connections(Json::array({connection("facebook", true)}))}
            << QStringList{QStringLiteral("twitter"), QStringLiteral("facebook")}
            << QStringList{QStringLiteral("facebook")};
        QTest::newRow("a read that finds fewer unpicks nothing")
            << QList<Reply>{connections(Json::array({connection("linkedin", true)})),
                            connections(Json::array())}
            << QStringList{QStringLiteral("twitter"), QStringLiteral("linkedin")} << QStringList{};
        QTest::newRow("a failed read finds none")
            << QList<Reply>{connections(Json::array({connection("linkedin", true)})),
                            Reply::json({{"message", "down"}}, 500)}
            << QStringList{QStringLiteral("twitter"), QStringLiteral("linkedin")} << QStringList{};
    }
    void accountsToReadAcrossReads()
    {
        using namespace ConnectionSheetsTest;
        QFETCH(QList<Reply>, reads);
        QFETCH(QStringList, picked);
        QFETCH(QStringList, connected);
        m_host->fake.on("GET", kConnections, reads);
        AccountsToReadController controller;
        QSignalSpy reported(&controller, &AccountsToReadController::picksReported);
        QCOMPARE(controller.selected(), QStringList{QStringLiteral("twitter")});
        for (int read = 1; read <= 2; ++read) {
            auto refreshing = controller.refreshConnections();
            QTRY_COMPARE(reported.size(), read);
        }
        QCOMPARE(controller.selected(), picked);
        QStringList shown = controller.connected().values();
        shown.sort();
        QCOMPARE(shown, connected);
    }

    // A controller destroyed while its read runs announces nothing and is not touched after.
    void accountsToReadDestroyedWhileReading()
    {
        using namespace ConnectionSheetsTest;
        m_host->fake.on("GET", kConnections,
                        connections(Json::array({connection("linkedin", true)}))
                            .withDelay(std::chrono::milliseconds(200)));
        auto controller = std::make_unique<AccountsToReadController>();
        int announced = 0;
        connect(controller.get(), &AccountsToReadController::changed, this, [&] { ++announced; });
        auto refreshing = controller->refreshConnections();
        QTRY_COMPARE(m_host->fake.count("GET", kConnections), 1);
        controller.reset();
        QTest::qWait(400);
        QCOMPARE(announced, 0);
    }

    // The publish sheet reads the connections by their key lower-cased; a read the service could
    // not give ends the loading with nothing connected.
    void publishSheetReadsKeysLowerCased_data()
    {
        using namespace ConnectionSheetsTest;
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QStringList>("connected");
        QTest::newRow("keys lower-cased, a later entry wins")
            << connections(Json::array({connection("LinkedIn", true), connection("Twitter", true),
                                        connection("twitter", false)}))
            << QStringList{QStringLiteral("linkedin")};
        QTest::newRow("failed read") << Reply::json({{"message", "down"}}, 500) << QStringList{};
    }
    void publishSheetReadsKeysLowerCased()
    {
        using namespace ConnectionSheetsTest;
        QFETCH(Reply, reply);
        QFETCH(QStringList, connected);
        m_host->fake.on("GET", kConnections, reply);
        PublishSheetController controller;
        QSignalSpy loaded(&controller, &PublishSheetController::loaded);
        controller.start();
        QVERIFY(controller.isLoading());
        QTRY_COMPARE(loaded.size(), 1);
        QVERIFY(!controller.isLoading());
        QStringList found;
        for (const QString key :
             {QStringLiteral("linkedin"), QStringLiteral("twitter"), QStringLiteral("LinkedIn")}) {
            if (controller.isConnected(key)) {
                found.append(key);
            }
        }
        QCOMPARE(found, connected);
    }

    // An attach the service refuses keeps the ticks and says so in the provider's noun; while it
    // runs, the ticks cannot change and a second attach sends nothing.
    void assetPickerAttachRefused()
    {
        using namespace ConnectionSheetsTest;
        m_host->fake.on(
            "GET", kLinkedInAssets,
            Reply::json({{"assets", {asset("a1", "Acme Corp", true), asset("b2", "Acme Labs")}}}));
        m_host->fake.on(
            "POST", kLinkedInAttach,
            Reply::json({{"message", "no"}}, 500).withDelay(std::chrono::milliseconds(100)));
        OAuthAssetPickerController controller(linkedInPicker());
        int attached = 0;
        connect(&controller, &OAuthAssetPickerController::attached, this, [&] { ++attached; });
        auto listing = controller.load();
        QTRY_COMPARE(controller.state(), OAuthAssetPickerController::State::listed);
        controller.toggle(QStringLiteral("a1"));
        controller.toggle(QStringLiteral("b2"));
        QCOMPARE(controller.selection(), QStringList{QStringLiteral("b2")});
        auto attaching = controller.attach();
        QVERIFY(controller.isAttaching());
        controller.toggle(QStringLiteral("b2"));
        auto second = controller.attach();
        QCOMPARE(controller.selection(), QStringList{QStringLiteral("b2")});
        QTRY_VERIFY(!controller.isAttaching());
        QCOMPARE(controller.attachError(),
                 std::optional(QStringLiteral("I couldn't add those pages. Try again.")));
        QCOMPARE(controller.selection(), QStringList{QStringLiteral("b2")});
        QCOMPARE(attached, 0);
        QCOMPARE(m_host->fake.count("POST", kLinkedInAttach), 1);
    }

    // Of two listings that overlap only the newer one applies.
    void assetPickerNewerListingWins()
    {
        using namespace ConnectionSheetsTest;
        m_host->fake.on(
            "GET", kLinkedInAssets,
            QList<Reply>{Reply::json({{"assets", Json::array({asset("old", "Old page")})}})
                             .withDelay(std::chrono::milliseconds(300)),
                         Reply::json({{"assets", Json::array({asset("new", "New page")})}})});
        OAuthAssetPickerController controller(linkedInPicker());
        auto first = controller.load();
        QTRY_COMPARE(m_host->fake.count("GET", kLinkedInAssets), 1);
        auto second = controller.load();
        QTRY_COMPARE(controller.state(), OAuthAssetPickerController::State::listed);
        QTest::qWait(450);
        QCOMPARE(controller.assets().size(), qsizetype(1));
        QCOMPARE(controller.assets().first().id(), QStringLiteral("new"));
    }

private:
    std::unique_ptr<LoopbackServiceHost> m_host;
};

KELD_TEST(TestConnectionSheetControllers);
#include "tst_connection_sheet_controllers.moc"

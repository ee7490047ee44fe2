#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "config/demo_camera_feeds.h"
#include "config/location_scoped_products.h"
#include "config/vendor_tracking_surfaces.h"
#include "models/profile_stat.h"

#include <QTest>

#include <optional>

namespace {

QString surfaceKeysOf(const QList<TrackingSurface>& surfaces)
{
    QStringList keys;
    for (const TrackingSurface& surface : surfaces) {
        keys.append(surface.key + (surface.onByDefault ? QStringLiteral("*") : QString()));
    }
    return keys.join(QLatin1Char(','));
}

} // namespace

// The constant tables of watched surfaces, location-bound products and demonstration cameras.
class TestTrackingAndDemoTables final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void surfacesByProductThenProvider_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("keys");
        QTest::newRow("product wins") << "zoho_crm"
                                      << "zoho_books"
                                      << "leads*,deals*,contacts";
        QTest::newRow("empty product takes the provider") << ""
                                                          << "zoho_books"
                                                          << "invoices*,bills*,expenses,banking";
        QTest::newRow("unknown product takes the provider") << "stripe"
                                                            << "twilio"
                                                            << "messages*";
        QTest::newRow("neither is known") << "stripe"
                                          << "stripe"
                                          << "";
        QTest::newRow("google calendar shares the microsoft list")
            << "google_workspace_calendar"
            << ""
            << "new_invites*,conflicts*,starting_soon";
        QTest::newRow("google contacts shares the microsoft list") << "google_workspace_contacts"
                                                                   << ""
                                                                   << "new_contacts*";
    }
    void surfacesByProductThenProvider()
    {
        QFETCH(QString, product);
        QFETCH(QString, provider);
        QFETCH(QString, keys);
        QCOMPARE(surfaceKeysOf(trackingSurfacesFor(product, provider)), keys);
    }

    void googleCalendarSurfacesEqualMicrosoft()
    {
        QCOMPARE(trackingSurfacesFor(QStringLiteral("google_workspace_calendar"), QString()),
                 trackingSurfacesFor(QStringLiteral("microsoft_calendar"), QString()));
        const auto telegram = trackingSurfacesFor(std::nullopt, QStringLiteral("telegram"));
        QCOMPARE(telegram.size(), 2);
        QCOMPARE(telegram.at(1).description,
                 QStringLiteral("Slash-commands sent to your bot (e.g. /start)."));
    }

    void locationScopedProducts_data()
    {
        QTest::addColumn<std::optional<QString>>("product");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("scoped");
        QTest::newRow("shopify product")
            << std::optional<QString>(QStringLiteral("shopify")) << "zoho_crm" << true;
        QTest::newRow("no product, crm provider")
            << std::optional<QString>() << "zoho_crm" << false;
        QTest::newRow("no product, scoped provider")
            << std::optional<QString>() << "google_ads" << true;
        QTest::newRow("unscoped product, scoped provider")
            << std::optional<QString>(QStringLiteral("zoho_crm")) << "razorpay" << true;
    }
    void locationScopedProducts()
    {
        QFETCH(std::optional<QString>, product);
        QFETCH(QString, provider);
        QFETCH(bool, scoped);
        QCOMPARE(isLocationScopedProduct(product, provider), scoped);
    }

    void demoCameraStreams_data()
    {
        QTest::addColumn<QString>("camera");
        QTest::addColumn<QString>("stream");
        const QString host = demoMediaHost();
        QTest::newRow("first") << "CAM_01" << host + QStringLiteral("/demo_feed/demo1");
        QTest::newRow("second") << "CAM_02" << host + QStringLiteral("/demo_feed/demo2");
        QTest::newRow("fourth") << "CAM_04" << host + QStringLiteral("/demo_feed/demo4");
        QTest::newRow("outside the four") << "CAM_09"
                                          << "";
        QTest::newRow("lower case") << "cam_01"
                                    << "";
    }
    void demoCameraStreams()
    {
        QFETCH(QString, camera);
        QFETCH(QString, stream);
        QCOMPARE(demoCameraStreamFor(camera).value_or(QString()), stream);
        QVERIFY(demoMediaHost().startsWith(QStringLiteral("https://")));
        // A test points the host at its own service.
        setDemoMediaHostOverride(QStringLiteral("http://127.0.0.1:1"));
        if (!stream.isEmpty()) {
            QVERIFY(demoCameraStreamFor(camera).value_or(QString()).startsWith(
                QStringLiteral("http://127.0.0.1:1/demo_feed/")));
        }
        setDemoMediaHostOverride(std::nullopt);
    }

    void profileStatKeepsItsPair()
    {
        const ProfileStat stat(QStringLiteral("Followers"), QStringLiteral("12.4K"));
        QCOMPARE(stat.label(), QStringLiteral("Followers"));
        QCOMPARE(stat.value(), QStringLiteral("12.4K"));
    }
};

KELD_TEST(TestTrackingAndDemoTables);

#include "tst_tracking_and_demo_tables.moc"

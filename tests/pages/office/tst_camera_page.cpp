#include "support/gallery_support.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "config/demo_camera_feeds.h"
#include "data/demo_camera_source.h"
#include "pages/office/camera_environment_page.h"
#include "services/rest/office/camera_metrics_service.h"
#include "theme/ui/elegant/camera_feed_view.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/environment/environment_rail_chip.h"
#include "theme/ui/styled_text_label.h"

#include <QAbstractButton>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

// The stage's picture without a browser engine: a dim shed, loaded at once.
class CameraPageFeedView final : public CameraFeedView {
public:
    using CameraFeedView::CameraFeedView;

    void applySettings(const CameraFeedRules::ViewSettings&) override {}
    void loadUrl(const QString& url) override
    {
        loaded = url;
        finishSoon();
    }
    void loadDocument(const QString&, const QString& baseUrl) override
    {
        loaded = baseUrl;
        finishSoon();
    }
    void injectStyleSheet(const QString&) override {}

    QString loaded;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(0x2B, 0x33, 0x3D));
        g.setColorAt(1, QColor(0x51, 0x4A, 0x3E));
        p.fillRect(rect(), g);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE8, 0xC1, 0x7A, 150));
        for (int i = 0; i < 5; ++i) {
            p.drawEllipse(QRectF(width() * (0.12 + i * 0.16), height() * 0.5, 18, 12));
        }
    }

private:
    void finishSoon()
    {
        QTimer::singleShot(0, this, [this] { Q_EMIT loadSucceeded(); });
    }
};

std::unique_ptr<CameraEnvironmentPage> cameraPage(
    std::optional<QString> persona, std::optional<QString> cameraId,
    std::function<QCoro::Task<std::optional<CameraLiveMetrics>>(QString, QPointer<QObject>)> fetch)
{
    CameraEnvironmentController::Inputs inputs;
    inputs.personaLayoutId = [persona] { return persona; };
    inputs.feedsFor = [](const std::optional<QString>& layout) {
        return DemoCameraSource(layout).feeds();
    };
    inputs.fetch = std::move(fetch);
    inputs.cameraId = std::move(cameraId);
    CameraEnvironmentPage::Environment environment;
    environment.controller = std::make_unique<CameraEnvironmentController>(std::move(inputs));
    environment.viewFactory = [](QWidget* parent) { return new CameraPageFeedView(parent); };
    return std::make_unique<CameraEnvironmentPage>(std::move(environment));
}

auto cameraPageService()
{
    return [](QString key, QPointer<QObject> owner) {
        return CameraMetricsService::fetch(std::move(key), std::move(owner), 500);
    };
}

auto cameraPageRunning()
{
    return [](QString, QPointer<QObject>) -> QCoro::Task<std::optional<CameraLiveMetrics>> {
        CameraLiveMetrics reading;
        reading.status = u"running"_s;
        reading.totalHumans = 14;
        reading.avgHumanActivityScore = 71;
        reading.alertCount = 2;
        reading.zoneOccupancy = {{u"Seating Zone"_s, 8}, {u"Entry Zone"_s, 5}};
        co_return reading;
    };
}

QStringList cameraPageTexts(const QWidget* root)
{
    QStringList texts;
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>()) {
        texts.append(label->text());
    }
    return texts;
}

} // namespace

class TestCameraPage final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        setDemoMediaHostOverride(m_fixture.fake().baseUrl());
    }
    void cleanup()
    {
        setDemoMediaHostOverride(std::nullopt);
        m_fixture.tearDown();
    }

    // "/cameras/site-2-shed-d" shows Shed D on the stage; a 500 reads "Camera offline" and the
    // caption says the camera cannot be reached; choosing a chip moves the stage.
    void selectedCameraAndOffline()
    {
        m_fixture.fake().on("GET", u"/api/metrics"_s, FakeService::Reply::empty(500));
        auto page = cameraPage(u"dashboard.poultry"_s, u"site-2-shed-d"_s, cameraPageService());
        QVERIFY(page->environment());
        QCOMPARE(page->environment()->statusChip()->label(), u"Connecting"_s);
        QTRY_COMPARE(page->environment()->statusChip()->label(), u"Camera offline"_s);
        QVERIFY(page->stage());
        QCOMPARE(page->stage()->feedCaption(),
                 u"Site 2 · Layer batch 4 · Shed D · can't reach the camera"_s);
        const QStringList texts = cameraPageTexts(page->environment());
        QVERIFY(texts.contains(u"Needs your attention"_s));
        QVERIFY(texts.contains(u"Mortality / 24h"_s));
        LiveCameraTile* shedD = page->stage();
        const QList<EnvironmentRailChip*> chips = page->environment()->railChips();
        QCOMPARE(chips.size(), 6);
        page->controller()->select(u"site-1-shed-a"_s);
        QVERIFY(page->stage() != shedD);
        QVERIFY(page->stage()->feedCaption().endsWith(u" · connecting…"_s));
        QTRY_VERIFY(!cameraPageTexts(page->environment()).contains(u"Needs your attention"_s));
    }

    // A workspace without cameras shows the empty card and polls nothing.
    void noCameras()
    {
        auto page = cameraPage(u"dashboard.campaign"_s, std::nullopt, cameraPageService());
        QVERIFY(page->noCameras());
        QVERIFY(!page->environment());
        QVERIFY(cameraPageTexts(page->noCameras()).contains(u"No cameras connected yet"_s));
        QVERIFY(!page->controller()->isPolling());
        QCOMPARE(m_fixture.fake().requests().size(), 0);
    }

    // While the camera runs the figures and zones are live.
    void liveFigures()
    {
        auto page = cameraPage(u"dashboard.restaurant"_s, std::nullopt, cameraPageRunning());
        QTRY_COMPARE(page->environment()->statusChip()->label(), u"Live"_s);
        const QStringList texts = cameraPageTexts(page->environment());
        QVERIFY(texts.contains(u"14"_s));
        QVERIFY(texts.contains(u"71"_s));
        QVERIFY(texts.contains(u"Where everyone is"_s));
        QVERIFY(page->environment()->railChips().isEmpty());
        QCOMPARE(page->controller()->subtitle(), u"Harbour Café"_s);
    }

    void gallery_data() { Gallery::addLookRows(); }
    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        const QString tag = Gallery::tag(dark, zoom);
        m_fixture.fake().on("GET", u"/api/metrics"_s, FakeService::Reply::empty(500));
        auto poultry = cameraPage(u"dashboard.poultry"_s, u"site-2-shed-d"_s, cameraPageService());
        Gallery::applyLook(poultry.get(), dark, zoom);
        QTRY_COMPARE(poultry->environment()->statusChip()->label(), u"Camera offline"_s);
        QVERIFY(!Gallery::save(poultry.get(), u"cameras_poultry_"_s + tag, QSize(1100, 1700))
                     .isEmpty());
        auto restaurant = cameraPage(u"dashboard.restaurant"_s, std::nullopt, cameraPageRunning());
        Gallery::applyLook(restaurant.get(), dark, zoom);
        QTRY_COMPARE(restaurant->environment()->statusChip()->label(), u"Live"_s);
        QVERIFY(!Gallery::save(restaurant.get(), u"cameras_restaurant_"_s + tag, QSize(900, 1700))
                     .isEmpty());
        auto none = cameraPage(u"dashboard.campaign"_s, std::nullopt, cameraPageService());
        Gallery::applyLook(none.get(), dark, zoom);
        QVERIFY(!Gallery::save(none.get(), u"cameras_none_"_s + tag, QSize(900, 500)).isEmpty());
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestCameraPage);
#include "tst_camera_page.moc"

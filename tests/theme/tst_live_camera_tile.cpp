#include "support/test_registry.h"
#include "animation_clock.h"

#include "theme/ui/elegant/camera_feed_view.h"
#include "theme/ui/elegant/live_camera_tile.h"
#include "theme/ui/indeterminate_spinner.h"
#include "utils/camera_feed_rules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QPointer>
#include <QTest>
#include <QUrl>

namespace {

// Records what the tile asks of its web view; the test decides how each load ends.
class FakeFeedView final : public CameraFeedView {
public:
    using CameraFeedView::CameraFeedView;

    void applySettings(const CameraFeedRules::ViewSettings& s) override { settings = s; }
    void loadUrl(const QString& url) override { requested = url; }
    void loadDocument(const QString& html, const QString& base) override
    {
        document = html;
        baseUrl = base;
    }
    void injectStyleSheet(const QString& css) override { injected.append(css); }

    void finish() { Q_EMIT loadSucceeded(); }
    void fail() { Q_EMIT loadFailed(); }

    CameraFeedRules::ViewSettings settings;
    QString requested;
    QString document;
    QString baseUrl;
    QStringList injected;
};

class Opened final : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }

public:
    QList<QUrl> urls;
};

LiveCameraTile::Params feed(const QString& embed, const QString& stream = {})
{
    LiveCameraTile::Params params;
    params.embedUrl = embed;
    params.streamUrl = stream;
    params.feedCaption = QStringLiteral("Loading dock");
    params.feedColor = QColor(0x3D, 0x4A, 0x94);
    params.viewFactory = [](QWidget* parent) { return new FakeFeedView(parent); };
    return params;
}

FakeFeedView* fakeOf(const LiveCameraTile& tile)
{
    return static_cast<FakeFeedView*>(tile.view());
}

QStringList tooltips(const LiveCameraTile& tile)
{
    QStringList tips;
    for (auto* button : tile.barButtons()) {
        tips.append(button->toolTip());
    }
    return tips;
}

} // namespace

class TestLiveCameraTile final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void whatTheViewLoads_data()
    {
        QTest::addColumn<QString>("stream");
        QTest::addColumn<bool>("embedRequested");
        QTest::newRow("no stream requests the embed page") << QString() << true;
        QTest::newRow("a non-web stream counts as none")
            << QStringLiteral("file:///tmp/x.mjpg") << true;
        QTest::newRow("a stream gets its own document")
            << QStringLiteral("http://10.0.0.5:8080/video?a=1&b=\"2\"") << false;
    }

    void whatTheViewLoads()
    {
        QFETCH(QString, stream);
        QFETCH(bool, embedRequested);
        const QString embed = QStringLiteral("https://cams.example.com/embed/7");
        LiveCameraTile tile(feed(embed, stream));
        FakeFeedView* view = fakeOf(tile);
        QVERIFY(view);
        QVERIFY(tile.isLoading());
        QCOMPARE(view->objectName(), tile.viewKey());
        if (embedRequested) {
            QCOMPARE(view->requested, embed);
            QVERIFY(view->document.isEmpty());
            QCOMPARE(tile.viewKey(), QStringLiteral("camera-") + embed + QStringLiteral("-0"));
            QVERIFY(!view->settings.allowInsecureContent);
            view->finish();
            QCOMPARE(view->injected, QStringList{CameraFeedRules::embedStyleSheet()});
        } else {
            QVERIFY(view->requested.isEmpty());
            QVERIFY(view->document.contains(
                QStringLiteral("src=\"http://10.0.0.5:8080/video?a=1&amp;b=&quot;2&quot;\"")));
            QCOMPARE(view->baseUrl, QStringLiteral("http://10.0.0.5:8080/"));
            QVERIFY(!view->settings.allowInsecureContent);
            view->finish();
            QVERIFY(view->injected.isEmpty());
        }
        QVERIFY(!tile.isLoading());
        QVERIFY(!tile.isFailed());
    }

    void watchdogFailsAnUnfinishedLoad()
    {
        LiveCameraTile tile(feed(QStringLiteral("https://cams.example.com/embed/7")));
        QCOMPARE(tile.watchdog()->interval(), 10000);
        QVERIFY(tile.watchdog()->isActive());
        // Stand-in for the ten seconds: the tile's watchdog, shortened.
        tile.watchdog()->start(30);
        QTRY_VERIFY_WITH_TIMEOUT(tile.isFailed(), 1000);
        QVERIFY(!tile.isLoading());
        QVERIFY(!tile.view());
        QVERIFY(tile.failurePanel()->isVisibleTo(&tile));
        QVERIFY(!tile.spinner()->isVisibleTo(&tile));
    }

    void aLoadBeforeTheWatchdogShowsThePicture()
    {
        LiveCameraTile tile(feed(QStringLiteral("https://cams.example.com/embed/7")));
        fakeOf(tile)->finish();
        QVERIFY(!tile.watchdog()->isActive());
        QVERIFY(!tile.isFailed());
        QVERIFY(tile.view());
    }

    void errorsFailAndReloadStartsAFreshView()
    {
        LiveCameraTile tile(feed(QStringLiteral("https://cams.example.com/embed/7")));
        QPointer<CameraFeedView> first = tile.view();
        fakeOf(tile)->fail();
        QVERIFY(tile.isFailed());
        QVERIFY(!tile.watchdog()->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!first, 1000);

        tile.failureReloadButton()->click();
        QVERIFY(tile.isLoading());
        QVERIFY(!tile.isFailed());
        QCOMPARE(tile.reloadCount(), 1);
        QVERIFY(tile.view());
        QVERIFY(tile.viewKey().endsWith(QStringLiteral("-1")));
        QCOMPARE(tile.view()->objectName(), tile.viewKey());
        QVERIFY(tile.watchdog()->isActive());
    }

    void anEmbedThatIsNotAWebLinkIsNeverLoaded()
    {
        LiveCameraTile tile(feed(QStringLiteral("javascript:alert(1)")));
        QVERIFY(tile.isFailed());
        QVERIFY(!tile.view());
    }

    void barButtons_data()
    {
        QTest::addColumn<bool>("withCallbacks");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QStringList>("tips");
        QTest::newRow("without callbacks three buttons")
            << false << false << QStringList{"Reload feed", "Open in browser", "Copy embed URL"};
        QTest::newRow("with callbacks, narrow")
            << true << false
            << QStringList{"Reload feed", "Wide view", "Full screen", "Open in browser",
                           "Copy embed URL"};
        QTest::newRow("with callbacks, wide")
            << true << true
            << QStringList{"Reload feed", "Collapse", "Full screen", "Open in browser",
                           "Copy embed URL"};
    }

    void barButtons()
    {
        QFETCH(bool, withCallbacks);
        QFETCH(bool, wide);
        QFETCH(QStringList, tips);
        auto params = feed(QStringLiteral("https://cams.example.com/embed/7"));
        params.isWide = wide;
        int toggled = 0;
        if (withCallbacks) {
            params.onToggleWide = [&toggled] { ++toggled; };
            params.onFullScreen = [] {};
        }
        LiveCameraTile tile(params);
        QCOMPARE(tooltips(tile), tips);
        if (withCallbacks) {
            tile.barButtons().at(1)->click();
            QCOMPARE(toggled, 1);
        }
    }

    void autoHiddenBarFollowsTheState()
    {
        auto params = feed(QStringLiteral("https://cams.example.com/embed/7"));
        params.autoHideChrome = true;
        LiveCameraTile tile(params);
        tile.resize(640, 360);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        // Wherever the pointer happens to be, start from "away".
        QEvent away(QEvent::Leave);
        QApplication::sendEvent(&tile, &away);
        QVERIFY(tile.chromeVisible());
        QCOMPARE(tile.barOpacity(), 1.0);
        fakeOf(tile)->finish();
        QVERIFY(!tile.chromeVisible());
        QTRY_COMPARE_WITH_TIMEOUT(tile.barOpacity(), 0.0, 1000);
        QVERIFY(tile.bar()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QApplication::sendEvent(&tile, &enter);
        QVERIFY(tile.chromeVisible());
        QTRY_COMPARE_WITH_TIMEOUT(tile.barOpacity(), 1.0, 1000);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&tile, &leave);
        QVERIFY(!tile.chromeVisible());
        tile.reload();
        fakeOf(tile)->fail();
        QVERIFY(tile.chromeVisible());
    }

    void openAndCopy_data()
    {
        QTest::addColumn<QString>("embed");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https opens") << QStringLiteral("https://cams.example.com/embed/7") << true;
        QTest::newRow("another scheme does not") << QStringLiteral("file:///etc/hosts") << false;
    }

    void openAndCopy()
    {
        QFETCH(QString, embed);
        QFETCH(bool, opened);
        Opened sink;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "open");
        LiveCameraTile tile(feed(embed));
        tile.barButtons().at(1)->click();
        QCOMPARE(sink.urls.size(), opened ? 1 : 0);
        tile.barButtons().at(2)->click();
        QCOMPARE(QApplication::clipboard()->text(), embed);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    void returningToTheForegroundReloads()
    {
        LiveCameraTile tile(feed(QStringLiteral("https://cams.example.com/embed/7")));
        tile.resize(640, 360);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        fakeOf(tile)->finish();
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        QCOMPARE(tile.reloadCount(), 0);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(tile.reloadCount(), 1);
        QVERIFY(tile.isLoading());
        QVERIFY(tile.viewKey().endsWith(QStringLiteral("-1")));
    }
};

KELD_TEST(TestLiveCameraTile);
#include "tst_live_camera_tile.moc"

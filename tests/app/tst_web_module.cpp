#include "support/test_registry.h"

#include "support/mapped_libraries.h"
#include "services/platform/web_authenticator.h"
#include "theme/ui/elegant/camera_feed_view.h"
#include "theme/ui/elegant/live_camera_tile.h"
#include "theme/ui/web_module.h"
#include "utils/camera_feed_rules.h"
#include "widgets/auth/web_auth_dialog.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestWebModule final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsOnTheFirstWebViewOnly()
    {
#if defined(Q_OS_LINUX)
        // Another test of the area may have opened a web view first; the load is then done.
        if (!WebModule::isLoaded()) {
            QVERIFY2(!isMappedInThisProcess("libQt6WebEngineCore"),
                     "the web engine is mapped before any web view");
        }
#endif
        WebViewFactory* views = WebModule::views();
        QVERIFY2(views, qPrintable(WebModule::errorText()));
        QVERIFY(WebModule::isLoaded());
        QCOMPARE(WebModule::errorText(), QString());
#if defined(Q_OS_LINUX)
        QVERIFY(isMappedInThisProcess("libQt6WebEngineCore"));
#endif
        // The same module for every later caller.
        QCOMPARE(WebModule::views(), views);
    }

    void makesWebViewsThatLoad()
    {
        WebViewFactory* views = WebModule::views();
        QVERIFY2(views, qPrintable(WebModule::errorText()));
        std::unique_ptr<CameraFeedView> view(views->createCameraFeedView(nullptr));
        QVERIFY(view);
        QSignalSpy succeeded(view.get(), &CameraFeedView::loadSucceeded);
        QSignalSpy failed(view.get(), &CameraFeedView::loadFailed);
        const QString stream = QStringLiteral("http://127.0.0.1:9/feed.mjpg");
        view->applySettings(CameraFeedRules::settingsFor(stream));
        view->resize(320, 180);
        view->show();
        view->loadDocument(QStringLiteral("<html><body>feed</body></html>"),
                           CameraFeedRules::originOf(stream));
        QTRY_COMPARE_WITH_TIMEOUT(succeeded.count() + failed.count(), 1, 30000);
        QCOMPARE(succeeded.count(), 1);
    }

    void makesSignInWindowsThatReportAClose()
    {
        auto* factory = WebModule::get<WebAuthDialogFactory>();
        QVERIFY2(factory, qPrintable(WebModule::errorText()));
        WebAuthWindowOptions options;
        options.callbackScheme = QStringLiteral("keld-test-auth");
        std::unique_ptr<WebAuthDialog> window(
            factory->createAuthDialog(QUrl(QStringLiteral("about:blank")), options, nullptr));
        QVERIFY(window);
        QSignalSpy cancelled(window.get(), &WebAuthDialog::cancelled);
        QSignalSpy caught(window.get(), &WebAuthDialog::callbackCaught);
        window->show();
        window->start();
        window->close();
        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(caught.count(), 0);
    }

    void aTileWithoutAWebViewFails()
    {
        LiveCameraTile::Params params;
        params.embedUrl = QStringLiteral("https://cams.example.invalid/embed/1");
        params.viewFactory = [](QWidget*) -> CameraFeedView* { return nullptr; };
        LiveCameraTile tile(params);
        QVERIFY(tile.isFailed());
        QVERIFY(!tile.isLoading());
        QVERIFY(!tile.view());
        tile.reload();
        QVERIFY(tile.isFailed());
        QVERIFY(!tile.view());
    }
};

KELD_TEST(TestWebModule);
#include "tst_web_module.moc"

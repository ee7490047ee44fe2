#include "support/test_registry.h"

#include "widgets/web/web_engine_camera_feed_view.h"
#include "utils/camera_feed_rules.h"

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

class TestWebEngineCameraFeedView final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void browsesOffTheRecordWithoutMixedContent_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("plain http feed") << "http://10.0.0.5:8080/video";
        QTest::newRow("https embed page") << "https://cams.example.com/embed/7";
    }

    void browsesOffTheRecordWithoutMixedContent()
    {
        QFETCH(QString, source);
        WebEngineCameraFeedView view;
        view.applySettings(CameraFeedRules::settingsFor(source));
        QWebEngineView* web = view.webViewForTesting();
        QVERIFY(web);
        QWebEngineProfile* profile = web->page()->profile();
        QVERIFY(profile->isOffTheRecord());
        // Not the shared default profile: nothing of one feed's browsing reaches another page.
        QVERIFY(profile != QWebEngineProfile::defaultProfile());
        QVERIFY(!web->settings()->testAttribute(QWebEngineSettings::AllowRunningInsecureContent));
        QVERIFY(!web->settings()->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
    }
};

KELD_TEST(TestWebEngineCameraFeedView);
#include "tst_web_engine_camera_feed_view.moc"

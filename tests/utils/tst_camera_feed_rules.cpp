#include "support/test_registry.h"

#include "utils/camera_feed_rules.h"

#include <QTest>

class TestCameraFeedRules final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void escapesAmpersandFirst_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("ampersand") << "http://cam/s?a=1&b=2"
                                   << "http://cam/s?a=1&amp;b=2";
        QTest::newRow("quote cannot end the attribute") << "http://cam/\"onerror=\"x"
                                                        << "http://cam/&quot;onerror=&quot;x";
        QTest::newRow("angle brackets") << "http://cam/<b>"
                                        << "http://cam/&lt;b&gt;";
        QTest::newRow("inserted entities stay intact") << "&quot;"
                                                       << "&amp;quot;";
    }

    void escapesAmpersandFirst()
    {
        QFETCH(QString, address);
        QFETCH(QString, escaped);
        QCOMPARE(CameraFeedRules::escapeAttribute(address), escaped);
        const QString document = CameraFeedRules::directStreamDocument(address);
        QVERIFY(document.startsWith(QStringLiteral("<!doctype html>")));
        QVERIFY(document.contains(QStringLiteral("<img src=\"%1\" alt=\"\">").arg(escaped)));
        QVERIFY(document.contains(QStringLiteral("object-fit:cover")));
    }

    void originOf_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("origin");
        QTest::newRow("with authority and port") << "http://10.0.0.5:8080/video/mjpeg?x=1"
                                                 << "http://10.0.0.5:8080/";
        QTest::newRow("https host") << "https://cams.example.com/a/b"
                                    << "https://cams.example.com/";
        QTest::newRow("without an authority unchanged") << "mailto:cam@example.com"
                                                        << "mailto:cam@example.com";
        QTest::newRow("not a URI unchanged") << "just text"
                                             << "just text";
    }

    void originOf()
    {
        QFETCH(QString, address);
        QFETCH(QString, origin);
        QCOMPARE(CameraFeedRules::originOf(address), origin);
    }

    void webLinksOnly_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << "https://cams.example.com/live" << true;
        QTest::newRow("http") << "http://10.0.0.5/stream" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("no host") << "http:///path" << false;
        QTest::newRow("empty") << "" << false;
    }

    void webLinksOnly()
    {
        QFETCH(QString, address);
        QFETCH(bool, web);
        QCOMPARE(CameraFeedRules::isWebLink(address), web);
        QCOMPARE(CameraFeedRules::effectiveStream(address), web ? address : QString());
    }

    void settingsNeverAllowInsecureContent_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("http feed") << "http://10.0.0.5/cam";
        QTest::newRow("https page") << "https://cams.example.com/cam";
        QTest::newRow("upper-case http scheme") << "HTTP://10.0.0.5/cam";
    }

    void settingsNeverAllowInsecureContent()
    {
        QFETCH(QString, source);
        const auto settings = CameraFeedRules::settingsFor(source);
        QVERIFY(!settings.allowInsecureContent);
        QVERIFY(settings.mediaPlaysWithoutGesture);
        QVERIFY(!settings.localFileAccess);
        QVERIFY(!settings.nativeBridge);
        QVERIFY(!settings.scrollBars);
    }

    void chromeVisibility_data()
    {
        QTest::addColumn<bool>("autoHide");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("visible");
        QTest::newRow("always shown without auto-hide") << false << false << false << false << true;
        QTest::newRow("auto-hide, loading") << true << false << true << false << true;
        QTest::newRow("auto-hide, loaded, away") << true << false << false << false << false;
        QTest::newRow("auto-hide, loaded, hovered") << true << true << false << false << true;
        QTest::newRow("auto-hide, failed") << true << false << false << true << true;
    }

    void chromeVisibility()
    {
        QFETCH(bool, autoHide);
        QFETCH(bool, hovered);
        QFETCH(bool, loading);
        QFETCH(bool, failed);
        QFETCH(bool, visible);
        QCOMPARE(CameraFeedRules::chromeVisible(autoHide, hovered, loading, failed), visible);
    }

    void embedStyleSheetHidesThePageChrome()
    {
        const QString css = CameraFeedRules::embedStyleSheet();
        for (const char* part : {"#MainMenu", "[data-testid=\"stHeader\"]", ".block-container",
                                 "max-width:100%!important", "gap:0!important"}) {
            QVERIFY2(css.contains(QLatin1String(part)), part);
        }
    }
};

KELD_TEST(TestCameraFeedRules);
#include "tst_camera_feed_rules.moc"

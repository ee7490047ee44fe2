#include "support/fake_service.h"
#include "support/test_registry.h"

#include "widgets/web/web_auth_window.h"
#include "widgets/web/web_module_plugin.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <chrono>

namespace WebAuthWindowTest {

constexpr auto kScheme = "keldtest-auth";
constexpr int kAuthWait = 15000;

// The app registers its callback scheme before the engine starts; so does this area.
const bool kSchemeReserved = [] {
    WebModulePlugin plugin;
    plugin.registerSchemes({QString::fromLatin1(kScheme)});
    return true;
}();

WebAuthWindowOptions options(std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    return WebAuthWindowOptions{.callbackScheme = QString::fromLatin1(kScheme),
                                .timeout = timeout,
                                .preferEphemeral = true,
                                .landingPageHtml = QStringLiteral(
                                    "<html><head><title>Access Granted</title></head>"
                                    "<body><p>You may now close this page</p></body></html>")};
}

QByteArray pageThatLeavesFor(const QByteArray& target, const QByteArray& how)
{
    return "<!doctype html><html><body><p>Consent</p><script>" + how + "('" + target +
           "');</script></body></html>";
}

} // namespace WebAuthWindowTest

using namespace WebAuthWindowTest;

class TestWebAuthWindow final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // However the provider's page leaves for the callback address, the window hands it on once,
    // with its query intact, and shows the landing page instead of a blank one.
    void catchesTheCallbackAddress_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("script sets the location") << QStringLiteral("href");
        QTest::newRow("script replaces the location") << QStringLiteral("replace");
        QTest::newRow("server redirect") << QStringLiteral("redirect");
    }

    void catchesTheCallbackAddress()
    {
        QFETCH(QString, how);
        const QByteArray target =
            QByteArray(kScheme) + "://callback?status=success&message=Connected&state=s1";
        FakeService service;
        QVERIFY(service.listen());
        if (how == QLatin1String("redirect")) {
            service.on("GET", QStringLiteral("/consent"),
                       FakeService::Reply::empty(302).withHeader("Location", target));
        } else {
            const QByteArray leave = how == QLatin1String("href")
                                         ? QByteArray("(function(u){window.location.href=u;})")
                                         : QByteArray("window.location.replace");
            service.on("GET", QStringLiteral("/consent"),
                       FakeService::Reply::bytes(pageThatLeavesFor(target, leave), 200,
                                                 "text/html; charset=utf-8"));
        }

        WebAuthWindow window(service.url(QStringLiteral("/consent")), options());
        QSignalSpy caught(&window, &WebAuthDialog::callbackCaught);
        QSignalSpy cancelled(&window, &WebAuthDialog::cancelled);
        window.show();
        window.start();
        QVERIFY(caught.wait(kAuthWait) || caught.count() == 1);
        QCOMPARE(caught.count(), 1);
        const QUrl callback = caught.at(0).at(0).toUrl();
        QCOMPARE(callback.scheme(), QString::fromLatin1(kScheme));
        QCOMPARE(QUrlQuery(callback).queryItemValue(QStringLiteral("state")), QStringLiteral("s1"));
        QCOMPARE(QUrlQuery(callback).queryItemValue(QStringLiteral("status")),
                 QStringLiteral("success"));

        // The landing page replaces the provider's page, and Escape in the page closes the
        // window; after the callback that is no cancellation.
        QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), QStringLiteral("Access Granted"),
                                  kAuthWait);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        QCOMPARE(cancelled.count(), 0);
        QCOMPARE(caught.count(), 1);
    }

    void closingBeforeTheCallbackCancels()
    {
        FakeService service;
        QVERIFY(service.listen());
        service.on("GET", QStringLiteral("/consent"),
                   FakeService::Reply::bytes("<p>Consent</p>", 200, "text/html"));
        WebAuthWindow window(service.url(QStringLiteral("/consent")), options());
        QSignalSpy cancelled(&window, &WebAuthDialog::cancelled);
        window.show();
        window.start();
        // Escape, from wherever the focus is in the window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(focused, Qt::Key_Escape);
        QCOMPARE(cancelled.count(), 1);
        QVERIFY(!window.isVisible());
        window.close();
        QCOMPARE(cancelled.count(), 1);
    }

    void timesOutWithoutACallback()
    {
        FakeService service;
        QVERIFY(service.listen());
        service.on("GET", QStringLiteral("/consent"),
                   FakeService::Reply::bytes("<p>Consent</p>", 200, "text/html"));
        WebAuthWindow window(service.url(QStringLiteral("/consent")),
                             options(std::chrono::milliseconds(300)));
        QSignalSpy timedOut(&window, &WebAuthDialog::timedOut);
        QSignalSpy cancelled(&window, &WebAuthDialog::cancelled);
        window.show();
        window.start();
        QVERIFY(timedOut.wait(kAuthWait));
        QCOMPARE(cancelled.count(), 0);
        QVERIFY(!window.isVisible());
    }
};

KELD_TEST(TestWebAuthWindow);
#include "tst_web_auth_window.moc"

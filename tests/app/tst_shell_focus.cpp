#include "support/test_registry.h"

#include "app/app_router.h"
#include "app/main_window.h"
#include "app/my_app.h"
#include "pages/auth/login_screen.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "router_test_support.h"
#include "state/navigation_history.h"
#include "support/loopback_service_host.h"
#include "theme/ui/desktop_shell_v2.h"
#include "widgets/composer/floating_composer_host.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <memory>

using namespace RouterTest;

namespace {
// The text a composer's field holds, whatever kind of editor it is.
QString fieldText(const QWidget* field)
{
    const QVariant text = field->property("plainText");
    return text.isValid() ? text.toString() : field->property("text").toString();
}
} // namespace

// The keyboard focus across the application's router, in the application's window.
class TestShellFocus final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<RouterEnv>();
        m_holders = std::make_unique<RootStateHolders>();
        authState().setAuthenticated(true);
    }

    void cleanup()
    {
        m_holders.reset();
        m_env.reset();
    }

    // A question sent from the home page's composer opens the new chat with the focus in that
    // chat's composer: the next keys typed go into its field.
    void aSendFromTheHomeComposerLeavesTheFocusInTheChatsComposer()
    {
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        MainWindow window;
        auto router = AppRouter::createRouter(m_holders.get());
        const auto detach = qScopeGuard([] { NavigationHistory::instance().attach(nullptr); });
        window.setContent(router->widget());
        window.resize(1280, 800);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        router->go(QStringLiteral("/dashboard"));
        QCOMPARE(router->location(), QStringLiteral("/dashboard"));

        QPointer<QWidget> homeField = router->shell()->composer()->field();
        QVERIFY(homeField);
        QTRY_VERIFY(homeField->isVisible());
        QTest::mouseClick(homeField, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), homeField.data());
        QTest::keyClicks(homeField, QStringLiteral("plan my week"));
        QTest::keyClick(homeField, Qt::Key_Return);
        QTRY_COMPARE(router->location(), QStringLiteral("/conversation/new?query=plan+my+week"));

        // The composer is built again for the new page, after it.
        const auto chatField = [&router] { return router->shell()->composer()->field(); };
        QTRY_VERIFY(chatField() && chatField() != homeField);
        QTRY_COMPARE(QApplication::focusWidget(), chatField());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("and then"));
        QCOMPARE(fieldText(chatField()), QStringLiteral("and then"));
    }

    // Signed out, the sign-in page takes the keyboard in its e-mail field, as at the start.
    void aSignOutLeavesTheFocusInTheEmailField()
    {
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        MainWindow window;
        auto router = AppRouter::createRouter(m_holders.get());
        const auto detach = qScopeGuard([] { NavigationHistory::instance().attach(nullptr); });
        window.setContent(router->widget());
        window.resize(1280, 800);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        router->go(QStringLiteral("/dashboard"));
        QPointer<QWidget> homeField = router->shell()->composer()->field();
        QVERIFY(homeField);
        QTRY_VERIFY(homeField->isVisible());
        QTest::mouseClick(homeField, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), homeField.data());

        authState().setAuthenticated(false);
        LoginScreen* login = nullptr;
        QTRY_VERIFY((login = window.findChild<LoginScreen*>()) && login->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), login->emailField()->editor());
        QTest::qWait(100);
        QCOMPARE(QApplication::focusWidget(), login->emailField()->editor());
    }

    // Signed out, the sign-in page takes the keyboard in its e-mail field, also when the app
    // reaches it twice (the session's end redirects there, and the account menu goes there).
    void aSignInPageReachedTwiceKeepsTheFocusInTheEmailField()
    {
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        MainWindow window;
        auto router = AppRouter::createRouter(m_holders.get());
        const auto detach = qScopeGuard([] { NavigationHistory::instance().attach(nullptr); });
        window.setContent(router->widget());
        window.resize(1280, 800);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        router->go(QStringLiteral("/dashboard"));
        QPointer<QWidget> homeField = router->shell()->composer()->field();
        QVERIFY(homeField);
        QTRY_VERIFY(homeField->isVisible());
        QTest::mouseClick(homeField, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), homeField.data());

        authState().setAuthenticated(false);
        router->go(QStringLiteral("/login"));
        const auto shown = [&window]() -> LoginScreen* {
            for (LoginScreen* login : window.findChildren<LoginScreen*>()) {
                if (login->isVisible()) {
                    return login;
                }
            }
            return nullptr;
        };
        QTRY_VERIFY(shown());
        QTRY_COMPARE(QApplication::focusWidget(), shown()->emailField()->editor());
        QTest::qWait(100);
        QCOMPARE(QApplication::focusWidget(), shown()->emailField()->editor());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("dana"));
        QCOMPARE(shown()->emailField()->text(), QStringLiteral("dana"));
    }

    // A theme change builds the page tree again around the same sign-in page: the keyboard stays
    // in the password field the user was typing in, and does not go back to the e-mail field.
    void aRebuildKeepsTheFocusInTheSignInPagesPasswordField()
    {
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        authState().setAuthenticated(false);
        MainWindow window;
        MyApp app({});
        const auto detach = qScopeGuard([] { NavigationHistory::instance().attach(nullptr); });
        window.setContent(&app);
        window.resize(1280, 800);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        LoginScreen* login = nullptr;
        QTRY_VERIFY((login = window.findChild<LoginScreen*>()) && login->isVisible());
        QWidget* password = login->passwordField()->editor();
        QTRY_COMPARE(QApplication::focusWidget(), login->emailField()->editor());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), password);
        QTest::keyClicks(password, QStringLiteral("se"));

        const int builds = app.buildCount();
        app.rebuild();
        QCOMPARE(app.buildCount(), builds + 1);
        QCOMPARE(window.findChild<LoginScreen*>(), login);
        QTRY_COMPARE(QApplication::focusWidget(), password);
        QTest::qWait(100);
        QCOMPARE(QApplication::focusWidget(), password);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cret"));
        QCOMPARE(login->passwordField()->text(), QStringLiteral("secret"));
        QCOMPARE(login->emailField()->text(), QString());
    }

private:
    std::unique_ptr<RouterEnv> m_env;
    std::unique_ptr<RootStateHolders> m_holders;
};

KELD_TEST(TestShellFocus);

#include "tst_shell_focus.moc"

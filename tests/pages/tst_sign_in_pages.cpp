#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"

#include "pages/auth/auth_notice_box.h"
#include "pages/auth/collect_email_page.h"
#include "pages/auth/forgot_password_screen.h"
#include "pages/auth/login_screen.h"
#include "pages/auth/reset_password_screen.h"
#include "pages/auth/sign_in_provider_tile.h"
#include "services/rest/auth/auth_service.h"
#include "state/auth_state.h"
#include "state/login_screen_state.h"
#include "state/team_context_view_model.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "widgets/auth_layout.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace AuthTest;

namespace {

const QString kEmail = QStringLiteral("ana@example.com");

void signInPagesTypeInto(ElegantTextField* field, const QString& text)
{
    QTest::keyClicks(field->editor(), text);
}

// Replaces the field's text as a user does: select all, then type.
void retype(ElegantTextField* field, const QString& text)
{
    QTest::keyClick(field->editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field->editor(), text);
}

// The widgets Tab reaches from `start`, in order, until it comes back or leaves `scope`.
QList<QWidget*> tabChain(QWidget* start, QWidget* scope, int limit = 12)
{
    QList<QWidget*> chain{start};
    start->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        if (!next || next == start || !scope->isAncestorOf(next)) {
            break;
        }
        // A label with a link is reached once for itself and once for its link.
        if (next != chain.last()) {
            chain.append(next);
        }
    }
    return chain;
}

} // namespace

class TestSignInPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        m_auth = std::make_unique<AuthService>();
        authState().setAuthenticated(false);
    }

    void cleanup()
    {
        const QStringList leaked = m_env->leakedSecrets();
        m_auth.reset();
        m_env.reset();
        authState().setAuthenticated(false);
        authState().isPostAuthNavigating = false;
        QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join(QLatin1Char(','))));
    }

    void signInButtonFollowsTheInput()
    {
        auto page = showLogin();
        CleanButton* button = page->signInButton();
        QVERIFY(!button->isEnabled());
        signInPagesTypeInto(page->emailField(), QStringLiteral("   "));
        signInPagesTypeInto(page->passwordField(), QStringLiteral("123456"));
        QVERIFY(!button->isEnabled());
        retype(page->emailField(), kEmail);
        retype(page->passwordField(), QStringLiteral("12345"));
        QVERIFY(!button->isEnabled());
        signInPagesTypeInto(page->passwordField(), QStringLiteral("6"));
        QVERIFY(button->isEnabled());
    }

    // The inline text of a refused sign-in; a refusal by brand shows none and the button comes
    // back at once.
    void refusedSignInShowsItsText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<ordered_json>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("401") << 401 << ordered_json::object()
                             << "Invalid email or password. Please check your credentials and "
                                "try again.";
        QTest::newRow("brand mismatch")
            << 403 << ordered_json{{"error", "brand_mismatch"}} << QString();
    }

    void refusedSignInShowsItsText()
    {
        QFETCH(int, status);
        QFETCH(ordered_json, body);
        QFETCH(QString, message);
        m_env->service.on("POST", QStringLiteral("/auth/login"),
                          FakeService::Reply::json(body, status));
        auto page = showLogin();
        signInPagesTypeInto(page->emailField(), kEmail);
        signInPagesTypeInto(page->passwordField(), kPassword);
        // Enter in the password field does not sign in; the button does, once.
        QTest::keyClick(page->passwordField()->editor(), Qt::Key_Return);
        QTest::mouseClick(page->signInButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("POST", QStringLiteral("/auth/login")), 1,
                                  3000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->state()->isBusy(), 3000);
        QCOMPARE(page->errorBox()->message(), message);
        QCOMPARE(page->errorBox()->isVisible(), !message.isEmpty());
        QVERIFY(page->signInButton()->isEnabled());
        QVERIFY(page->xTile()->isEnabled());
    }

    void forgotPasswordAndBack()
    {
        auto page = showLogin();
        signInPagesTypeInto(page->emailField(), kEmail);
        signInPagesTypeInto(page->passwordField(), QStringLiteral("secret1"));
        QTest::mouseClick(page->microsoftTile(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page->errorBox()->isVisible(), 3000);
        QTest::mouseClick(page->forgotPasswordButton(), Qt::LeftButton);
        ForgotPasswordScreen* forgot = page->forgotPasswordScreen();
        QVERIFY(forgot);
        QVERIFY(forgot->isVisible());
        QVERIFY(!page->frame()->isVisible());
        QVERIFY(forgot->emailField()->text().isEmpty());
        QTest::mouseClick(forgot->backButton(), Qt::LeftButton);
        QVERIFY(!page->forgotPasswordScreen());
        QVERIFY(page->frame()->isVisible());
        QCOMPARE(page->emailField()->text(), kEmail);
        QCOMPARE(page->passwordField()->text(), QStringLiteral("secret1"));
        QVERIFY(!page->errorBox()->isVisible());
    }

    // The page opens ready to type the e-mail address, not on the frame's theme action.
    void loginFocusStartsInTheEmailField()
    {
        auto page = showLogin();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        QTRY_COMPARE(QApplication::focusWidget(), page->emailField()->editor());
        QTest::keyClicks(QApplication::focusWidget(), kEmail);
        QCOMPARE(page->emailField()->text(), kEmail);
    }

    void loginKeyboardAndNames()
    {
        auto page = showLogin();
        signInPagesTypeInto(page->emailField(), kEmail);
        signInPagesTypeInto(page->passwordField(), QStringLiteral("secret1"));
        const QList<QWidget*> chain = tabChain(page->emailField()->editor(), page.get());
        const QList<QWidget*> expected{
            page->emailField()->editor(), page->passwordField()->editor(),
            page->forgotPasswordButton(), page->aiNotice(),
            page->signInButton(),         page->xTile(),
            page->microsoftTile()};
        QCOMPARE(chain.mid(0, expected.size()), expected);
        for (QWidget* widget : expected) {
            QVERIFY2(!widget->accessibleName().isEmpty(), widget->metaObject()->className());
        }
        QVERIFY(!page->appleTile()->isEnabled());
        QVERIFY(!page->appleTile()->accessibleName().isEmpty());
    }

    // The notice measures its text in a document of its own and keeps what it measured; its
    // hints and each height must be what the label itself gives, also after the text, the font
    // or the margins changed.
    void noticeHeightsFollowWidthTextAndFont()
    {
        auto page = showLogin();
        QLabel* notice = page->aiNotice();
        const auto check = [notice](const char* step) {
            for (const int width : {320, 180, 320, 90, 180, 600, 90, 320, 0, 1, QWIDGETSIZE_MAX}) {
                QVERIFY2(
                    notice->heightForWidth(width) == notice->QLabel::heightForWidth(width),
                    qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(step)).arg(width)));
            }
            QCOMPARE(notice->sizeHint(), notice->QLabel::sizeHint());
            QCOMPARE(notice->minimumSizeHint(), notice->QLabel::minimumSizeHint());
        };
        check("as built");
        const QString longer = notice->text() + notice->text() + notice->text();
        const int before = notice->heightForWidth(120);
        notice->setText(longer);
        check("a longer text");
        QVERIFY(notice->heightForWidth(120) > before);
        QFont bigger = notice->font();
        bigger.setPointSizeF(bigger.pointSizeF() * 2);
        notice->setFont(bigger);
        check("a larger font");
        notice->setContentsMargins(0, 10, 0, 10);
        check("margins");
    }

    void forgotPasswordCodeStep()
    {
        m_env->service.on("POST", QStringLiteral("/auth/reset-password/request"),
                          FakeService::Reply::json(ordered_json::object()));
        auto host = std::make_unique<QWidget>();
        auto* screen = new ForgotPasswordScreen(
            *m_auth, [] {}, nullptr, host.get());
        host->resize(1000, 900);
        screen->resize(1000, 900);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QVERIFY(!screen->sendButton()->isEnabled());
        signInPagesTypeInto(screen->emailField(), kEmail);
        QVERIFY(screen->sendButton()->isEnabled());
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(screen->codeField()->isVisible(), 3000);
        QVERIFY(!screen->emailField()->isVisible());
        QCOMPARE(screen->successBox()->message(),
                 QStringLiteral("OTP sent! Please check your email inbox."));
        signInPagesTypeInto(screen->codeField(), QStringLiteral("123"));
        signInPagesTypeInto(screen->newPasswordField(), QStringLiteral("longenough"));
        signInPagesTypeInto(screen->confirmationField(), QStringLiteral("longenough"));
        QVERIFY(!screen->resetButton()->isEnabled());
        signInPagesTypeInto(screen->codeField(), QStringLiteral("4"));
        QVERIFY(screen->resetButton()->isEnabled());
    }

    void resetLinkShortPassword()
    {
        auto host = std::make_unique<QWidget>();
        auto* screen = new ResetPasswordScreen(
            *m_auth, QString(), QString(), [] {}, nullptr, host.get());
        host->resize(1000, 900);
        screen->resize(1000, 900);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QCOMPARE(screen->emailLine()->text(), QStringLiteral("Email: "));
        signInPagesTypeInto(screen->newPasswordField(), QStringLiteral("1234567"));
        signInPagesTypeInto(screen->confirmationField(), QStringLiteral("1234567"));
        QVERIFY(screen->resetButton()->isEnabled());
        QTest::mouseClick(screen->resetButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(screen->errorBox()->message(),
                                  QStringLiteral("Password must be at least 8 characters"), 2000);
        QVERIFY(m_env->service.requests().isEmpty());
    }

    void collectEmailSteps()
    {
        m_env->service.on("POST", QStringLiteral("/oauth/verify-email"),
                          FakeService::Reply::json({{"verificationKey", "vk-1"}}));
        auto host = std::make_unique<QWidget>();
        auto* page =
            new CollectEmailPage(*m_auth, QStringLiteral("k"), nullptr, nullptr, host.get());
        host->resize(1000, 900);
        page->resize(1000, 900);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QCOMPARE(page->frame()->titleLabel()->text(), QStringLiteral("Complete Your Sign-In"));
        signInPagesTypeInto(page->emailField(), QStringLiteral("ana@example"));
        QTest::keyClick(page->emailField()->editor(), Qt::Key_Return);
        QCOMPARE(page->emailField()->shownError(),
                 QStringLiteral("Please enter a valid email address"));
        signInPagesTypeInto(page->emailField(), QStringLiteral(".agency"));
        QTest::mouseClick(page->sendButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page->codeField()->isVisible(), 3000);
        QCOMPARE(page->frame()->titleLabel()->text(), QStringLiteral("Verify Your Email"));
        QCOMPARE(page->frame()->subtitleLabel()->text(),
                 QStringLiteral("Enter the verification code sent to ana@example.agency"));
        signInPagesTypeInto(page->codeField(), QStringLiteral("12345678"));
        QCOMPARE(page->codeField()->text(), QStringLiteral("123456"));
        QTest::mouseClick(page->changeEmailButton(), Qt::LeftButton);
        QVERIFY(page->emailField()->isVisible());
        QCOMPARE(page->emailField()->text(), QStringLiteral("ana@example.agency"));
        QVERIFY(page->codeField()->text().isEmpty());
    }

private:
    std::unique_ptr<LoginScreen> showLogin()
    {
        auto page = std::make_unique<LoginScreen>(*m_auth, LoginScreen::Environment{});
        page->resize(1000, 1000);
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get())) {
            qWarning("the sign-in page was not exposed");
        }
        return page;
    }

    std::unique_ptr<AuthEnv> m_env;
    std::unique_ptr<AuthService> m_auth;
};

KELD_TEST(TestSignInPages);
#include "tst_sign_in_pages.moc"

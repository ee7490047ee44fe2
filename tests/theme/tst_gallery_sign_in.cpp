#include "support/test_registry.h"
#include "animation_clock.h"

#include "services/tst_auth_service_env.h"
#include "support/gallery_support.h"

#include "pages/auth/auth_notice_box.h"
#include "pages/auth/collect_email_page.h"
#include "pages/auth/forgot_password_screen.h"
#include "pages/auth/login_screen.h"
#include "pages/auth/reset_password_screen.h"
#include "pages/auth/sign_in_provider_tile.h"
#include "pages/team/team_selector_card.h"
#include "pages/team/team_selector_page.h"
#include "services/rest/auth/auth_service.h"
#include "state/auth_state.h"
#include "theme/app_fonts.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/zoom_scope.h"

#include <QFileInfo>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace AuthTest;

namespace {

const QSize kPage(1100, 940);

// A backdrop of the look with `page` filling it.
template <typename Page, typename... Args>
Page* place(Gallery::Backdrop& root, bool dark, double zoom, Args&&... args)
{
    Gallery::applyLook(&root, dark, zoom);
    auto* layout = new QVBoxLayout(&root);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new Page(std::forward<Args>(args)..., &root);
    layout->addWidget(page);
    root.resize(QSize(int(kPage.width() * zoom), int(kPage.height() * zoom)));
    root.show();
    return page;
}

SessionTeamMembership membership(const char* leaderId, const char* name, const char* email,
                                 const char* role, bool primary)
{
    return SessionTeamMembership::fromJson(
        ordered_json{{"leaderId", leaderId},
                     {"leaderName", name},
                     {"leaderEmail", email},
                     {"role", role},
                     {"isPrimary", primary},
                     {"permissions", {{"team_view", true}, {"task_view", true}}}});
}

QSize sizeAt(double zoom)
{
    return {int(kPage.width() * zoom), int(kPage.height() * zoom)};
}

} // namespace

class TestGallerySignIn final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void init()
    {
        AppFonts::ensureLoaded();
        m_env = std::make_unique<AuthEnv>();
        m_auth = std::make_unique<AuthService>();
    }

    void cleanup()
    {
        m_auth.reset();
        m_env.reset();
        authState().setAuthenticated(false);
    }

    void login_data() { Gallery::addLookRows(); }

    // The form with a refused sign-in, focus on the e-mail field; the measures of the tiles and
    // the main button.
    void login()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        m_env->service.on("POST", QStringLiteral("/auth/login"),
                          FakeService::Reply::json({{"message", "no"}}, 401));
        Gallery::Backdrop root;
        auto* page = place<LoginScreen>(root, dark, zoom, *m_auth, LoginScreen::Environment{});
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QTest::keyClicks(page->emailField()->editor(), QStringLiteral("ana@example.com"));
        QTest::keyClicks(page->passwordField()->editor(), QStringLiteral("secret1"));
        QTest::mouseClick(page->signInButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page->errorBox()->isVisible(), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(page->signInButton()->opacity() > 0.99, 1000);
        page->emailField()->editor()->setFocus(Qt::TabFocusReason);

        const int tile = qRound(SignInProviderTile::kSize * zoom);
        QCOMPARE(page->xTile()->size(), QSize(tile, tile));
        QCOMPARE(page->microsoftTile()->x() - page->appleTile()->geometry().right() - 1,
                 qRound(16 * zoom));
        QCOMPARE(page->signInButton()->height(), qRound(48 * zoom));
        // Nothing in the card is squeezed below its height, once the error box has been laid out.
        for (QWidget* field : {static_cast<QWidget*>(page->emailField()),
                               static_cast<QWidget*>(page->passwordField())}) {
            QTRY_COMPARE_WITH_TIMEOUT(field->height(), field->sizeHint().height(), 1000);
        }
        QCOMPARE(page->errorBox()->height(),
                 page->errorBox()->heightForWidth(page->errorBox()->width()));
        QVERIFY(page->xTile()->castsShadow());
        QVERIFY(!page->appleTile()->castsShadow());
        QVERIFY(QFileInfo(Gallery::save(&root,
                                        QStringLiteral("sign_in_login_") + Gallery::tag(dark, zoom),
                                        sizeAt(zoom)))
                    .size() > 0);
    }

    void forms_data() { Gallery::addLookRows(); }

    // The forgot-password code step, the reset-link page with a refusal, and the code step of
    // the e-mail collection page.
    void forms()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        m_env->service.on("POST", QStringLiteral("/auth/reset-password/request"),
                          FakeService::Reply::json(ordered_json::object()));
        m_env->service.on(
            "POST", QStringLiteral("/auth/reset-password/verify"),
            FakeService::Reply::json({{"message", "This reset link has expired."}}, 400));
        m_env->service.on("POST", QStringLiteral("/oauth/verify-email"),
                          FakeService::Reply::json({{"verificationKey", "vk"}}));
        const QString tag = Gallery::tag(dark, zoom);
        {
            Gallery::Backdrop root;
            auto* page = place<ForgotPasswordScreen>(root, dark, zoom, *m_auth,
                                                     std::function<void()>([] {}), nullptr);
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            QTest::keyClicks(page->emailField()->editor(), QStringLiteral("ana@example.com"));
            QTest::mouseClick(page->sendButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(page->codeField()->isVisible(), 3000);
            QTest::keyClicks(page->codeField()->editor(), QStringLiteral("6041"));
            QTest::keyClicks(page->newPasswordField()->editor(), QStringLiteral("longenough"));
            QTest::keyClicks(page->confirmationField()->editor(), QStringLiteral("longenough"));
            QTRY_VERIFY_WITH_TIMEOUT(page->resetButton()->opacity() > 0.99, 1000);
            QVERIFY(
                !Gallery::save(&root, QStringLiteral("sign_in_forgot_code_") + tag, sizeAt(zoom))
                     .isEmpty());
        }
        {
            Gallery::Backdrop root;
            auto* page = place<ResetPasswordScreen>(
                root, dark, zoom, *m_auth, QStringLiteral("ana@example.com"), QStringLiteral("tok"),
                std::function<void()>([] {}), nullptr);
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            QTest::keyClicks(page->newPasswordField()->editor(), QStringLiteral("longenough"));
            QTest::keyClicks(page->confirmationField()->editor(), QStringLiteral("longenough"));
            QTest::mouseClick(page->resetButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(page->errorBox()->isVisible(), 3000);
            QTRY_VERIFY_WITH_TIMEOUT(page->resetButton()->opacity() > 0.99, 1000);
            QVERIFY(!Gallery::save(&root, QStringLiteral("sign_in_reset_link_") + tag, sizeAt(zoom))
                         .isEmpty());
        }
        {
            Gallery::Backdrop root;
            auto* page = place<CollectEmailPage>(root, dark, zoom, *m_auth, QStringLiteral("k"),
                                                 QPointer<TeamContextViewModel>(), nullptr);
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            QVERIFY(
                !Gallery::save(&root, QStringLiteral("sign_in_collect_email_") + tag, sizeAt(zoom))
                     .isEmpty());
            QTest::keyClicks(page->emailField()->editor(), QStringLiteral("ana@example.com"));
            QTest::mouseClick(page->sendButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(page->codeField()->isVisible(), 3000);
            QTest::keyClicks(page->codeField()->editor(), QStringLiteral("604"));
            QTRY_VERIFY_WITH_TIMEOUT(page->verifyButton()->opacity() > 0.99, 1000);
            QVERIFY(
                !Gallery::save(&root, QStringLiteral("sign_in_collect_code_") + tag, sizeAt(zoom))
                     .isEmpty());
        }
    }

    void teamSelector_data() { Gallery::addLookRows(); }

    void teamSelector()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        SessionContext::Fields fields{.userId = QStringLiteral("u-1")};
        fields.teamMemberships =
            std::make_shared<const SessionContext::Memberships>(SessionContext::Memberships{
                membership("l-1", "Northwind Studio", "hello@northwind.example", "ADMIN", true),
                membership("l-2", "", "team@unnamed.example", "VIEWER", false),
                membership("l-3",
                           "Harbour & Hill Property Partners of the Greater Metropolitan Area",
                           "a-very-long-address-for-the-leasing-office@harbourandhill.example",
                           "MEMBER", false)});
        Gallery::Backdrop root;
        auto* page = place<TeamSelectorPage>(root, dark, zoom, SessionContext(std::move(fields)),
                                             QPointer<TeamContextViewModel>());
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        Gallery::hover(page->cards().at(0)->surface());
        page->cards().at(1)->surface()->setFocus(Qt::TabFocusReason);
        QVERIFY(!Gallery::save(&root,
                               QStringLiteral("sign_in_team_selector_") + Gallery::tag(dark, zoom),
                               sizeAt(zoom))
                     .isEmpty());

        Gallery::Backdrop emptyRoot;
        place<TeamSelectorPage>(
            emptyRoot, dark, zoom,
            SessionContext(SessionContext::Fields{.userId = QStringLiteral("u")}),
            QPointer<TeamContextViewModel>());
        QVERIFY(QTest::qWaitForWindowExposed(&emptyRoot));
        QVERIFY(!Gallery::save(&emptyRoot,
                               QStringLiteral("sign_in_team_empty_") + Gallery::tag(dark, zoom),
                               sizeAt(zoom))
                     .isEmpty());
    }

private:
    std::unique_ptr<AuthEnv> m_env;
    std::unique_ptr<AuthService> m_auth;
};

KELD_TEST(TestGallerySignIn);
#include "tst_gallery_sign_in.moc"

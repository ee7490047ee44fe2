#include "pages/auth/login_screen.h"

#include "pages/auth/auth_form_parts.h"
#include "pages/auth/auth_notice_label.h"
#include "pages/auth/auth_notice_box.h"
#include "pages/auth/forgot_password_screen.h"
#include "pages/auth/sign_in_provider_tile.h"
#include "state/login_screen_state.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/app_drawer.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_info_dialog.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "widgets/auth_layout.h"
#include "widgets/common/context_utils.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kTileGap = 16;
constexpr double kRuleGap = 12;

QFrame* thinRule(QWidget* parent)
{
    auto* rule = new QFrame(parent);
    rule->setFixedHeight(1);
    rule->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rule->setAutoFillBackground(true);
    return rule;
}

} // namespace

LoginScreen::LoginScreen(AuthService& auth, Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_environment(std::move(environment))
{
    setObjectName(u"LoginScreen"_s);
    const QPointer<QWidget> guard(this);
    LoginScreenState::Hooks hooks;
    hooks.isShown = [guard] { return ContextUtils::isStillShown(guard); };
    hooks.navigate = [guard](const QString& location) {
        ContextUtils::safeNavigate(guard, location);
    };
    hooks.confirmAccountSwitch = [guard] {
        ElegantConfirmOptions options;
        options.body = tr("If X showed the wrong account, switch accounts and try again.");
        options.cancelLabel = tr("Not now");
        return showElegantConfirm(guard, tr("Sign-in stopped"), tr("Switch account"), options);
    };
    hooks.showAccountNotFound = [guard] {
        return showElegantInfoDialog(guard, tr("Account Not Found"),
                                     tr("Your account has not been provisioned yet.\n\nPlease "
                                        "contact your organization administrator to obtain "
                                        "access."));
    };
    hooks.showInfoToast = [guard](const QString& title, const QString& message) {
        if (ContextUtils::isStillShown(guard)) {
            showInfo(guard, title, message);
        }
    };
    m_state = new LoginScreenState(auth, m_environment.navigation, m_environment.team,
                                   std::move(hooks), this);

    AuthLayout::Params params;
    params.title = tr("Welcome back");
    params.subtitle = tr("Please sign in to your account");
    params.child = buildForm();
    params.footer = buildFooter();
    params.onHelp = m_environment.onHelp;
    params.theme = m_environment.theme;
    m_frame = new AuthLayout(std::move(params), this);

    m_stack = new QStackedLayout(this);
    m_stack->addWidget(m_frame);

    setTabOrder(m_email, m_password);
    setTabOrder(m_password, m_forgot);
    setTabOrder(m_forgot, m_aiNotice);
    setTabOrder(m_aiNotice, m_signIn);
    setTabOrder(m_signIn, m_xTile);
    setTabOrder(m_xTile, m_microsoftTile);

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && (now == m_email->editor() || now == m_password->editor())) {
            m_lastFocus = now;
        }
    });
    connect(m_state, &LoginScreenState::changed, this, [this] { refresh(); });
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            [this] { refreshNotice(); });
    refreshNotice();
    refresh();
}

QUrl LoginScreen::privacyPolicyAddress()
{
    return QUrl(AppDrawer::websiteAddress() + u"/privacy"_s);
}

ForgotPasswordScreen* LoginScreen::forgotPasswordScreen() const
{
    return m_forgotScreen;
}

QWidget* LoginScreen::buildForm()
{
    const auto [form, column] = AuthFormParts::column(this);

    m_email = AuthFormParts::field(
        tr("Email"), false, [this](const QString& text) { m_state->setEmail(text); }, form);
    m_email->setKeyboardType(ElegantTextField::KeyboardType::emailAddress);
    AuthFormParts::setLeadingIcon(m_email, AppIcons::mail);
    column->addWidget(m_email);
    m_password = AuthFormParts::field(
        tr("Password"), true, [this](const QString& text) { m_state->setPassword(text); }, form);
    column->addWidget(m_password);
    // Enter in either field does not sign in: only the button does.

    m_forgot = AuthFormParts::textButton(
        tr("Forgot password?"), [this] { m_state->navigateToForgotPassword(); }, form);
    column->addWidget(m_forgot, 0, Qt::AlignRight);

    m_aiNotice = new AuthNoticeLabel(form);
    m_aiNotice->setObjectName(u"LoginAiNotice"_s);
    m_aiNotice->setWordWrap(true);
    m_aiNotice->setAlignment(Qt::AlignCenter);
    m_aiNotice->setTextFormat(Qt::RichText);
    m_aiNotice->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_aiNotice->setFocusPolicy(Qt::TabFocus);
    m_aiNotice->setAccessibleName(tr("Privacy Policy"));
    connect(m_aiNotice, &QLabel::linkActivated, this, [this] { openPrivacyPolicy(); });
    column->addWidget(m_aiNotice);
    refreshNotice();

    m_error = new AuthNoticeBox(AuthNoticeBox::Tone::error, form);
    column->addWidget(m_error);

    m_signIn =
        AuthFormParts::mainButton(tr("Sign in with Email"), CleanButtonVariant::outline, form);
    column->addWidget(m_signIn);
    return form;
}

QWidget* LoginScreen::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 20));

    auto* divider = new QHBoxLayout;
    divider->setSpacing(ZoomScope::pxi(this, kRuleGap));
    m_rules = {thinRule(footer), thinRule(footer)};
    divider->addWidget(m_rules.first(), 1);
    auto* caption = new StyledTextLabel(
        tr("SIGN IN WITH YOUR ACCOUNT"), AppTheme::overline,
        [](const QWidget* context) { return AppTheme::txtTertiary(context); }, footer);
    divider->addWidget(caption);
    divider->addWidget(m_rules.last(), 1);
    column->addLayout(divider);

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(ZoomScope::pxi(this, kTileGap));
    tiles->addStretch(1);
    m_xTile = new SignInProviderTile(SignInProviderTile::Mark::x, tr("Sign in with X"), footer);
    m_appleTile = new SignInProviderTile(SignInProviderTile::Mark::apple,
                                         tr("Sign in with Apple (not available)"), footer);
    m_microsoftTile = new SignInProviderTile(SignInProviderTile::Mark::microsoft,
                                             tr("Sign in with Microsoft"), footer);
    for (SignInProviderTile* tile : {m_xTile, m_appleTile, m_microsoftTile}) {
        tiles->addWidget(tile);
    }
    tiles->addStretch(1);
    column->addLayout(tiles);
    return footer;
}

void LoginScreen::refreshNotice()
{
    const QColor text = AppTheme::txtSecondary(this);
    const QColor link = AppTheme::txtPrimary(this);
    const QString body =
        tr("Keld uses third-party AI to process your information. For more detail, see our ")
            .toHtmlEscaped();
    m_aiNotice->setText(u"<span style=\"color:%1\">%2<a href=\"privacy\" style=\"color:%3; "
                        u"text-decoration:underline\">%4</a>.</span>"_s.arg(
                            text.name(), body, link.name(), tr("Privacy Policy").toHtmlEscaped()));
    m_aiNotice->setFont(ZoomScope::font(this, AppTheme::caption));
    QPalette palette = m_aiNotice->palette();
    palette.setColor(QPalette::WindowText, text);
    m_aiNotice->setPalette(palette);
    for (QFrame* rule : std::as_const(m_rules)) {
        QPalette rulePalette = rule->palette();
        rulePalette.setColor(QPalette::Window, AppTheme::bdrLight(this));
        rule->setPalette(rulePalette);
    }
}

void LoginScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window that comes back (restored, raised) keeps the focus it had; a page shown anew
    // starts in the e-mail field, and one shown again (the tree built anew around it) in the
    // field the user was in.
    // Once the router has put the page in place: a page replaced as soon as it was shown (the
    // sign-in page reached twice when signing out) takes nothing, and the one that stays does.
    if (!event->spontaneous() && !m_forgotScreen) {
        QTimer::singleShot(0, this, [this] {
            if (!isVisible() || m_forgotScreen) {
                return;
            }
            QWidget* target = m_lastFocus && m_lastFocus->isVisible() && m_lastFocus->isEnabled()
                                  ? m_lastFocus.data()
                                  : static_cast<QWidget*>(m_email);
            target->setFocus(Qt::OtherFocusReason);
        });
    }
}

void LoginScreen::submit()
{
    if (m_state->canSignInWithEmail()) {
        AsyncErrors::detach(m_state->handleEmailSignIn());
    }
}

void LoginScreen::refresh()
{
    if (m_state->isForgotPasswordMode() && !m_forgotScreen) {
        m_forgotScreen = new ForgotPasswordScreen(
            m_auth, [this] { m_state->backToLogin(); }, m_environment.theme, this);
        m_stack->addWidget(m_forgotScreen);
        m_stack->setCurrentWidget(m_forgotScreen);
        m_forgotScreen->emailField()->setFocus();
    } else if (!m_state->isForgotPasswordMode() && m_forgotScreen) {
        m_stack->setCurrentWidget(m_frame);
        // Deleted later: this runs inside the screen's own "Back to Login" tap.
        m_forgotScreen->hide();
        m_forgotScreen->deleteLater();
        m_forgotScreen = nullptr;
        m_forgot->setFocus();
    }
    const bool busy = m_state->isBusy();
    m_error->setMessage(m_state->errorMessage());
    m_signIn->setLoading(busy);
    AuthFormParts::enable(m_signIn, m_state->canSignInWithEmail(), [this] { submit(); });
    m_xTile->setOnPressed(busy ? std::function<void()>()
                               : [this] { AsyncErrors::detach(m_state->handleXSignIn()); });
    m_microsoftTile->setOnPressed(busy ? std::function<void()>() : [this] {
        AsyncErrors::detach(m_state->handleMicrosoftSignIn());
    });
}

void LoginScreen::openPrivacyPolicy()
{
    const QUrl address = privacyPolicyAddress();
    const bool opened = address.isValid() && !address.scheme().isEmpty() &&
                        m_environment.openExternal && m_environment.openExternal(address);
    if (!opened && ContextUtils::isStillShown(this)) {
        consolePrint(lcAuth(), u"[LoginScreen] Could not open the privacy policy"_s);
        showError(this, tr("Could not open link"));
    }
}

#include "pages/auth/forgot_password_screen.h"

#include "pages/auth/auth_form_parts.h"
#include "pages/auth/auth_notice_box.h"
#include "state/forgot_password_screen_state.h"
#include "theme/app_icons.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "widgets/auth_layout.h"
#include "widgets/common/context_utils.h"

#include <QPointer>
#include <QVBoxLayout>

#include <tuple>

using namespace Qt::Literals::StringLiterals;

ForgotPasswordScreen::ForgotPasswordScreen(AuthService& auth, std::function<void()> onBack,
                                           ThemeProvider* theme, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"ForgotPasswordScreen"_s);
    m_state = new ForgotPasswordScreenState(
        auth, [guard = QPointer<QWidget>(this)] { return ContextUtils::isStillShown(guard); },
        this);

    const auto [form, column] = AuthFormParts::column(this);
    m_success = new AuthNoticeBox(AuthNoticeBox::Tone::success, form);
    column->addWidget(m_success);
    m_email = AuthFormParts::field(
        tr("Email"), false, [this](const QString& text) { m_state->setEmail(text); }, form);
    m_email->setKeyboardType(ElegantTextField::KeyboardType::emailAddress);
    AuthFormParts::setLeadingIcon(m_email, AppIcons::mail);
    column->addWidget(m_email);
    m_code = AuthFormParts::field(
        tr("Enter OTP"), false, [this](const QString& text) { m_state->setCode(text); }, form);
    m_code->setKeyboardType(ElegantTextField::KeyboardType::number);
    AuthFormParts::setLeadingIcon(m_code, AppIcons::hash);
    column->addWidget(m_code);
    std::tie(m_newPassword, m_confirmation) = AuthFormParts::newPasswordFields(
        [this](const QString& text) { m_state->setNewPassword(text); },
        [this](const QString& text) { m_state->setConfirmation(text); }, form);
    column->addWidget(m_newPassword);
    column->addWidget(m_confirmation);
    m_error = new AuthNoticeBox(AuthNoticeBox::Tone::error, form);
    column->addWidget(m_error);
    m_send = AuthFormParts::mainButton(tr("Send OTP"), CleanButtonVariant::outline, form);
    column->addWidget(m_send);
    m_reset = AuthFormParts::mainButton(tr("Reset Password"), CleanButtonVariant::primary, form);
    column->addWidget(m_reset);

    // Enter in a field sends nothing here: only the step's button does.

    m_back = AuthFormParts::textButton(tr("Back to Login"), std::move(onBack), this);

    AuthLayout::Params params;
    params.title = tr("Reset Password");
    params.subtitle = tr("Enter your email address and we'll send you a link to reset your "
                         "password");
    params.child = form;
    params.footer = AuthFormParts::centredFooter(this, m_back);
    params.theme = theme;
    m_frame = AuthFormParts::frame(this, std::move(params));

    setTabOrder(m_email, m_send);
    setTabOrder(m_code, m_newPassword);
    setTabOrder(m_newPassword, m_confirmation);
    setTabOrder(m_confirmation, m_reset);

    connect(m_state, &ForgotPasswordScreenState::changed, this, [this] { refresh(); });
    refresh();
}

void ForgotPasswordScreen::send()
{
    if (m_state->canSendCode()) {
        AsyncErrors::detach(m_state->handlePasswordReset());
    }
}

void ForgotPasswordScreen::reset()
{
    if (m_state->canResetPassword()) {
        AsyncErrors::detach(m_state->handleResetPassword());
    }
}

void ForgotPasswordScreen::refresh()
{
    const bool done = m_state->isResetDone();
    const bool codeStep = m_state->isCodeSent() && !done;
    const bool emailStep = !m_state->isCodeSent() && !done;
    m_success->setMessage(done       ? AuthFormParts::resetDoneText()
                          : codeStep ? tr("OTP sent! Please check your email inbox.")
                                     : QString());
    m_email->setVisible(emailStep);
    m_send->setVisible(emailStep);
    for (QWidget* widget :
         {static_cast<QWidget*>(m_code), static_cast<QWidget*>(m_newPassword),
          static_cast<QWidget*>(m_confirmation), static_cast<QWidget*>(m_reset)}) {
        widget->setVisible(codeStep);
    }
    m_error->setMessage(done ? std::nullopt : m_state->errorMessage());
    AuthFormParts::sync(m_email, m_state->email());
    AuthFormParts::sync(m_code, m_state->code());
    m_send->setLoading(m_state->isBusy() && emailStep);
    m_reset->setLoading(m_state->isBusy() && codeStep);
    AuthFormParts::enable(m_send, m_state->canSendCode(), [this] { send(); });
    AuthFormParts::enable(m_reset, m_state->canResetPassword(), [this] { reset(); });
    if (codeStep && m_email->hasFocus()) {
        m_code->setFocus();
    }
}

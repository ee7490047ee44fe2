#include "pages/auth/reset_password_screen.h"

#include "pages/auth/auth_form_parts.h"
#include "pages/auth/auth_notice_box.h"
#include "state/reset_password_screen_state.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "widgets/auth_layout.h"
#include "widgets/common/context_utils.h"

#include <QPointer>
#include <QVBoxLayout>

#include <tuple>

using namespace Qt::Literals::StringLiterals;

ResetPasswordScreen::ResetPasswordScreen(AuthService& auth, QString email, QString token,
                                         std::function<void()> onBack, ThemeProvider* theme,
                                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"ResetPasswordScreen"_s);
    if (!onBack) {
        onBack = [this] { ContextUtils::safeNavigate(this, u"/login"_s); };
    }
    m_state = new ResetPasswordScreenState(
        auth, std::move(email), std::move(token),
        [guard = QPointer<QWidget>(this)] { return ContextUtils::isStillShown(guard); }, this);

    const auto [form, column] = AuthFormParts::column(this);
    m_success = new AuthNoticeBox(AuthNoticeBox::Tone::success, form);
    column->addWidget(m_success);
    m_emailLine = new StyledTextLabel(
        tr("Email: ") + m_state->email(), AppTheme::labelMedium,
        [](const QWidget* context) { return AppTheme::txtSecondary(context); }, form);
    m_emailLine->setWordWrap(true);
    column->addWidget(m_emailLine);
    std::tie(m_newPassword, m_confirmation) = AuthFormParts::newPasswordFields(
        [this](const QString& text) { m_state->setNewPassword(text); },
        [this](const QString& text) { m_state->setConfirmation(text); }, form);
    column->addWidget(m_newPassword);
    column->addWidget(m_confirmation);
    m_error = new AuthNoticeBox(AuthNoticeBox::Tone::error, form);
    column->addWidget(m_error);
    m_reset = AuthFormParts::mainButton(tr("Reset Password"), CleanButtonVariant::primary, form);
    column->addWidget(m_reset);
    for (ElegantTextField* field : {m_newPassword, m_confirmation}) {
        connect(field, &ElegantTextField::submitted, this, [this] { submit(); });
    }

    m_back = AuthFormParts::textButton(tr("Back to Login"), std::move(onBack), this);

    AuthLayout::Params params;
    params.title = tr("Set New Password");
    params.subtitle = tr("Please enter your new password below");
    params.child = form;
    params.footer = AuthFormParts::centredFooter(this, m_back);
    params.theme = theme;
    m_frame = AuthFormParts::frame(this, std::move(params));

    setTabOrder(m_newPassword, m_confirmation);
    setTabOrder(m_confirmation, m_reset);

    connect(m_state, &ResetPasswordScreenState::changed, this, [this] { refresh(); });
    refresh();
}

void ResetPasswordScreen::submit()
{
    if (!m_state->isBusy()) {
        AsyncErrors::detach(m_state->handleResetPassword());
    }
}

void ResetPasswordScreen::refresh()
{
    const bool done = m_state->isResetDone();
    m_success->setMessage(done ? std::optional<QString>(AuthFormParts::resetDoneText())
                               : std::nullopt);
    for (QWidget* widget :
         {static_cast<QWidget*>(m_emailLine), static_cast<QWidget*>(m_newPassword),
          static_cast<QWidget*>(m_confirmation), static_cast<QWidget*>(m_reset)}) {
        widget->setVisible(!done);
    }
    m_error->setMessage(done ? std::nullopt : m_state->errorMessage());
    m_reset->setLoading(m_state->isBusy());
    AuthFormParts::enable(m_reset, !m_state->isBusy(), [this] { submit(); });
}

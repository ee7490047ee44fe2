#include "pages/auth/collect_email_page.h"

#include "pages/auth/auth_form_parts.h"
#include "pages/auth/auth_notice_box.h"
#include "state/collect_email_page_state.h"
#include "state/team_context_view_model.h"
#include "theme/app_icons.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/auth_layout.h"
#include "widgets/common/context_utils.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kCodePixelSize = 24;
constexpr double kCodeLetterSpacing = 8;

} // namespace

CollectEmailPage::CollectEmailPage(AuthService& auth, QString stateKey,
                                   QPointer<TeamContextViewModel> team, ThemeProvider* theme,
                                   QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"CollectEmailPage"_s);
    CollectEmailPageState::Hooks hooks;
    hooks.isShown = [guard = QPointer<QWidget>(this)] { return ContextUtils::isStillShown(guard); };
    hooks.navigate = [guard = QPointer<QWidget>(this)](const QString& location) {
        ContextUtils::safeNavigate(guard, location);
    };
    m_state = new CollectEmailPageState(auth, std::move(stateKey), std::move(team),
                                        std::move(hooks), this);

    const auto [form, column] = AuthFormParts::column(this);
    m_email = AuthFormParts::field(
        tr("Email Address"), false, [this](const QString& text) { m_state->setEmail(text); }, form);
    m_email->setHintText(tr("Enter your email address"));
    m_email->setKeyboardType(ElegantTextField::KeyboardType::emailAddress);
    AuthFormParts::setLeadingIcon(m_email, AppIcons::mail);
    m_email->setTextInputAction(ElegantTextField::InputAction::done);
    column->addWidget(m_email);
    m_code = AuthFormParts::field(
        tr("Verification Code"), false, [this](const QString& text) { m_state->setCode(text); },
        form);
    m_code->setHintText(u"000000"_s);
    m_code->setKeyboardType(ElegantTextField::KeyboardType::number);
    AuthFormParts::setLeadingIcon(m_code, AppIcons::hash);
    m_code->setMaxLength(CollectEmailPageState::kCodeLength);
    if (auto* line = qobject_cast<QLineEdit*>(m_code->editor())) {
        line->setAlignment(Qt::AlignCenter);
        QFont font = line->font();
        font.setPixelSize(ZoomScope::pxi(this, kCodePixelSize));
        font.setLetterSpacing(QFont::AbsoluteSpacing, ZoomScope::px(this, kCodeLetterSpacing));
        line->setFont(font);
    }
    column->addWidget(m_code);
    m_error = new AuthNoticeBox(AuthNoticeBox::Tone::error, form);
    column->addWidget(m_error);
    m_send =
        AuthFormParts::mainButton(tr("Send Verification Code"), CleanButtonVariant::primary, form);
    column->addWidget(m_send);
    m_verify = AuthFormParts::mainButton(tr("Verify Code"), CleanButtonVariant::primary, form);
    column->addWidget(m_verify);
    m_changeEmail = AuthFormParts::textButton(tr("Change Email or Resend Code"), {}, form);
    column->addWidget(m_changeEmail, 0, Qt::AlignHCenter);
    connect(m_email, &ElegantTextField::submitted, this, [this] { send(); });
    connect(m_code, &ElegantTextField::submitted, this, [this] { verify(); });

    m_back = AuthFormParts::textButton(tr("Back to Login"), {}, this);

    AuthLayout::Params params;
    params.title = tr("Complete Your Sign-In");
    params.subtitle = tr("Please provide your email address to complete the sign-in process.");
    params.child = form;
    params.footer = AuthFormParts::centredFooter(this, m_back);
    params.theme = theme;
    m_frame = AuthFormParts::frame(this, std::move(params));

    setTabOrder(m_email, m_send);
    setTabOrder(m_code, m_verify);
    setTabOrder(m_verify, m_changeEmail);

    connect(m_state, &CollectEmailPageState::changed, this, [this] { refresh(); });
    refresh();
}

void CollectEmailPage::send()
{
    if (!m_state->isBusy()) {
        AsyncErrors::detach(m_state->sendOtp());
    }
}

void CollectEmailPage::verify()
{
    if (!m_state->isBusy()) {
        AsyncErrors::detach(m_state->verifyOtp());
    }
}

void CollectEmailPage::refresh()
{
    const bool codeStep = m_state->isCodeSent();
    const bool busy = m_state->isBusy();
    if (codeStep) {
        m_frame->setTitle(tr("Verify Your Email"));
        m_frame->setSubtitle(tr("Enter the verification code sent to ") +
                             m_state->email().trimmed());
    } else {
        m_frame->setTitle(tr("Complete Your Sign-In"));
        m_frame->setSubtitle(
            tr("Please provide your email address to complete the sign-in process."));
    }
    m_email->setVisible(!codeStep);
    m_send->setVisible(!codeStep);
    m_code->setVisible(codeStep);
    m_verify->setVisible(codeStep);
    m_changeEmail->setVisible(codeStep);
    m_email->setErrorText(m_state->emailCheck());
    m_email->setEnabled(!busy);
    m_code->setEnabled(!busy);
    AuthFormParts::sync(m_code, m_state->code());
    m_error->setMessage(m_state->errorMessage());
    m_send->setLoading(busy && !codeStep);
    m_verify->setLoading(busy && codeStep);
    AuthFormParts::enable(m_send, !busy, [this] { send(); });
    AuthFormParts::enable(m_verify, !busy, [this] { verify(); });
    m_changeEmail->setOnPressed(busy ? std::function<void()>()
                                     : [this] { m_state->changeEmail(); });
    m_back->setOnPressed(busy ? std::function<void()>()
                              : [this] { ContextUtils::safeNavigate(this, u"/login"_s); });
}

#include "pages/settings/connectors/telegram_user_setup_page.h"

#include "services/rest/connections/key_setup_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "utils/key_setup_rules.h"

#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace TelegramUserSetupPageDetail {

const QString kSendFallback =
    QStringLiteral("I couldn't reach Telegram to send a code. Try again in a minute.");
const QString kSignInFallback =
    QStringLiteral("Something went wrong signing in. Try again in a minute.");
const QString kPasswordFallback =
    QStringLiteral("Something went wrong verifying your password. Try again.");

// The reply's "status" when the request was answered; nothing otherwise.
std::optional<QString> statusOf(const KeySetupCall& call)
{
    if (!call.answered || !call.body.is_object()) {
        return std::nullopt;
    }
    return JsonRead::lenientText(call.body, "status");
}

} // namespace TelegramUserSetupPageDetail

TelegramUserSetupPage::TelegramUserSetupPage(QWidget* parent)
    : SetupWizardFrame({QStringLiteral("Connect Telegram"), QString(), QString(), QString()},
                       parent)
{
    setObjectName(QStringLiteral("TelegramUserSetupPage"));
    setSteps({buildPhoneStep(), buildCodeStep(), buildPasswordStep(), buildDoneStep()});
}

TelegramUserSetupPage::~TelegramUserSetupPage() = default;

bool TelegramUserSetupPage::canSubmit() const
{
    switch (step()) {
    case 0:
        return !m_phone->text().trimmed().isEmpty();
    case 1:
        return !m_code->text().trimmed().isEmpty() && m_loginToken.has_value();
    case 2:
        // Sent exactly as typed: a password of blanks is still a password.
        return !m_password->text().isEmpty() && m_loginToken.has_value();
    default:
        return false;
    }
}

void TelegramUserSetupPage::submit()
{
    switch (step()) {
    case 0:
        AsyncErrors::detach(sendCode());
        break;
    case 1:
        AsyncErrors::detach(signIn());
        break;
    case 2:
        AsyncErrors::detach(verifyPassword());
        break;
    default:
        break;
    }
}

SetupWizardFrame::BarAction TelegramUserSetupPage::barFor(int step) const
{
    BarAction action;
    if (step >= 3) {
        action.shown = false;
        return action;
    }
    const bool busy = isSubmitting();
    static const QStringList labels{QStringLiteral("Send code"), QStringLiteral("Verify"),
                                    QStringLiteral("Finish")};
    static const QStringList busyLabels{QStringLiteral("Sending\u2026"),
                                        QStringLiteral("Checking\u2026"),
                                        QStringLiteral("Verifying\u2026")};
    action.back = step > 0;
    action.backEnabled = !busy;
    action.label = busy ? busyLabels.at(step) : labels.at(step);
    if (!busy && canSubmit()) {
        auto* self = const_cast<TelegramUserSetupPage*>(this);
        action.onPress = [self] { self->submit(); };
    }
    return action;
}

QCoro::Task<void> TelegramUserSetupPage::sendCode()
{
    using namespace TelegramUserSetupPageDetail;
    if (m_phone->text().trimmed().isEmpty() || isSubmitting()) {
        co_return;
    }
    setError(std::nullopt);
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["phone"] = m_phone->text().trimmed().toStdString();
    QCoro::Task<std::optional<KeySetupCall>> calling =
        submission().call(QStringLiteral("/oauth/telegram-user/send-code"), std::move(body));
    refresh();
    const std::optional<KeySetupCall> answer = co_await std::move(calling);
    if (!answer) {
        co_return;
    }
    const KeySetupCall& reply = *answer;
    refresh();
    if (statusOf(reply) == QStringLiteral("success")) {
        const auto token = reply.body.find("loginToken");
        if (token != reply.body.end() && token->is_string()) {
            m_loginToken = QString::fromStdString(token->get<std::string>());
            go(1);
            co_return;
        }
    }
    setError(KeySetupRules::telegramUserErrorText(reply.errorCode, kSendFallback));
}

QCoro::Task<void> TelegramUserSetupPage::signIn()
{
    using namespace TelegramUserSetupPageDetail;
    if (m_code->text().trimmed().isEmpty() || !m_loginToken || isSubmitting()) {
        co_return;
    }
    setError(std::nullopt);
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["loginToken"] = m_loginToken->toStdString();
    body["code"] = m_code->text().trimmed().toStdString();
    QCoro::Task<std::optional<KeySetupCall>> calling =
        submission().call(QStringLiteral("/oauth/telegram-user/sign-in"), std::move(body));
    refresh();
    const std::optional<KeySetupCall> answer = co_await std::move(calling);
    if (!answer) {
        co_return;
    }
    const KeySetupCall& reply = *answer;
    refresh();
    const std::optional<QString> status = statusOf(reply);
    if (status == QStringLiteral("password_needed")) {
        go(2);
    } else if (status == QStringLiteral("success")) {
        go(3);
    } else {
        setError(KeySetupRules::telegramUserErrorText(reply.errorCode, kSignInFallback));
    }
}

QCoro::Task<void> TelegramUserSetupPage::verifyPassword()
{
    using namespace TelegramUserSetupPageDetail;
    if (m_password->text().isEmpty() || !m_loginToken || isSubmitting()) {
        co_return;
    }
    setError(std::nullopt);
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["loginToken"] = m_loginToken->toStdString();
    body["password"] = m_password->text().toStdString();
    QCoro::Task<std::optional<KeySetupCall>> calling =
        submission().call(QStringLiteral("/oauth/telegram-user/verify-password"), std::move(body));
    refresh();
    const std::optional<KeySetupCall> answer = co_await std::move(calling);
    if (!answer) {
        co_return;
    }
    const KeySetupCall& reply = *answer;
    refresh();
    if (statusOf(reply) == QStringLiteral("success")) {
        go(3);
        co_return;
    }
    setError(KeySetupRules::telegramUserErrorText(reply.errorCode, kPasswordFallback));
}

QWidget* TelegramUserSetupPage::buildPhoneStep()
{
    m_phone = watchedField(QStringLiteral("+91 98765 43210"), "telegram-user-phone",
                           QStringLiteral("Phone number"));
    m_phone->setKeyboardType(ElegantTextField::KeyboardType::phone);
    return entryStep(
        QStringLiteral("Connect your Telegram"),
        QStringLiteral("I'll sign in as you so I can keep an eye on your chats and DMs. Enter the "
                       "phone number your Telegram account uses \u2014 I'll send a login code to "
                       "your Telegram app."),
        {{QStringLiteral("Phone number"), m_phone}},
        {noteCard(AppIcons::lock,
                  QStringLiteral("Your login stays private and secure. You can disconnect any "
                                 "time, and revoking the session in Telegram settings also cuts "
                                 "me off immediately.")),
         entryStatus(std::nullopt, false)});
}

QWidget* TelegramUserSetupPage::buildCodeStep()
{
    m_code =
        watchedField(QStringLiteral("12345"), "telegram-user-code", QStringLiteral("Login code"));
    m_code->setKeyboardType(ElegantTextField::KeyboardType::number);
    return entryStep(QStringLiteral("Enter the code"),
                     QStringLiteral("Telegram just sent a login code to your Telegram app (not "
                                    "SMS). Enter it here."),
                     {{QStringLiteral("Login code"), m_code}},
                     {entryStatus(QStringLiteral("Checking your code\u2026"))});
}

QWidget* TelegramUserSetupPage::buildPasswordStep()
{
    m_password = watchedField(QStringLiteral("your two-step password"), "telegram-user-password",
                              QStringLiteral("Telegram password"), true);
    return entryStep(QStringLiteral("Two-step password"),
                     QStringLiteral("Your account has two-step verification on. Enter your "
                                    "Telegram password to finish."),
                     {{QStringLiteral("Telegram password"), m_password}},
                     {entryStatus(QStringLiteral("Verifying\u2026"))});
}

QWidget* TelegramUserSetupPage::buildDoneStep()
{
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addWidget(new LineIconView(AppIcons::checkCircle, 40,
                                       [](const QWidget* w) { return AppTheme::tokens(w).accent; }),
                      0, Qt::AlignLeft);
    column->addWidget(heading(QStringLiteral("Telegram connected")));
    column->addWidget(lead(QStringLiteral("You're all set \u2014 I'll start keeping an eye on your "
                                          "Telegram chats. Nothing else to do here.")));
    column->addWidget(closingButton(), 0, Qt::AlignLeft);
    column->addStretch(1);
    return scrollingStep(content);
}

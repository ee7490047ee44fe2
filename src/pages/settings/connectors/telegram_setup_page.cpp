#include "pages/settings/connectors/telegram_setup_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "utils/async_errors.h"
#include "utils/key_setup_rules.h"

#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace TelegramSetupPageDetail {

// A made-up token of the real form: nine digits, a colon, a run of letters.
const QString kSampleToken = QStringLiteral("123456789:ABCdefGhIJKlmNoPQRsTUVwxyZab");

} // namespace TelegramSetupPageDetail

TelegramSetupPage::TelegramSetupPage(QWidget* parent)
    : SetupWizardFrame({QStringLiteral("Connect Telegram"), QStringLiteral("Test and save"),
                        QStringLiteral("Checking\u2026"),
                        QStringLiteral("Checking with Telegram\u2026")},
                       parent)
{
    setObjectName(QStringLiteral("TelegramSetupPage"));
    setSteps({buildCreateBotStep(), buildEnterTokenStep(), buildDoneStep()});
}

TelegramSetupPage::~TelegramSetupPage() = default;

bool TelegramSetupPage::canSubmit() const
{
    return KeySetupRules::telegramCanSubmit(m_token->text());
}

void TelegramSetupPage::submit()
{
    AsyncErrors::detach(submitToken());
}

QCoro::Task<void> TelegramSetupPage::submitToken()
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["botToken"] = m_token->text().trimmed().toStdString();
    return checkThenFinish(QStringLiteral("/oauth/telegram-key-setup"), std::move(body),
                           &KeySetupRules::telegramErrorText,
                           [this](const nlohmann::ordered_json& accepted) {
                               m_webhookNotRegistered = saysFalse(accepted, "webhookRegistered");
                               return buildDoneStep();
                           });
}

QWidget* TelegramSetupPage::buildCreateBotStep()
{
    return instructionsStep(
        QStringLiteral("Create a bot"),
        QStringLiteral("Do this from your phone or Telegram Desktop. Keep this screen open \u2014 "
                       "you'll come back to paste the token."),
        {{QStringLiteral("Open a chat with @BotFather"),
          QStringLiteral("Search for \"BotFather\" in Telegram \u2014 it has a blue verified "
                         "badge.")},
         {QStringLiteral("Send /newbot"),
          QStringLiteral("Follow the prompts \u2014 it will ask for a name and a username ending "
                         "in 'bot'.")},
         {QStringLiteral("Copy the token it gives you"),
          QStringLiteral("BotFather replies with a message containing your bot token \u2014 a "
                         "long string with a colon in it.")},
         {QStringLiteral("Come back here and paste it"), QStringLiteral("It looks like ") +
                                                             TelegramSetupPageDetail::kSampleToken +
                                                             QLatin1Char('.')}},
        Note{AppIcons::lock,
             QStringLiteral("I keep your bot token private and secure. Revoke it anytime by "
                            "sending /revoke to @BotFather \u2014 I'll let you know if it stops "
                            "working.")});
}

QWidget* TelegramSetupPage::buildEnterTokenStep()
{
    m_token = watchedField(TelegramSetupPageDetail::kSampleToken, "telegram-bot-token",
                           QStringLiteral("Bot token"), true);
    return entryStep(QStringLiteral("Paste the bot token"),
                     QStringLiteral("I'll test it against Telegram before saving."),
                     {{QStringLiteral("Bot token"), m_token}}, {entryStatus()});
}

QWidget* TelegramSetupPage::buildDoneStep()
{
    return savedDoneStep(m_webhookNotRegistered,
                         {QStringLiteral("Telegram connected"),
                          QStringLiteral("I'll start watching your bot's chats.")},
                         {QStringLiteral("Bot token saved"),
                          QStringLiteral("Saved your bot token, but I couldn't finish setting up "
                                         "delivery with Telegram. Try reconnecting in a moment.")});
}

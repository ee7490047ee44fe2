#include "pages/settings/connectors/razorpay_byok_setup_page.h"

#include "services/rest/connections/key_setup_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "utils/key_setup_rules.h"

#include <QVBoxLayout>

#include <nlohmann/json.hpp>

RazorpayByokSetupPage::RazorpayByokSetupPage(QWidget* parent)
    : SetupWizardFrame({QStringLiteral("Connect Razorpay"), QStringLiteral("Test and save"),
                        QStringLiteral("Checking\u2026"),
                        QStringLiteral("Checking with Razorpay\u2026")},
                       parent)
{
    setObjectName(QStringLiteral("RazorpayByokSetupPage"));
    setSteps({buildGenerateKeyStep(), buildEnterCredentialsStep(), buildDoneStep()});
}

RazorpayByokSetupPage::~RazorpayByokSetupPage() = default;

bool RazorpayByokSetupPage::canSubmit() const
{
    return KeySetupRules::razorpayCanSubmit(m_keyId->text(), m_keySecret->text());
}

void RazorpayByokSetupPage::submit()
{
    AsyncErrors::detach(submitKeys());
}

QCoro::Task<void> RazorpayByokSetupPage::submitKeys()
{
    if (!canSubmit() || isSubmitting()) {
        co_return;
    }
    setError(std::nullopt);
    const QString keyId = m_keyId->text().trimmed();
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["keyId"] = keyId.toStdString();
    body["keySecret"] = m_keySecret->text().trimmed().toStdString();
    QCoro::Task<std::optional<KeySetupCall>> calling =
        submission().call(QStringLiteral("/oauth/razorpay/byok"), std::move(body));
    refresh();
    const std::optional<KeySetupCall> answer = co_await std::move(calling);
    if (!answer) {
        co_return;
    }
    const KeySetupCall& reply = *answer;
    QString failure;
    if (reply.answered) {
        const nlohmann::ordered_json& data = reply.body;
        if (data.is_object() &&
            JsonRead::lenientText(data, "status") == std::optional(QStringLiteral("success"))) {
            m_savedKeyId = keyId;
            refresh();
            showDoneStep(buildDoneStep());
            co_return;
        }
        failure = QStringLiteral("razorpay_byok_failed");
        if (data.is_object()) {
            if (const std::optional<QString> message = JsonRead::lenientText(data, "message");
                message && !message->isEmpty()) {
                failure = *message;
            }
        }
    } else {
        // An error status names its code; anything else is the client's description.
        failure = reply.errorCode.value_or(reply.failureText);
    }
    refresh();
    setError(KeySetupRules::razorpayErrorText(failure));
}

QWidget* RazorpayByokSetupPage::buildGenerateKeyStep()
{
    const QString prefix = QLatin1String(KeySetupRules::kRazorpayKeyPrefix);
    return instructionsStep(
        QStringLiteral("Generate an API key"),
        QStringLiteral("Walk through these in your Razorpay dashboard. Keep this screen open "
                       "\u2014 you'll come back to paste the keys."),
        {{QStringLiteral("Sign in to your Razorpay dashboard"),
          QLatin1String(KeySetupRules::kRazorpayDashboardUrl)},
         {QStringLiteral("Open Account & Settings \u2192 API Keys"),
          QStringLiteral("Left nav. The page lists any keys you've already generated.")},
         {QStringLiteral("Generate a new key"),
          QStringLiteral("Click Generate Key (Live mode if you want real-money data; Test mode is "
                         "fine for trial). Razorpay shows the Key ID + Key Secret once \u2014 copy "
                         "both before closing the dialog.")},
         {QStringLiteral("Come back here and paste them"),
          QStringLiteral("Key ID starts with %1live_ or %1test_ followed by more characters. Key "
                         "Secret is the longer string next to it.")
              .arg(prefix)}},
        Note{AppIcons::lock,
             QStringLiteral("I store the key pair encrypted in your tenant. Revoke them anytime "
                            "from your Razorpay dashboard \u2014 Quobel Keld will surface the "
                            "failure on next call.")});
}

QWidget* RazorpayByokSetupPage::buildEnterCredentialsStep()
{
    m_keyId = watchedField(QLatin1String(KeySetupRules::kRazorpayKeyPrefix) +
                               QStringLiteral("live_xxxxxxxxxxxxxx"),
                           "razorpay-key-id", QStringLiteral("Key ID"));
    m_keySecret = watchedField(QStringLiteral("your razorpay key secret"), "razorpay-key-secret",
                               QStringLiteral("Key Secret"), true);
    return entryStep(
        QStringLiteral("Paste the keys"),
        QStringLiteral("I'll test them against Razorpay before saving."),
        {{QStringLiteral("Key ID"), m_keyId}, {QStringLiteral("Key Secret"), m_keySecret}},
        {entryStatus()});
}

QWidget* RazorpayByokSetupPage::buildDoneStep()
{
    return centredDoneStep(AppIcons::checkCircle, &KeldTokens::accent,
                           QStringLiteral("Razorpay connected"),
                           QStringLiteral("I'll start sweeping payments on cadence. Key ID: ") +
                               m_savedKeyId.value_or(QStringLiteral("-")));
}

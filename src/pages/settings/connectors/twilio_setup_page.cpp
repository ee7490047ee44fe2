#include "pages/settings/connectors/twilio_setup_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "utils/key_setup_rules.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace TwilioSetupPageDetail {

constexpr double kDoneIcon = 40;

} // namespace TwilioSetupPageDetail

TwilioSetupPage::TwilioSetupPage(QWidget* parent)
    : SetupWizardFrame({QStringLiteral("Connect Twilio"), QStringLiteral("Test and save"),
                        QStringLiteral("Checking\u2026"),
                        QStringLiteral("Checking with Twilio\u2026")},
                       parent)
{
    setObjectName(QStringLiteral("TwilioSetupPage"));
    setSteps({buildFindCredentialsStep(), buildEnterCredentialsStep(), buildDoneStep()});
}

TwilioSetupPage::~TwilioSetupPage() = default;

bool TwilioSetupPage::accountSidValid() const
{
    return KeySetupRules::twilioAccountSidValid(m_accountSid->text());
}

bool TwilioSetupPage::canSubmit() const
{
    return KeySetupRules::twilioCanSubmit(m_accountSid->text(), m_authToken->text());
}

void TwilioSetupPage::onEdited()
{
    m_sidWarning->setVisible(!m_accountSid->text().trimmed().isEmpty() && !accountSidValid());
    refresh();
}

void TwilioSetupPage::submit()
{
    AsyncErrors::detach(submitCredentials());
}

QCoro::Task<void> TwilioSetupPage::submitCredentials()
{
    // Built key by key: braced lists inside a coroutine trip the compiler.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["accountSid"] = m_accountSid->text().trimmed().toStdString();
    body["authToken"] = m_authToken->text().trimmed().toStdString();
    QPointer<TwilioSetupPage> self(this);
    const std::optional<nlohmann::ordered_json> accepted =
        co_await checkCredentials(QStringLiteral("/oauth/twilio-key-setup"), std::move(body),
                                  &KeySetupRules::twilioErrorText);
    if (!self || !accepted) {
        co_return;
    }
    self->m_webhookUrl = JsonRead::lenientText(*accepted, "webhookUrl");
    self->showDoneStep(self->buildDoneStep());
}

QWidget* TwilioSetupPage::buildFindCredentialsStep()
{
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addWidget(heading(QStringLiteral("Find your credentials")));
    column->addWidget(lead(QStringLiteral(
        "Both values live on your Twilio Console dashboard. Keep this screen open \u2014 you'll "
        "come back to paste them.")));
    column->addWidget(numberedStep(1, QStringLiteral("Sign in to the Twilio Console"),
                                   QLatin1String(KeySetupRules::kTwilioConsoleUrl)));
    column->addWidget(numberedStep(2, QStringLiteral("Look at the Account Info panel"),
                                   QStringLiteral("Your Account SID is shown at the top of the "
                                                  "dashboard.")));
    column->addWidget(numberedStep(3, QStringLiteral("Click \"Show\" next to Auth Token"),
                                   QStringLiteral("It's hidden by default, right below the "
                                                  "Account SID.")));
    column->addWidget(numberedStep(4, QStringLiteral("Come back here and paste both"),
                                   QStringLiteral("Account SID starts with AC. Auth Token is the "
                                                  "longer string next to it."),
                                   true));
    column->addWidget(noteCard(AppIcons::lock,
                               QStringLiteral("I keep these private and secure. If you ever roll "
                                              "your Auth Token in Twilio, just reconnect here with "
                                              "the new one.")));
    column->addStretch(1);
    return scrollingStep(content);
}

QWidget* TwilioSetupPage::buildEnterCredentialsStep()
{
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addWidget(heading(QStringLiteral("Paste your credentials")));
    column->addWidget(lead(QStringLiteral("I'll test them against Twilio before saving.")));
    column->addWidget(fieldLabel(QStringLiteral("Account SID")));
    column->addWidget(new StyledTextLabel(
        QStringLiteral(
            "This one's an ID, not a secret \u2014 Twilio shows it in plain text on your "
            "dashboard, so I do too."),
        TextStyles::bodySmall, LabelStyles::muted));
    m_accountSid = inputField(QStringLiteral("AC") + QString(32, QLatin1Char('x')));
    m_accountSid->setObjectName(QStringLiteral("twilio-account-sid"));
    m_accountSid->setAccessibleName(QStringLiteral("Account SID"));
    connect(m_accountSid, &ElegantTextField::textEdited, this, [this] { onEdited(); });
    column->addWidget(m_accountSid);
    m_sidWarning = new StyledTextLabel(
        QStringLiteral("Should start with AC and be 34 characters long \u2014 check you copied the "
                       "whole thing."),
        TextStyles::note, [](const QWidget* context) { return AppTheme::warningClr(context); });
    m_sidWarning->setObjectName(QStringLiteral("twilio-sid-warning"));
    m_sidWarning->setVisible(false);
    column->addWidget(m_sidWarning);
    column->addWidget(fieldLabel(QStringLiteral("Auth Token")));
    m_authToken = inputField(QStringLiteral("your twilio auth token"), true);
    m_authToken->setObjectName(QStringLiteral("twilio-auth-token"));
    m_authToken->setAccessibleName(QStringLiteral("Auth Token"));
    connect(m_authToken, &ElegantTextField::textEdited, this, [this] { onEdited(); });
    column->addWidget(m_authToken);
    column->addWidget(entryStatus());
    column->addStretch(1);
    return scrollingStep(content);
}

QWidget* TwilioSetupPage::buildWarningBox(const QString& text, WarningTone tone) const
{
    // The red of errors for a critical warning, the theme's warning colour for an info one.
    const bool critical = tone == WarningTone::critical;
    auto* box = new DecoratedTapSurface(
        Qt::Horizontal, {14, 12, 14, 12}, [critical](const QWidget* context) {
            BoxDecoration decoration;
            decoration.fill = critical ? AppTheme::errorBg(context) : AppTheme::warningBg(context);
            decoration.radius = CornerRadii::all(10);
            return decoration;
        });
    box->setObjectName(critical ? QStringLiteral("twilio-warning-critical")
                                : QStringLiteral("twilio-warning-info"));
    box->box()->setSpacing(ZoomScope::pxi(this, 10));
    const auto colour = [critical](const QWidget* context) {
        return critical ? AppTheme::tokens(context).statusDanger : AppTheme::warningClr(context);
    };
    auto* mark = new LineIconView(AppIcons::triangleExclamationPoint, 18, colour);
    mark->setTopPadding(1);
    box->box()->addWidget(mark, 0, Qt::AlignTop);
    box->box()->addWidget(new StyledTextLabel(text, TextStyles::cardText, colour), 1);
    return box;
}

QWidget* TwilioSetupPage::buildAddressCard(const QString& address)
{
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("twilio-address-card"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ZoomScope::pxi(this, 8));
    auto* field = new ElegantTextField(card);
    field->setObjectName(QStringLiteral("twilio-webhook-address"));
    field->setText(address);
    field->setReadOnly(true);
    field->setAccessibleName(QStringLiteral("The address to paste into Twilio"));
    row->addWidget(field, 1);
    auto* copy = new TopBarIconButton(
        AppIcons::copy, QStringLiteral("Copy"), this, [this] { copyAddress(); }, card);
    copy->setObjectName(QStringLiteral("twilio-copy-address"));
    copy->setToolTip(QStringLiteral("Copy"));
    row->addWidget(copy);
    return card;
}

void TwilioSetupPage::copyAddress()
{
    if (!m_webhookUrl) {
        return;
    }
    // Only the address, as plain text: nothing else of the page goes to the clipboard.
    auto* data = new QMimeData;
    data->setText(*m_webhookUrl);
    QGuiApplication::clipboard()->setMimeData(data);
    showSuccess(this, QStringLiteral("Copied \u2014 paste it into Twilio"));
}

QWidget* TwilioSetupPage::buildDoneStep()
{
    using TwilioSetupPageDetail::kDoneIcon;
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    const bool known = m_webhookUrl.has_value();
    column->addWidget(
        new LineIconView(known ? AppIcons::checkCircle : AppIcons::circleExclamationPoint,
                         kDoneIcon,
                         [known](const QWidget* w) {
                             const KeldTokens& tokens = AppTheme::tokens(w);
                             return known ? tokens.accent : tokens.statusDanger;
                         }),
        0, Qt::AlignLeft);
    column->addWidget(heading(QStringLiteral("Credentials saved")));
    if (!known) {
        auto* apology = lead(QStringLiteral(
            "Your Account SID and Auth Token are saved, but I couldn't work out the address to "
            "give Twilio \u2014 that's a problem on my side, not something you did wrong. Please "
            "contact support so I can get this sorted before texts can reach me."));
        apology->setObjectName(QStringLiteral("twilio-missing-address"));
        column->addWidget(apology);
    } else {
        column->addWidget(lead(QStringLiteral(
            "One more step \u2014 point Twilio at me so your texts actually reach me.")));
        column->addWidget(buildWarningBox(QStringLiteral(
            "Until you finish this, no texts will reach me \u2014 I won't see anything coming in "
            "on this number.")));
        column->addWidget(fieldLabel(QStringLiteral("The address to paste into Twilio")));
        column->addWidget(buildAddressCard(*m_webhookUrl));
        column->addWidget(fieldLabel(QStringLiteral("Where it goes")));
        const QString console = QLatin1String(KeySetupRules::kTwilioConsoleUrl);
        column->addWidget(numberedStep(
            1, QStringLiteral("Open Phone Numbers \u2192 Manage \u2192 Active Numbers"),
            QStringLiteral("In the Twilio Console, at ") + console));
        column->addWidget(numberedStep(2, QStringLiteral("Pick the number you want texting with"),
                                       QStringLiteral("Tap it to open its settings.")));
        column->addWidget(
            numberedStep(3, QStringLiteral("Scroll to Messaging \u2192 \"A message comes in\""),
                         QStringLiteral("Set the dropdown to Webhook.")));
        column->addWidget(numberedStep(4, QStringLiteral("Paste the address above"),
                                       QStringLiteral("Keep the method set to HTTP POST.")));
        column->addWidget(numberedStep(
            5, QStringLiteral("Save"),
            QStringLiteral("That's it \u2014 texts to this number now reach me."), true));
        column->addWidget(buildWarningBox(
            QStringLiteral(
                "If this number is attached to a Messaging Service, the setting above is "
                "ignored \u2014 Twilio sends texts to the Messaging Service's own address "
                "instead. Open Messaging \u2192 Services \u2192 your service \u2192 "
                "Inbound Settings \u2192 Request URL, and paste the same address there "
                "instead."),
            WarningTone::info));
    }
    column->addWidget(closingButton(), 0, Qt::AlignLeft);
    column->addStretch(1);
    return scrollingStep(content);
}

#include "pages/settings/connectors/wordpress_setup_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "utils/key_setup_rules.h"

#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace WordPressSetupPageDetail {

constexpr double kDoneIcon = 40;
constexpr double kNoteTint = 0.08;

} // namespace WordPressSetupPageDetail

WordPressSetupPage::WordPressSetupPage(QWidget* parent)
    : SetupWizardFrame({QStringLiteral("Connect WordPress"), QStringLiteral("Test and save"),
                        QStringLiteral("Checking\u2026"),
                        QStringLiteral("Checking with your website\u2026")},
                       parent)
{
    setObjectName(QStringLiteral("WordPressSetupPage"));
    setSteps({buildFindPasswordStep(), buildEnterCredentialsStep(), buildDoneStep()});
}

WordPressSetupPage::~WordPressSetupPage() = default;

bool WordPressSetupPage::canSubmit() const
{
    return KeySetupRules::wordPressCanSubmit(m_siteUrl->text(), m_username->text(),
                                             m_appPassword->text());
}

bool WordPressSetupPage::cannotPublish() const
{
    return KeySetupRules::wordPressCannotPublish(m_roles);
}

void WordPressSetupPage::submit()
{
    AsyncErrors::detach(submitCredentials());
}

QCoro::Task<void> WordPressSetupPage::submitCredentials()
{
    // Only the ends are trimmed: the spaces between the password's groups are sent as typed.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["siteUrl"] = m_siteUrl->text().trimmed().toStdString();
    body["username"] = m_username->text().trimmed().toStdString();
    body["applicationPassword"] = m_appPassword->text().trimmed().toStdString();
    QPointer<WordPressSetupPage> self(this);
    const std::optional<nlohmann::ordered_json> accepted =
        co_await checkCredentials(QStringLiteral("/oauth/wordpress-key-setup"), std::move(body),
                                  &KeySetupRules::wordPressErrorText);
    if (!self || !accepted) {
        co_return;
    }
    QStringList roles;
    try {
        for (const QString& role : JsonRead::lenientTextFormList(*accepted, "roles")) {
            roles.append(role.toLower());
        }
    } catch (const std::exception&) {
        roles.clear();
    }
    self->m_roles = roles;
    self->showDoneStep(self->buildDoneStep());
}

ElegantTextField* WordPressSetupPage::watched(ElegantTextField* field)
{
    connect(field, &ElegantTextField::textEdited, this, [this] { refresh(); });
    return field;
}

QWidget* WordPressSetupPage::buildFindPasswordStep()
{
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addWidget(heading(QStringLiteral("Create an application password")));
    column->addWidget(lead(QStringLiteral(
        "WordPress uses a dedicated password for apps like me instead of your regular login. Make "
        "one in wp-admin, then come back here \u2014 keep this screen open.")));
    column->addWidget(numberedStep(1, QStringLiteral("Sign in to wp-admin"),
                                   QStringLiteral("Go to Users \u2192 Profile (your own profile "
                                                  "page).")));
    column->addWidget(numberedStep(2, QStringLiteral("Find \"Application Passwords\""),
                                   QStringLiteral("Scroll down to that section near the bottom of "
                                                  "the profile page.")));
    column->addWidget(numberedStep(3, QStringLiteral("Name it \"Quobel\" and add it"),
                                   QStringLiteral("Giving it a name you recognise makes it easy to "
                                                  "revoke later without guessing.")));
    column->addWidget(numberedStep(4, QStringLiteral("Copy the code right away"),
                                   QStringLiteral("WordPress shows it only once \u2014 copy it "
                                                  "before you leave the page."),
                                   true));
    column->addWidget(noteCard(
        AppIcons::lock,
        QStringLiteral("Application Passwords need WordPress 5.6 or newer, and your site needs to "
                       "use HTTPS for the option to appear. I keep the password private and "
                       "secure \u2014 if you ever revoke it in wp-admin, just reconnect here with "
                       "a new one.")));
    column->addStretch(1);
    return scrollingStep(content);
}

QWidget* WordPressSetupPage::buildEnterCredentialsStep()
{
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addWidget(heading(QStringLiteral("Paste your details")));
    column->addWidget(lead(QStringLiteral("I'll test them against your website before saving.")));
    column->addWidget(fieldLabel(QStringLiteral("Site address")));
    m_siteUrl = watched(inputField(QLatin1String(KeySetupRules::kWordPressExampleSite)));
    m_siteUrl->setObjectName(QStringLiteral("wordpress-site-url"));
    m_siteUrl->setAccessibleName(QStringLiteral("Site address"));
    column->addWidget(m_siteUrl);
    column->addWidget(fieldLabel(QStringLiteral("Username")));
    m_username = watched(inputField(QStringLiteral("your wp-admin username")));
    m_username->setObjectName(QStringLiteral("wordpress-username"));
    m_username->setAccessibleName(QStringLiteral("Username"));
    column->addWidget(m_username);
    column->addWidget(fieldLabel(QStringLiteral("Application password")));
    QStringList groups;
    for (int i = 0; i < 6; ++i) {
        groups.append(QStringLiteral("xxxx"));
    }
    m_appPassword = watched(inputField(groups.join(QLatin1Char(' ')), true));
    m_appPassword->setObjectName(QStringLiteral("wordpress-app-password"));
    m_appPassword->setAccessibleName(QStringLiteral("Application password"));
    column->addWidget(m_appPassword);
    column->addWidget(
        new StyledTextLabel(QStringLiteral("Spaces are fine \u2014 paste it exactly as WordPress "
                                           "showed it."),
                            TextStyles::note, LabelStyles::muted));
    column->addWidget(entryStatus());
    column->addStretch(1);
    return scrollingStep(content);
}

QWidget* WordPressSetupPage::buildDoneStep()
{
    using namespace WordPressSetupPageDetail;
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addWidget(new LineIconView(AppIcons::checkCircle, kDoneIcon,
                                       [](const QWidget* w) { return AppTheme::tokens(w).accent; }),
                      0, Qt::AlignLeft);
    column->addWidget(heading(QStringLiteral("WordPress connected")));
    column->addWidget(lead(QStringLiteral(
        "I can read your posts, pages and media, and draft new ones for you \u2014 I'll always ask "
        "before anything goes live.")));
    if (cannotPublish()) {
        QWidget* note = tintedBox(
            AppIcons::circleExclamationPoint,
            QStringLiteral("That account can write drafts but can't publish \u2014 to have me "
                           "publish directly, connect with an account that has editor or admin "
                           "access."),
            &KeldTokens::accent, kNoteTint);
        note->setObjectName(QStringLiteral("wordpress-cannot-publish"));
        column->addWidget(note);
    }
    column->addWidget(closingButton(), 0, Qt::AlignLeft);
    column->addStretch(1);
    return scrollingStep(content);
}

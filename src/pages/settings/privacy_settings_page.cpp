#include "pages/settings/privacy_settings_page.h"

#include "pages/auth/auth_form_parts.h"
#include "pages/settings/settings_action_row.h"
#include "pages/settings/settings_column.h"
#include "pages/settings/theme_settings_page.h"
#include "services/rest/auth/auth_service.h"
#include "state/password_change_rules.h"
#include "state/theme_provider.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "theme/ui/window_resize_watch.h"
#include "utils/async_errors.h"
#include "widgets/common/context_utils.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

PrivacySettingsPage::PrivacySettingsPage(AuthService& auth, QPointer<ThemeProvider> theme,
                                         Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_password(std::make_unique<PasswordChangeController>(auth))
    , m_theme(std::move(theme))
    , m_env(std::move(environment))
{
    connect(m_password.get(), &PasswordChangeController::changed, this,
            &PrivacySettingsPage::refreshButton);
    connect(m_password.get(), &PasswordChangeController::finished, this,
            [this](PasswordChangeController::Outcome outcome) {
                using Outcome = PasswordChangeController::Outcome;
                if (outcome == Outcome::changed) {
                    for (ElegantTextField* field :
                         {m_current.data(), m_new.data(), m_confirmation.data()}) {
                        if (field) {
                            field->setText({});
                        }
                    }
                }
                if (ContextUtils::isStillShown(this)) {
                    if (outcome == Outcome::changed) {
                        showSuccess(this, QStringLiteral("Password changed successfully!"));
                    } else if (outcome == Outcome::refused) {
                        showError(this, QStringLiteral("Failed to change password. Please check "
                                                       "your current password."));
                    } else {
                        showError(this, QStringLiteral("An error occurred. Please try again."));
                    }
                }
            });
    m_frame = ScreenFrame::install(this, {.showBack = true,
                                          .scrollable = true,
                                          .states = {.content = [this] { return buildColumn(); }}});
    m_scaffold = m_frame->scaffold();
    if (m_theme) {
        connect(m_theme, &ThemeProvider::changed, this, &PrivacySettingsPage::refreshThemeRow);
    }
    new WindowResizeWatch(this, [this] {
        if (!m_built || WidgetResponsive::isExpanded(this) != m_expanded) {
            rebuild();
        }
    });
    rebuild();
}

ElegantTextField* PrivacySettingsPage::currentPasswordField() const
{
    return m_current.data();
}

ElegantTextField* PrivacySettingsPage::newPasswordField() const
{
    return m_new.data();
}

ElegantTextField* PrivacySettingsPage::confirmationField() const
{
    return m_confirmation.data();
}

PrimaryButton* PrivacySettingsPage::updateButton() const
{
    return m_button.data();
}

SettingsActionRow* PrivacySettingsPage::themeRow() const
{
    return m_themeRow.data();
}

SettingsActionRow* PrivacySettingsPage::notificationsRow() const
{
    return m_notificationsRow.data();
}

SettingsActionRow* PrivacySettingsPage::helpRow() const
{
    return m_helpRow.data();
}

SettingsActionRow* PrivacySettingsPage::aiDataRow() const
{
    return m_aiDataRow.data();
}

void PrivacySettingsPage::rebuild()
{
    m_expanded = WidgetResponsive::isExpanded(this);
    m_built = true;
    m_frame->setTitle(m_expanded ? QStringLiteral("Update Password")
                                 : QStringLiteral("Privacy & Settings"));
    // Called from the window's resize handling: the old column goes on the next turn.
    m_frame->states()->showContent(true);
    refreshButton();
}

QWidget* PrivacySettingsPage::buildColumn()
{
    // Typed text survives the change of layout.
    const QString current = m_current ? m_current->text() : QString();
    const QString next = m_new ? m_new->text() : QString();
    const QString confirmation = m_confirmation ? m_confirmation->text() : QString();

    m_themeRow = nullptr;
    m_notificationsRow = nullptr;
    m_helpRow = nullptr;
    m_aiDataRow = nullptr;
    const QMarginsF padding = m_expanded ? QMarginsF(40, 36, 40, 36) : QMarginsF(16, 16, 16, 16);
    auto* column = new SettingsColumn(padding, 0);
    column->addRow(buildPasswordCard());
    m_current->setText(current);
    m_new->setText(next);
    m_confirmation->setText(confirmation);
    if (!m_expanded) {
        column->addGap(24);
        m_themeRow = new SettingsActionRow(AppIcons::settings, QStringLiteral("Theme"), {});
        m_themeRow->setOnTap([this] {
            if (m_theme) {
                m_theme->cycle();
            }
        });
        m_notificationsRow =
            new SettingsActionRow(AppIcons::bell, QStringLiteral("Notifications"),
                                  QStringLiteral("Manage notification preferences"));
        m_notificationsRow->setOnTap([this] { push(QStringLiteral("/settings/notifications")); });
        m_helpRow = new SettingsActionRow(AppIcons::circleHelp, QStringLiteral("Help & Support"),
                                          QStringLiteral("Get help or contact support"));
        m_helpRow->setOnTap([this] { push(QStringLiteral("/help")); });
        m_aiDataRow = new SettingsActionRow(AppIcons::lock, QStringLiteral("AI and your data"),
                                            QStringLiteral("See what Quobel shares, and who with"));
        m_aiDataRow->setOnTap([this] { push(QStringLiteral("/settings/ai-and-your-data")); });
        bool first = true;
        for (SettingsActionRow* row :
             {m_themeRow.data(), m_notificationsRow.data(), m_helpRow.data(), m_aiDataRow.data()}) {
            if (!first) {
                column->addGap(8);
            }
            first = false;
            row->setTrailing(SettingsActionRow::Trailing::chevron);
            column->addRow(buildRow(row));
        }
        refreshThemeRow();
    }
    column->addGap(32);
    column->rows()->addStretch(1);
    return column;
}

QWidget* PrivacySettingsPage::buildPasswordCard()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        new StyledTextLabel(QStringLiteral("Change Password"), TextStyles::cardHeading,
                            [](const QWidget* w) { return AppTheme::txtPrimary(w); }));
    column->addWidget(new ScaledGap(4));
    column->addWidget(
        new StyledTextLabel(QStringLiteral("Update your account password"), TextStyles::cardText,
                            [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    column->addWidget(new ScaledGap(20));

    m_current = AuthFormParts::field(QStringLiteral("Current Password"), true, {});
    m_current->setHelperText(QStringLiteral("Leave blank if you signed up with social media"));
    m_new = AuthFormParts::field(QStringLiteral("New Password"), true, {});
    m_confirmation = AuthFormParts::field(QStringLiteral("Confirm New Password"), true, {});
    column->addWidget(m_current);
    column->addWidget(new ScaledGap(16));
    column->addWidget(m_new);
    column->addWidget(new ScaledGap(16));
    column->addWidget(m_confirmation);
    column->addWidget(new ScaledGap(24));

    m_button = new PrimaryButton(QStringLiteral("Update Password"));
    m_button->setHeight(44);
    m_button->setRadius(CornerRadii::all(8));
    column->addWidget(m_button, 0, Qt::AlignRight);

    auto* card = new CleanContainer(content);
    card->setPadding(QMarginsF(24, 24, 24, 24));
    card->setFixedLogicalWidth(CleanContainer::kFill);
    return card;
}

QWidget* PrivacySettingsPage::buildRow(SettingsActionRow* row)
{
    auto* card = new CleanContainer(row);
    card->setBorderRadius(14);
    card->setFixedLogicalWidth(CleanContainer::kFill);
    return card;
}

void PrivacySettingsPage::refreshThemeRow()
{
    if (!m_themeRow) {
        return;
    }
    const ThemeMode mode = m_theme ? m_theme->themeMode() : ThemeMode::system;
    m_themeRow->setSubtitle(ThemeSettingsPage::titleFor(mode));
    m_themeRow->setIcon(ThemeSettingsPage::iconFor(mode));
}

void PrivacySettingsPage::refreshButton()
{
    if (!m_button) {
        return;
    }
    const bool busy = isBusy();
    m_button->setText(busy ? QStringLiteral("Updating…") : QStringLiteral("Update Password"));
    if (busy) {
        m_button->setOnPressed({});
    } else {
        m_button->setOnPressed([this] { submit(); });
    }
}

void PrivacySettingsPage::submit()
{
    if (isBusy()) {
        return;
    }
    const QString current = m_current->text();
    const QString next = m_new->text();
    if (const std::optional<QString> problem =
            PasswordChangeRules::problem(next, m_confirmation->text())) {
        showError(this, *problem);
        return;
    }
    AsyncErrors::detach(m_password->change(current, next));
}

void PrivacySettingsPage::push(const QString& location)
{
    if (m_env.push) {
        m_env.push(location);
    } else {
        ContextUtils::safeNavigate(this, location);
    }
}

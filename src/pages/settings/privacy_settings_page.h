#pragma once

#include "state/settings/password_change_controller.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class AppScaffold;
class AuthService;
class ElegantTextField;
class PrimaryButton;
class ScreenFrame;
class SettingsActionRow;
class ThemeProvider;

// The signed-in password change. In the expanded layout it is the password card alone under
// "Update Password"; in the narrow layout ("Privacy & Settings") the theme switch and the links
// to notifications, help and the AI disclosure follow the card. The layout is chosen again when
// the window crosses the expanded width; typed text survives the switch.
class PrivacySettingsPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Puts a page on top; default: the location replaces the current one
        // (ContextUtils::safeNavigate).
        std::function<void(const QString& location)> push;
    };

    PrivacySettingsPage(AuthService& auth, QPointer<ThemeProvider> theme, Environment environment,
                        QWidget* parent = nullptr);

    [[nodiscard]] AppScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] bool isExpandedLayout() const { return m_expanded; }
    [[nodiscard]] ElegantTextField* currentPasswordField() const;
    [[nodiscard]] ElegantTextField* newPasswordField() const;
    [[nodiscard]] ElegantTextField* confirmationField() const;
    [[nodiscard]] PrimaryButton* updateButton() const;
    [[nodiscard]] bool isBusy() const { return m_password->isChanging(); }
    // Narrow layout only, else null.
    [[nodiscard]] SettingsActionRow* themeRow() const;
    [[nodiscard]] SettingsActionRow* notificationsRow() const;
    [[nodiscard]] SettingsActionRow* helpRow() const;
    [[nodiscard]] SettingsActionRow* aiDataRow() const;

private:
    void rebuild();
    [[nodiscard]] QWidget* buildColumn();
    [[nodiscard]] QWidget* buildPasswordCard();
    [[nodiscard]] QWidget* buildRow(SettingsActionRow* row);
    void refreshThemeRow();
    void refreshButton();
    void submit();
    void push(const QString& location);

    std::unique_ptr<PasswordChangeController> m_password;
    QPointer<ThemeProvider> m_theme;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    AppScaffold* m_scaffold = nullptr;
    bool m_expanded = false;
    bool m_built = false;
    QPointer<ElegantTextField> m_current;
    QPointer<ElegantTextField> m_new;
    QPointer<ElegantTextField> m_confirmation;
    QPointer<PrimaryButton> m_button;
    QPointer<SettingsActionRow> m_themeRow;
    QPointer<SettingsActionRow> m_notificationsRow;
    QPointer<SettingsActionRow> m_helpRow;
    QPointer<SettingsActionRow> m_aiDataRow;
};

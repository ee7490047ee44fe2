#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AppScaffold;
class AuthService;
class SettingsActionRow;
class TeamContextViewModel;
class VerticalOnboardingProvider;

// "Diagnostics": the support tools. "Upload Logs" (administrators only: the signed-in user's
// role, in capitals, is "ADMIN" or "DEBUG"), "Copy" (the copy sheet), "Contact us" (the
// contact form) and "New Flow" (clears the vertical onboarding and starts it from step 1).
// The administrator check is made when the page is built. Holds no state of its own.
class DiagnosticsSettingsPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Replaces the current location; default: ContextUtils::safeNavigate from the page.
        std::function<void(const QString& location)> go;
        // Null: "New Flow" goes on without clearing anything.
        QPointer<VerticalOnboardingProvider> verticalOnboarding;
        QPointer<TeamContextViewModel> team;
    };

    DiagnosticsSettingsPage(AuthService& auth, Environment environment, QWidget* parent = nullptr);

    [[nodiscard]] AppScaffold* scaffold() const { return m_scaffold; }
    // Null for a user who is no administrator.
    [[nodiscard]] SettingsActionRow* uploadLogsRow() const { return m_upload; }
    [[nodiscard]] SettingsActionRow* copyRow() const { return m_copy; }
    [[nodiscard]] SettingsActionRow* contactRow() const { return m_contact; }
    [[nodiscard]] SettingsActionRow* newFlowRow() const { return m_newFlow; }

private:
    void go(const QString& location);
    void uploadLogs();
    void startNewFlow();

    AuthService& m_auth;
    Environment m_env;
    AppScaffold* m_scaffold = nullptr;
    SettingsActionRow* m_upload = nullptr;
    SettingsActionRow* m_copy = nullptr;
    SettingsActionRow* m_contact = nullptr;
    SettingsActionRow* m_newFlow = nullptr;
};

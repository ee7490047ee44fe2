#pragma once

#include "pages/settings/connectors/setup_wizard_frame.h"

#include <qcorotask.h>

#include <optional>

class ElegantTextField;

// Connects the user's own Telegram account by the service's sign-in in three calls: a login
// code sent to the phone number's Telegram app, the code, and the two-step password when the
// account has one. Only the service's login token travels between the calls; it stays in
// memory and is never shown.
class TelegramUserSetupPage final : public SetupWizardFrame {
    Q_OBJECT
public:
    explicit TelegramUserSetupPage(QWidget* parent = nullptr);
    ~TelegramUserSetupPage() override;

    // The current entry step's field is complete enough to send.
    [[nodiscard]] bool canSubmit() const override;
    [[nodiscard]] bool hasLoginToken() const { return m_loginToken.has_value(); }

    [[nodiscard]] ElegantTextField* phoneField() const { return m_phone; }
    [[nodiscard]] ElegantTextField* codeField() const { return m_code; }
    [[nodiscard]] ElegantTextField* passwordField() const { return m_password; }

    QCoro::Task<void> sendCode();
    QCoro::Task<void> signIn();
    QCoro::Task<void> verifyPassword();

protected:
    void submit() override;
    [[nodiscard]] BarAction barFor(int step) const override;

private:
    [[nodiscard]] QWidget* buildPhoneStep();
    [[nodiscard]] QWidget* buildCodeStep();
    [[nodiscard]] QWidget* buildPasswordStep();
    [[nodiscard]] QWidget* buildDoneStep();

    ElegantTextField* m_phone = nullptr;
    ElegantTextField* m_code = nullptr;
    ElegantTextField* m_password = nullptr;
    std::optional<QString> m_loginToken;
};

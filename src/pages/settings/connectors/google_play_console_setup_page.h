#pragma once

#include "pages/settings/connectors/app_review_setup_parts.h"
#include "pages/settings/connectors/connector_setup_frame.h"

#include <QRegularExpression>

#include <qcorotask.h>

#include <optional>

class ElegantTextField;
class ElegantTickBox;

// Connects one Android app of a Google Play Console account for its daily reviews, in five
// steps: what must be in place, how to make the service account and its JSON key, the key
// (from its file or the clipboard; never shown) with the app's package name, the service's
// check, and the confirmation. Provisioning the app closes the page with true.
class GooglePlayConsoleSetupPage final : public AppReviewSetupWizard {
    Q_OBJECT
public:
    explicit GooglePlayConsoleSetupPage(QWidget* parent = nullptr);
    ~GooglePlayConsoleSetupPage() override;

    // The key's "client_email" when `text` is a service-account key object: "type"
    // "service_account", a non-empty "client_email" and a "private_key" holding the PEM begin
    // label. Nothing otherwise.
    [[nodiscard]] static std::optional<QString> extractServiceAccountEmail(const QString& text);
    // A lower-case letter, then lower-case letters, digits or "_", then one or more groups of
    // "." and at least one of those.
    [[nodiscard]] static const QRegularExpression& packageNameRe();

    // A key with its e-mail is loaded and the package name matches the pattern.
    [[nodiscard]] bool canSubmit() const override;
    [[nodiscard]] bool hasJsonKey() const { return !m_jsonKey.isEmpty(); }
    [[nodiscard]] const std::optional<QString>& serviceAccountEmail() const { return m_email; }
    [[nodiscard]] const std::optional<QString>& appName() const { return m_appName; }
    [[nodiscard]] bool isConfirmed() const { return m_confirmed; }

    [[nodiscard]] ElegantTextField* packageNameField() const { return m_packageName; }

    void pickJsonFile() { loadKeyFile(); }
    void pasteJsonFromClipboard() { loadKeyFromClipboard(); }
    void setConfirmed(bool confirmed);
    QCoro::Task<void> validate() override;
    QCoro::Task<void> provisionApp();

protected:
    // Takes `text` as the key when it yields an e-mail.
    [[nodiscard]] bool acceptKey(const QString& text) override;
    void forgetKeyDetails() override { m_email.reset(); }
    void dropKey() override;
    [[nodiscard]] std::optional<QString> keyLine() const override;
    [[nodiscard]] QWidget* buildLastStep() override;
    void fillLastBar(BarAction& action) const override;

private:
    [[nodiscard]] QWidget* buildPrerequisitesStep();
    [[nodiscard]] QWidget* buildGenerateKeyStep();
    [[nodiscard]] QWidget* buildEnterCredentialsStep();

    // Held in memory only: never shown, never logged.
    QString m_jsonKey;
    ElegantTextField* m_packageName = nullptr;
    std::optional<QString> m_email;
    std::optional<QString> m_appName;
    bool m_confirmed = false;
};

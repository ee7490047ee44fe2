#pragma once

#include "pages/settings/connectors/app_review_setup_parts.h"
#include "pages/settings/connectors/connector_setup_frame.h"

#include <QList>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <optional>

class ElegantTextField;

// One app of an App Store Connect account, as the key check lists it.
struct AscApp {
    QString id;
    QString name;
    std::optional<QString> bundleId;

    // "id" in its text form (empty when absent), "name" in its text form ("Unnamed app" when
    // absent), "bundleId" only when it is text.
    [[nodiscard]] static AscApp fromMap(const nlohmann::ordered_json& json);
};

// Connects an App Store Connect account for the daily reviews of its apps, in five steps: what
// must be in place, how to make the API key, the two ids with the .p8 key (from its file or
// the clipboard; the key itself is never shown), the service's check, and the apps to track.
// Provisioning them closes the page with true.
class AppStoreConnectSetupPage final : public AppReviewSetupWizard {
    Q_OBJECT
public:
    explicit AppStoreConnectSetupPage(QWidget* parent = nullptr);
    ~AppStoreConnectSetupPage() override;

    // The issuer id (trimmed) has at least 20 characters, the key id at least 8, and the key
    // holds the begin marker.
    [[nodiscard]] bool canSubmit() const override;
    [[nodiscard]] bool hasPrivateKey() const { return !m_privateKey.isEmpty(); }
    [[nodiscard]] const QList<AscApp>& apps() const { return m_apps; }
    [[nodiscard]] const QStringList& selectedAppIds() const { return m_selectedAppIds; }

    [[nodiscard]] ElegantTextField* issuerIdField() const { return m_issuerId; }
    [[nodiscard]] ElegantTextField* keyIdField() const { return m_keyId; }

    void pickP8File() { loadKeyFile(); }
    void pasteP8FromClipboard() { loadKeyFromClipboard(); }
    void toggleApp(const QString& id);
    QCoro::Task<void> validate() override;
    QCoro::Task<void> provisionPickedApps();

protected:
    [[nodiscard]] bool acceptKey(const QString& text) override;
    void dropKey() override { m_privateKey.clear(); }
    [[nodiscard]] QWidget* buildLastStep() override;
    void fillLastBar(BarAction& action) const override;

private:
    [[nodiscard]] QWidget* buildPrerequisitesStep();
    [[nodiscard]] QWidget* buildGenerateKeyStep();
    [[nodiscard]] QWidget* buildEnterCredentialsStep();

    ElegantTextField* m_issuerId = nullptr;
    ElegantTextField* m_keyId = nullptr;
    // Held in memory only: never shown, never logged.
    QString m_privateKey;
    QList<AscApp> m_apps;
    QStringList m_selectedAppIds;
};

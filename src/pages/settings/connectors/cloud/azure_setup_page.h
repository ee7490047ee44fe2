#pragma once

#include "pages/settings/connectors/cloud/cloud_setup_support.h"

#include <QWidget>

#include <qcorotask.h>

class ElegantTextField;

// Connects an Azure subscription read-only through an app registration: its directory and client
// ids, a client secret and the subscription id. The steps are the cloud connect scaffold's; this
// page gives it its texts, instructions, fields, completeness rule and request.
class AzureSetupPage final : public CloudSetupPage {
    Q_OBJECT
public:
    explicit AzureSetupPage(QWidget* parent = nullptr);
    ~AzureSetupPage() override;

    [[nodiscard]] bool canSubmit() const override;
    [[nodiscard]] ElegantTextField* tenantIdField() const { return m_tenantId; }
    [[nodiscard]] ElegantTextField* clientIdField() const { return m_clientId; }
    [[nodiscard]] ElegantTextField* clientSecretField() const { return m_clientSecret; }
    [[nodiscard]] ElegantTextField* subscriptionIdField() const { return m_subscriptionId; }

protected:
    [[nodiscard]] QList<QWidget*> buildGrantSteps(const CloudGrantRecipe& recipe) const override;
    [[nodiscard]] QList<QWidget*> buildCredentialChildren() override;
    [[nodiscard]] nlohmann::ordered_json credentialBody() const override;

private:
    [[nodiscard]] CloudConnectSpec spec();

    ElegantTextField* m_tenantId = nullptr;
    ElegantTextField* m_clientId = nullptr;
    ElegantTextField* m_clientSecret = nullptr;
    ElegantTextField* m_subscriptionId = nullptr;
};

#pragma once

#include "pages/settings/connectors/cloud/cloud_setup_support.h"

#include <QWidget>

#include <qcorotask.h>

class ElegantTextField;

// Connects an AWS account read-only: the access key of a user that can only read, and the region
// whose alarms, metrics, findings and changes are read. The steps are the cloud connect scaffold's;
// this page gives it its texts, instructions, fields, completeness rule and request.
class AwsSetupPage final : public CloudSetupPage {
    Q_OBJECT
public:
    explicit AwsSetupPage(QWidget* parent = nullptr);
    ~AwsSetupPage() override;

    [[nodiscard]] bool canSubmit() const override;
    [[nodiscard]] ElegantTextField* accessKeyIdField() const { return m_accessKeyId; }
    [[nodiscard]] ElegantTextField* secretAccessKeyField() const { return m_secretAccessKey; }
    [[nodiscard]] ElegantTextField* regionField() const { return m_region; }

protected:
    [[nodiscard]] QList<QWidget*> buildGrantSteps(const CloudGrantRecipe& recipe) const override;
    [[nodiscard]] QList<QWidget*> buildCredentialChildren() override;
    [[nodiscard]] nlohmann::ordered_json credentialBody() const override;

private:
    [[nodiscard]] CloudConnectSpec spec();

    ElegantTextField* m_accessKeyId = nullptr;
    ElegantTextField* m_secretAccessKey = nullptr;
    ElegantTextField* m_region = nullptr;
};

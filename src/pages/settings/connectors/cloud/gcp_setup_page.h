#pragma once

#include "pages/settings/connectors/cloud/cloud_setup_support.h"

#include <QWidget>

#include <qcorotask.h>

class ElegantTextField;

// Connects a Google Cloud project read-only through a service account's JSON key, with the billing
// export table when the project has several. The steps are the cloud connect scaffold's; this page
// gives it its texts, instructions, fields, completeness rule and request.
class GcpSetupPage final : public CloudSetupPage {
    Q_OBJECT
public:
    explicit GcpSetupPage(QWidget* parent = nullptr);
    ~GcpSetupPage() override;

    [[nodiscard]] bool canSubmit() const override;
    [[nodiscard]] ElegantTextField* jsonKeyField() const { return m_jsonKey; }
    [[nodiscard]] ElegantTextField* billingTableField() const { return m_billingTable; }

protected:
    [[nodiscard]] QList<QWidget*> buildGrantSteps(const CloudGrantRecipe& recipe) const override;
    [[nodiscard]] QList<QWidget*> buildCredentialChildren() override;
    [[nodiscard]] nlohmann::ordered_json credentialBody() const override;

private:
    [[nodiscard]] CloudConnectSpec spec();

    ElegantTextField* m_jsonKey = nullptr;
    ElegantTextField* m_billingTable = nullptr;
};

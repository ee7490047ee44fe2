#pragma once

#include "models/product_connection_account.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

// One vendor product (a product within a provider, such as "meta_whatsapp") and the accounts
// connected under it. Read-only.
class ProductConnection final {
public:
    struct Fields {
        QString product;
        QString provider;
        QString label;
        bool connected = false;
        qint64 accountCount = 0;
        QList<ProductConnectionAccount> connections;
        // "connected", "disconnected", and from the service also "needs_attention" or
        // "pending_assets".
        QString status;
    };

    explicit ProductConnection(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Texts are empty when absent (another type fails the reading); "connected" is true only
    // for the JSON true; "accountCount" is a number truncated toward zero, 0 when absent; only
    // the object elements of "connections" are kept (none when it is not a list); "status"
    // falls back to "connected" or "disconnected" by the flag.
    [[nodiscard]] static ProductConnection fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& product() const { return m_f.product; }
    [[nodiscard]] const QString& provider() const { return m_f.provider; }
    [[nodiscard]] const QString& label() const { return m_f.label; }
    [[nodiscard]] bool connected() const { return m_f.connected; }
    [[nodiscard]] qint64 accountCount() const { return m_f.accountCount; }
    [[nodiscard]] const QList<ProductConnectionAccount>& connections() const
    {
        return m_f.connections;
    }
    [[nodiscard]] const QString& status() const { return m_f.status; }

private:
    Fields m_f;
};

#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One account connected under a vendor product. Read-only.
class ProductConnectionAccount final {
public:
    explicit ProductConnectionAccount(QString id = {}, QString providerAccountId = {},
                                      std::optional<QString> accountLabel = std::nullopt);

    // "id" is read as the text form of any value; the other two must be text when present.
    [[nodiscard]] static ProductConnectionAccount fromJson(const nlohmann::ordered_json& json);

    // The connection id (for the available-assets and disconnect calls).
    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] const QString& providerAccountId() const { return m_providerAccountId; }
    [[nodiscard]] const std::optional<QString>& accountLabel() const { return m_accountLabel; }

private:
    QString m_id;
    QString m_providerAccountId;
    std::optional<QString> m_accountLabel;
};

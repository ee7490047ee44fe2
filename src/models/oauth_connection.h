#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One OAuth connection of the user to an outside provider. Read-only.
class OAuthConnection final {
public:
    explicit OAuthConnection(QString provider = {}, bool connected = false,
                             bool pendingSelection = false);

    struct Details {
        // The granted scopes.
        std::optional<QString> scope = {};
        std::optional<Timestamp> expiresAt = {};
        std::optional<Timestamp> lastUpdated = {};
        std::optional<qint64> assetCount = {};
    };

    // "provider" is text (empty when absent); the flags are true only for the JSON true.
    // "scope", "expiresAt", "lastUpdated" must be text and "assetCount" a whole number when
    // present: another type fails the reading. A time that does not parse is absent.
    [[nodiscard]] static OAuthConnection fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& provider() const { return m_provider; }
    [[nodiscard]] bool connected() const { return m_connected; }
    // The connected account still has pages to pick.
    [[nodiscard]] bool pendingSelection() const { return m_pendingSelection; }
    [[nodiscard]] const std::optional<QString>& scope() const { return m_details.scope; }
    [[nodiscard]] const std::optional<Timestamp>& expiresAt() const { return m_details.expiresAt; }
    [[nodiscard]] const std::optional<Timestamp>& lastUpdated() const
    {
        return m_details.lastUpdated;
    }
    [[nodiscard]] const std::optional<qint64>& assetCount() const { return m_details.assetCount; }

private:
    QString m_provider;
    bool m_connected;
    bool m_pendingSelection;
    Details m_details;
};

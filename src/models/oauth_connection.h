#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// One OAuth connection of the user to an outside provider. Read-only.
class OAuthConnection final {
public:
    explicit OAuthConnection(QString provider = {}, bool connected = false,
                             bool pendingSelection = false);

    // "provider" is text (empty when absent); the flags are true only for the JSON true.
    // "scope", "expiresAt", "lastUpdated" (text) and "assetCount" (number) are type-checked
    // and not kept: a value of another type fails the reading.
    [[nodiscard]] static OAuthConnection fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& provider() const { return m_provider; }
    [[nodiscard]] bool connected() const { return m_connected; }
    // The connected account still has pages to pick.
    [[nodiscard]] bool pendingSelection() const { return m_pendingSelection; }

private:
    QString m_provider;
    bool m_connected;
    bool m_pendingSelection;
};

#pragma once

#include "models/oauth_available_asset.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The pages or accounts a connection offers to attach. Read-only.
class OAuthAvailableAssetsResult final {
public:
    explicit OAuthAvailableAssetsResult(QList<OAuthAvailableAsset> assets = {},
                                        std::optional<QString> provider = std::nullopt,
                                        std::optional<QString> source = std::nullopt);

    // Only the object elements of "assets" are read (none when it is not a list); "provider"
    // and "source" must be text when present.
    [[nodiscard]] static OAuthAvailableAssetsResult fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QList<OAuthAvailableAsset>& assets() const { return m_assets; }
    [[nodiscard]] const std::optional<QString>& provider() const { return m_provider; }
    [[nodiscard]] const std::optional<QString>& source() const { return m_source; }

private:
    QList<OAuthAvailableAsset> m_assets;
    std::optional<QString> m_provider;
    std::optional<QString> m_source;
};

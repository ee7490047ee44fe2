#pragma once

#include <QString>

#include <optional>

// The icon asset of an outside service or channel ("assets/icons/<name>.svg"), looked up by the
// lower-cased provider key; an absent, empty or unknown key gives `fallback`.
[[nodiscard]] std::optional<QString>
providerIconAsset(const std::optional<QString>& provider,
                  const std::optional<QString>& fallback = std::nullopt);

// The resource path of an asset path such as "assets/icons/x.svg" (":/assets/icons/x.svg").
[[nodiscard]] QString assetResourcePath(const QString& asset);

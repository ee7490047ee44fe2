#pragma once

#include <QList>
#include <QString>

#include <optional>

// The ad platforms; the value name ("meta") is what travels on the wire.
enum class AdsPlatform { meta, google, linkedin, snapchat, youtube, reddit };

// "meta", "google", ...
[[nodiscard]] QString adsPlatformName(AdsPlatform platform);
// "AdsPlatform.meta", ... (diagnostics).
[[nodiscard]] QString adsPlatformText(AdsPlatform platform);
// The platforms whose statistics are loaded, in loading order: meta, google, linkedin.
[[nodiscard]] QList<AdsPlatform> statisticsPlatforms();

#pragma once

#include <QString>

#include <optional>

// Where the items of an input stream come from. Wire texts "twitter", "youtube", "linkedin",
// "reddit", "instagram", "facebook", "meta_ads", "news", "rtsp_camera", "email", "connection",
// "manual_csv", "webhook_generic".
enum class InputStreamProvider {
    twitter,
    youtube,
    linkedin,
    reddit,
    instagram,
    facebook,
    metaAds,
    news,
    rtspCamera,
    email,
    connection,
    manualCsv,
    webhookGeneric,
};

// Exact match, case included ("Twitter" is not a provider); absent or unrecognised text gives
// webhookGeneric. Never fails.
[[nodiscard]] InputStreamProvider inputStreamProviderFromWire(const std::optional<QString>& text);
[[nodiscard]] QString inputStreamProviderWire(InputStreamProvider provider);
// "InputStreamProvider.metaAds" and so on.
[[nodiscard]] QString enumText(InputStreamProvider provider);

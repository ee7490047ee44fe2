#pragma once

#include <QString>

#include <optional>

enum class MediaAssetType { image, video };

// One remote picture or video: shown by the media controls and held by the records that carry
// media (an ad's creative assets).
struct MediaAsset {
    MediaAssetType type = MediaAssetType::image;
    QString url;
    std::optional<QString> thumbnailUrl = {};
    // Width over height.
    std::optional<double> aspectRatio = {};

    [[nodiscard]] bool operator==(const MediaAsset& other) const = default;
};

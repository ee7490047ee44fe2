#pragma once

#include <QString>

enum class MediaAssetType { image, video };

// One remote picture or video shown by the media controls.
struct MediaAsset {
    MediaAssetType type = MediaAssetType::image;
    QString url;

    [[nodiscard]] bool operator==(const MediaAsset& other) const = default;
};

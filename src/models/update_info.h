#pragma once

#include <QString>

#include <optional>

// The installer of one update for this platform: where to fetch it and the SHA-256 digest it
// must have (hex).
struct UpdateDownload {
    QString url;
    QString sha256;

    friend bool operator==(const UpdateDownload&, const UpdateDownload&) = default;
};

// One available update as the update manifest describes it.
struct UpdateInfo {
    QString version;
    bool required = false;
    std::optional<QString> releaseNotes;
    std::optional<UpdateDownload> download;

    friend bool operator==(const UpdateInfo&, const UpdateInfo&) = default;
};

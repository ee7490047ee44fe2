#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One file of a tools build: where to get it and the digest it must have.
struct VideoToolsFile {
    QString name;
    QString url;
    // Expected SHA-256, hexadecimal in either case.
    QString sha256;
    // The file's exact size: the download stops once it passes it. 1..kMaxFileBytes.
    qint64 sizeBytes = 0;
};

// The current tools build that the download host publishes.
struct VideoToolsManifest {
    // No tool file is larger than this (a build's two tools are well under it).
    static constexpr qint64 kMaxFileBytes = 300LL * 1024 * 1024;

    // Names the build and its install folder.
    QString build;
    QList<VideoToolsFile> files;
    // The address of a notice text saved beside the tools.
    std::optional<QString> notice;

    // Nothing for a reply that names no usable build or file: "build" missing or empty,
    // "files" not a list, or no entry with a name, an address and a digest (entries that are
    // not objects, or lack one of the three, are skipped). Throws JsonReadError when "name",
    // "url" or "sha256" of an entry, "ffmpegVersion", "license" or "notice" is present with
    // another type than text, when the build or a file name is not a safe name, and when a
    // file's address is not a secure one (ToolDownload::isSecureAddress) or its "sizeBytes" is
    // not a whole number from 1 to kMaxFileBytes.
    [[nodiscard]] static std::optional<VideoToolsManifest>
    fromJson(const nlohmann::ordered_json& json);

    // The sum of the files' sizes.
    [[nodiscard]] qint64 totalBytes() const;

    // Whether a file may be downloaded as it stands: a secure address and a size within the
    // ceiling. Checked by fromJson and again before a download.
    [[nodiscard]] static bool isDownloadable(const VideoToolsFile& file);

    // A name that can be one entry of the tools folder and nothing else: only letters, digits,
    // ".", "_" and "-", and neither "." nor "..".
    [[nodiscard]] static bool isSafeName(const QString& name);
};

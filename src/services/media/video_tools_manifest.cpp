#include "services/media/video_tools_manifest.h"

#include "services/media/tool_download.h"
#include "utils/json_read.h"

#include <QUrl>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Names longer than this are no file name any file system keeps.
constexpr qsizetype kVtManifestMaxNameLength = 128;

} // namespace

bool VideoToolsManifest::isSafeName(const QString& name)
{
    if (name.isEmpty() || name.size() > kVtManifestMaxNameLength || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
        return false;
    }
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                             (u >= u'0' && u <= u'9') || u == u'.' || u == u'_' || u == u'-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::optional<VideoToolsManifest> VideoToolsManifest::fromJson(const Json& json)
{
    if (!json.is_object()) {
        return std::nullopt;
    }
    const std::optional<QString> build = JsonRead::lenientText(json, "build");
    if (!build || build->isEmpty()) {
        return std::nullopt;
    }
    const Json* files = JsonRead::find(json, "files");
    if (!files || !files->is_array()) {
        return std::nullopt;
    }
    if (!isSafeName(*build) || build->startsWith(QLatin1String(".tmp-"))) {
        throw JsonReadError(JsonReadError::Kind::Format, QStringLiteral("build"),
                            QStringLiteral("not a safe folder name"));
    }
    VideoToolsManifest manifest;
    manifest.build = *build;
    for (std::size_t i = 0; i < files->size(); ++i) {
        const Json& entry = (*files)[i];
        if (!entry.is_object()) {
            continue;
        }
        VideoToolsFile file;
        JsonRead::readNested(QStringLiteral("files[%1]").arg(i).toUtf8().constData(), [&] {
            file.name = JsonRead::strictText(entry, "name");
            file.url = JsonRead::strictText(entry, "url");
            file.sha256 = JsonRead::strictText(entry, "sha256");
            if (!file.name.isEmpty() && !isSafeName(file.name)) {
                throw JsonReadError(JsonReadError::Kind::Format, QStringLiteral("name"),
                                    QStringLiteral("not a safe file name"));
            }
        });
        if (file.name.isEmpty() || file.url.isEmpty() || file.sha256.isEmpty()) {
            continue;
        }
        file.sizeBytes = JsonRead::lenientInt(entry, "sizeBytes").value_or(0);
        JsonRead::readNested(QStringLiteral("files[%1]").arg(i).toUtf8().constData(), [&] {
            if (!ToolDownload::isSecureAddress(QUrl(file.url))) {
                throw JsonReadError(JsonReadError::Kind::Format, QStringLiteral("url"),
                                    QStringLiteral("not an https address"));
            }
            if (!isDownloadable(file)) {
                throw JsonReadError(JsonReadError::Kind::Format, QStringLiteral("sizeBytes"),
                                    QStringLiteral("not a size from 1 to %1").arg(kMaxFileBytes));
            }
        });
        manifest.files.append(file);
    }
    if (manifest.files.isEmpty()) {
        return std::nullopt;
    }
    // Read only to check their type: a manifest with a wrong one is refused.
    (void)JsonRead::optionalText(json, "ffmpegVersion");
    (void)JsonRead::optionalText(json, "license");
    manifest.notice = JsonRead::optionalText(json, "notice");
    return manifest;
}

bool VideoToolsManifest::isDownloadable(const VideoToolsFile& file)
{
    return ToolDownload::isSecureAddress(QUrl(file.url)) && file.sizeBytes >= 1 &&
           file.sizeBytes <= kMaxFileBytes;
}

qint64 VideoToolsManifest::totalBytes() const
{
    qint64 total = 0;
    for (const VideoToolsFile& file : files) {
        total += file.sizeBytes;
    }
    return total;
}

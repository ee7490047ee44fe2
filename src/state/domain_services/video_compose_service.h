#pragma once

#include "models/bound_artifact.h"
#include "services/artifacts/artifact_io.h"
#include "services/media/ffmpeg_service.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

class ArtifactPanelController;
class Document;

// A failure of the composer's service whose message is meant for the user as it is.
class VideoComposeError final : public std::runtime_error {
public:
    explicit VideoComposeError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};

// One asset of a composition as the composer sees it.
struct VideoComposeAsset {
    QString assetId;
    QString url;
    QString kind;
    std::optional<qint64> durationMs = {};
    std::optional<int> width = {};
    std::optional<int> height = {};

    // "assetId", "url", "kind", then "durationMs", "width", "height" when known.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// The bytes of one clip for the composer. The Base64 form is made when asked for.
struct VideoComposeAssetData {
    QString assetId;
    QByteArray bytes;
    QString mime;

    [[nodiscard]] QByteArray base64() const { return bytes.toBase64(); }
    // "assetId", "base64", "mime".
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// What opening the composer needs.
struct VideoComposeInitData {
    std::optional<nlohmann::ordered_json> composition;
    VideoComposeAsset sourceAsset;
    // The source first, then the composition's assets in the order it names them.
    QList<VideoComposeAsset> assets;
    nlohmann::ordered_json canvas;
};

// One reading of a render job.
struct RenderJobStatus {
    QString status = QStringLiteral("QUEUED");
    std::optional<double> progress = {};
    std::optional<QString> outputFileId = {};
    std::optional<QString> message = {};

    // Throws when a key holds a value of the wrong type.
    [[nodiscard]] static RenderJobStatus fromJson(const nlohmann::ordered_json& json);
};

// The service layer of the video composer and of the scenes page. Stateless: every operation
// stands alone and owns only the private temporary files it makes and removes. Failures meant
// for the user are VideoComposeErrors; every call to the HTTP client suppresses its toast.
// UI thread only.
class VideoComposeService final {
public:
    using Json = nlohmann::ordered_json;
    // Clips above this many bytes are not sent to the composer (80 MiB). The source video is
    // held to the same limit: the composer needs its bytes to show it, and it is read whole to
    // probe and to bind it.
    static constexpr qint64 kMaxAssetBytes = 83886080;
    // Clips this far apart on the timeline still count as one after the other.
    static constexpr qint64 kGapToleranceMs = 50;
    static constexpr std::chrono::seconds kPollInterval{2};
    static constexpr std::chrono::seconds kBuildDeadline{600};

    VideoComposeService() = delete;

    [[nodiscard]] static QCoro::Task<VideoComposeInitData> loadInitData(QString documentId);
    [[nodiscard]] static QCoro::Task<std::optional<Json>> loadCompositionOnly(QString documentId);
    [[nodiscard]] static QCoro::Task<VideoComposeAssetData> fetchAssetData(QString assetId);
    [[nodiscard]] static QCoro::Task<QByteArray> fetchCurrentBytes(QString documentId);
    [[nodiscard]] static QCoro::Task<ImageDerivedVersionResult>
    bindRecipe(Json composition, std::optional<QString> conversationId, QByteArray videoBytes,
               QString documentId, std::optional<QString> changeSummary, QString title);

    using IsCancelled = std::function<bool()>;
    using Progress = std::function<void(const QString& label, std::optional<double> fraction)>;
    [[nodiscard]] static QCoro::Task<BoundArtifact>
    buildVideo(Json composition, ArtifactPanelController* panel,
               std::optional<QString> conversationId, QString documentId, IsCancelled isCancelled,
               Progress progress, QString title, std::optional<QString> changeSummary = {});

    [[nodiscard]] static QCoro::Task<QString> submitRenderJob(QString recipeFileId);
    [[nodiscard]] static QCoro::Task<RenderJobStatus> getRenderJobStatus(QString jobId);

    [[nodiscard]] static bool isEditableOnMobile(const Json& composition);
    [[nodiscard]] static QString friendlyMessage(const std::exception_ptr& error,
                                                 const std::optional<QString>& whatFailed = {});

    // The helpers the pages share.
    // "sourceOut" − "sourceIn" (at least 0), divided by a positive "speed" and rounded.
    [[nodiscard]] static qint64 timelineLengthMs(const Json& clip);
    [[nodiscard]] static bool hasTimelineGap(const QList<Json>& clips);
    [[nodiscard]] static QString guessMime(const QString& fileName);
    // Asset id to kind, in the order the composition first names each id.
    [[nodiscard]] static QList<std::pair<QString, QString>>
    compositionAssetKinds(const Json& composition);
    [[nodiscard]] static bool looksLikeVideo(const Document& document);

    // Replaces ffprobe (checks: it sees the private file while it exists).
    using Probe = std::function<QCoro::Task<VideoSourceInfo>(QString path)>;
    static void setProbeForTesting(Probe probe);
    // Replaces the 2-second wait between job readings.
    using Wait = std::function<QCoro::Task<void>(std::chrono::milliseconds)>;
    static void setWaitForTesting(Wait wait);
};

#include "state/domain_services/video_compose_service.h"

#include "models/attachment.h"
#include "models/document.h"
#include "services/artifacts/document_format.h"
#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/repository_conventions.h"
#include "services/stores/file_logger.h"
#include "services/rest/chat/file_upload_service.h"
#include "services/net/translate_error.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/domain_services/document_service.h"
#include "utils/clock.h"
#include "utils/settled.h"

#include <QDir>
#include <QPointer>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <qcorotimer.h>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

const QString kComposeSourceTooLarge =
    QStringLiteral("This video is too large to compose here (over 80MB).");

VideoComposeService::Probe& composeProbe()
{
    static VideoComposeService::Probe probe;
    return probe;
}

VideoComposeService::Wait& composeWait()
{
    static VideoComposeService::Wait wait;
    return wait;
}

QCoro::Task<std::optional<Document>> composeLookup(QString id)
{
    const DocumentService documents;
    co_return co_await documents.getDocumentById(id);
}

// GET of a document's bytes, quietly, refusing a body above `cap` without keeping it.
QCoro::Task<QByteArray> composeFetch(QString url, qint64 cap)
{
    HttpRequest request = HttpRequest::get(url);
    request.rawResponse = true;
    request.suppressErrorToast = true;
    request.maxReplyBytes = cap;
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    if (response.bytes().isEmpty()) {
        throw std::runtime_error(("Empty response body for " + url).toStdString());
    }
    co_return response.bytes();
}

// The bytes of a document within the composer's limit: a stated size above it is refused
// before any download, a longer body as soon as it passes the limit; both with `tooLarge`.
QCoro::Task<QByteArray> composeFetchWithin(Document document, QString tooLarge)
{
    if (document.size() && *document.size() > VideoComposeService::kMaxAssetBytes) {
        throw VideoComposeError(tooLarge);
    }
    const QString url = document.documentUrl().value_or(QString());
    QByteArray bytes;
    try {
        bytes = co_await composeFetch(url, VideoComposeService::kMaxAssetBytes);
    } catch (const DioException& error) {
        // The client refuses a body above the cap without keeping it.
        if (error.type() == DioExceptionType::unknown &&
            error.message().startsWith(QLatin1String("The reply was larger than"))) {
            throw VideoComposeError(tooLarge);
        }
        throw;
    }
    if (bytes.size() > VideoComposeService::kMaxAssetBytes) {
        throw VideoComposeError(tooLarge);
    }
    co_return bytes;
}

std::optional<QString> composeText(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

qint64 composeInt(const Json& clip, const char* key)
{
    const auto found = clip.find(key);
    if (found == clip.end() || !found->is_number()) {
        return 0;
    }
    return qint64(std::trunc(found->get<double>()));
}

QCoro::Task<std::optional<Json>> composeFetchRecipe(QString recipeFileId)
{
    try {
        const std::optional<Document> recipe = co_await composeLookup(recipeFileId);
        if (!recipe || !recipe->documentUrl()) {
            co_return std::nullopt;
        }
        const QByteArray bytes = co_await ArtifactIO::fetchUrl(*recipe->documentUrl(), false, true);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        if (utf8.hasError()) {
            co_return std::nullopt;
        }
        Json parsed = Json::parse(text.toStdString(), nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            co_return std::nullopt;
        }
        co_return parsed;
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<Document> composeRequireVideo(QString documentId)
{
    const std::optional<Document> document = co_await composeLookup(documentId);
    if (!document) {
        throw VideoComposeError(QStringLiteral("Couldn't find that video."));
    }
    if (!VideoComposeService::looksLikeVideo(*document)) {
        throw VideoComposeError(QStringLiteral("This isn't a video. There's nothing to compose."));
    }
    co_return *document;
}

std::optional<QString> composeRecipeFileId(const Document& document)
{
    if (!document.metadata()) {
        return std::nullopt;
    }
    const Json* value = document.metadata()->find("recipeFileId");
    if (!value || !value->is_string() || value->get<std::string>().empty()) {
        return std::nullopt;
    }
    return QString::fromStdString(value->get<std::string>());
}

// Writes the bytes to a private temporary file (owner-only, random name) and probes it; the
// file is gone again when this returns, whatever the probe did.
QCoro::Task<VideoSourceInfo> composeProbeBytes(QByteArray bytes)
{
    auto file = std::make_unique<QTemporaryFile>(
        QDir::tempPath() + QStringLiteral("/quobel_compose_probe_XXXXXX.mp4"));
    if (!file->open() || file->write(bytes) != bytes.size() || !file->flush()) {
        throw std::runtime_error("Couldn't write the video for reading.");
    }
    const QString path = file->fileName();
    file->close();
    const auto& probe = composeProbe();
    VideoSourceInfo info =
        probe ? co_await probe(path) : co_await FfmpegService::instance().probe(path);
    co_return info;
}

QString composeJobLabel(const QString& status)
{
    if (status == u"QUEUED") {
        return QStringLiteral("Queued");
    }
    if (status == u"RUNNING") {
        return QStringLiteral("Building");
    }
    if (status == u"SUCCEEDED") {
        return QStringLiteral("Finishing");
    }
    if (status == u"FAILED") {
        return QStringLiteral("Failed");
    }
    return status;
}

} // namespace

Json VideoComposeAsset::toJson() const
{
    Json json{{"assetId", assetId.toStdString()},
              {"url", url.toStdString()},
              {"kind", kind.toStdString()}};
    if (durationMs) {
        json["durationMs"] = *durationMs;
    }
    if (width) {
        json["width"] = *width;
    }
    if (height) {
        json["height"] = *height;
    }
    return json;
}

Json VideoComposeAssetData::toJson() const
{
    return Json{{"assetId", assetId.toStdString()},
                {"base64", base64().toStdString()},
                {"mime", mime.toStdString()}};
}

RenderJobStatus RenderJobStatus::fromJson(const Json& json)
{
    if (!json.is_object()) {
        throw std::runtime_error("A render job reading is not an object.");
    }
    RenderJobStatus status;
    auto text = [&](const char* key) -> std::optional<QString> {
        const auto found = json.find(key);
        if (found == json.end() || found->is_null()) {
            return std::nullopt;
        }
        if (!found->is_string()) {
            throw std::runtime_error(std::string("The render job's ") + key + " is not text.");
        }
        return QString::fromStdString(found->get<std::string>());
    };
    if (const auto value = text("status")) {
        status.status = *value;
    }
    if (const auto found = json.find("progress"); found != json.end() && !found->is_null()) {
        if (!found->is_number()) {
            throw std::runtime_error("The render job's progress is not a number.");
        }
        status.progress = found->get<double>();
    }
    status.outputFileId = text("outputFileId");
    (void)text("downloadUrl");
    status.message = text("message");
    return status;
}

void VideoComposeService::setProbeForTesting(Probe probe)
{
    composeProbe() = std::move(probe);
}

void VideoComposeService::setWaitForTesting(Wait wait)
{
    composeWait() = std::move(wait);
}

bool VideoComposeService::looksLikeVideo(const Document& document)
{
    if (document.mimeType() && document.mimeType()->startsWith(QLatin1String("video/"))) {
        return true;
    }
    return document.fileType().toLower() == u"video";
}

QString VideoComposeService::guessMime(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    static const QHash<QString, QString> kTypes{
        {QStringLiteral("mp4"), QStringLiteral("video/mp4")},
        {QStringLiteral("mov"), QStringLiteral("video/quicktime")},
        {QStringLiteral("webm"), QStringLiteral("video/webm")},
        {QStringLiteral("mkv"), QStringLiteral("video/x-matroska")},
        {QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},
        {QStringLiteral("wav"), QStringLiteral("audio/wav")},
        {QStringLiteral("m4a"), QStringLiteral("audio/mp4")},
        {QStringLiteral("aac"), QStringLiteral("audio/mp4")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("webp"), QStringLiteral("image/webp")},
    };
    return kTypes.value(extension, QStringLiteral("application/octet-stream"));
}

QList<std::pair<QString, QString>>
VideoComposeService::compositionAssetKinds(const Json& composition)
{
    QList<std::pair<QString, QString>> kinds;
    auto record = [&kinds](const QString& id, const QString& kind, bool replace) {
        for (auto& entry : kinds) {
            if (entry.first == id) {
                if (replace) {
                    entry.second = kind;
                }
                return;
            }
        }
        kinds.append({id, kind});
    };
    if (!composition.is_object()) {
        return kinds;
    }
    if (const auto tracks = composition.find("tracks");
        tracks != composition.end() && tracks->is_array()) {
        for (const Json& track : *tracks) {
            if (!track.is_object()) {
                continue;
            }
            const auto clips = track.find("clips");
            if (clips == track.end() || !clips->is_array()) {
                continue;
            }
            for (const Json& clip : *clips) {
                const std::optional<QString> id = composeText(clip, "assetId");
                if (!id || id->isEmpty()) {
                    continue;
                }
                const std::optional<QString> kind = composeText(clip, "assetKind");
                record(*id, kind && !kind->isEmpty() ? *kind : QStringLiteral("video"), true);
            }
        }
    }
    if (const auto captions = composition.find("captions");
        captions != composition.end() && captions->is_object()) {
        if (const auto id = composeText(*captions, "assetId"); id && !id->isEmpty()) {
            record(*id, QStringLiteral("text"), false);
        }
    }
    return kinds;
}

qint64 VideoComposeService::timelineLengthMs(const Json& clip)
{
    qint64 length =
        std::max<qint64>(0, composeInt(clip, "sourceOut") - composeInt(clip, "sourceIn"));
    double speed = 1;
    if (const auto found = clip.find("speed"); found != clip.end() && found->is_number()) {
        speed = found->get<double>();
    }
    if (speed > 0) {
        length = qint64(std::llround(double(length) / speed));
    }
    return length;
}

bool VideoComposeService::hasTimelineGap(const QList<Json>& clips)
{
    QList<Json> sorted = clips;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Json& a, const Json& b) {
        return composeInt(a, "start") < composeInt(b, "start");
    });
    for (qsizetype i = 0; i + 1 < sorted.size(); ++i) {
        const qint64 gap = composeInt(sorted[i + 1], "start") - composeInt(sorted[i], "start") -
                           timelineLengthMs(sorted[i]);
        if (gap > kGapToleranceMs) {
            return true;
        }
    }
    return false;
}

bool VideoComposeService::isEditableOnMobile(const Json& composition)
{
    if (!composition.is_object()) {
        return false;
    }
    const auto tracks = composition.find("tracks");
    if (tracks == composition.end() || !tracks->is_array()) {
        return false;
    }
    int videoTracks = 0;
    QList<Json> clips;
    for (const Json& track : *tracks) {
        if (!track.is_object()) {
            continue;
        }
        const std::optional<QString> kind = composeText(track, "kind");
        if (kind == u"text") {
            return false;
        }
        if (kind == u"video") {
            ++videoTracks;
            if (const auto list = track.find("clips"); list != track.end() && list->is_array()) {
                for (const Json& clip : *list) {
                    if (clip.is_object()) {
                        clips.append(clip);
                    }
                }
            }
        }
    }
    if (videoTracks != 1) {
        return false;
    }
    if (const auto transitions = composition.find("transitions");
        transitions != composition.end() && transitions->is_array() && !transitions->empty()) {
        return false;
    }
    if (composition.contains("captions")) {
        return false;
    }
    return !hasTimelineGap(clips);
}

QString VideoComposeService::friendlyMessage(const std::exception_ptr& error,
                                             const std::optional<QString>& whatFailed)
{
    try {
        std::rethrow_exception(error);
    } catch (const VideoComposeError& own) {
        return own.message();
    } catch (...) {
    }
    return friendlyErrorMessage(error, whatFailed);
}

QCoro::Task<VideoComposeInitData> VideoComposeService::loadInitData(QString documentId)
{
    const Document document = co_await composeRequireVideo(documentId);
    if (!document.documentUrl()) {
        throw VideoComposeError(QStringLiteral("This video isn't available yet."));
    }
    std::optional<Json> composition;
    if (const auto recipeId = composeRecipeFileId(document)) {
        composition = co_await composeFetchRecipe(*recipeId);
    }
    const QString url = *document.documentUrl();
    QByteArray bytes = co_await composeFetchWithin(document, kComposeSourceTooLarge);
    const VideoSourceInfo info = co_await composeProbeBytes(std::move(bytes));

    VideoComposeInitData data;
    data.composition = composition;
    data.sourceAsset = VideoComposeAsset{documentId,      url,        QStringLiteral("video"),
                                         info.durationMs, info.width, info.height};
    data.assets.append(data.sourceAsset);
    if (composition) {
        for (const auto& [id, kind] : compositionAssetKinds(*composition)) {
            const bool known =
                std::any_of(data.assets.cbegin(), data.assets.cend(),
                            [&id = id](const VideoComposeAsset& a) { return a.assetId == id; });
            if (known) {
                continue;
            }
            const std::optional<Document> asset = co_await composeLookup(id);
            if (asset && asset->documentUrl()) {
                data.assets.append(VideoComposeAsset{id, *asset->documentUrl(), kind});
            }
        }
    }
    if (composition && composition->contains("canvas") && composition->at("canvas").is_object()) {
        data.canvas = composition->at("canvas");
    } else {
        data.canvas = Json{{"preset", info.width < info.height ? "portrait" : "landscape"},
                           {"width", info.width},
                           {"height", info.height},
                           {"fps", 30}};
    }
    co_return data;
}

QCoro::Task<std::optional<Json>> VideoComposeService::loadCompositionOnly(QString documentId)
{
    const Document document = co_await composeRequireVideo(documentId);
    if (const auto recipeId = composeRecipeFileId(document)) {
        co_return co_await composeFetchRecipe(*recipeId);
    }
    co_return std::nullopt;
}

QCoro::Task<QByteArray> VideoComposeService::fetchCurrentBytes(QString documentId)
{
    const std::optional<Document> document = co_await composeLookup(documentId);
    if (!document || !document->documentUrl()) {
        throw VideoComposeError(QStringLiteral("This video isn't available right now."));
    }
    co_return co_await composeFetchWithin(*document, kComposeSourceTooLarge);
}

QCoro::Task<VideoComposeAssetData> VideoComposeService::fetchAssetData(QString assetId)
{
    const std::optional<Document> document = co_await composeLookup(assetId);
    if (!document) {
        throw VideoComposeError(QStringLiteral("Couldn't find that clip."));
    }
    if (!document->documentUrl()) {
        throw VideoComposeError(QStringLiteral("That clip isn't available right now."));
    }
    const QString tooLarge =
        document->fileName() +
        QStringLiteral(
            " is too large to preview here (over 80MB). The built video will still include it.");
    QByteArray bytes = co_await composeFetchWithin(*document, tooLarge);
    const QString mime = document->mimeType() && !document->mimeType()->isEmpty()
                             ? *document->mimeType()
                             : guessMime(document->fileName());
    co_return VideoComposeAssetData{assetId, std::move(bytes), mime};
}

QCoro::Task<ImageDerivedVersionResult>
VideoComposeService::bindRecipe(Json composition, std::optional<QString> conversationId,
                                QByteArray videoBytes, QString documentId,
                                std::optional<QString> changeSummary, QString title)
{
    const QString fileName = ArtifactIO::documentFilename(title, DocumentFormat::video);
    // A private file (owner-only, random name), removed when this call ends in any way.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/video_compose_") +
                        QString::number(Clock::nowMillis()) + QStringLiteral("_XXXXXX.mp4"));
    if (!file.open() || file.write(videoBytes) != videoBytes.size() || !file.flush()) {
        throw std::runtime_error("Couldn't prepare the video for upload.");
    }
    file.close();
    // The upload reads the file: the bytes need not stay in memory beside it.
    const qint64 videoSize = videoBytes.size();
    videoBytes = QByteArray();
    Attachment pending(Attachment::Fields{
        .id = QStringLiteral("pending"),
        .fileName = fileName,
        .fileType = AttachmentFileType::Video,
        .mimeType = QStringLiteral("video/mp4"),
        .size = videoSize,
        .localPath = file.fileName(),
        .uploadStatus = UploadStatus::Uploading,
        .uploadProgress = 0,
    });
    const FileUploadService::Progress noProgress;
    const Attachment uploaded =
        co_await FileUploadService::instance().uploadFile(pending, noProgress);
    if (uploaded.uploadStatus() == UploadStatus::Error) {
        throw std::runtime_error(
            uploaded.errorMessage().value_or(QStringLiteral("Upload failed.")).toStdString());
    }
    const QString uploadId = uploaded.id();
    auto posting = settle([documentId, uploadId, composition, conversationId, changeSummary] {
        return ArtifactIO::saveVideoDerivedVersion(documentId, uploadId, composition,
                                                   conversationId, changeSummary);
    });
    Settled<ImageDerivedVersionResult> posted = co_await std::move(posting);
    const std::exception_ptr postFailure = posted.failure;
    if (postFailure) {
        try {
            co_await ArtifactIO::deleteUpload(uploadId);
        } catch (const std::exception& cleanup) {
            std::string post;
            try {
                std::rethrow_exception(postFailure);
            } catch (const std::exception& e) {
                post = e.what();
            } catch (...) {
                post = "unknown";
            }
            FileLogger::log(
                QStringLiteral(
                    "[VIDEO_COMPOSE] bind failed AND orphan cleanup failed — FileUpload ") +
                uploadId + QStringLiteral(" leaked (bind: ") + QString::fromStdString(post) +
                QStringLiteral(", cleanup: ") + QString::fromUtf8(cleanup.what()) +
                QStringLiteral(")"));
        }
        std::rethrow_exception(postFailure);
    }
    co_return std::move(*posted.value);
}

QCoro::Task<QString> VideoComposeService::submitRenderJob(QString recipeFileId)
{
    HttpRequest request = HttpRequest::post(QStringLiteral("/render/jobs"),
                                            Json{{"recipeFileId", recipeFileId.toStdString()}});
    request.suppressErrorToast = true;
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    const std::optional<QString> jobId = composeText(response.data(), "jobId");
    if (!jobId || jobId->isEmpty()) {
        throw VideoComposeError(QStringLiteral("The build service did not return a job id."));
    }
    co_return *jobId;
}

QCoro::Task<RenderJobStatus> VideoComposeService::getRenderJobStatus(QString jobId)
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/render/jobs/") +
                                           RepositoryConventions::pathSegment(jobId));
    request.suppressErrorToast = true;
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    const Json& body = response.data();
    if (body.is_null() || (body.is_object() && body.empty())) {
        throw VideoComposeError(QStringLiteral("I didn't get a status back for that build."));
    }
    co_return RenderJobStatus::fromJson(body);
}

QCoro::Task<BoundArtifact>
VideoComposeService::buildVideo(Json composition, ArtifactPanelController* panel,
                                std::optional<QString> conversationId, QString documentId,
                                IsCancelled isCancelled, Progress progress, QString title,
                                std::optional<QString> changeSummary)
{
    QPointer<ArtifactPanelController> panelGuard(panel);
    auto report = [&progress](const QString& label, std::optional<double> fraction) {
        if (progress) {
            progress(label, fraction);
        }
    };
    report(QStringLiteral("Preparing"), std::nullopt);
    QByteArray bytes = co_await fetchCurrentBytes(documentId);
    const ImageDerivedVersionResult bound = co_await bindRecipe(
        composition, conversationId, std::move(bytes), documentId, changeSummary, title);
    if (!bound.recipeFileId || bound.recipeFileId->isEmpty()) {
        throw VideoComposeError(QStringLiteral("Couldn't prepare this edit for building."));
    }
    report(QStringLiteral("Building"), 0.0);
    const QString jobId = co_await submitRenderJob(*bound.recipeFileId);
    const qint64 deadline =
        Clock::nowMillis() +
        std::chrono::duration_cast<std::chrono::milliseconds>(kBuildDeadline).count();
    RenderJobStatus status;
    for (;;) {
        if (isCancelled && isCancelled()) {
            throw VideoComposeError(QStringLiteral("Cancelled."));
        }
        if (Clock::nowMillis() > deadline) {
            throw VideoComposeError(QStringLiteral("This is taking longer than expected. The build "
                                                   "is still running. Check back in a bit."));
        }
        status = co_await getRenderJobStatus(jobId);
        report(composeJobLabel(status.status), status.progress);
        if (status.status == u"SUCCEEDED" || status.status == u"FAILED") {
            break;
        }
        const auto interval = std::chrono::duration_cast<std::chrono::milliseconds>(kPollInterval);
        if (const auto& wait = composeWait()) {
            co_await wait(interval);
        } else {
            co_await QCoro::sleepFor(interval);
        }
    }
    if (status.status == u"FAILED") {
        throw VideoComposeError(status.message && !status.message->isEmpty()
                                    ? *status.message
                                    : QStringLiteral("Couldn't build the video."));
    }
    if (!status.outputFileId || status.outputFileId->isEmpty()) {
        throw VideoComposeError(QStringLiteral("The build finished but didn't return a video."));
    }
    report(QStringLiteral("Finishing"), 1.0);
    const QString boundId = bound.boundArtifact.artifactId();
    const ImageDerivedVersionResult built = co_await ArtifactIO::saveVideoDerivedVersion(
        boundId, *status.outputFileId, composition, conversationId, changeSummary);
    if (panelGuard) {
        panelGuard->applyVideoDerivedVersion(built.boundArtifact, conversationId, boundId);
    }
    co_return built.boundArtifact;
}

#include "state/studio/video_compose_controller.h"

#include <utility>

namespace {

using Json = nlohmann::ordered_json;

QCoro::Task<VideoComposeController::Scenes> readScenes(QString documentId)
{
    VideoComposeController::Scenes scenes;
    scenes.composition = co_await VideoComposeService::loadCompositionOnly(documentId);
    const std::optional<Json>& composition = scenes.composition;
    scenes.editable = composition && VideoComposeService::isEditableOnMobile(*composition);
    if (composition && composition->contains("tracks") && composition->at("tracks").is_array()) {
        for (const Json& track : composition->at("tracks")) {
            if (!track.is_object() || track.value("kind", std::string()) != "audio" ||
                !track.contains("clips") || !track.at("clips").is_array()) {
                continue;
            }
            for (const Json& clip : track.at("clips")) {
                if (clip.is_object()) {
                    scenes.audioClips.push_back(clip);
                }
            }
        }
    }
    co_return scenes;
}

// Takes everything by value: the save outlives its controller when the page closes.
QCoro::Task<ImageDerivedVersionResult>
saveComposition(Json composition, std::optional<QString> conversationId, QString previousId,
                std::optional<QString> changeSummary, QString title)
{
    QByteArray bytes = co_await VideoComposeService::fetchCurrentBytes(previousId);
    co_return co_await VideoComposeService::bindRecipe(
        std::move(composition), std::move(conversationId), std::move(bytes), previousId,
        std::move(changeSummary), std::move(title));
}

} // namespace

VideoComposeController::VideoComposeController() = default;

VideoComposeController::~VideoComposeController() = default;

QCoro::Task<RequestOutcome<VideoComposeInitData>>
VideoComposeController::loadInitData(QString documentId)
{
    return m_load.run([documentId = std::move(documentId)] {
        return VideoComposeService::loadInitData(documentId);
    });
}

QCoro::Task<RequestOutcome<VideoComposeController::Scenes>>
VideoComposeController::loadScenes(QString documentId)
{
    return m_load.run([documentId = std::move(documentId)] { return readScenes(documentId); });
}

QCoro::Task<RequestOutcome<VideoComposeAssetData>>
VideoComposeController::fetchAssetData(QString assetId)
{
    return m_assets.run(
        [assetId = std::move(assetId)] { return VideoComposeService::fetchAssetData(assetId); });
}

QCoro::Task<ImageDerivedVersionResult>
VideoComposeController::saveVersion(Json composition, std::optional<QString> conversationId,
                                    QString previousId, std::optional<QString> changeSummary,
                                    QString title) const
{
    return saveComposition(std::move(composition), std::move(conversationId), std::move(previousId),
                           std::move(changeSummary), std::move(title));
}

QCoro::Task<RequestOutcome<BoundArtifact>>
VideoComposeController::buildVideo(Json composition, ArtifactPanelController* panel,
                                   std::optional<QString> conversationId, QString documentId,
                                   IsCancelled isCancelled, Progress progress, QString title,
                                   std::optional<QString> changeSummary)
{
    return m_build.run([composition = std::move(composition), panel,
                        conversationId = std::move(conversationId),
                        documentId = std::move(documentId), isCancelled = std::move(isCancelled),
                        progress = std::move(progress), title = std::move(title),
                        changeSummary = std::move(changeSummary)] {
        return VideoComposeService::buildVideo(composition, panel, conversationId, documentId,
                                               isCancelled, progress, title, changeSummary);
    });
}

QString VideoComposeController::messageFor(const std::exception_ptr& error,
                                           const std::optional<QString>& whatFailed) const
{
    return VideoComposeService::friendlyMessage(error, whatFailed);
}

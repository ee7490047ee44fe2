#pragma once

#include "models/bound_artifact.h"
#include "services/net/request_scope.h"
#include "state/domain_services/video_compose_service.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <exception>
#include <optional>

class ArtifactPanelController;

// The requests of the video composer and of the scenes page, and the words of their failures.
// The loads, the clips' fetches and the build are the controller's: a newer load drops the older
// one, fetches run side by side, and one build runs at a time (isBuilding() is its busy flag). A
// save is not: it runs to its end even when the controller is gone. UI thread only.
//
// Lifetime: owned by the page. Destroying the controller aborts its loads, fetches and build;
// their callers are told they were dropped and must touch nothing after. saveVersion() touches
// nothing of the controller once it has started.
class VideoComposeController final {
public:
    using Json = nlohmann::ordered_json;
    using IsCancelled = VideoComposeService::IsCancelled;
    using Progress = VideoComposeService::Progress;

    // A composition as the scenes list shows it: whether the list can edit it, and its music
    // (the clips of every audio track, in order).
    struct Scenes {
        std::optional<Json> composition;
        bool editable = false;
        Json audioClips = Json::array();
    };

    VideoComposeController();
    ~VideoComposeController();
    VideoComposeController(const VideoComposeController&) = delete;
    VideoComposeController& operator=(const VideoComposeController&) = delete;

    // What opening the composer needs.
    [[nodiscard]] QCoro::Task<RequestOutcome<VideoComposeInitData>>
    loadInitData(QString documentId);
    // The composition alone, read for the scenes list.
    [[nodiscard]] QCoro::Task<RequestOutcome<Scenes>> loadScenes(QString documentId);
    [[nodiscard]] bool isLoading() const { return m_load.isPending(); }

    // The bytes of one clip.
    [[nodiscard]] QCoro::Task<RequestOutcome<VideoComposeAssetData>>
    fetchAssetData(QString assetId);

    // A new version of previousId bound to `composition`, made from the bytes of previousId.
    [[nodiscard]] QCoro::Task<ImageDerivedVersionResult>
    saveVersion(Json composition, std::optional<QString> conversationId, QString previousId,
                std::optional<QString> changeSummary, QString title) const;

    // Renders `composition` and stores the video as a new version of documentId. `isCancelled`
    // and `progress` are the caller's and are called while the build runs.
    [[nodiscard]] QCoro::Task<RequestOutcome<BoundArtifact>>
    buildVideo(Json composition, ArtifactPanelController* panel,
               std::optional<QString> conversationId, QString documentId, IsCancelled isCancelled,
               Progress progress, QString title, std::optional<QString> changeSummary);
    [[nodiscard]] bool isBuilding() const { return m_build.isPending(); }

    // The sentence the user reads for a failure of the calls above; `whatFailed` names the act
    // ("open this video") when the failure has no words of its own for the user.
    [[nodiscard]] QString messageFor(const std::exception_ptr& error,
                                     const std::optional<QString>& whatFailed = {}) const;

private:
    PendingRequest m_load;
    RequestScope m_assets;
    PendingRequest m_build;
};

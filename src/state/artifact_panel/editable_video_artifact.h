#pragma once

#include "services/media/ffmpeg_service.h"
#include "services/media/media_edit_params.h"
#include "state/artifact_panel/editable_artifact.h"

#include <QByteArray>
#include <QMetaObject>

#include <qcorotask.h>

#include <memory>
#include <optional>

class MediaPreviewPlayer;

// A video open for editing in the panel, over a staged local copy that the panel controller
// made (and deletes). The edit is one VideoEditParams value; the preview plays the copy with the
// edit's speed, volume and kept range (the views draw the picture edits), and a build runs
// ffmpeg once to make the MP4 that a save uploads. Any accepted edit drops a finished build; an
// edit during a build makes its result be thrown away. The artifact owns its player, its build
// and its staged music copies. UI thread only.
class EditableVideoArtifact final : public EditableArtifact {
    Q_OBJECT
public:
    explicit EditableVideoArtifact(VideoSourceInfo sourceInfo = {}, QString stagedPath = {},
                                   std::optional<QString> sourceVersionId = std::nullopt,
                                   QString sourceUrl = {}, QObject* parent = nullptr);
    ~EditableVideoArtifact() override;

    [[nodiscard]] QString kind() const override { return QStringLiteral("video"); }
    [[nodiscard]] DocumentFormat format() const override { return DocumentFormat::video; }

    [[nodiscard]] const VideoSourceInfo& sourceInfo() const { return m_sourceInfo; }
    [[nodiscard]] const QString& stagedPath() const { return m_stagedPath; }
    [[nodiscard]] const QString& sourceUrl() const { return m_sourceUrl; }
    [[nodiscard]] const std::optional<QString>& sourceVersionId() const
    {
        return m_sourceVersionId;
    }
    [[nodiscard]] const VideoEditParams& params() const { return m_params; }
    [[nodiscard]] VideoRenderPhase phase() const { return m_phase; }
    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_error; }
    [[nodiscard]] bool hasBuild() const { return m_builtBytes.has_value(); }
    [[nodiscard]] const std::optional<QString>& bakedPath() const { return m_bakedPath; }
    [[nodiscard]] bool isCropping() const { return m_cropping; }
    [[nodiscard]] MediaPreviewPlayer* player() const { return m_player.get(); }
    [[nodiscard]] bool isPlayerReady() const { return m_playerReady; }
    [[nodiscard]] bool playerFailed() const { return m_playerFailed; }
    [[nodiscard]] double speed() const { return m_params.speed; }

    // Replaces the edit; an edit equal by canonical text changes nothing and notifies no one.
    void update(const VideoEditParams& params);
    void setTrim(std::optional<qint64> startMs, std::optional<qint64> endMs);
    void setCrop(double left, double top, double right, double bottom);
    // Enters or leaves crop mode (pausing the preview on entry); not an edit.
    void setCropping(bool cropping);
    void rotate(bool clockwise);
    void toggleFlipH();
    void toggleFlipV();
    void setSpeed(double factor);
    void setOriginalVolume(double volume);
    // Stages a private copy of the picked file and adds it as a music track at volume 1.
    QCoro::Task<void> addMusicTrack(QString displayName, QString path);
    void removeMusicTrack(const QString& id);
    void setMusicVolume(const QString& id, double volume);
    // Leaves crop mode and, unless the edit is the identity, restores it (deleting the staged
    // music and any build) and sets the preview back to speed and volume 1; notifies.
    void resetAll();

    // Builds the MP4 of the current edit; callers while a build runs share it. With
    // `rethrowOnFailure` the build's failure (a cancel too) reaches the caller.
    QCoro::Task<void> exportVideo(bool rethrowOnFailure = false);
    // Stops a running build, which then ends as cancelled.
    void cancelExport();
    // Makes sure built bytes exist: builds when needed; fails with "The video couldn't be
    // built, so there's nothing to save yet." when none result.
    QCoro::Task<void> flushBuild();
    // The synchronous flush cannot build: it fails unless a build exists.
    void flush() override;
    // The built MP4; fails with "Video has not been built yet — call flush() before
    // serialize()." while none is built.
    [[nodiscard]] QByteArray serialize() const override;
    // "video:" + 16 hex of the source URL's hash + ":" + the hash of the canonical edit.
    [[nodiscard]] QString fingerprint() const override;
    void onVisibilityChanged(bool visible) override;

    // The guard that keeps the preview inside the kept range (run on each player change).
    void enforceTrimBounds();

protected:
    void release() override;

private:
    struct Pending;
    QCoro::Task<void> runBuild(std::shared_ptr<Pending> pending);
    void invalidateRender();
    void clearBakedFile();
    void clearStagedMusic();
    void applyPreviewTo(const VideoEditParams& previous, const VideoEditParams& next);

    VideoSourceInfo m_sourceInfo;
    QString m_stagedPath;
    std::optional<QString> m_sourceVersionId;
    QString m_sourceUrl;
    std::unique_ptr<MediaPreviewPlayer> m_player;
    bool m_playerReady = false;
    bool m_playerFailed = false;
    VideoEditParams m_params;
    std::optional<QByteArray> m_builtBytes;
    std::optional<QString> m_bakedPath;
    std::shared_ptr<FfmpegRenderHandle> m_renderHandle;
    bool m_firstUpdateLogged = false;
    VideoRenderPhase m_phase = VideoRenderPhase::idle;
    double m_progress = 0.0;
    std::optional<QString> m_error;
    bool m_cropping = false;
    std::shared_ptr<Pending> m_pending;
};

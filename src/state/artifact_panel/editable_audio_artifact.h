#pragma once

#include "services/media/ffmpeg_service.h"
#include "services/media/media_edit_params.h"
#include "state/artifact_panel/editable_artifact.h"

#include <QByteArray>
#include <QList>

#include <qcorotask.h>

#include <memory>
#include <optional>

class MediaPreviewPlayer;

// An audio file open for editing in the panel, over a staged local copy. The edit is one
// AudioEditParams value; the preview plays the kept range at the edit's gain (fades, evening
// and reversal are heard only in the build), and a build makes the M4A that a save uploads.
// It carries the 600 peak values that the editor draws. UI thread only.
class EditableAudioArtifact final : public EditableArtifact {
    Q_OBJECT
public:
    EditableAudioArtifact(AudioSourceInfo sourceInfo, QString stagedPath, QList<double> peaks,
                          QString sourceUrl, QObject* parent = nullptr);
    ~EditableAudioArtifact() override;

    [[nodiscard]] QString kind() const override { return QStringLiteral("audio"); }
    [[nodiscard]] DocumentFormat format() const override { return DocumentFormat::audio; }

    [[nodiscard]] const AudioSourceInfo& sourceInfo() const { return m_sourceInfo; }
    [[nodiscard]] const QString& stagedPath() const { return m_stagedPath; }
    [[nodiscard]] const QList<double>& peaks() const { return m_peaks; }
    [[nodiscard]] const QString& sourceUrl() const { return m_sourceUrl; }
    [[nodiscard]] const AudioEditParams& params() const { return m_params; }
    [[nodiscard]] AudioRenderPhase phase() const { return m_phase; }
    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_error; }
    [[nodiscard]] bool hasBuild() const { return m_builtBytes.has_value(); }
    [[nodiscard]] MediaPreviewPlayer* player() const { return m_player.get(); }
    [[nodiscard]] bool isPlayerReady() const { return m_playerReady; }
    // The preview volume of the current gain: 10^(dB/20) within 0..2 (exactly 1 near 0 dB).
    [[nodiscard]] double previewVolume() const;
    [[nodiscard]] static double dbToLinear(double db);

    void update(const AudioEditParams& params);
    void setTrim(std::optional<qint64> startMs, std::optional<qint64> endMs);
    void setGainDb(double db);
    void setFadeIn(qint64 ms);
    void setFadeOut(qint64 ms);
    void toggleNormalize();
    // Turning reversal on is refused for a kept range above ten minutes.
    void toggleReverse();
    void resetAll();

    // Builds the M4A of the current edit; callers while a build runs share it. A failure other
    // than a cancel reaches the caller.
    QCoro::Task<void> exportAudio();
    // Builds when needed; fails with "The audio couldn't be built, so there's nothing to save
    // yet." when no bytes result.
    QCoro::Task<void> flushBuild();
    // The built M4A; empty before a build.
    [[nodiscard]] QByteArray serialize() const override;
    // After a save: the saved build becomes the staged source, so that the next edit and save
    // start from what was saved; then the edit returns to the identity.
    void markClean(const std::optional<QByteArray>& newOriginalBytes = std::nullopt) override;
    // "audio:" + 16 hex of the source URL's hash + ":" + the hash of the canonical edit.
    [[nodiscard]] QString fingerprint() const override;

protected:
    void release() override;

private:
    struct Pending;
    QCoro::Task<void> runBuild(std::shared_ptr<Pending> pending);
    void dropBuild();
    void applyPreviewClip();
    QCoro::Task<void> refreshPeaks(QString path);

    AudioSourceInfo m_sourceInfo;
    QString m_stagedPath;
    QList<double> m_peaks;
    QString m_sourceUrl;
    std::unique_ptr<MediaPreviewPlayer> m_player;
    bool m_playerReady = false;
    AudioEditParams m_params;
    AudioRenderPhase m_phase = AudioRenderPhase::idle;
    double m_progress = 0.0;
    std::optional<QString> m_error;
    std::optional<QByteArray> m_builtBytes;
    std::optional<QString> m_bakedPath;
    // The edit the build was made of, and the staged source it was made from.
    AudioEditParams m_builtParams;
    std::shared_ptr<FfmpegRenderHandle> m_renderHandle;
    std::shared_ptr<Pending> m_pending;
};

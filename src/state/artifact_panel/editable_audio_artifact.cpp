#include "state/artifact_panel/editable_audio_artifact.h"

#include "services/media/ffmpeg_args.h"
#include "services/media/media_staging.h"
#include "services/media/video_tool_errors.h"
#include "state/artifact_panel/media_build_steps.h"
#include "state/media/media_preview_player.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/shared_result.h"

#include <QFile>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

const QString kEaaNothingToSave =
    QStringLiteral("The audio couldn't be built, so there's nothing to save yet.");
const QString kEaaChanged =
    QStringLiteral("The audio changed while it was being built. Please build it again.");
const QString kEaaFailed = QStringLiteral("The audio couldn't be built. Please try again.");
const MediaBuildSteps::Kind kEaaBuild{.outputPrefix = QStringLiteral("quobel_audio_"),
                                      .outputSuffix = QStringLiteral(".m4a"),
                                      .tag = QStringLiteral("[EditableAudioArtifact] "),
                                      .fallback = kEaaFailed};

} // namespace

struct EditableAudioArtifact::Pending {
    SharedResult<void> done;
};

EditableAudioArtifact::EditableAudioArtifact(AudioSourceInfo sourceInfo, QString stagedPath,
                                             QList<double> peaks, QString sourceUrl,
                                             QObject* parent)
    : EditableArtifact(parent)
    , m_sourceInfo(sourceInfo)
    , m_stagedPath(std::move(stagedPath))
    , m_peaks(std::move(peaks))
    , m_sourceUrl(std::move(sourceUrl))
{
    m_player = MediaPreviewPlayer::create(MediaPreviewPlayer::Kind::audio, m_stagedPath);
    if (!m_player) {
        return;
    }
    connect(m_player.get(), &MediaPreviewPlayer::ready, this, [this] {
        m_playerReady = true;
        applyPreviewClip();
        notify();
    });
    connect(m_player.get(), &MediaPreviewPlayer::failed, this, [this](const QString& error) {
        debugPrint(lcArtifacts(), QStringLiteral("[EditableAudioArtifact] ") +
                                      QStringLiteral("player init failed: ") + error);
        notify();
    });
}

EditableAudioArtifact::~EditableAudioArtifact()
{
    if (!isDisposed()) {
        release();
    }
}

double EditableAudioArtifact::dbToLinear(double db)
{
    if (std::abs(db) < 0.001) {
        return 1.0;
    }
    return std::pow(10.0, db / 20.0);
}

double EditableAudioArtifact::previewVolume() const
{
    return std::clamp(dbToLinear(m_params.gainDb), 0.0, 2.0);
}

void EditableAudioArtifact::applyPreviewClip()
{
    if (!m_player || !m_playerReady) {
        return;
    }
    m_player->setVolume(previewVolume());
    m_player->setClip(m_params.trimStartMs, m_params.effectiveEndMs(m_sourceInfo.durationMs));
}

void EditableAudioArtifact::update(const AudioEditParams& params)
{
    if (isDisposed() || params.canonical() == m_params.canonical()) {
        return;
    }
    m_params = params;
    dropBuild();
    m_phase = AudioRenderPhase::idle;
    m_progress = 0.0;
    m_error.reset();
    const bool wasDirty = isDirty();
    markDirty();
    applyPreviewClip();
    if (wasDirty) {
        notify();
    }
}

void EditableAudioArtifact::setTrim(std::optional<qint64> startMs, std::optional<qint64> endMs)
{
    AudioEditParams next = m_params;
    next.trimStartMs = startMs.value_or(m_params.trimStartMs);
    next.trimEndMs = endMs.value_or(m_params.trimEndMs);
    update(next);
}

void EditableAudioArtifact::setGainDb(double db)
{
    AudioEditParams next = m_params;
    next.gainDb = db;
    update(next);
}

void EditableAudioArtifact::setFadeIn(qint64 ms)
{
    AudioEditParams next = m_params;
    next.fadeInMs = ms;
    update(next);
}

void EditableAudioArtifact::setFadeOut(qint64 ms)
{
    AudioEditParams next = m_params;
    next.fadeOutMs = ms;
    update(next);
}

void EditableAudioArtifact::toggleNormalize()
{
    AudioEditParams next = m_params;
    next.normalize = !next.normalize;
    update(next);
}

void EditableAudioArtifact::toggleReverse()
{
    if (!m_params.reverse && m_params.reverseTooLongFor(m_sourceInfo.durationMs)) {
        return;
    }
    AudioEditParams next = m_params;
    next.reverse = !next.reverse;
    update(next);
}

void EditableAudioArtifact::resetAll()
{
    if (!m_params.isIdentity(m_sourceInfo.durationMs) ||
        m_params.canonical() != AudioEditParams::identity().canonical()) {
        update(AudioEditParams::identity());
    }
}

void EditableAudioArtifact::dropBuild()
{
    m_builtBytes.reset();
    if (m_bakedPath) {
        MediaStaging::removeQuietly(*m_bakedPath);
    }
    m_bakedPath.reset();
}

QCoro::Task<void> EditableAudioArtifact::exportAudio()
{
    if (m_builtBytes) {
        co_return;
    }
    std::shared_ptr<Pending> pending = m_pending;
    if (!pending) {
        pending = std::make_shared<Pending>();
        m_pending = pending;
        AsyncErrors::detach(runBuild(pending));
    }
    co_await pending->done.wait();
}

QCoro::Task<void> EditableAudioArtifact::runBuild(std::shared_ptr<Pending> pending)
{
    auto handle = std::make_shared<FfmpegRenderHandle>();
    m_renderHandle = handle;
    m_phase = AudioRenderPhase::rendering;
    m_progress = 0.0;
    m_error.reset();
    notify();
    const AudioEditParams snapshot = m_params;
    const AudioSourceInfo info = m_sourceInfo;
    const QString input = m_stagedPath;
    // Named first: GCC destroys a braced temporary inside a co_await expression twice.
    MediaBuildSteps::Job<AudioRenderPhase> job{
        .kind = kEaaBuild,
        .owner = this,
        .shown = {m_phase, m_progress, m_error},
        .notify = [this] { notify(); },
        .handle = handle,
        .done = pending->done,
        .heard = MediaBuildSteps::Heard::allButCancel,
        .check =
            [&] {
                if (const std::optional<QString> problem =
                        FfmpegArgs::audioEditProblem(snapshot, info.durationMs)) {
                    throw FfmpegException(*problem);
                }
            },
        .plan = [&](QString output) -> QCoro::Task<MediaBuildSteps::Plan> {
            co_return MediaBuildSteps::Plan{FfmpegArgs::buildAudio(info, input, output, snapshot),
                                            snapshot.trimmedDurationMs(info.durationMs)};
        },
        .changed = [&] { return snapshot.canonical() != m_params.canonical(); },
        .changedFailure = kEaaChanged,
        .keep =
            [&](QByteArray bytes, QString path) {
                dropBuild();
                m_builtBytes = std::move(bytes);
                m_bakedPath = std::move(path);
                m_builtParams = snapshot;
            },
        .ended =
            [this, pending] {
                if (!isDisposed() && m_pending == pending) {
                    m_pending.reset();
                }
                notify();
            },
    };
    co_await MediaBuildSteps::build(std::move(job));
}

QCoro::Task<void> EditableAudioArtifact::flushBuild()
{
    QPointer<EditableAudioArtifact> self(this);
    if (!m_builtBytes) {
        co_await exportAudio();
    }
    if (!self || !m_builtBytes) {
        throw FfmpegException(kEaaNothingToSave);
    }
}

QByteArray EditableAudioArtifact::serialize() const
{
    return m_builtBytes.value_or(QByteArray());
}

void EditableAudioArtifact::markClean(const std::optional<QByteArray>& newOriginalBytes)
{
    // The saved bytes become the source of the next edit: with the identity edit over the old
    // source, the next save would drop this one.
    if (m_bakedPath && QFile::exists(*m_bakedPath)) {
        QString error;
        const std::optional<QByteArray>& bytes = m_builtBytes;
        const std::optional<QString> restaged =
            bytes ? MediaStaging::writeNew(QStringLiteral("quobel_audio_src_"), QString(), *bytes,
                                           error)
                  : std::nullopt;
        if (restaged) {
            if (MediaStaging::isOwn(m_stagedPath)) {
                MediaStaging::removeQuietly(m_stagedPath);
            }
            m_stagedPath = *restaged;
            m_sourceInfo.durationMs =
                std::max<qint64>(m_builtParams.trimmedDurationMs(m_sourceInfo.durationMs), 1);
            if (m_player) {
                m_player->disconnect(this);
                m_player.reset();
                m_playerReady = false;
            }
            AsyncErrors::detach(refreshPeaks(m_stagedPath));
        } else {
            debugPrint(
                lcArtifacts(),
                QStringLiteral("[EditableAudioArtifact] ") +
                    QStringLiteral("temp cleanup failed: could not restage the saved audio: ") +
                    error);
        }
    }
    m_params = AudioEditParams::identity();
    dropBuild();
    m_phase = AudioRenderPhase::idle;
    m_progress = 0.0;
    m_error.reset();
    EditableArtifact::markClean(newOriginalBytes);
}

QCoro::Task<void> EditableAudioArtifact::refreshPeaks(QString path)
{
    QPointer<EditableAudioArtifact> self(this);
    const QList<double> peaks = co_await FfmpegService::instance().decodePcmPeaks(path);
    if (!self || self->isDisposed() || self->m_stagedPath != path) {
        co_return;
    }
    m_peaks = peaks;
    m_player = MediaPreviewPlayer::create(MediaPreviewPlayer::Kind::audio, m_stagedPath);
    if (m_player) {
        connect(m_player.get(), &MediaPreviewPlayer::ready, this, [this] {
            m_playerReady = true;
            applyPreviewClip();
            notify();
        });
    }
    notify();
}

QString EditableAudioArtifact::fingerprint() const
{
    return QStringLiteral("audio:") + MediaBuildSteps::hexHash(m_sourceUrl).left(16) + u':' +
           MediaBuildSteps::hexHash(m_params.canonical());
}

void EditableAudioArtifact::release()
{
    if (m_renderHandle) {
        m_renderHandle->cancel();
        m_renderHandle.reset();
    }
    if (m_player) {
        m_player->disconnect(this);
        m_player.reset();
    }
    dropBuild();
}

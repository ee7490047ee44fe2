#include "state/artifact_panel/editable_video_artifact.h"

#include "services/media/ffmpeg_args.h"
#include "services/media/media_staging.h"
#include "services/media/video_tool_errors.h"
#include "services/stores/file_logger.h"
#include "state/artifact_panel/media_build_steps.h"
#include "state/media/media_preview_player.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/shared_result.h"

#include <QFile>
#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QString kEvaNothingToSave =
    QStringLiteral("The video couldn't be built, so there's nothing to save yet.");
const QString kEvaChanged =
    QStringLiteral("The video changed while it was being built. Please build it again.");
const QString kEvaNotSetUp = QStringLiteral("This computer isn't set up to build videos yet.");
const QString kEvaBuildFailed =
    QStringLiteral("Couldn't finish building the video. Please try again.");
const MediaBuildSteps::Kind kEvaBuild{.outputPrefix = QStringLiteral("quobel_export_"),
                                      .outputSuffix = QStringLiteral(".mp4"),
                                      .tag = QStringLiteral("[EditableVideoArtifact] "),
                                      .fallback = kEvaBuildFailed,
                                      .notSetUp = kEvaNotSetUp};

} // namespace

struct EditableVideoArtifact::Pending {
    SharedResult<void> done;
    bool rethrow = false;
};

EditableVideoArtifact::EditableVideoArtifact(VideoSourceInfo sourceInfo, QString stagedPath,
                                             std::optional<QString> sourceVersionId,
                                             QString sourceUrl, QObject* parent)
    : EditableArtifact(parent)
    , m_sourceInfo(sourceInfo)
    , m_stagedPath(std::move(stagedPath))
    , m_sourceVersionId(std::move(sourceVersionId))
    , m_sourceUrl(std::move(sourceUrl))
{
    if (m_stagedPath.isEmpty()) {
        return;
    }
    m_player = MediaPreviewPlayer::create(MediaPreviewPlayer::Kind::video, m_stagedPath);
    if (!m_player) {
        return;
    }
    connect(m_player.get(), &MediaPreviewPlayer::ready, this, [this] {
        m_playerReady = true;
        if (std::abs(m_params.speed - 1.0) > 0.001) {
            m_player->setSpeed(m_params.speed);
        }
        if (std::abs(m_params.originalVolume - 1.0) > 0.001) {
            m_player->setVolume(std::clamp(m_params.originalVolume, 0.0, 1.0));
        }
        notify();
    });
    connect(m_player.get(), &MediaPreviewPlayer::failed, this, [this](const QString& error) {
        debugPrint(lcArtifacts(), QStringLiteral("[EditableVideoArtifact] ") +
                                      QStringLiteral("player init failed: ") + error);
        m_playerFailed = true;
        notify();
    });
    connect(m_player.get(), &MediaPreviewPlayer::stateChanged, this,
            &EditableVideoArtifact::enforceTrimBounds);
}

EditableVideoArtifact::~EditableVideoArtifact()
{
    if (!isDisposed()) {
        release();
    }
}

void EditableVideoArtifact::enforceTrimBounds()
{
    if (!m_player || !m_playerReady || !m_player->isPlaying()) {
        return;
    }
    const qint64 end = m_params.effectiveEndMs(m_sourceInfo.durationMs);
    const qint64 position = m_player->positionMs();
    if (position < end) {
        if (position < m_params.trimStartMs - 250) {
            m_player->seek(m_params.trimStartMs);
        }
        return;
    }
    m_player->seek(m_params.trimStartMs);
    m_player->pause();
}

void EditableVideoArtifact::update(const VideoEditParams& params)
{
    if (isDisposed()) {
        FileLogger::log(QStringLiteral("[VIDEO_EDIT] param update REFUSED — artifact disposed"));
        return;
    }
    if (params.canonical() == m_params.canonical()) {
        return;
    }
    if (!m_firstUpdateLogged) {
        m_firstUpdateLogged = true;
        FileLogger::log(QStringLiteral("[VIDEO_EDIT] first param update accepted"));
    }
    const VideoEditParams previous = m_params;
    m_params = params;
    invalidateRender();
    const bool wasDirty = isDirty();
    markDirty();
    applyPreviewTo(previous, m_params);
    if (wasDirty) {
        notify();
    }
}

void EditableVideoArtifact::applyPreviewTo(const VideoEditParams& previous,
                                           const VideoEditParams& next)
{
    if (!m_player || !m_playerReady) {
        return;
    }
    if (std::abs(next.speed - previous.speed) > 0.001) {
        m_player->setSpeed(next.speed);
    }
    if (std::abs(next.originalVolume - previous.originalVolume) > 0.001) {
        m_player->setVolume(std::clamp(next.originalVolume, 0.0, 1.0));
    }
}

void EditableVideoArtifact::setTrim(std::optional<qint64> startMs, std::optional<qint64> endMs)
{
    VideoEditParams next = m_params;
    next.trimStartMs = startMs.value_or(m_params.trimStartMs);
    next.trimEndMs = endMs.value_or(m_params.trimEndMs);
    update(next);
}

void EditableVideoArtifact::setCrop(double left, double top, double right, double bottom)
{
    VideoEditParams next = m_params;
    next.cropLeft = left;
    next.cropTop = top;
    next.cropRight = right;
    next.cropBottom = bottom;
    update(next);
}

void EditableVideoArtifact::setCropping(bool cropping)
{
    if (cropping == m_cropping) {
        return;
    }
    m_cropping = cropping;
    if (cropping && m_player && m_playerReady) {
        m_player->pause();
    }
    notify();
}

void EditableVideoArtifact::rotate(bool clockwise)
{
    VideoEditParams next = m_params;
    next.quarterTurns = (m_params.quarterTurns + (clockwise ? 1 : 3)) % 4;
    update(next);
}

void EditableVideoArtifact::toggleFlipH()
{
    VideoEditParams next = m_params;
    next.flipH = !next.flipH;
    update(next);
}

void EditableVideoArtifact::toggleFlipV()
{
    VideoEditParams next = m_params;
    next.flipV = !next.flipV;
    update(next);
}

void EditableVideoArtifact::setSpeed(double factor)
{
    VideoEditParams next = m_params;
    next.speed = factor;
    update(next);
}

void EditableVideoArtifact::setOriginalVolume(double volume)
{
    VideoEditParams next = m_params;
    next.originalVolume = volume;
    update(next);
}

QCoro::Task<void> EditableVideoArtifact::addMusicTrack(QString displayName, QString path)
{
    QPointer<EditableVideoArtifact> self(this);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const qsizetype dot = displayName.lastIndexOf(u'.');
    const QString extension = dot > 0 ? displayName.mid(dot) : QString();
    QString error;
    std::optional<QString> staged;
    QFile source(path);
    if (source.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = source.readAll();
        if (source.error() == QFileDevice::NoError) {
            staged = MediaStaging::writeNamed(QStringLiteral("quobel_music_") + id + extension,
                                              bytes, error);
        } else {
            error = source.errorString();
        }
    } else {
        error = source.errorString();
    }
    if (!staged) {
        if (!self) {
            co_return;
        }
        debugPrint(lcArtifacts(), QStringLiteral("[EditableVideoArtifact] ") +
                                      QStringLiteral("could not stage music track: ") + error);
        m_error = QStringLiteral("Couldn't read that audio file.");
        m_phase = VideoRenderPhase::error;
        notify();
        co_return;
    }
    if (!self || isDisposed()) {
        MediaStaging::removeQuietly(*staged);
        co_return;
    }
    VideoEditParams next = m_params;
    next.musicTracks.append(VideoAudioTrack{id, *staged, displayName, 1.0});
    update(next);
}

void EditableVideoArtifact::removeMusicTrack(const QString& id)
{
    VideoEditParams next = m_params;
    next.musicTracks.clear();
    bool removedFile = false;
    for (const VideoAudioTrack& track : m_params.musicTracks) {
        if (track.id == id) {
            if (!removedFile) {
                MediaStaging::removeQuietly(track.localPath);
                removedFile = true;
            }
            continue;
        }
        next.musicTracks.append(track);
    }
    update(next);
}

void EditableVideoArtifact::setMusicVolume(const QString& id, double volume)
{
    VideoEditParams next = m_params;
    for (VideoAudioTrack& track : next.musicTracks) {
        if (track.id == id) {
            track = track.withVolume(volume);
        }
    }
    update(next);
}

void EditableVideoArtifact::resetAll()
{
    m_cropping = false;
    if (!m_params.isIdentity(m_sourceInfo.durationMs) ||
        m_params.canonical() != VideoEditParams::identity().canonical()) {
        clearStagedMusic();
        m_params = VideoEditParams::identity();
        invalidateRender();
        if (m_player && m_playerReady) {
            m_player->setSpeed(1.0);
            m_player->setVolume(1.0);
        }
    }
    notify();
}

void EditableVideoArtifact::invalidateRender()
{
    m_builtBytes.reset();
    clearBakedFile();
    if (m_phase != VideoRenderPhase::rendering) {
        m_phase = VideoRenderPhase::idle;
        m_progress = 0.0;
        m_error.reset();
    }
}

void EditableVideoArtifact::clearBakedFile()
{
    if (m_bakedPath) {
        MediaStaging::removeQuietly(*m_bakedPath);
    }
    m_bakedPath.reset();
}

void EditableVideoArtifact::clearStagedMusic()
{
    for (const VideoAudioTrack& track : m_params.musicTracks) {
        MediaStaging::removeQuietly(track.localPath);
    }
}

QCoro::Task<void> EditableVideoArtifact::exportVideo(bool rethrowOnFailure)
{
    if (m_builtBytes) {
        co_return;
    }
    // A build that ends at once (refused before ffmpeg runs) has cleared m_pending before it
    // returns: the local pointer keeps it.
    std::shared_ptr<Pending> pending = m_pending;
    if (!pending) {
        pending = std::make_shared<Pending>();
        pending->rethrow = rethrowOnFailure;
        m_pending = pending;
        AsyncErrors::detach(runBuild(pending));
    }
    co_await pending->done.wait();
}

QCoro::Task<void> EditableVideoArtifact::runBuild(std::shared_ptr<Pending> pending)
{
    auto handle = std::make_shared<FfmpegRenderHandle>();
    m_renderHandle = handle;
    FileLogger::logAndPrint(lcArtifacts(),
                            QStringLiteral("[VIDEO_EDIT] ") + QStringLiteral("export start"), true);
    m_phase = VideoRenderPhase::rendering;
    m_progress = 0.0;
    m_error.reset();
    notify();

    const VideoEditParams snapshot = m_params;
    const VideoSourceInfo info = m_sourceInfo;
    const QString input = m_stagedPath;
    // Named first: GCC destroys a braced temporary inside a co_await expression twice.
    MediaBuildSteps::Job<VideoRenderPhase> job{
        .kind = kEvaBuild,
        .owner = this,
        .shown = {m_phase, m_progress, m_error},
        .notify = [this] { notify(); },
        .handle = handle,
        .done = pending->done,
        .heard = pending->rethrow ? MediaBuildSteps::Heard::all : MediaBuildSteps::Heard::none,
        .check =
            [&] {
                if (input.isEmpty()) {
                    throw FfmpegException(kEvaNothingToSave);
                }
                // Refused before ffmpeg runs: a speed of 0, an empty kept range, a crop outside
                // the frame.
                if (const std::optional<QString> problem =
                        FfmpegArgs::videoEditProblem(snapshot, info.durationMs)) {
                    throw FfmpegException(*problem);
                }
            },
        // Reads only this frame: the artifact may be gone once the encoder is known, and then
        // the handle is cancelled.
        .plan = [&](QString output) -> QCoro::Task<MediaBuildSteps::Plan> {
            const std::optional<VideoEncoder> encoder =
                co_await FfmpegService::instance().detectEncoder();
            if (!encoder) {
                throw FfmpegUnavailableException();
            }
            if (handle->isCancelled()) {
                throw FfmpegCancelledException();
            }
            co_return MediaBuildSteps::Plan{
                FfmpegArgs::buildVideo(*encoder, info, input, output, snapshot),
                snapshot.outputDurationMs(info.durationMs)};
        },
        .changed = [&] { return snapshot.canonical() != m_params.canonical(); },
        .changedFailure = pending->rethrow ? std::optional<QString>(kEvaChanged) : std::nullopt,
        .keep =
            [this](QByteArray bytes, QString path) {
                clearBakedFile();
                m_builtBytes = std::move(bytes);
                m_bakedPath = std::move(path);
            },
        .ended =
            [this, pending, handle] {
                if (m_renderHandle == handle) {
                    m_renderHandle.reset();
                }
                if (m_pending == pending) {
                    m_pending.reset();
                }
                notify();
            },
    };
    co_await MediaBuildSteps::build(std::move(job));
}

void EditableVideoArtifact::cancelExport()
{
    if (m_phase == VideoRenderPhase::rendering && m_renderHandle) {
        m_renderHandle->cancel();
    }
}

QCoro::Task<void> EditableVideoArtifact::flushBuild()
{
    QPointer<EditableVideoArtifact> self(this);
    if (!m_builtBytes) {
        co_await exportVideo(true);
    }
    if (!self || isDisposed() || !m_builtBytes) {
        throw FfmpegException(kEvaNothingToSave);
    }
}

void EditableVideoArtifact::flush()
{
    if (!m_builtBytes) {
        throw FfmpegException(kEvaNothingToSave);
    }
}

QByteArray EditableVideoArtifact::serialize() const
{
    if (!m_builtBytes) {
        throw std::logic_error("Video has not been built yet — call flush() before serialize().");
    }
    return *m_builtBytes;
}

QString EditableVideoArtifact::fingerprint() const
{
    return QStringLiteral("video:") + MediaBuildSteps::hexHash(m_sourceUrl).left(16) + u':' +
           MediaBuildSteps::hexHash(m_params.canonical());
}

void EditableVideoArtifact::onVisibilityChanged(bool visible)
{
    if (!visible && m_player && m_playerReady && m_player->isPlaying()) {
        m_player->pause();
    }
}

void EditableVideoArtifact::release()
{
    if (m_renderHandle) {
        m_renderHandle->cancel();
        m_renderHandle.reset();
    }
    if (m_player) {
        m_player->disconnect(this);
        m_player.reset();
    }
    clearBakedFile();
    clearStagedMusic();
    m_params.musicTracks.clear();
}

#include "widgets/media/media_preview_players.h"

#include "services/media/media_source_policy.h"
#include "theme/app_theme.h"

#include <QAudioOutput>
#include <QDir>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QMediaTimeRange>
#include <QPainter>
#include <QUrl>
#include <QVideoSink>

#include <algorithm>

MediaFrameView::MediaFrameView(QVideoSink* sink, QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Frames arrive from the decoder; each is kept (shared, not copied) and painted on the next
    // pass of the interface thread. The connection ends with the view.
    connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        m_frame = frame;
        update();
    });
}

void MediaFrameView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::tokens(this).mediaShade);
    if (!m_frame.isValid()) {
        return;
    }
    const QImage image = m_frame.toImage();
    if (image.isNull()) {
        return;
    }
    const QSize fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                       fitted);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, image);
}

QtPreviewPlayer::QtPreviewPlayer(Kind kind, const QString& source, QObject* parent)
    : MediaPreviewPlayer(parent)
    , m_player(new QMediaPlayer(this))
    , m_output(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_output);
    if (kind == Kind::video) {
        m_sink = new QVideoSink(this);
        m_player->setVideoSink(m_sink);
        m_surface = new MediaFrameView(m_sink);
        m_surface->setAccessibleName(QStringLiteral("Video"));
    }
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia) {
                    Q_EMIT finished();
                }
                if (!m_ready && (status == QMediaPlayer::LoadedMedia ||
                                 status == QMediaPlayer::BufferedMedia)) {
                    m_ready = true;
                    Q_EMIT ready();
                }
                Q_EMIT stateChanged();
            });
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) {
                if (!m_failed) {
                    m_failed = true;
                    Q_EMIT failed(text);
                }
            });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &MediaPreviewPlayer::stateChanged);
    connect(m_player, &QMediaPlayer::durationChanged, this, &MediaPreviewPlayer::stateChanged);
    connect(m_player, &QMediaPlayer::bufferProgressChanged, this,
            &MediaPreviewPlayer::stateChanged);
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 at) {
        if (m_clipEnd > m_clipStart && at >= m_clipEnd && isPlaying()) {
            m_player->pause();
            m_player->setPosition(m_clipStart);
        }
        Q_EMIT stateChanged();
    });
    const std::optional<QString> checked = MediaSourcePolicy::playable(source);
    if (!checked) {
        m_failed = true;
        failFromEventLoop(MediaSourcePolicy::refusalText());
        return;
    }
    m_player->setSource(QDir::isAbsolutePath(*checked) ? QUrl::fromLocalFile(*checked)
                                                       : QUrl(*checked, QUrl::StrictMode));
}

QtPreviewPlayer::~QtPreviewPlayer()
{
    m_player->stop();
    m_player->setVideoSink(nullptr);
    delete m_surface.data();
}

bool QtPreviewPlayer::isPlaying() const
{
    return m_player->playbackState() == QMediaPlayer::PlayingState;
}

qint64 QtPreviewPlayer::positionMs() const
{
    return m_player->position();
}

qint64 QtPreviewPlayer::durationMs() const
{
    return m_player->duration();
}

qint64 QtPreviewPlayer::bufferedMs() const
{
    // The loaded stretch that holds the position; a backend that keeps no ranges gives none.
    const qint64 at = m_player->position();
    for (const QMediaTimeRange::Interval& interval : m_player->bufferedTimeRange().intervals()) {
        if (interval.start() <= at && at <= interval.end()) {
            return interval.end();
        }
    }
    return 0;
}

QSize QtPreviewPlayer::videoSize() const
{
    // The decoded frames' size once one has come; until then what the file's tags say.
    if (m_sink && m_sink->videoSize().isValid() && !m_sink->videoSize().isEmpty()) {
        return m_sink->videoSize();
    }
    return m_player->metaData().value(QMediaMetaData::Resolution).toSize();
}

void QtPreviewPlayer::play()
{
    if (m_clipEnd > m_clipStart &&
        (m_player->position() < m_clipStart || m_player->position() >= m_clipEnd)) {
        m_player->setPosition(m_clipStart);
    }
    m_player->play();
}

void QtPreviewPlayer::pause()
{
    m_player->pause();
}

void QtPreviewPlayer::seek(qint64 ms)
{
    m_player->setPosition(std::max<qint64>(ms, 0));
}

void QtPreviewPlayer::setSpeed(double factor)
{
    m_player->setPlaybackRate(factor);
}

void QtPreviewPlayer::setVolume(double volume)
{
    m_output->setVolume(float(std::clamp(volume, 0.0, 1.0)));
}

void QtPreviewPlayer::setClip(qint64 startMs, qint64 endMs)
{
    m_clipStart = std::max<qint64>(startMs, 0);
    m_clipEnd = endMs;
    if (m_player->position() < m_clipStart) {
        m_player->setPosition(m_clipStart);
    }
}

QObject* QtPreviewPlayer::videoSurface()
{
    return m_surface.data();
}

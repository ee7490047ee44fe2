#include "widgets/media/media_voice_audio.h"

#include "widgets/media/media_mpv_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>

#include <qcorosignal.h>

#include <stdexcept>

MediaPcmRecorder::MediaPcmRecorder() = default;

MediaPcmRecorder::~MediaPcmRecorder()
{
    stop();
}

bool MediaPcmRecorder::hasInputDevice() const
{
    return !QMediaDevices::defaultAudioInput().isNull();
}

QCoro::Task<bool> MediaPcmRecorder::hasPermission()
{
    co_return !QMediaDevices::defaultAudioInput().isNull();
}

void MediaPcmRecorder::start(const PcmCaptureFormat& format)
{
    stop();
    const QAudioDevice input = QMediaDevices::defaultAudioInput();
    if (input.isNull()) {
        throw std::runtime_error("No microphone");
    }
    QAudioFormat audio;
    audio.setSampleRate(format.sampleRate);
    audio.setChannelCount(format.channelCount);
    audio.setSampleFormat(QAudioFormat::Int16);
    if (!input.isFormatSupported(audio)) {
        throw std::runtime_error("The microphone cannot record 16-bit PCM at 16 kHz");
    }
    // Qt offers no gain, echo or noise processing on Linux: the format's asks for them go unmet.
    m_source = std::make_unique<QAudioSource>(input, audio);
    m_device = m_source->start();
    if (!m_device) {
        m_source.reset();
        throw std::runtime_error("The microphone could not be opened");
    }
    connect(m_device, &QIODevice::readyRead, this, [this] {
        if (m_device) {
            const QByteArray pcm = m_device->readAll();
            if (!pcm.isEmpty()) {
                Q_EMIT chunk(pcm);
            }
        }
    });
    connect(m_source.get(), &QAudioSource::stateChanged, this, [this](QAudio::State) {
        if (m_source && m_source->error() != QAudio::NoError) {
            Q_EMIT failed(QStringLiteral("microphone error %1").arg(int(m_source->error())));
        }
    });
}

void MediaPcmRecorder::stop()
{
    if (m_device) {
        m_device->disconnect(this);
    }
    if (m_source) {
        m_source->disconnect(this);
        m_source->stop();
        m_source.reset();
    }
    m_device = nullptr;
}

MediaAudioFilePlayer::MediaAudioFilePlayer() = default;
MediaAudioFilePlayer::~MediaAudioFilePlayer() = default;

void MediaAudioFilePlayer::setVolume(double volume)
{
    m_volume = volume;
    if (m_player) {
        m_player->setVolume(volume);
    }
}

QCoro::Task<std::optional<qint64>> MediaAudioFilePlayer::load(QString path)
{
    m_player = std::make_unique<MpvAudioPlayer>(path);
    MpvAudioPlayer* player = m_player.get();
    QPointer<MpvAudioPlayer> guard(player);
    player->setVolume(m_volume);
    bool ok = false;
    QString error;
    {
        QTimer wake;
        wake.setSingleShot(true);
        connect(player, &MediaPreviewPlayer::ready, &wake, [&wake, &ok] {
            ok = true;
            wake.start(0);
        });
        connect(player, &MediaPreviewPlayer::failed, &wake, [&wake, &error](const QString& e) {
            error = e;
            wake.start(0);
        });
        connect(player, &QObject::destroyed, &wake, [&wake] { wake.start(0); });
        wake.start(10000);
        auto woken = qCoro(&wake, &QTimer::timeout);
        co_await std::move(woken);
    }
    if (!guard || !ok) {
        throw std::runtime_error(
            (error.isEmpty() ? QStringLiteral("The reply could not be loaded") : error)
                .toStdString());
    }
    connect(player, &MediaPreviewPlayer::finished, this, &AudioFilePlayer::completed);
    connect(player, &MediaPreviewPlayer::failed, this, &AudioFilePlayer::failed);
    const qint64 duration = player->durationMs();
    co_return duration > 0 ? std::optional<qint64>(duration) : std::nullopt;
}

void MediaAudioFilePlayer::play()
{
    if (m_player) {
        m_player->play();
    }
}

void MediaAudioFilePlayer::stop()
{
    if (m_player) {
        m_player->disconnect(this);
        m_player->pause();
        m_player.reset();
    }
}

bool MediaAudioFilePlayer::isPlaying() const
{
    return m_player && m_player->isPlaying();
}

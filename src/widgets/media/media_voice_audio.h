#pragma once

#include "utils/voice_audio.h"

#include <QPointer>

#include <memory>

class QAudioSource;
class QIODevice;
class MpvAudioPlayer;

// The default input device as raw 16-bit PCM through Qt Multimedia (PulseAudio on Linux). Qt
// offers no gain, echo or noise processing there, so those asks of the format go unmet.
class MediaPcmRecorder final : public PcmRecorder {
    Q_OBJECT
public:
    MediaPcmRecorder();
    ~MediaPcmRecorder() override;

    // A default input is offered (PulseAudio, or the ALSA default, has a source).
    [[nodiscard]] bool hasInputDevice() const override;
    // Linux has no microphone permission: a present default input counts as granted.
    [[nodiscard]] QCoro::Task<bool> hasPermission() override;
    void start(const PcmCaptureFormat& format) override;
    void stop() override;

private:
    std::unique_ptr<QAudioSource> m_source;
    QPointer<QIODevice> m_device;
};

// Reply audio through libmpv, one file at a time.
class MediaAudioFilePlayer final : public AudioFilePlayer {
    Q_OBJECT
public:
    MediaAudioFilePlayer();
    ~MediaAudioFilePlayer() override;

    void setVolume(double volume) override;
    [[nodiscard]] QCoro::Task<std::optional<qint64>> load(QString path) override;
    void play() override;
    void stop() override;
    [[nodiscard]] bool isPlaying() const override;

private:
    std::unique_ptr<MpvAudioPlayer> m_player;
    double m_volume = 1.0;
};

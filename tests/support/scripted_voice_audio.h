#pragma once

#include "utils/voice_audio.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

// A microphone that a test feeds by hand: feed() hands one chunk to the listener.
class ScriptedPcmRecorder final : public PcmRecorder {
public:
    bool device = true;
    bool permission = true;
    bool failStart = false;
    bool capturing = false;
    int starts = 0;
    int stops = 0;
    std::optional<PcmCaptureFormat> format;

    bool hasInputDevice() const override { return device; }
    QCoro::Task<bool> hasPermission() override { co_return permission; }
    void start(const PcmCaptureFormat& f) override
    {
        if (failStart) {
            throw std::runtime_error("device busy");
        }
        format = f;
        capturing = true;
        ++starts;
    }
    void stop() override
    {
        if (capturing) {
            ++stops;
        }
        capturing = false;
    }
    // Emits `pcm` as the platform would while capturing; false when not capturing.
    bool feed(const QByteArray& pcm)
    {
        if (!capturing) {
            return false;
        }
        Q_EMIT chunk(pcm);
        return true;
    }
};

// A player whose durations and ends the test decides. Records each file loaded with its bytes
// (read at load time, since the service deletes its files).
class ScriptedAudioPlayer final : public AudioFilePlayer {
public:
    // Duration given for a file by its extension; nothing means the player cannot tell.
    std::optional<qint64> mp3Duration = 1200;
    std::optional<qint64> wavDuration = 1200;
    QStringList loaded;
    bool playing = false;
    double volume = 0.0;
    int plays = 0;

    void setVolume(double v) override { volume = v; }
    QCoro::Task<std::optional<qint64>> load(QString path) override
    {
        loaded.append(path);
        co_return path.endsWith(QLatin1String(".mp3")) ? mp3Duration : wavDuration;
    }
    void play() override
    {
        playing = true;
        ++plays;
    }
    void stop() override { playing = false; }
    bool isPlaying() const override { return playing; }

    void finish()
    {
        playing = false;
        Q_EMIT completed();
    }
    void breakDown(const QString& error)
    {
        playing = false;
        Q_EMIT failed(error);
    }
};

// `samples` 16-bit little-endian samples of a constant `level` (0 to 1): a chunk whose RMS is
// `level`.
inline QByteArray constantPcm(double level, int samples = 1600)
{
    QByteArray out(samples * 2, Qt::Uninitialized);
    const auto value = qint16(std::lround(level * 32767.0));
    for (int i = 0; i < samples; ++i) {
        qToLittleEndian<qint16>(value, reinterpret_cast<uchar*>(out.data()) + 2 * i);
    }
    return out;
}

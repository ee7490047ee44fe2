#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// How the voice conversation and dictation capture the microphone: 16-bit signed little-endian
// PCM, 16 kHz, mono, 128 kbit/s, from the default input device, with gain, echo and noise
// processing asked for where the platform offers them (Qt offers none on Linux).
struct PcmCaptureFormat {
    int sampleRate = 16000;
    int channelCount = 1;
    int bitRate = 128000;
    bool autoGain = true;
    bool echoCancel = true;
    bool noiseSuppress = true;

    [[nodiscard]] bool operator==(const PcmCaptureFormat&) const = default;
};

// A microphone that streams raw PCM: the platform's in the program, a scripted one in tests.
// Chunks come in whatever size the platform delivers. UI thread only.
class PcmRecorder : public QObject {
    Q_OBJECT
public:
    ~PcmRecorder() override = default;

    // False when the system offers no microphone at all; asked before the permission, so that
    // a machine without one is not told that it was refused.
    [[nodiscard]] virtual bool hasInputDevice() const { return true; }
    // False when no microphone may be used. On Linux a present default input counts as granted.
    [[nodiscard]] virtual QCoro::Task<bool> hasPermission() = 0;
    // Starts capturing; throws std::runtime_error when it cannot.
    virtual void start(const PcmCaptureFormat& format) = 0;
    // Stops capturing and frees the device; safe to call when not capturing.
    virtual void stop() = 0;

Q_SIGNALS:
    void chunk(const QByteArray& pcm);
    void failed(const QString& error);

protected:
    PcmRecorder() = default;
};

// Plays one audio file at a time (MP3 or WAV). UI thread only.
class AudioFilePlayer : public QObject {
    Q_OBJECT
public:
    ~AudioFilePlayer() override = default;

    virtual void setVolume(double volume) = 0;
    // Loads `path`, replacing what was loaded; completes with its duration in milliseconds, or
    // nothing when the player cannot tell. Throws std::runtime_error when the file cannot be
    // opened.
    [[nodiscard]] virtual QCoro::Task<std::optional<qint64>> load(QString path) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;

Q_SIGNALS:
    // The loaded file played to its end.
    void completed();
    void failed(const QString& error);

protected:
    AudioFilePlayer() = default;
};

// Where the voice services take their audio devices from; the app installs the media module's.
struct VoiceAudioFactory {
    std::function<std::unique_ptr<PcmRecorder>()> recorder;
    std::function<std::unique_ptr<AudioFilePlayer>()> player;
};

// What the voice features tell the user when the machine has no microphone.
inline constexpr char kNoMicrophoneText[] = "No microphone found. Connect one and try again.";

// A microphone that cannot be used; what() is in words for the user.
class VoiceInputUnavailable final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The RMS of 16-bit little-endian samples (each over 32768), over the complete pairs of bytes;
// 0 for fewer than two bytes.
[[nodiscard]] double pcmRms(const QByteArray& pcm);

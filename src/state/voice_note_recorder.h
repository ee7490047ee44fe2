#pragma once

#include <QString>

#include <qcorotask.h>

#include <optional>

// How a voice note is written: AAC-LC in an MPEG-4 (.m4a) file, mono, 44.1 kHz, 128 kbit/s,
// with automatic gain, echo cancellation and noise suppression off.
struct VoiceNoteFormat {
    int sampleRate = 44100;
    int bitRate = 128000;
    int channelCount = 1;
    bool autoGain = false;
    bool echoCancel = false;
    bool noiseSuppress = false;

    [[nodiscard]] bool operator==(const VoiceNoteFormat&) const = default;
};

// The microphone recorder behind the voice-note button: the platform's recorder in the program,
// a scripted one in tests. One per button, used from the interface thread only.
class VoiceNoteRecorder {
public:
    virtual ~VoiceNoteRecorder() = default;

    // False when no microphone may be used (none present, or access refused).
    [[nodiscard]] virtual QCoro::Task<bool> hasPermission() = 0;
    // Completes once recording into `path` has begun; throws std::runtime_error when it cannot.
    [[nodiscard]] virtual QCoro::Task<void> start(QString path, VoiceNoteFormat format) = 0;
    // Completes once the file is closed, with the path written (nothing when no file was
    // written); throws std::runtime_error when the recorder failed.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> stop() = 0;
    // Ends any recording without waiting and frees the device. Safe to call more than once.
    virtual void release() = 0;
};

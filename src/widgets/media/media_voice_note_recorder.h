#pragma once

#include "state/voice_note_recorder.h"

#include <memory>

class QAudioInput;
class QMediaCaptureSession;
class QMediaRecorder;

// The platform's microphone recorder (Qt Multimedia): the default audio input into a capture
// session, written by a media recorder as AAC in an MPEG-4 file with the note format's rate,
// channels and bit rate at a constant bit rate.
class MediaVoiceNoteRecorder final : public VoiceNoteRecorder {
public:
    MediaVoiceNoteRecorder();
    ~MediaVoiceNoteRecorder() override;

    [[nodiscard]] QCoro::Task<bool> hasPermission() override;
    [[nodiscard]] QCoro::Task<void> start(QString path, VoiceNoteFormat format) override;
    [[nodiscard]] QCoro::Task<std::optional<QString>> stop() override;
    void release() override;

    // Applies `format` and `path` to the recorder without starting it (start() does this first).
    void configure(const QString& path, const VoiceNoteFormat& format);
    // For tests: the recorder as configured.
    [[nodiscard]] QMediaRecorder* mediaRecorder() const { return m_recorder.get(); }

private:
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QAudioInput> m_input;
    std::unique_ptr<QMediaRecorder> m_recorder;
};

#pragma once

#include "state/media/media_preview_player.h"

struct mpv_handle;

// The audio player of the media views over libmpv: no picture, volume up to 2.0 (mpv's 200 %),
// a clip range kept by seeking to its start and pausing at its end. libmpv is mapped with the
// media module, never at start. UI thread only; mpv's events are drained on the UI thread.
class MpvAudioPlayer final : public MediaPreviewPlayer {
    Q_OBJECT
public:
    // Where the sound goes: the system's audio output, or none (decoded and timed as if heard,
    // for machines without a sound device).
    enum class Output { device, none };

    explicit MpvAudioPlayer(const QString& source, QObject* parent = nullptr);
    MpvAudioPlayer(const QString& source, Output output, QObject* parent = nullptr);
    ~MpvAudioPlayer() override;

    [[nodiscard]] bool isReady() const override { return m_ready; }
    [[nodiscard]] bool isPlaying() const override { return m_ready && !m_paused; }
    [[nodiscard]] qint64 positionMs() const override { return m_positionMs; }
    [[nodiscard]] qint64 durationMs() const override { return m_durationMs; }
    void play() override;
    void pause() override;
    void seek(qint64 ms) override;
    void setSpeed(double factor) override;
    void setVolume(double volume) override;
    void setClip(qint64 startMs, qint64 endMs) override;

private:
    void drainEvents();
    void setFlag(const char* name, bool value);

    mpv_handle* m_mpv = nullptr;
    bool m_ready = false;
    bool m_paused = true;
    // The file was played to its end (it stays loaded there).
    bool m_atEnd = false;
    bool m_failed = false;
    qint64 m_positionMs = 0;
    qint64 m_durationMs = 0;
    qint64 m_clipStart = 0;
    qint64 m_clipEnd = 0;
};

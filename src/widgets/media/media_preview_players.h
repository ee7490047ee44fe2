#pragma once

#include "state/media/media_preview_player.h"

#include <QPointer>

#include <QVideoFrame>
#include <QWidget>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

// The picture of a playing video, painted by the widget itself from the frames of a video sink,
// fitted to the widget with the rest filled black. A native video window would be drawn above the
// window's own overlays (menus, sheets, dialogs and the crop frame drawn over it); this one stays
// an ordinary widget beneath them.
// The sink belongs to the player, which outlives any view of it: a view may be closed (and
// deleted with the page that shows it) while the decoder still delivers frames.
class MediaFrameView final : public QWidget {
    Q_OBJECT
public:
    explicit MediaFrameView(QVideoSink* sink, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVideoFrame m_frame;
};

// The platform player of the media module over a local file or an address: Qt Multimedia with
// a frame view for video, an audio output for audio. The clip range (audio) is kept by
// seeking back to its start and pausing at its end; volumes above 1 play at full volume.
class QtPreviewPlayer final : public MediaPreviewPlayer {
    Q_OBJECT
public:
    QtPreviewPlayer(Kind kind, const QString& source, QObject* parent = nullptr);
    ~QtPreviewPlayer() override;

    [[nodiscard]] bool isReady() const override { return m_ready; }
    [[nodiscard]] bool isPlaying() const override;
    [[nodiscard]] qint64 positionMs() const override;
    [[nodiscard]] qint64 durationMs() const override;
    [[nodiscard]] qint64 bufferedMs() const override;
    [[nodiscard]] QSize videoSize() const override;
    void play() override;
    void pause() override;
    void seek(qint64 ms) override;
    void setSpeed(double factor) override;
    void setVolume(double volume) override;
    void setClip(qint64 startMs, qint64 endMs) override;
    [[nodiscard]] QObject* videoSurface() override;

private:
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    QVideoSink* m_sink = nullptr;
    QPointer<MediaFrameView> m_surface;
    bool m_ready = false;
    bool m_failed = false;
    qint64 m_clipStart = 0;
    qint64 m_clipEnd = 0;
};

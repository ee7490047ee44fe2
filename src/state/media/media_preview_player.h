#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

// The platform player that previews an edit over a local file: video through the media module,
// audio through libmpv. The editable media own one; the app installs the factory (the lower
// layers link no player). UI thread only.
class MediaPreviewPlayer : public QObject {
    Q_OBJECT
public:
    enum class Kind { video, audio };

    using QObject::QObject;
    ~MediaPreviewPlayer() override = default;

    [[nodiscard]] virtual bool isReady() const = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
    [[nodiscard]] virtual qint64 positionMs() const = 0;
    [[nodiscard]] virtual qint64 durationMs() const = 0;
    // How far from the start the source is loaded (an address played over the network); 0 when
    // the player cannot say.
    [[nodiscard]] virtual qint64 bufferedMs() const { return 0; }
    // The picture's size as the player decodes it; empty until it knows (and for audio).
    [[nodiscard]] virtual QSize videoSize() const { return {}; }
    // Width over height of videoSize(); 1 while the size is unknown.
    [[nodiscard]] double aspectRatio() const
    {
        const QSize size = videoSize();
        return size.width() > 0 && size.height() > 0 ? double(size.width()) / size.height() : 1.0;
    }
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(qint64 ms) = 0;
    virtual void setSpeed(double factor) = 0;
    // 0..1 for video, 0..2 for audio.
    virtual void setVolume(double volume) = 0;
    // Plays only between the two positions (audio).
    virtual void setClip(qint64 startMs, qint64 endMs) = 0;
    // The widget that shows the picture (video); null for audio. Owned by the player.
    [[nodiscard]] virtual QObject* videoSurface() { return nullptr; }

    using Factory =
        std::function<std::unique_ptr<MediaPreviewPlayer>(Kind kind, const QString& localPath)>;
    // The app installs the platform players; without a factory there is no preview.
    static void setFactory(Factory factory);
    // A player of `localPath` (a staged file or a web address) from the installed factory. A
    // source that MediaSourcePolicy refuses never reaches the factory: the player made instead
    // fails from the event loop with the policy's text.
    [[nodiscard]] static std::unique_ptr<MediaPreviewPlayer> create(Kind kind,
                                                                    const QString& localPath);

protected:
    // Emits failed(error) from the event loop, as a player that could not open its source does:
    // the caller connects after construction.
    void failFromEventLoop(const QString& error);

Q_SIGNALS:
    // Loaded and ready to play.
    void ready();
    void failed(const QString& error);
    // Playing, paused, position, duration or the loaded stretch changed.
    void stateChanged();
    // Played to the end of the source.
    void finished();
};

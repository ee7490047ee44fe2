#include "state/media/media_preview_player.h"

#include "services/media/media_source_policy.h"

#include <QMetaObject>

namespace {

MediaPreviewPlayer::Factory& mppFactory()
{
    static MediaPreviewPlayer::Factory factory;
    return factory;
}

// What a refused source gets instead of a player: it never loads and reports its failure from
// the event loop, so every view takes its own error state.
class RefusedPreviewPlayer final : public MediaPreviewPlayer {
public:
    RefusedPreviewPlayer() { failFromEventLoop(MediaSourcePolicy::refusalText()); }

    [[nodiscard]] bool isReady() const override { return false; }
    [[nodiscard]] bool isPlaying() const override { return false; }
    [[nodiscard]] qint64 positionMs() const override { return 0; }
    [[nodiscard]] qint64 durationMs() const override { return 0; }
    void play() override {}
    void pause() override {}
    void seek(qint64) override {}
    void setSpeed(double) override {}
    void setVolume(double) override {}
    void setClip(qint64, qint64) override {}
};

} // namespace

void MediaPreviewPlayer::failFromEventLoop(const QString& error)
{
    QMetaObject::invokeMethod(
        this, [this, error] { Q_EMIT failed(error); }, Qt::QueuedConnection);
}

void MediaPreviewPlayer::setFactory(Factory factory)
{
    mppFactory() = std::move(factory);
}

std::unique_ptr<MediaPreviewPlayer> MediaPreviewPlayer::create(Kind kind, const QString& localPath)
{
    if (!mppFactory()) {
        return nullptr;
    }
    const std::optional<QString> source = MediaSourcePolicy::playable(localPath);
    if (!source) {
        return std::make_unique<RefusedPreviewPlayer>();
    }
    return mppFactory()(kind, *source);
}

#include "state/media/media_preview_player.h"

namespace {

MediaPreviewPlayer::Factory& mppFactory()
{
    static MediaPreviewPlayer::Factory factory;
    return factory;
}

} // namespace

void MediaPreviewPlayer::setFactory(Factory factory)
{
    mppFactory() = std::move(factory);
}

std::unique_ptr<MediaPreviewPlayer> MediaPreviewPlayer::create(Kind kind, const QString& localPath)
{
    if (!mppFactory()) {
        return nullptr;
    }
    return mppFactory()(kind, localPath);
}

#include "state/office/task_voice_playback.h"

#include "services/media/media_source_policy.h"

#include <QCoreApplication>
#include <QTimer>

#include <qcorosignal.h>

namespace {

std::unique_ptr<MediaPreviewPlayer> taskVoiceDefaultPlayer(const QString& url)
{
    return MediaPreviewPlayer::create(MediaPreviewPlayer::Kind::audio, url);
}

} // namespace

TaskVoicePlayback& TaskVoicePlayback::shared()
{
    // Owned by the application, so that its player goes before the media stack does.
    static auto* playback = new TaskVoicePlayback({}, QCoreApplication::instance());
    return *playback;
}

TaskVoicePlayback::TaskVoicePlayback(PlayerFactory factory, QObject* parent)
    : QObject(parent)
    , m_factory(factory ? std::move(factory) : PlayerFactory(taskVoiceDefaultPlayer))
{
}

TaskVoicePlayback::~TaskVoicePlayback() = default;

void TaskVoicePlayback::setPlayerFactoryForTesting(PlayerFactory factory)
{
    TaskVoicePlayback& playback = shared();
    playback.reset();
    playback.m_factory = factory ? std::move(factory) : PlayerFactory(taskVoiceDefaultPlayer);
}

void TaskVoicePlayback::reset()
{
    ++m_generation;
    m_player.reset();
    if (m_playingId) {
        m_playingId.reset();
        Q_EMIT changed();
    }
}

QCoro::Task<bool> TaskVoicePlayback::toggle(QString attachmentId, QString url)
{
    if (url.isEmpty()) {
        co_return false;
    }
    if (m_playingId == attachmentId) {
        if (m_player) {
            m_player->pause();
        }
        m_playingId.reset();
        Q_EMIT changed();
        co_return true;
    }
    const quint64 generation = ++m_generation;
    // Replacing the player stops the note that played; it keeps no mark.
    m_player.reset();
    if (m_playingId) {
        m_playingId.reset();
        Q_EMIT changed();
    }
    // Refused before any player is made of it: no factory, the tests' included, sees it.
    const std::optional<QString> source = MediaSourcePolicy::playable(url);
    if (!source) {
        co_return false;
    }
    std::unique_ptr<MediaPreviewPlayer> made = m_factory(*source);
    if (!made) {
        co_return false;
    }
    m_player = std::move(made);
    const QPointer<MediaPreviewPlayer> player(m_player.get());
    if (!player->isReady()) {
        auto loaded = std::make_shared<bool>(false);
        QTimer settled;
        settled.setSingleShot(true);
        connect(player, &MediaPreviewPlayer::ready, &settled, [&settled, loaded] {
            *loaded = true;
            settled.start(0);
        });
        connect(player, &MediaPreviewPlayer::failed, &settled, [&settled] { settled.start(0); });
        connect(player, &QObject::destroyed, &settled, [&settled] { settled.start(0); });
        co_await qCoro(&settled, &QTimer::timeout);
        // A newer toggle took over while this one loaded: nothing went wrong here.
        if (generation != m_generation) {
            co_return true;
        }
        if (!*loaded || !player) {
            co_return false;
        }
    }
    m_playingId = attachmentId;
    Q_EMIT changed();
    player->seek(0);
    player->play();
    co_return true;
}

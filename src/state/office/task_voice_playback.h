#pragma once

#include "state/media/media_preview_player.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// The voice notes of task files play through one player for the whole run, shared by every file
// tile, with the mark of the note last started. Leaving a page does not stop a note. The mark is
// set when playback starts and cleared only by toggling that note again, which pauses it; a note
// that played to its end keeps the mark until then. Starting another note stops the one that
// played. UI thread only.
class TaskVoicePlayback final : public QObject {
    Q_OBJECT
public:
    // Makes the player of one address; null when none can play it.
    using PlayerFactory = std::function<std::unique_ptr<MediaPreviewPlayer>(const QString& url)>;

    // The run's one playback (the media module's audio player by default).
    [[nodiscard]] static TaskVoicePlayback& shared();

    explicit TaskVoicePlayback(PlayerFactory factory = {}, QObject* parent = nullptr);
    ~TaskVoicePlayback() override;

    // Tests: replaces the player maker of shared() and forgets its player and mark; an empty
    // one restores the default.
    static void setPlayerFactoryForTesting(PlayerFactory factory);

    // The attachment whose note was last started; none after it was paused.
    [[nodiscard]] const std::optional<QString>& playingId() const { return m_playingId; }
    [[nodiscard]] MediaPreviewPlayer* player() const { return m_player.get(); }

    // The marked note pauses and loses the mark; any other stops the player, loads `url` and,
    // once loaded, takes the mark and plays from its start. False when it could not be played
    // (an address that MediaSourcePolicy refuses is never handed to a player);
    // true also when a newer toggle replaced this one while it loaded. Never throws.
    QCoro::Task<bool> toggle(QString attachmentId, QString url);

Q_SIGNALS:
    // The mark changed.
    void changed();

private:
    void reset();

    PlayerFactory m_factory;
    std::unique_ptr<MediaPreviewPlayer> m_player;
    std::optional<QString> m_playingId;
    // Raised by every load: a load that a newer one replaced plays nothing.
    quint64 m_generation = 0;
};

#pragma once

#include "models/digest.h"
#include "repositories/digest_repository.h"
#include "services/net/request_scope.h"
#include "state/media/media_preview_player.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// The digest history: pages of 20, the next one asked for near the end of the list, one at a
// time. A refresh starts again from the first page and drops a next page still on its way.
//
// Lifetime: owned by its page. Destroying it aborts the page request still running; nothing is
// announced after. UI thread only.
class DigestsHistoryController final : public QObject {
    Q_OBJECT
public:
    explicit DigestsHistoryController(DigestRepository repository, QObject* parent = nullptr);
    ~DigestsHistoryController() override;

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isLoadingMore() const { return m_more.isPending(); }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] qint64 lastPage() const { return m_page; }
    [[nodiscard]] const QList<Digest>& digests() const { return m_digests; }

    // The first page, replacing the list; also the refresh.
    QCoro::Task<void> load();
    // The next page, appended; nothing while one is on its way, while the first loads, or when
    // there are no more.
    QCoro::Task<void> loadMore();

Q_SIGNALS:
    void changed();

private:
    DigestRepository m_repository;
    QList<Digest> m_digests;
    bool m_loading = true;
    bool m_hasMore = true;
    qint64 m_page = 1;
    PendingRequest m_first;
    PendingRequest m_more;
};

// One digest with its spoken version: the digest by id or the latest, and the audio player's
// state mirrored. The first play of a digest without audio asks the service to make it (one
// request however often play is pressed meanwhile); the player's source is set once.
//
// Lifetime: owned by its page. Destroying it aborts the requests still running and releases the
// player; nothing is announced after. UI thread only.
class DigestController final : public QObject {
    Q_OBJECT
public:
    using PlayerFactory = std::function<std::unique_ptr<MediaPreviewPlayer>(const QString& url)>;

    // Without an id the latest digest.
    DigestController(DigestRepository repository, std::optional<QString> digestId,
                     PlayerFactory createPlayer, QObject* parent = nullptr);
    ~DigestController() override;

    // None for the latest digest.
    [[nodiscard]] const std::optional<QString>& digestId() const { return m_id; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<Digest>& digest() const { return m_digest; }
    [[nodiscard]] bool isGenerating() const { return m_generate.isPending(); }
    [[nodiscard]] bool isPlaying() const { return m_playing; }
    [[nodiscard]] bool isBuffering() const { return m_buffering; }
    [[nodiscard]] qint64 positionMs() const { return m_position; }
    [[nodiscard]] qint64 durationMs() const { return m_duration; }
    [[nodiscard]] MediaPreviewPlayer* player() const { return m_player.get(); }
    // The page title: the type label, "Digest" without a digest.
    [[nodiscard]] QString title() const;
    // The player card's title and subtitle.
    [[nodiscard]] QString playerTitle() const;
    [[nodiscard]] QString playerSubtitle() const;
    [[nodiscard]] double sliderValue() const;

    QCoro::Task<void> load();
    QCoro::Task<void> togglePlayPause();
    // A slider value in 0..1.
    void seekTo(double value);

    // "id", "digestType", "createdAt", "summary" (when not blank), "hasAudio".
    [[nodiscard]] static nlohmann::ordered_json serialize(const Digest& digest);

Q_SIGNALS:
    void changed();
    void toast(bool success, const QString& title, const QString& message);

private:
    void readPlayer();
    void playbackFailed(const QString& error);

    DigestRepository m_repository;
    std::optional<QString> m_id;
    PlayerFactory m_createPlayer;
    std::optional<Digest> m_digest;
    bool m_loading = true;
    bool m_playing = false;
    bool m_buffering = false;
    // The player reported a failure: it plays nothing more.
    bool m_playerFailed = false;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    std::unique_ptr<MediaPreviewPlayer> m_player;
    PendingRequest m_load;
    PendingRequest m_generate;
};

#include "state/reports/digest_controllers.h"

#include "state/reports/audit_rules.h"
#include "state/reports/digest_rules.h"
#include "utils/console.h"
#include "utils/external_link_policy.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <utility>

using namespace Qt::Literals::StringLiterals;

DigestsHistoryController::DigestsHistoryController(DigestRepository repository, QObject* parent)
    : QObject(parent)
    , m_repository(repository)
{
}

DigestsHistoryController::~DigestsHistoryController()
{
    blockSignals(true);
    m_more.cancel();
    m_first.cancel();
    blockSignals(false);
}

QCoro::Task<void> DigestsHistoryController::load()
{
    // A next page still on its way belongs to the list being replaced.
    m_more.cancel();
    m_loading = true;
    Q_EMIT changed();
    const DigestRepository repository = m_repository;
    auto reading = m_first.run([repository] { return repository.getDigests(1); });
    auto read = co_await std::move(reading);
    if (read.dropped()) {
        co_return;
    }
    if (read.succeeded()) {
        m_digests = read.value().digests();
        m_hasMore = read.value().pagination().page() < read.value().pagination().totalPages();
    } else {
        m_digests.clear();
        m_hasMore = false;
    }
    m_page = 1;
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<void> DigestsHistoryController::loadMore()
{
    if (m_loading || m_more.isPending() || !m_hasMore) {
        co_return;
    }
    const DigestRepository repository = m_repository;
    auto reading =
        m_more.run([repository, page = m_page + 1] { return repository.getDigests(page); });
    Q_EMIT changed();
    auto read = co_await std::move(reading);
    if (read.dropped()) {
        co_return;
    }
    if (read.succeeded()) {
        m_digests.append(read.value().digests());
        m_hasMore = read.value().pagination().page() < read.value().pagination().totalPages();
    } else {
        m_hasMore = false;
    }
    ++m_page;
    Q_EMIT changed();
}

DigestController::DigestController(DigestRepository repository, std::optional<QString> digestId,
                                   PlayerFactory createPlayer, QObject* parent)
    : QObject(parent)
    , m_repository(repository)
    , m_id(std::move(digestId))
    , m_createPlayer(std::move(createPlayer))
{
}

DigestController::~DigestController()
{
    blockSignals(true);
    if (m_player) {
        m_player->disconnect(this);
        m_player->pause();
        m_player.reset();
    }
    m_generate.cancel();
    m_load.cancel();
    blockSignals(false);
}

QString DigestController::title() const
{
    return m_digest ? DigestRules::typeLabel(m_digest->digestType()) : u"Digest"_s;
}

QString DigestController::playerTitle() const
{
    if (isGenerating()) {
        return u"Preparing audio..."_s;
    }
    if ((m_digest && m_digest->hasAudio()) || m_playing) {
        return u"Listen to your brief"_s;
    }
    return u"Tap to generate audio"_s;
}

QString DigestController::playerSubtitle() const
{
    if (isGenerating()) {
        return u"This may take a few seconds"_s;
    }
    return DigestRules::formatDuration(m_position) + u" / "_s +
           DigestRules::formatDuration(m_duration);
}

double DigestController::sliderValue() const
{
    return DigestRules::sliderValue(m_position, m_duration);
}

QCoro::Task<void> DigestController::load()
{
    m_loading = true;
    Q_EMIT changed();
    const DigestRepository repository = m_repository;
    auto reading = m_load.run([repository, id = m_id] {
        return id ? repository.getDigest(*id) : repository.getLatestDigest();
    });
    auto read = co_await std::move(reading);
    if (read.dropped()) {
        co_return;
    }
    m_digest = read.succeeded() ? std::move(read.value()) : std::nullopt;
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<void> DigestController::togglePlayPause()
{
    if (!m_digest || isGenerating()) {
        co_return;
    }
    if (m_playing && m_player) {
        m_player->pause();
        co_return;
    }
    if (!m_digest->hasAudio()) {
        const DigestRepository repository = m_repository;
        auto generating = m_generate.run(
            [repository, id = m_digest->id()] { return repository.generateAudio(id); });
        Q_EMIT changed();
        auto generated = co_await std::move(generating);
        if (generated.dropped()) {
            co_return;
        }
        std::optional<QString> url;
        if (generated.succeeded() && generated.value()) {
            url = AuditRules::text(generated.value()->json(), "audioUrl");
        }
        if (!url || url->isEmpty()) {
            Q_EMIT changed();
            Q_EMIT toast(false, u"Failed to generate audio"_s, QString());
            co_return;
        }
        Digest::Fields fields;
        fields.id = m_digest->id();
        fields.userId = m_digest->userId();
        fields.digestType = m_digest->digestType();
        fields.content = m_digest->content();
        fields.audioUrl = *url;
        fields.summary = m_digest->summary();
        fields.createdAt = m_digest->createdAt();
        fields.updatedAt = m_digest->updatedAt();
        m_digest.emplace(std::move(fields));
        Q_EMIT changed();
    }
    if (m_player && m_playerFailed) {
        // A player that failed plays nothing more: every press says so.
        playbackFailed(u"the audio player failed earlier"_s);
        co_return;
    }
    if (!m_player) {
        // The player fetches the address itself: only web addresses, never a file or a device.
        const std::optional<QString> web = ExternalLinkPolicy::webAddress(*m_digest->audioUrl());
        if (!web) {
            playbackFailed(u"audioUrl is not an http(s) address"_s);
            co_return;
        }
        m_player = m_createPlayer ? m_createPlayer(*web) : nullptr;
        if (!m_player) {
            playbackFailed(u"no audio player available"_s);
            co_return;
        }
        connect(m_player.get(), &MediaPreviewPlayer::stateChanged, this,
                &DigestController::readPlayer);
        connect(m_player.get(), &MediaPreviewPlayer::ready, this, &DigestController::readPlayer);
        connect(m_player.get(), &MediaPreviewPlayer::finished, this, [this] {
            m_playing = false;
            m_buffering = false;
            Q_EMIT changed();
        });
        connect(m_player.get(), &MediaPreviewPlayer::failed, this,
                &DigestController::playbackFailed);
    }
    m_player->play();
    readPlayer();
}

void DigestController::seekTo(double value)
{
    if (m_player) {
        m_player->seek(DigestRules::seekTarget(value, m_duration));
    }
}

void DigestController::readPlayer()
{
    if (!m_player) {
        return;
    }
    // A failed player may still report the state it had when it failed.
    m_playing = !m_playerFailed && m_player->isPlaying();
    m_buffering = !m_playerFailed && !m_player->isReady();
    m_position = m_player->positionMs();
    if (m_player->durationMs() > 0) {
        m_duration = m_player->durationMs();
    }
    Q_EMIT changed();
}

void DigestController::playbackFailed(const QString& error)
{
    consolePrint(lcContent(), u"[DigestDetail] Audio error: "_s + error);
    m_playerFailed = m_player != nullptr;
    m_buffering = false;
    m_playing = false;
    Q_EMIT changed();
    Q_EMIT toast(false, u"Failed to play audio"_s, QString());
}

nlohmann::ordered_json DigestController::serialize(const Digest& digest)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(digest.id());
    json["digestType"] = JsonWrite::text(digest.digestType());
    json["createdAt"] = JsonWrite::text(digest.createdAt().toIso8601());
    if (const QString summary = digest.summary().value_or(QString());
        !summary.trimmed().isEmpty()) {
        json["summary"] = JsonWrite::text(summary);
    }
    json["hasAudio"] = digest.hasAudio();
    return json;
}

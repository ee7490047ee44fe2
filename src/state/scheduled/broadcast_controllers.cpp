#include "state/scheduled/broadcast_controllers.h"

#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/external_link_policy.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using Json = nlohmann::ordered_json;

// Any value as text ("any value, as text"), none when absent, null or unreadable.
std::optional<QString> broadcastText(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return std::nullopt;
    }
    try {
        return JsonRead::anyAsText(object, key);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString broadcastTextOr(const Json& object, const char* key, const QString& fallback)
{
    return broadcastText(object, key).value_or(fallback);
}

// The "name" of the person object under `key`, else "Unknown User".
QString broadcastPerson(const Json& object, const char* key)
{
    const Json* person = object.is_object() ? JsonRead::lenientObject(object, key) : nullptr;
    if (!person) {
        return u"Unknown User"_s;
    }
    return broadcastTextOr(*person, "name", u"Unknown User"_s);
}

qint64 broadcastCount(const Json& object, const char* key)
{
    return JsonRead::roundedNumber(object, key, 0);
}

QList<const Json*> broadcastObjects(const Json& object, const char* key)
{
    QList<const Json*> objects;
    const Json* list = object.is_object() ? JsonRead::find(object, key) : nullptr;
    if (list && list->is_array()) {
        for (const Json& item : *list) {
            if (item.is_object()) {
                objects.append(&item);
            }
        }
    }
    return objects;
}

} // namespace

BroadcastSagaCard BroadcastSagaCard::fromJson(const Json& saga)
{
    BroadcastSagaCard card;
    card.sagaId = broadcastTextOr(saga, "sagaId", {});
    card.title = broadcastTextOr(saga, "conversationTitle", u"Untitled Broadcast"_s);
    card.initiator = broadcastPerson(saga, "invokingUser");
    card.status = broadcastTextOr(saga, "status", u"UNKNOWN"_s);
    card.createdAt = broadcastTextOr(saga, "createdAt", {});
    card.totalPosts = broadcastCount(saga, "totalPosts");
    card.completedPosts = broadcastCount(saga, "completedPosts");
    card.successfulPosts = broadcastCount(saga, "successfulPosts");
    card.failedPosts = broadcastCount(saga, "failedPosts");
    card.pendingPosts = broadcastCount(saga, "pendingApprovalPosts");
    return card;
}

const QStringList& BroadcastActivityController::filters()
{
    static const QStringList kFilters{u"ALL"_s, u"IN_PROGRESS"_s, u"COMPLETED"_s, u"FAILED"_s};
    return kFilters;
}

QString BroadcastActivityController::filterLabel(const QString& filter)
{
    if (filter == u"IN_PROGRESS"_s) {
        return u"In progress"_s;
    }
    if (filter == u"COMPLETED"_s) {
        return u"Completed"_s;
    }
    if (filter == u"FAILED"_s) {
        return u"Failed"_s;
    }
    return u"All statuses"_s;
}

QString BroadcastActivityController::ageText(const BroadcastSagaCard& card)
{
    return ScheduledRules::broadcastAge(card.createdAt, Clock::nowMillis());
}

BroadcastActivityController::BroadcastActivityController(Inputs inputs, QObject* parent)
    : ScheduledScreen(parent)
    , m_api(std::move(inputs.api))
{
}

QCoro::Task<void> BroadcastActivityController::load(bool refresh)
{
    if (refresh) {
        m_page = 1;
        m_loading = true;
        m_loadingMore = false;
        m_error.reset();
        Q_EMIT changed();
    }
    const BroadcastActivityApi api = m_api;
    const int page = m_page;
    const QString filter = m_filter;
    auto loading = m_load.run([api, page, filter] { return api.fetchPage(page, filter); });
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    m_loadingMore = false;
    if (outcome.failed()) {
        m_error = u"Failed to load broadcasts"_s;
    } else {
        QList<BroadcastSagaCard> cards;
        cards.reserve(outcome.value().items.size());
        for (const Json& item : outcome.value().items) {
            cards.append(BroadcastSagaCard::fromJson(item));
        }
        if (page == 1) {
            m_sagas = std::move(cards);
        } else {
            m_sagas.append(cards);
        }
        m_totalPages = outcome.value().totalPages;
    }
    Q_EMIT changed();
}

void BroadcastActivityController::loadMore()
{
    if (m_loadingMore || m_loading || m_error || !hasMore()) {
        return;
    }
    m_loadingMore = true;
    ++m_page;
    Q_EMIT changed();
    AsyncErrors::detach(load(false));
}

void BroadcastActivityController::setFilter(const QString& filter)
{
    if (filter == m_filter) {
        return;
    }
    m_filter = filter;
    Q_EMIT changed();
    AsyncErrors::detach(load(true));
}

BroadcastPost BroadcastPost::fromJson(const Json& post, int number)
{
    BroadcastPost card;
    card.number = number;
    card.platform = broadcastTextOr(post, "platform", {});
    card.action = broadcastTextOr(post, "action", u"post"_s).toUpper();
    card.user = broadcastPerson(post, "user");
    card.status = broadcastTextOr(post, "status", u"UNKNOWN"_s);
    card.postUrl = broadcastTextOr(post, "postUrl", {});
    card.error = broadcastTextOr(post, "error", {});
    if (const Json* content = JsonRead::lenientObject(post, "content")) {
        card.text = broadcastTextOr(*content, "text", {});
        const QList<const Json*> media = broadcastObjects(*content, "media");
        for (const Json* entry : media) {
            const QString url = broadcastTextOr(*entry, "url", {});
            if (!url.isEmpty()) {
                card.media.append({url, broadcastTextOr(*entry, "type", u"image"_s) == u"image"_s});
            }
        }
        if (media.isEmpty()) {
            const QString single = broadcastTextOr(*content, "mediaUrl", {});
            if (!single.isEmpty()) {
                card.media.append({single, true});
            }
        }
    }
    return card;
}

BroadcastSagaController::BroadcastSagaController(Inputs inputs, QObject* parent)
    : ScheduledScreen(parent)
    , m_api(std::move(inputs.api))
    , m_sagaId(std::move(inputs.sagaId))
    , m_routeConversationId(std::move(inputs.conversationId))
    , m_openExternal(std::move(inputs.openExternal))
{
}

QCoro::Task<void> BroadcastSagaController::load()
{
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    const BroadcastActivityApi api = m_api;
    const QString id = m_sagaId;
    auto loading = m_load.run([api, id] { return api.fetchSaga(id); });
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed()) {
        m_error = u"Failed to load broadcast details"_s;
    } else {
        m_saga = std::move(outcome.value());
    }
    Q_EMIT changed();
}

QString BroadcastSagaController::sagaText(const char* key) const
{
    return m_saga ? broadcastTextOr(*m_saga, key, {}) : QString();
}

QString BroadcastSagaController::title() const
{
    return m_saga ? broadcastTextOr(*m_saga, "conversationTitle", u"Untitled Broadcast"_s)
                  : QString();
}

QString BroadcastSagaController::initiator() const
{
    return m_saga ? broadcastPerson(*m_saga, "invokingUser") : QString();
}

QString BroadcastSagaController::status() const
{
    return m_saga ? broadcastTextOr(*m_saga, "status", u"UNKNOWN"_s) : QString();
}

QString BroadcastSagaController::createdText() const
{
    return ScheduledRules::sagaDateTime(sagaText("createdAt"));
}

QString BroadcastSagaController::completedText() const
{
    return ScheduledRules::sagaDateTime(sagaText("completedAt"));
}

std::optional<QString> BroadcastSagaController::conversationId() const
{
    const QString id = m_routeConversationId ? *m_routeConversationId : sagaText("conversationId");
    if (id.isEmpty()) {
        return std::nullopt;
    }
    return id;
}

std::optional<QString> BroadcastSagaController::conversationLocation() const
{
    const std::optional<QString> id = conversationId();
    if (!id) {
        return std::nullopt;
    }
    return u"/conversation/"_s + QString::fromUtf8(QUrl::toPercentEncoding(*id)) +
           u"?from=broadcast"_s;
}

QList<BroadcastPost> BroadcastSagaController::posts() const
{
    QList<BroadcastPost> posts;
    if (!m_saga) {
        return posts;
    }
    int number = 0;
    for (const Json* post : broadcastObjects(*m_saga, "posts")) {
        posts.append(BroadcastPost::fromJson(*post, ++number));
    }
    return posts;
}

void BroadcastSagaController::openLivePost(const QString& url) const
{
    const std::optional<QString> address = ExternalLinkPolicy::webAddress(url);
    if (!address) {
        consolePrint(lcUi(), u"[BroadcastSagaDetail] refused to open a live post that is no web "
                             u"address"_s);
        return;
    }
    if (m_openExternal) {
        m_openExternal(QUrl(*address));
    }
}

std::optional<Json> BroadcastSagaController::serialize() const
{
    if (!m_saga) {
        return std::nullopt;
    }
    Json envelope = Json::object();
    envelope["id"] = m_sagaId.toStdString();
    for (const char* key : {"status", "title", "message", "platform", "actionsCount"}) {
        if (const Json* value = JsonRead::find(*m_saga, key)) {
            envelope[key] = *value;
        }
    }
    return envelope;
}

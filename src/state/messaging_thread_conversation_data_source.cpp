#include "state/messaging_thread_conversation_data_source.h"

#include "services/rest/messaging/social_messaging_service.h"
#include "services/rest/messaging/whatsapp_messaging_service.h"
#include "services/rest/pending_actions/pending_actions_for_thread_service.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"
#include "utils/timestamp.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

using namespace Qt::Literals::StringLiterals;

MessagingThreadConversationDataSource::MessagingThreadConversationDataSource(
    QString conversationId, std::optional<QString> igAccountId, QString pageId,
    PendingActionsForThreadService* pendingActions, QString platform, QObject* parent)
    : ConversationDataSource(parent)
    , m_conversationId(std::move(conversationId))
    , m_igAccountId(std::move(igAccountId))
    , m_pageId(std::move(pageId))
    , m_pendingActions(pendingActions)
    , m_platform(std::move(platform))
{
    if (m_pendingActions) {
        // Every change of the drafts redraws the cells.
        m_listener = connect(m_pendingActions, &PendingActionsForThreadService::changed, this,
                             &ConversationDataSource::changed);
    }
}

MessagingThreadConversationDataSource::~MessagingThreadConversationDataSource()
{
    dispose();
}

bool MessagingThreadConversationDataSource::isLocalId(const QString& id)
{
    return id.startsWith(QLatin1String(kLocalIdPrefix));
}

bool MessagingThreadConversationDataSource::isOutgoing(const SocialDMMessage& message) const
{
    if (!message.from) {
        return false;
    }
    const QString& sender = message.from->id;
    return sender == m_pageId || (m_igAccountId && sender == *m_igAccountId);
}

QList<ConversationMessage> MessagingThreadConversationDataSource::messages() const
{
    return messageList().toList();
}

ConversationMessageList MessagingThreadConversationDataSource::messageList() const
{
    if (m_converted) {
        return *m_converted;
    }
    QList<ConversationMessage> items;
    items.reserve(m_messages.size());
    for (const SocialDMMessage& message : m_messages) {
        ConversationMessage item;
        item.id = message.id;
        item.createdAt = message.createdAt().toUtc().toQDateTime();
        if (!message.unsupported) {
            item.text = message.message.value_or(QString());
            if (!message.message) {
                item.text = u"[Attachment]"_s;
            }
        }
        nlohmann::ordered_json metadata = nlohmann::ordered_json::object();
        if (message.from) {
            metadata["fromId"] = message.from->id.toStdString();
            metadata["fromName"] = message.from->name.toStdString();
        }
        metadata["outgoing"] = isOutgoing(message);
        if (message.unsupported) {
            metadata["unsupported"] = true;
        }
        item.metadata = JsonObject(std::move(metadata));
        items.append(std::move(item));
    }
    m_converted = ConversationMessageList(std::move(items));
    return *m_converted;
}

QList<HitlInterruptCell> MessagingThreadConversationDataSource::hitlCells() const
{
    QList<HitlInterruptCell> cells;
    if (!m_pendingActions || m_disposed) {
        return cells;
    }
    for (const PendingActionSnapshot& snapshot : m_pendingActions->items()) {
        HitlInterruptCell cell;
        cell.id = snapshot.id();
        cell.createdAt = snapshot.createdAt().toUtc().toQDateTime();
        cell.metadata.snapshot = snapshot;
        cell.metadata.dimmed = m_dimPendingDrafts && snapshot.status() == u"PENDING"_s;
        cells.append(std::move(cell));
    }
    return cells;
}

bool MessagingThreadConversationDataSource::isInitialLoading() const
{
    return m_loading && !m_loaded;
}

std::optional<QString> MessagingThreadConversationDataSource::errorMessage() const
{
    return m_messages.isEmpty() ? m_error : std::nullopt;
}

QCoro::Task<void> MessagingThreadConversationDataSource::initialLoad()
{
    if (m_pendingActions) {
        AsyncErrors::detach(m_pendingActions->refresh());
    }
    if (!m_loaded && !m_loading) {
        co_await fetch();
    }
}

QCoro::Task<void> MessagingThreadConversationDataSource::refresh()
{
    co_await fetch();
}

void MessagingThreadConversationDataSource::onAppResumed()
{
    if (m_disposed) {
        return;
    }
    AsyncErrors::detach(fetch());
    if (m_pendingActions) {
        AsyncErrors::detach(m_pendingActions->refresh());
    }
}

QCoro::Task<void> MessagingThreadConversationDataSource::handleHitlAction(QString cellId,
                                                                          HitlAction action)
{
    QPointer<PendingActionsForThreadService> pending = m_pendingActions;
    if (!pending || m_disposed) {
        co_return;
    }
    // Failures reach the approval card, which reports them; the service restores the draft.
    if (action == HitlAction::approve) {
        co_await pending->approve(cellId);
    } else {
        co_await pending->decline(cellId);
    }
}

QCoro::Task<void> MessagingThreadConversationDataSource::fetch()
{
    if (m_disposed) {
        co_return;
    }
    QPointer<MessagingThreadConversationDataSource> self(this);
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_error.reset();
    notify();
    auto fetching = settle([platform = m_platform, conversationId = m_conversationId,
                            igAccountId = m_igAccountId,
                            pageId = m_pageId]() -> QCoro::Task<QList<SocialDMMessage>> {
        SocialMessagesResponse reply;
        if (platform == u"whatsapp"_s) {
            reply = co_await WhatsAppMessagingService::getMessages(conversationId);
        } else {
            reply = co_await SocialMessagingService::getMessages(conversationId, igAccountId,
                                                                 pageId, platform);
        }
        co_return std::move(reply.data);
    });
    Settled<QList<SocialDMMessage>> fetched = co_await std::move(fetching);
    std::optional<QList<SocialDMMessage>> received = std::move(fetched.value);
    const std::exception_ptr failure = fetched.failure;
    // A closed thread, or a newer load under way: this reply is dropped.
    if (!self || m_disposed || generation != m_generation) {
        co_return;
    }
    if (received) {
        // The services send the newest first.
        std::reverse(received->begin(), received->end());
        m_messages = std::move(*received);
        m_converted.reset();
        m_loaded = true;
    } else {
        m_error = u"Failed to load messages"_s;
        debugPrint(lcContent(), u"[MessagingThreadConversationDataSource] fetch failed: "_s +
                                    AsyncErrors::describe(failure));
    }
    m_loading = false;
    notify();
}

void MessagingThreadConversationDataSource::appendOptimisticOutgoing(const QString& text)
{
    if (m_disposed) {
        return;
    }
    SocialDMMessage message;
    message.id = QLatin1String(kLocalIdPrefix) + QString::number(Clock::nowMillis());
    message.message = text;
    // Local time without a zone, as the platforms' own times are read back.
    message.createdTime =
        QDateTime::fromMSecsSinceEpoch(Clock::nowMillis()).toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s);
    message.from = SocialParticipant{m_pageId, u"You"_s};
    m_messages.append(std::move(message));
    m_converted.reset();
    notify();
}

void MessagingThreadConversationDataSource::setDimPendingDrafts(bool dim)
{
    if (dim == m_dimPendingDrafts) {
        return;
    }
    m_dimPendingDrafts = dim;
    notify();
}

void MessagingThreadConversationDataSource::notify()
{
    if (!m_disposed) {
        Q_EMIT changed();
    }
}

void MessagingThreadConversationDataSource::dispose()
{
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    disconnect(m_listener);
}

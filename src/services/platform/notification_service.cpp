#include "services/platform/notification_service.h"

#include "models/notification_type.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "services/stores/file_logger.h"
#include "services/stores/preferences_store.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/uri_components.h"

#include <nlohmann/json.hpp>

#include <array>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr RestCall::Origin kNotifications{lcMain, "NotificationService"};

// Every line of this service passes through the filter; only what it keeps reaches the file.
void notificationLog(const QString& line)
{
    if (NotificationService::isLoggedLine(line)) {
        FileLogger::log(line);
    }
}

// The value of key as text: a text as it is, any other value in its JSON form; absent for a
// missing or null key.
std::optional<QString> notificationText(const JsonObject& data, const char* key)
{
    const nlohmann::ordered_json* value = data.find(key);
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    return value->is_string() ? QString::fromStdString(value->get<std::string>())
                              : QString::fromStdString(value->dump());
}

// An id read for a location: "." and ".." would move the location to another path, so they
// count as absent.
std::optional<QString> notificationId(const JsonObject& data, const char* key)
{
    std::optional<QString> id = notificationText(data, key);
    if (id && (*id == u"."_s || *id == u".."_s)) {
        return std::nullopt;
    }
    return id;
}

bool notificationNonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

QString notificationSegment(const QString& id)
{
    return UriComponents::encodePathComponent(id);
}

QString notificationQueryValue(const QString& value)
{
    return UriComponents::encodeQueryComponent(value);
}

} // namespace

NotificationService::NotificationService(QObject* parent)
    : QObject(parent)
{
}

QCoro::Task<void> NotificationService::initCritical()
{
    consolePrint(lcMain(), u"[NOTIFICATION] ⏭️ initCritical skipped (desktop platform)"_s);
    co_return;
}

QCoro::Task<void> NotificationService::init()
{
    consolePrint(lcMain(), u"[NOTIFICATION] ⏭️ init skipped (desktop platform)"_s);
    co_return;
}

QCoro::Task<void> NotificationService::registerDevice()
{
    co_return;
}

QCoro::Task<void> NotificationService::unregisterDevice()
{
    co_return;
}

QCoro::Task<void> NotificationService::showLocalNotification(QString title, QString body,
                                                             QString payload)
{
    Q_UNUSED(title);
    Q_UNUSED(body);
    Q_UNUSED(payload);
    throw std::runtime_error("Local notifications are not initialized on this platform");
    co_return;
}

void NotificationService::setNavigator(Navigator navigator)
{
    m_navigator = std::move(navigator);
}

void NotificationService::setSignedIn(SignedIn signedIn)
{
    m_signedIn = std::move(signedIn);
}

void NotificationService::setDigestRefresher(DigestRefresher refresher)
{
    m_digestRefresher = std::move(refresher);
}

bool NotificationService::signedIn() const
{
    return m_signedIn && m_signedIn();
}

void NotificationService::navigateTo(const QString& location)
{
    if (!m_navigator) {
        notificationLog(u"[NOTIFICATION] ❌ Cannot navigate: no router set ("_s + location + u')');
        return;
    }
    notificationLog(u"[NOTIFICATION] 🧭 Navigating to "_s + location);
    // A copy: the navigator may replace itself while it runs.
    const Navigator navigator = m_navigator;
    navigator(location);
}

bool NotificationService::isLoggedLine(const QString& line)
{
    static const std::array<QString, 8> kept{
        u"❌"_s,          u"Error"_s,      u"Failed"_s,           u"Cannot navigate"_s,
        u"Navigating"_s, u"\U0001F9ED"_s, u"\U0001F3F7\uFE0F"_s, u"\U0001F194"_s,
    };
    return std::any_of(kept.begin(), kept.end(),
                       [&line](const QString& mark) { return line.contains(mark); });
}

QCoro::Task<QList<NotificationModel>> NotificationService::fetchNotifications(QStringList types)
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/push-notification"));
    request.setHeader("Content-Type", "application/json");
    if (!types.isEmpty()) {
        request.query.append({QStringLiteral("types"), types.join(u',')});
    }
    auto call =
        RestCall::json(kNotifications.line(QStringLiteral("fetchNotifications failed: ")),
                       std::move(request), [](const nlohmann::ordered_json& body) {
                           if (!body.is_array()) {
                               throw std::runtime_error("The notifications reply is not a list");
                           }
                           QList<NotificationModel> notifications;
                           for (const nlohmann::ordered_json& element : body) {
                               notifications.append(NotificationModel::fromJson(element));
                           }
                           return notifications;
                       });
    co_return co_await std::move(call);
}

QCoro::Task<bool> NotificationService::markNotificationAsRead(QString id)
{
    if (!signedIn()) {
        co_return true;
    }
    notificationLog(u"[NOTIFICATION] 🆔 Marking notification as read: "_s + id);
    QString segment;
    try {
        segment = RepositoryConventions::pathSegment(id);
    } catch (const std::exception& error) {
        notificationLog(u"[NOTIFICATION] ❌ Mark notification as read failed: "_s + id +
                        u", Error: "_s + RepositoryConventions::errorText(error));
        co_return false;
    }
    auto call = RestCall::succeeded(RestCall::send(
        kNotifications.line(QStringLiteral("markNotificationAsRead failed: ")),
        HttpRequest::put(QStringLiteral("/push-notification/") + segment + QStringLiteral("/read"),
                         nlohmann::ordered_json::object())));
    const bool accepted = co_await std::move(call);
    if (!accepted) {
        notificationLog(u"[NOTIFICATION] ❌ Mark notification as read failed: "_s + id +
                        u", Error: the service refused it"_s);
    }
    co_return accepted;
}

QCoro::Task<bool> NotificationService::markAllAsRead()
{
    if (!signedIn()) {
        co_return true;
    }
    auto call = RestCall::succeeded(
        RestCall::send(kNotifications.line(QStringLiteral("markAllAsRead failed: ")),
                       HttpRequest::put(QStringLiteral("/push-notification/read-all"),
                                        nlohmann::ordered_json::object())));
    const bool accepted = co_await std::move(call);
    if (!accepted) {
        notificationLog(
            u"[NOTIFICATION] ❌ Mark all notifications as read failed: the service refused it"_s);
    }
    co_return accepted;
}

QCoro::Task<void> NotificationService::refreshDigestWidgetData()
{
    if (!signedIn() || !m_digestRefresher) {
        co_return;
    }
    notificationLog(u"[NOTIFICATION] 🔄 Refreshing digest widget data"_s);
    try {
        auto refresh = m_digestRefresher();
        co_await std::move(refresh);
        notificationLog(u"[NOTIFICATION] ✅ Digest widget data refreshed"_s);
    } catch (...) {
        notificationLog(u"[NOTIFICATION] ❌ Failed to refresh digest widget data: "_s +
                        AsyncErrors::describe(std::current_exception()));
    }
}

void NotificationService::navigateToNotificationsPage()
{
    notificationLog(u"[NOTIFICATION] 🧭 Navigating to the notifications page"_s);
    if (!m_navigator) {
        notificationLog(u"[NOTIFICATION] ❌ Cannot navigate to notifications page: no router set"_s);
        return;
    }
    const Navigator navigator = m_navigator;
    navigator(u"/notifications"_s);
    notificationLog(u"[NOTIFICATION] ✅ Navigated to the notifications page"_s);
}

void NotificationService::navigateBasedOnNotification(const JsonObject& data)
{
    notificationLog(u"[NOTIFICATION] 🧭 Navigating based on notification data"_s);
    notificationLog(u"[NOTIFICATION] 🏷️ Payload: "_s +
                    QString::fromStdString(data.json().dump()));
    if (!m_navigator) {
        notificationLog(u"[NOTIFICATION] ❌ Cannot navigate: no router set"_s);
        return;
    }
    std::optional<QString> typeText = notificationText(data, "notificationType");
    if (!typeText) {
        typeText = notificationText(data, "type");
    }
    const NotificationType type = notificationTypeFromString(typeText);
    notificationLog(u"[NOTIFICATION] 🏷️ Type: "_s + notificationTypeName(type));
    if (type == NotificationType::CONTENT_READY) {
        AsyncErrors::detach(refreshDigestWidgetData());
    }
    const QString location = locationFor(data);
    if (location == u"/notifications"_s) {
        navigateToNotificationsPage();
    } else {
        navigateTo(location);
    }
    notificationLog(u"[NOTIFICATION] 🧭 Navigation handling complete"_s);
}

QString NotificationService::locationFor(const JsonObject& data)
{
    std::optional<QString> typeText = notificationText(data, "notificationType");
    if (!typeText) {
        typeText = notificationText(data, "type");
    }
    const NotificationType type = notificationTypeFromString(typeText);
    // A conversationId that is not text is no conversation to open.
    std::optional<QString> conversationId;
    if (const nlohmann::ordered_json* value = data.find("conversationId");
        value && value->is_string()) {
        conversationId = notificationId(data, "conversationId");
    }
    const std::optional<QString> pendingActionId = notificationId(data, "pendingActionId");
    const auto conversation = [&] {
        return u"/conversation/"_s + notificationSegment(*conversationId) +
               u"?from=notifications"_s;
    };
    const auto conversationOr = [&](const QString& fallback) {
        return conversationId ? conversation() : fallback;
    };
    const auto pendingAction = [&] {
        return u"/pending-action/"_s + notificationSegment(*pendingActionId);
    };
    switch (type) {
    case NotificationType::NEW_TWEET:
    case NotificationType::NEW_NEWS:
    case NotificationType::NEW_REEL:
    case NotificationType::NEW_INSTAGRAM_POST:
    case NotificationType::NEW_YOUTUBE_VIDEO:
    case NotificationType::NEW_FACEBOOK_POST:
    case NotificationType::NEW_REDDIT_POST:
    case NotificationType::NEW_LINKEDIN_POST: {
        const std::optional<QString> record = notificationId(data, "contentRecordId");
        if (notificationNonEmpty(record)) {
            return u"/updates/"_s + notificationSegment(*record);
        }
        if (conversationId) {
            return conversation();
        }
        switch (type) {
        case NotificationType::NEW_TWEET:
            return u"/feed/twitter"_s;
        case NotificationType::NEW_NEWS:
            return u"/feed/news"_s;
        case NotificationType::NEW_YOUTUBE_VIDEO:
            return u"/feed/youtube"_s;
        case NotificationType::NEW_FACEBOOK_POST:
            return u"/feed/facebook"_s;
        case NotificationType::NEW_REDDIT_POST:
            return u"/feed/reddit"_s;
        case NotificationType::NEW_LINKEDIN_POST:
            return u"/feed/linkedin"_s;
        default:
            return u"/feed/instagram"_s;
        }
    }
    case NotificationType::CONTENT_READY: {
        const std::optional<QString> digest = notificationId(data, "digestId");
        return notificationNonEmpty(digest) ? u"/digest/"_s + notificationSegment(*digest)
                                            : u"/digest/latest"_s;
    }
    case NotificationType::RESPONSE_SUGGESTION:
    case NotificationType::NEW_CONVERSATION:
        return conversationOr(u"/chat"_s);
    case NotificationType::ONBOARDING:
        return u"/onboarding"_s;
    case NotificationType::PENDING_APPROVAL:
        return notificationNonEmpty(pendingActionId) ? pendingAction() : u"/notifications"_s;
    case NotificationType::CONTACT_SPECIAL_DAY:
        return conversationOr(u"/contacts"_s);
    case NotificationType::BROADCAST_COMPLETE: {
        if (notificationNonEmpty(pendingActionId)) {
            return pendingAction();
        }
        const std::optional<QString> saga = notificationId(data, "sagaId");
        if (notificationNonEmpty(saga)) {
            QString location = u"/broadcast/saga/"_s + notificationSegment(*saga);
            if (conversationId) {
                location += u"?conversationId="_s + notificationQueryValue(*conversationId);
            }
            return location;
        }
        return u"/broadcast/activity"_s;
    }
    case NotificationType::ENGAGEMENT_ALERT: {
        // An empty list still has a text form ("[]"), which selects the approvals view.
        if (notificationNonEmpty(notificationText(data, "pendingActionIds"))) {
            const std::optional<QString> filter = notificationText(data, "filter");
            return u"/approvals?lens="_s +
                   (filter ? notificationQueryValue(*filter) : u"engagement"_s);
        }
        if (notificationNonEmpty(pendingActionId)) {
            return pendingAction();
        }
        const std::optional<QString> platform = notificationId(data, "platform");
        const std::optional<QString> platformUser = notificationId(data, "platformUserId");
        if (platform && platformUser) {
            QString location = u"/your-activity/"_s + notificationSegment(*platform) + u'/' +
                               notificationSegment(*platformUser);
            const std::optional<QString> post = notificationText(data, "postId");
            if (notificationNonEmpty(post)) {
                location += u"?post="_s + notificationQueryValue(*post);
            }
            return location;
        }
        return u"/your-activity"_s;
    }
    case NotificationType::INCOMING_DM:
        return u"/messaging"_s;
    case NotificationType::ACCOUNT:
    case NotificationType::CONTENT_PROPOSAL_READY:
        break;
    }
    return conversationOr(u"/notifications"_s);
}

QList<JsonObject> NotificationService::getFailedNotifications() const
{
    QList<JsonObject> entries;
    try {
        const std::optional<QStringList> stored = PreferencesStore::instance().getStringList(
            QString::fromLatin1(kFailedNotificationsKey));
        if (!stored) {
            return entries;
        }
        for (const QString& text : *stored) {
            nlohmann::ordered_json entry = nlohmann::ordered_json::parse(text.toStdString());
            if (!entry.is_object()) {
                throw std::runtime_error("an entry is not a JSON object");
            }
            entries.append(JsonObject(std::move(entry)));
        }
    } catch (const std::exception& error) {
        notificationLog(u"[NOTIFICATION] ⚠️ Failed to retrieve notification failures: "_s +
                        QString::fromUtf8(error.what()));
        return {};
    }
    return entries;
}

void NotificationService::clearFailedNotifications()
{
    if (!PreferencesStore::instance().remove(QString::fromLatin1(kFailedNotificationsKey))) {
        notificationLog(
            u"[NOTIFICATION] ⚠️ Failed to clear notification failures: the store refused it"_s);
        return;
    }
    notificationLog(u"[NOTIFICATION] 🧹 Cleared failed notifications history"_s);
}

#include "services/platform/notification_service.h"

#include "models/notification_type.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

NotificationService::NotificationService(QObject* parent)
    : QObject(parent)
{
}

QCoro::Task<void> NotificationService::initCritical()
{
    consolePrint(lcMain(),
                 QStringLiteral("[NotificationService] Critical init skipped on this platform"));
    co_return;
}

QCoro::Task<void> NotificationService::init()
{
    consolePrint(lcMain(), QStringLiteral("[NotificationService] Init skipped on this platform"));
    co_return;
}

QCoro::Task<void> NotificationService::registerDevice()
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

void NotificationService::navigateTo(const QString& location)
{
    if (!m_navigator) {
        consolePrint(lcMain(),
                     QStringLiteral("[NotificationService] No navigator set, cannot navigate to ") +
                         location);
        return;
    }
    // A copy: the navigator may replace itself while it runs.
    const Navigator navigator = m_navigator;
    navigator(location);
}

namespace {

constexpr RestCall::Origin kNotifications{lcMain, "NotificationService"};

QString dataText(const JsonObject& data, const char* key)
{
    const nlohmann::ordered_json* value = data.find(key);
    if (!value || value->is_null()) {
        return {};
    }
    return value->is_string() ? QString::fromStdString(value->get<std::string>())
                              : QString::fromStdString(value->dump());
}

bool hasKey(const JsonObject& data, const char* key)
{
    const nlohmann::ordered_json* value = data.find(key);
    return value && !value->is_null();
}

} // namespace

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
    auto call = RestCall::succeeded(RestCall::send(
        kNotifications.line(QStringLiteral("markNotificationAsRead failed: ")),
        HttpRequest::put(QStringLiteral("/push-notification/") +
                             RepositoryConventions::pathSegment(id) + QStringLiteral("/read"),
                         nlohmann::ordered_json::object())));
    co_return co_await std::move(call);
}

QCoro::Task<bool> NotificationService::markAllAsRead()
{
    auto call = RestCall::succeeded(
        RestCall::send(kNotifications.line(QStringLiteral("markAllAsRead failed: ")),
                       HttpRequest::put(QStringLiteral("/push-notification/read-all"),
                                        nlohmann::ordered_json::object())));
    co_return co_await std::move(call);
}

void NotificationService::navigateBasedOnNotification(const JsonObject& data)
{
    navigateTo(locationFor(data));
}

QString NotificationService::locationFor(const JsonObject& data)
{
    QString typeText = dataText(data, "notificationType");
    if (typeText.isEmpty()) {
        typeText = dataText(data, "type");
    }
    const NotificationType type =
        notificationTypeFromString(typeText.isEmpty() ? std::nullopt : std::optional(typeText));
    const QString conversationId = dataText(data, "conversationId");
    const QString pendingActionId = dataText(data, "pendingActionId");
    const QString conversation =
        QStringLiteral("/conversation/") + conversationId + QStringLiteral("?from=notifications");
    const auto conversationOr = [&](const QString& fallback) {
        return conversationId.isEmpty() ? fallback : conversation;
    };
    const auto activity = [&] {
        if (hasKey(data, "platform") && hasKey(data, "platformUserId")) {
            QString location = QStringLiteral("/your-activity/") + dataText(data, "platform") +
                               u'/' + dataText(data, "platformUserId");
            const QString post = dataText(data, "postId");
            if (!post.isEmpty()) {
                location += QStringLiteral("?post=") + post;
            }
            return location;
        }
        return QStringLiteral("/your-activity");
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
        const QString record = dataText(data, "contentRecordId");
        if (!record.isEmpty()) {
            return QStringLiteral("/updates/") + record;
        }
        if (!conversationId.isEmpty()) {
            return conversation;
        }
        switch (type) {
        case NotificationType::NEW_TWEET:
            return QStringLiteral("/feed/twitter");
        case NotificationType::NEW_NEWS:
            return QStringLiteral("/feed/news");
        case NotificationType::NEW_YOUTUBE_VIDEO:
            return QStringLiteral("/feed/youtube");
        case NotificationType::NEW_FACEBOOK_POST:
            return QStringLiteral("/feed/facebook");
        case NotificationType::NEW_REDDIT_POST:
            return QStringLiteral("/feed/reddit");
        case NotificationType::NEW_LINKEDIN_POST:
            return QStringLiteral("/feed/linkedin");
        default:
            return QStringLiteral("/feed/instagram");
        }
    }
    case NotificationType::CONTENT_READY: {
        const QString digest = dataText(data, "digestId");
        return digest.isEmpty() ? QStringLiteral("/digest/latest")
                                : QStringLiteral("/digest/") + digest;
    }
    case NotificationType::RESPONSE_SUGGESTION:
    case NotificationType::NEW_CONVERSATION:
        return conversationOr(QStringLiteral("/chat"));
    case NotificationType::ONBOARDING:
        return QStringLiteral("/onboarding");
    case NotificationType::PENDING_APPROVAL:
        return pendingActionId.isEmpty() ? QStringLiteral("/notifications")
                                         : QStringLiteral("/pending-action/") + pendingActionId;
    case NotificationType::CONTACT_SPECIAL_DAY:
        return conversationOr(QStringLiteral("/contacts"));
    case NotificationType::BROADCAST_COMPLETE: {
        if (!pendingActionId.isEmpty()) {
            return QStringLiteral("/pending-action/") + pendingActionId;
        }
        const QString saga = dataText(data, "sagaId");
        if (!saga.isEmpty()) {
            QString location = QStringLiteral("/broadcast/saga/") + saga;
            if (hasKey(data, "conversationId")) {
                location += QStringLiteral("?conversationId=") + conversationId;
            }
            return location;
        }
        return QStringLiteral("/broadcast/activity");
    }
    case NotificationType::ENGAGEMENT_ALERT: {
        if (!dataText(data, "pendingActionIds").isEmpty() &&
            dataText(data, "pendingActionIds") != QStringLiteral("[]")) {
            const QString filter = dataText(data, "filter");
            return QStringLiteral("/approvals?lens=") +
                   (filter.isEmpty() ? QStringLiteral("engagement") : filter);
        }
        if (!pendingActionId.isEmpty()) {
            return QStringLiteral("/pending-action/") + pendingActionId;
        }
        return activity();
    }
    case NotificationType::INCOMING_DM:
        return QStringLiteral("/messaging");
    case NotificationType::ACCOUNT:
    case NotificationType::CONTENT_PROPOSAL_READY:
        break;
    }
    return conversationOr(QStringLiteral("/notifications"));
}

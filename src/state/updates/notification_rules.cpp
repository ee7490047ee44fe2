#include "state/updates/notification_rules.h"

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace NotificationRules {

const QList<Group>& groups()
{
    static const QList<Group> table{
        {u"content"_s,
         u"Content"_s,
         {u"NEW_TWEET"_s, u"NEW_NEWS"_s, u"CONTENT_READY"_s, u"NEW_REEL"_s, u"NEW_YOUTUBE_VIDEO"_s,
          u"NEW_FACEBOOK_POST"_s, u"NEW_INSTAGRAM_POST"_s, u"NEW_REDDIT_POST"_s,
          u"NEW_LINKEDIN_POST"_s, u"CONTENT_PROPOSAL_READY"_s, u"BROADCAST_COMPLETE"_s}},
        {u"mentions"_s, u"Mentions"_s, {u"ENGAGEMENT_ALERT"_s, u"RESPONSE_SUGGESTION"_s}},
        {u"messages"_s, u"Messages"_s, {u"INCOMING_DM"_s, u"NEW_CONVERSATION"_s}},
        {u"system"_s, u"System"_s, {u"ONBOARDING"_s, u"ACCOUNT"_s, u"CONTACT_SPECIAL_DAY"_s}},
    };
    return table;
}

namespace {

const Group* groupOf(const QString& key)
{
    for (const Group& group : groups()) {
        if (group.key == key) {
            return &group;
        }
    }
    return nullptr;
}

} // namespace

QStringList toggledGroup(const QStringList& selected, const QString& key)
{
    if (!groupOf(key)) {
        return selected;
    }
    QStringList next = selected;
    if (!next.removeOne(key)) {
        next.append(key);
    }
    return next;
}

QStringList selectedTypes(const QStringList& selected)
{
    QStringList types;
    for (const QString& key : selected) {
        if (const Group* group = groupOf(key)) {
            for (const QString& type : group->types) {
                if (!types.contains(type)) {
                    types.append(type);
                }
            }
        }
    }
    return types;
}

QString filterLabel(const QStringList& selected)
{
    if (selected.isEmpty()) {
        return u"All types"_s;
    }
    if (selected.size() == 1) {
        const Group* group = groupOf(selected.first());
        return group ? group->label : selected.first();
    }
    return QString::number(selected.size()) + u" types"_s;
}

std::optional<QString> typeOf(const NotificationModel& notification)
{
    if (!notification.data()) {
        return std::nullopt;
    }
    for (const char* key : {"notificationType", "type"}) {
        const nlohmann::ordered_json* value = notification.data()->find(key);
        if (!value || value->is_null()) {
            continue;
        }
        return value->is_string() ? QString::fromStdString(value->get<std::string>())
                                  : QString::fromStdString(value->dump());
    }
    return std::nullopt;
}

QList<NotificationModel> filtered(const QList<NotificationModel>& notifications,
                                  const QStringList& selected)
{
    if (selected.isEmpty()) {
        return notifications;
    }
    const QStringList types = selectedTypes(selected);
    QList<NotificationModel> kept;
    for (const NotificationModel& notification : notifications) {
        const std::optional<QString> type = typeOf(notification);
        if (type && types.contains(type->toUpper())) {
            kept.append(notification);
        }
    }
    return kept;
}

NotificationModel withRead(const NotificationModel& notification, bool read)
{
    NotificationModel::Fields fields;
    fields.id = notification.id();
    fields.hasId = notification.rowKey().has_value();
    fields.title = notification.title();
    fields.body = notification.body();
    fields.timestamp = notification.timestamp();
    fields.isRead = read;
    fields.data = notification.data();
    return NotificationModel(std::move(fields));
}

} // namespace NotificationRules

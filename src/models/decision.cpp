#include "models/decision.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

constexpr qsizetype kPreviewLength = 80;

QString preview(const QString& text)
{
    return text.size() > kPreviewLength ? text.left(kPreviewLength) + QStringLiteral("...") : text;
}

QList<DecisionAction> readActions(const JsonRead::Json& json)
{
    QList<DecisionAction> actions;
    const JsonRead::Json* list = JsonRead::find(json, "actions");
    if (!list || !list->is_array()) {
        return actions;
    }
    qsizetype index = 0;
    for (const JsonRead::Json& element : *list) {
        if (element.is_object()) {
            try {
                actions.append(DecisionAction::fromJson(element));
            } catch (const JsonReadError& e) {
                throw e.nestedIn(QStringLiteral("actions[%1]").arg(index));
            }
        }
        ++index;
    }
    std::stable_sort(actions.begin(), actions.end(),
                     [](const DecisionAction& a, const DecisionAction& b) {
                         return a.sortOrder() < b.sortOrder();
                     });
    return actions;
}

} // namespace

DecisionStatus decisionStatusFromString(const std::optional<QString>& text)
{
    const QString name = text.value_or(QString()).toUpper();
    if (name == u"PAUSED") {
        return DecisionStatus::PAUSED;
    }
    if (name == u"COMPLETED") {
        return DecisionStatus::COMPLETED;
    }
    if (name == u"ARCHIVED") {
        return DecisionStatus::ARCHIVED;
    }
    return DecisionStatus::ACTIVE;
}

DecisionPriority decisionPriorityFromString(const std::optional<QString>& text)
{
    const QString name = text.value_or(QString()).toUpper();
    if (name == u"LOW") {
        return DecisionPriority::LOW;
    }
    if (name == u"HIGH") {
        return DecisionPriority::HIGH;
    }
    if (name == u"CRITICAL" || name == u"URGENT") {
        return DecisionPriority::CRITICAL;
    }
    return DecisionPriority::MEDIUM;
}

DecisionOrigin decisionOriginFromString(const std::optional<QString>& text)
{
    const QString name = text.value_or(QString()).toUpper();
    if (name == u"RELEVANCE_PROMPT") {
        return DecisionOrigin::relevancePrompt;
    }
    if (name == u"TOVIA_AUTHORING") {
        return DecisionOrigin::toviaAuthoring;
    }
    if (name == u"MIGRATION") {
        return DecisionOrigin::migration;
    }
    return DecisionOrigin::manual;
}

QString decisionStatusWire(DecisionStatus value)
{
    switch (value) {
    case DecisionStatus::ACTIVE:
        return QStringLiteral("ACTIVE");
    case DecisionStatus::PAUSED:
        return QStringLiteral("PAUSED");
    case DecisionStatus::COMPLETED:
        return QStringLiteral("COMPLETED");
    case DecisionStatus::ARCHIVED:
        return QStringLiteral("ARCHIVED");
    }
    return QStringLiteral("ACTIVE");
}

QString decisionPriorityWire(DecisionPriority value)
{
    switch (value) {
    case DecisionPriority::LOW:
        return QStringLiteral("LOW");
    case DecisionPriority::MEDIUM:
        return QStringLiteral("MEDIUM");
    case DecisionPriority::HIGH:
        return QStringLiteral("HIGH");
    case DecisionPriority::CRITICAL:
        return QStringLiteral("CRITICAL");
    }
    return QStringLiteral("MEDIUM");
}

QString decisionOriginWire(DecisionOrigin value)
{
    switch (value) {
    case DecisionOrigin::relevancePrompt:
        return QStringLiteral("RELEVANCE_PROMPT");
    case DecisionOrigin::toviaAuthoring:
        return QStringLiteral("TOVIA_AUTHORING");
    case DecisionOrigin::manual:
        return QStringLiteral("MANUAL");
    case DecisionOrigin::migration:
        return QStringLiteral("MIGRATION");
    }
    return QStringLiteral("MANUAL");
}

QString enumText(DecisionStatus value)
{
    return QStringLiteral("DecisionStatus.") + decisionStatusWire(value);
}

QString enumText(DecisionPriority value)
{
    return QStringLiteral("DecisionPriority.") + decisionPriorityWire(value);
}

QString enumText(DecisionOrigin value)
{
    switch (value) {
    case DecisionOrigin::relevancePrompt:
        return QStringLiteral("DecisionOrigin.relevancePrompt");
    case DecisionOrigin::toviaAuthoring:
        return QStringLiteral("DecisionOrigin.toviaAuthoring");
    case DecisionOrigin::manual:
        return QStringLiteral("DecisionOrigin.manual");
    case DecisionOrigin::migration:
        return QStringLiteral("DecisionOrigin.migration");
    }
    return QStringLiteral("DecisionOrigin.manual");
}

Decision Decision::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return Decision({
        .id = strictText(json, "id"),
        .userId = strictText(json, "userId"),
        .condition = strictText(json, "condition"),
        .action = strictText(json, "action"),
        .description = strictText(json, "description"),
        .status = decisionStatusFromString(optionalText(json, "status")),
        .priority = decisionPriorityFromString(optionalText(json, "priority")),
        .relevanceScore = strictInt(json, "relevanceScore", 5),
        .triggerCount = strictInt(json, "triggerCount", 0),
        .lastTriggeredAt = strictTime(json, "lastTriggeredAt"),
        .createdAt = strictTime(json, "createdAt").value_or(Timestamp::now()),
        .updatedAt = strictTime(json, "updatedAt").value_or(Timestamp::now()),
        .deletedAt = strictTime(json, "deletedAt"),
        .actions = readActions(json),
        .alertsOperator = strictFlag(json, "alertsOperator", true),
        .origin = decisionOriginFromString(optionalText(json, "origin")),
        .boundTo = textList(json, "boundTo"),
    });
}

nlohmann::ordered_json Decision::toJson() const
{
    using Json = nlohmann::ordered_json;
    auto json = Json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["userId"] = JsonWrite::text(m_f.userId);
    json["condition"] = JsonWrite::text(m_f.condition);
    json["action"] = JsonWrite::text(m_f.action);
    json["description"] = JsonWrite::text(m_f.description);
    json["status"] = JsonWrite::text(decisionStatusWire(m_f.status));
    json["priority"] = JsonWrite::text(decisionPriorityWire(m_f.priority));
    json["triggerCount"] = m_f.triggerCount;
    json["lastTriggeredAt"] = JsonWrite::time(m_f.lastTriggeredAt);
    json["createdAt"] = JsonWrite::time(m_f.createdAt);
    json["updatedAt"] = JsonWrite::time(m_f.updatedAt);
    json["deletedAt"] = JsonWrite::time(m_f.deletedAt);
    auto actions = Json::array();
    for (const DecisionAction& action : m_f.actions) {
        actions.push_back(action.toJson());
    }
    json["actions"] = std::move(actions);
    json["origin"] = JsonWrite::text(decisionOriginWire(m_f.origin));
    json["boundTo"] = JsonWrite::textList(m_f.boundTo);
    return json;
}

Decision Decision::copyWith(const Changes& changes) const
{
    Fields f = m_f;
    if (changes.actions) {
        f.actions = *changes.actions;
    }
    f.alertsOperator = changes.alertsOperator.value_or(f.alertsOperator);
    f.priority = changes.priority.value_or(f.priority);
    return Decision(std::move(f));
}

QString Decision::conditionPreview() const
{
    return preview(m_f.condition);
}

QString Decision::actionPreview() const
{
    return preview(m_f.action);
}

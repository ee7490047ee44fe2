#include "models/widget_action_queue.h"

#include "models/home_widget.h"
#include "utils/contact_validation.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

Json actionQueueTextOf(const QString& text)
{
    return JsonWrite::text(text);
}

// The map elements of a list, in order, read by `read`; nothing when it is not a list.
template <class T, class Read>
std::optional<QList<T>> actionQueueMapElements(const Json& json, const char* key, int limit,
                                               Read read)
{
    const Json* value = JsonRead::find(json, key);
    if (!value || !value->is_array()) {
        return std::nullopt;
    }
    QList<T> out;
    JsonRead::forEachObject(json, key, [&](const Json& element) {
        if (limit < 0 || out.size() < limit) {
            out.append(read(element));
        }
    });
    return out;
}

void actionQueuePutOptional(Json& out, const char* key, const std::optional<QString>& value)
{
    if (value) {
        out[key] = actionQueueTextOf(*value);
    }
}

} // namespace

namespace ActionQueueNames {

ActionItemContextStatus contextStatusFromName(const std::optional<QString>& name)
{
    if (!name) {
        return ActionItemContextStatus::sufficient;
    }
    if (*name == QLatin1String("insufficient")) {
        return ActionItemContextStatus::insufficient;
    }
    if (*name == QLatin1String("cold-start") || *name == QLatin1String("coldStart")) {
        return ActionItemContextStatus::coldStart;
    }
    return ActionItemContextStatus::sufficient;
}

QString name(ActionItemContextStatus status)
{
    switch (status) {
    case ActionItemContextStatus::sufficient:
        return QStringLiteral("sufficient");
    case ActionItemContextStatus::insufficient:
        return QStringLiteral("insufficient");
    case ActionItemContextStatus::coldStart:
        return QStringLiteral("coldStart");
    }
    return QStringLiteral("sufficient");
}

BulkOperatorScope scopeFromName(const std::optional<QString>& name)
{
    return name && *name == QLatin1String("all") ? BulkOperatorScope::all
                                                 : BulkOperatorScope::sufficientContext;
}

QString wireName(BulkOperatorScope scope)
{
    return scope == BulkOperatorScope::sufficientContext ? QStringLiteral("sufficient-context")
                                                         : QStringLiteral("all");
}

QString textForm(ActionItemContextStatus status)
{
    return QStringLiteral("ActionItemContextStatus.") + name(status);
}

QString textForm(BulkOperatorScope scope)
{
    return QStringLiteral("BulkOperatorScope.") + (scope == BulkOperatorScope::all
                                                       ? QStringLiteral("all")
                                                       : QStringLiteral("sufficientContext"));
}

} // namespace ActionQueueNames

ActionQueueSuppression ActionQueueSuppression::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ActionQueueSuppression out;
    out.pendingActionId = JsonRead::strictText(json, "pendingActionId");
    out.rejectedAt = JsonRead::strictText(json, "rejectedAt");
    out.message = JsonRead::strictText(json, "message", out.message);
    return out;
}

Json ActionQueueSuppression::toJson() const
{
    Json out = Json::object();
    out["pendingActionId"] = actionQueueTextOf(pendingActionId);
    out["rejectedAt"] = actionQueueTextOf(rejectedAt);
    out["message"] = actionQueueTextOf(message);
    return out;
}

BulkOperator BulkOperator::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    BulkOperator out;
    out.id = JsonRead::strictText(json, "id");
    out.label = JsonRead::strictText(json, "label");
    out.count = JsonRead::truncatedNumber(json, "count").value_or(0);
    out.appliesTo = ActionQueueNames::scopeFromName(JsonRead::optionalText(json, "appliesTo"));
    return out;
}

Json BulkOperator::toJson() const
{
    Json out = Json::object();
    out["id"] = actionQueueTextOf(id);
    out["label"] = actionQueueTextOf(label);
    out["count"] = count;
    out["appliesTo"] = actionQueueTextOf(ActionQueueNames::wireName(appliesTo));
    return out;
}

ActionItemPrimaryAction ActionItemPrimaryAction::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ActionItemPrimaryAction out;
    out.label = JsonRead::strictText(json, "label", out.label);
    out.kind = JsonRead::strictText(json, "kind", out.kind);
    out.bulkEligible = JsonRead::strictFlag(json, "bulkEligible", true);
    return out;
}

Json ActionItemPrimaryAction::toJson() const
{
    Json out = Json::object();
    out["label"] = actionQueueTextOf(label);
    out["kind"] = actionQueueTextOf(kind);
    out["bulkEligible"] = bulkEligible;
    return out;
}

ActionConnectHint ActionConnectHint::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ActionConnectHint out;
    out.channel = JsonRead::strictText(json, "channel");
    out.connectRoute = JsonRead::strictText(json, "connectRoute");
    return out;
}

Json ActionConnectHint::toJson() const
{
    Json out = Json::object();
    out["channel"] = actionQueueTextOf(channel);
    out["connectRoute"] = actionQueueTextOf(connectRoute);
    return out;
}

RecipientSuggestion RecipientSuggestion::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    RecipientSuggestion out;
    out.source = JsonRead::strictText(json, "source");
    out.label = JsonRead::strictText(json, "label");
    out.confidence = JsonRead::strictText(json, "confidence", out.confidence);
    out.email = JsonRead::optionalText(json, "email");
    out.phone = JsonRead::optionalText(json, "phone");
    return out;
}

Json RecipientSuggestion::toJson() const
{
    Json out = Json::object();
    out["source"] = actionQueueTextOf(source);
    out["label"] = actionQueueTextOf(label);
    out["confidence"] = actionQueueTextOf(confidence);
    actionQueuePutOptional(out, "email", email);
    actionQueuePutOptional(out, "phone", phone);
    return out;
}

ActionOption ActionOption::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ActionOption out;
    out.channel = JsonRead::strictText(json, "channel");
    out.artifactKind = JsonRead::strictText(json, "artifactKind");
    out.label = JsonRead::strictText(json, "label");
    return out;
}

Json ActionOption::toJson() const
{
    Json out = Json::object();
    out["channel"] = actionQueueTextOf(channel);
    out["artifactKind"] = actionQueueTextOf(artifactKind);
    out["label"] = actionQueueTextOf(label);
    return out;
}

namespace ActionQueueLists {

std::optional<QList<ActionOption>> options(const Json& json, const char* key)
{
    return actionQueueMapElements<ActionOption>(
        json, key, -1, [](const Json& element) { return ActionOption::fromJson(element); });
}

std::optional<QList<RecipientSuggestion>> suggestions(const Json& json, const char* key, int limit)
{
    return actionQueueMapElements<RecipientSuggestion>(json, key, limit, [](const Json& element) {
        return RecipientSuggestion::fromJson(element);
    });
}

} // namespace ActionQueueLists

ActionItem::ActionItem(Fields fields)
    : m_f(std::move(fields))
{
}

ActionItem ActionItem::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    Fields f;
    if (const std::optional<Timestamp> time = JsonRead::lenientTime(json, "sourceTimestamp")) {
        f.sourceTimestamp = time->toLocal();
    }
    f.id = JsonRead::strictText(json, "id");
    f.source = JsonRead::strictText(json, "source");
    f.context = JsonRead::optionalText(json, "context");
    f.draft = JsonRead::optionalText(json, "draft");
    f.situation = JsonRead::optionalText(json, "situation");
    f.chosenChannel = JsonRead::optionalText(json, "chosenChannel");
    f.draftSubject = JsonRead::optionalText(json, "draftSubject");
    f.recipientName = JsonRead::optionalText(json, "recipientName");
    f.recipientEmail = JsonRead::optionalText(json, "recipientEmail");
    f.recipientPhone = JsonRead::optionalText(json, "recipientPhone");
    f.recipientContactId = JsonRead::optionalText(json, "recipientContactId");
    f.contextStatus =
        ActionQueueNames::contextStatusFromName(JsonRead::optionalText(json, "contextStatus"));
    if (const Json* primary = JsonRead::lenientObject(json, "primaryAction")) {
        JsonRead::readNested("primaryAction", [&] {
            f.primaryAction = ActionItemPrimaryAction::fromJson(*primary);
        });
    }
    f.payload = JsonRead::lenientObjectCopy(json, "payload");
    if (const std::optional<QString> phase = JsonRead::optionalText(json, "phase");
        phase && (*phase == QLatin1String("options") || *phase == QLatin1String("drafted"))) {
        f.phase = phase;
    }
    f.rung = JsonRead::truncatedNumber(json, "rung");
    f.options = ActionQueueLists::options(json, "options");
    if (const Json* hint = JsonRead::lenientObject(json, "connectHint")) {
        JsonRead::readNested("connectHint",
                             [&] { f.connectHint = ActionConnectHint::fromJson(*hint); });
    }
    f.callDispatchAvailable = JsonRead::strictFlag(json, "callDispatchAvailable", false);
    if (const std::optional<QString> missing = JsonRead::lenientText(json, "missingInfo");
        missing && (*missing == QLatin1String("phone") || *missing == QLatin1String("email"))) {
        f.missingInfo = missing;
    }
    f.recipientSuggestions = ActionQueueLists::suggestions(json, "recipientSuggestions", 3);
    return ActionItem(std::move(f));
}

Json ActionItem::toJson() const
{
    Json out = Json::object();
    out["id"] = actionQueueTextOf(m_f.id);
    out["source"] = actionQueueTextOf(m_f.source);
    if (m_f.sourceTimestamp) {
        out["sourceTimestamp"] = actionQueueTextOf(m_f.sourceTimestamp->toUtc().toIso8601());
    }
    actionQueuePutOptional(out, "context", m_f.context);
    actionQueuePutOptional(out, "draft", m_f.draft);
    out["contextStatus"] = actionQueueTextOf(ActionQueueNames::name(m_f.contextStatus));
    out["primaryAction"] = m_f.primaryAction.toJson();
    if (m_f.payload) {
        out["payload"] = *m_f.payload;
    }
    actionQueuePutOptional(out, "phase", m_f.phase);
    if (m_f.rung) {
        out["rung"] = *m_f.rung;
    }
    actionQueuePutOptional(out, "situation", m_f.situation);
    if (m_f.options) {
        Json list = Json::array();
        for (const ActionOption& option : *m_f.options) {
            list.push_back(option.toJson());
        }
        out["options"] = std::move(list);
    }
    if (m_f.connectHint) {
        out["connectHint"] = m_f.connectHint->toJson();
    }
    actionQueuePutOptional(out, "chosenChannel", m_f.chosenChannel);
    actionQueuePutOptional(out, "draftSubject", m_f.draftSubject);
    actionQueuePutOptional(out, "recipientName", m_f.recipientName);
    actionQueuePutOptional(out, "recipientEmail", m_f.recipientEmail);
    actionQueuePutOptional(out, "recipientPhone", m_f.recipientPhone);
    out["callDispatchAvailable"] = m_f.callDispatchAvailable;
    actionQueuePutOptional(out, "recipientContactId", m_f.recipientContactId);
    actionQueuePutOptional(out, "missingInfo", m_f.missingInfo);
    if (m_f.recipientSuggestions) {
        Json list = Json::array();
        for (const RecipientSuggestion& suggestion : *m_f.recipientSuggestions) {
            list.push_back(suggestion.toJson());
        }
        out["recipientSuggestions"] = std::move(list);
    }
    return out;
}

ActionItem ActionItem::copyWith(const Changes& c) const
{
    Fields f = m_f;
    f.payload = c.payload;
    f.callDispatchAvailable = c.callDispatchAvailable;
    const auto replace = [](auto& field, const auto& change) {
        if (change) {
            field = *change;
        }
    };
    replace(f.draft, c.draft);
    replace(f.phase, c.phase);
    replace(f.rung, c.rung);
    replace(f.situation, c.situation);
    replace(f.options, c.options);
    replace(f.connectHint, c.connectHint);
    replace(f.chosenChannel, c.chosenChannel);
    replace(f.draftSubject, c.draftSubject);
    replace(f.recipientName, c.recipientName);
    replace(f.recipientEmail, c.recipientEmail);
    replace(f.recipientPhone, c.recipientPhone);
    if (c.recipientContactId) {
        f.recipientContactId = *c.recipientContactId;
    }
    if (c.missingInfo) {
        f.missingInfo = *c.missingInfo;
    }
    if (c.recipientSuggestions) {
        f.recipientSuggestions = *c.recipientSuggestions;
    }
    return ActionItem(std::move(f));
}

std::optional<QString> ActionItem::messageMode() const
{
    if (!m_f.payload) {
        return std::nullopt;
    }
    return JsonRead::optionalText(*m_f.payload, "messageMode");
}

bool ActionItem::isVip() const
{
    return m_f.payload && JsonRead::trueOnlyFlag(*m_f.payload, "vip");
}

std::optional<ActionOption> ActionItem::chosenOption() const
{
    if (!m_f.chosenChannel || !m_f.options) {
        return std::nullopt;
    }
    for (const ActionOption& option : *m_f.options) {
        if (option.channel == *m_f.chosenChannel) {
            return option;
        }
    }
    return std::nullopt;
}

std::optional<QString> ActionItem::effectiveMissingInfo() const
{
    if (m_f.missingInfo) {
        return m_f.missingInfo;
    }
    if (m_f.phase != QStringLiteral("drafted") || !m_f.chosenChannel) {
        return std::nullopt;
    }
    const QString& channel = *m_f.chosenChannel;
    const QString phone = m_f.recipientPhone.value_or(QString());
    if (channel == QLatin1String("voice")) {
        return isDialablePhone(m_f.recipientPhone)
                   ? std::nullopt
                   : std::optional<QString>(QStringLiteral("phone"));
    }
    if (channel == QLatin1String("whatsapp")) {
        return phone.isEmpty() ? std::optional<QString>(QStringLiteral("phone")) : std::nullopt;
    }
    if (channel == QLatin1String("email")) {
        return m_f.recipientEmail.value_or(QString()).isEmpty()
                   ? std::optional<QString>(QStringLiteral("email"))
                   : std::nullopt;
    }
    return std::nullopt;
}

bool operator==(const ActionItem& a, const ActionItem& b)
{
    return a.toJson() == b.toJson();
}

ActionQueue ActionQueue::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ActionQueue out;
    JsonRead::forEachObject(json, "items", [&](const Json& element) {
        out.items.append(ActionItem::fromJson(element));
    });
    JsonRead::forEachObject(json, "bulkOperators", [&](const Json& element) {
        out.bulkOperators.append(BulkOperator::fromJson(element));
    });
    out.synthesisOnEmpty = JsonRead::strictText(json, "synthesisOnEmpty");
    if (const Json* suppressed = JsonRead::lenientObject(json, "suppressed")) {
        JsonRead::readNested(
            "suppressed", [&] { out.suppressed = ActionQueueSuppression::fromJson(*suppressed); });
    }
    return out;
}

Json ActionQueue::toJson() const
{
    Json out = Json::object();
    Json list = Json::array();
    for (const ActionItem& item : items) {
        list.push_back(item.toJson());
    }
    out["items"] = std::move(list);
    Json operators = Json::array();
    for (const BulkOperator& op : bulkOperators) {
        operators.push_back(op.toJson());
    }
    out["bulkOperators"] = std::move(operators);
    out["synthesisOnEmpty"] = actionQueueTextOf(synthesisOnEmpty);
    if (suppressed) {
        out["suppressed"] = suppressed->toJson();
    }
    return out;
}

bool ActionQueue::hasRenderableContent() const
{
    return !items.isEmpty() || !synthesisOnEmpty.isEmpty() || suppressed.has_value();
}

namespace HomeWidgetPreview {

std::optional<ActionQueue> actionQueue(const HomeWidget& card)
{
    return actionQueue(card.metadata());
}

std::optional<ActionQueue> actionQueue(const Json& metadata)
{
    const Json* queue = JsonRead::lenientObject(metadata, "actionQueue");
    if (!queue) {
        return std::nullopt;
    }
    return ActionQueue::fromJson(*queue);
}

} // namespace HomeWidgetPreview

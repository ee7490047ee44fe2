#include "models/onboarding_connection_plan_records.h"

#include "utils/json_read.h"
#include "utils/json_read_lists.h"

#include <QSet>

namespace {

using Json = nlohmann::ordered_json;

// The rows of one bucket: used only when the value is a list; its objects only.
QList<ConnectionPlanRow> connectionPlanBucket(const Json* buckets, const char* key)
{
    QList<ConnectionPlanRow> rows;
    if (buckets) {
        JsonRead::forEachObject(
            *buckets, key, [&](const Json& row) { rows.append(ConnectionPlanRow::fromJson(row)); });
    }
    return rows;
}

} // namespace

ConnectVia ConnectVia::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ConnectVia via;
    via.provider = JsonRead::strictText(json, "provider");
    via.product = JsonRead::strictText(json, "product");
    return via;
}

ConnectionPlanRow ConnectionPlanRow::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ConnectionPlanRow row;
    row.provider = JsonRead::strictText(json, "provider");
    row.displayName = JsonRead::strictText(json, "displayName");
    row.why = JsonRead::strictText(json, "why");
    row.forGoalIds = JsonRead::textElementsOfList(json, "forGoalIds");
    if (const Json* via = JsonRead::lenientObject(json, "connectVia")) {
        JsonRead::readNested("connectVia", [&] { row.connectVia = ConnectVia::fromJson(*via); });
    }
    row.setupRoute = JsonRead::optionalText(json, "setupRoute");
    row.assisted = JsonRead::trueOnlyFlag(json, "assisted");
    row.assistedCategory = JsonRead::optionalText(json, "assistedCategory");
    row.requested = JsonRead::trueOnlyFlag(json, "requested");
    return row;
}

std::optional<QString> ConnectionPlanRow::requestCategory() const
{
    if (assistedCategory) {
        return assistedCategory;
    }
    static const QString prefix = QStringLiteral("assisted:");
    if (provider.startsWith(prefix)) {
        return provider.mid(prefix.size());
    }
    return std::nullopt;
}

NoConnectionNeededEntry NoConnectionNeededEntry::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    NoConnectionNeededEntry entry;
    entry.goalId = JsonRead::strictText(json, "goalId");
    entry.note = JsonRead::strictText(json, "note");
    return entry;
}

int ConnectionPlanResponse::goalCount() const
{
    QSet<QString> ids;
    for (const QList<ConnectionPlanRow>* bucket : {&connected, &needed, &optional}) {
        for (const ConnectionPlanRow& row : *bucket) {
            for (const QString& id : row.forGoalIds) {
                ids.insert(id);
            }
        }
    }
    for (const NoConnectionNeededEntry& entry : noConnectionNeeded) {
        ids.insert(entry.goalId);
    }
    return int(ids.size());
}

ConnectionPlanResponse ConnectionPlanResponse::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ConnectionPlanResponse plan;
    const Json* buckets = JsonRead::lenientObject(json, "buckets");
    JsonRead::readNested("buckets", [&] {
        plan.connected = connectionPlanBucket(buckets, "connected");
        plan.needed = connectionPlanBucket(buckets, "needed");
        plan.optional = connectionPlanBucket(buckets, "optional");
    });
    JsonRead::forEachObject(json, "noConnectionNeeded", [&](const Json& entry) {
        plan.noConnectionNeeded.append(NoConnectionNeededEntry::fromJson(entry));
    });
    plan.derivedAt = JsonRead::strictText(json, "derivedAt");
    plan.degraded = JsonRead::trueOnlyFlag(json, "degraded");
    return plan;
}

QStringList ConnectionPlanAck::skippedOf(const ConnectionPlanResponse& plan)
{
    QSet<QString> connected;
    for (const ConnectionPlanRow& row : plan.connected) {
        connected.insert(row.provider);
    }
    QStringList skipped;
    for (const QList<ConnectionPlanRow>* bucket : {&plan.needed, &plan.optional}) {
        for (const ConnectionPlanRow& row : *bucket) {
            if (!connected.contains(row.provider)) {
                skipped.append(row.provider);
            }
        }
    }
    return skipped;
}

ConnectionPlanAck::Json ConnectionPlanAck::toJson() const
{
    Json json = Json::object();
    if (!skippedProviders.isEmpty()) {
        Json list = Json::array();
        for (const QString& provider : skippedProviders) {
            list.push_back(provider.toStdString());
        }
        json["skippedProviders"] = std::move(list);
    }
    if (!choices.isEmpty()) {
        Json map = Json::object();
        for (auto it = choices.cbegin(); it != choices.cend(); ++it) {
            map[it.key().toStdString()] = it.value().toStdString();
        }
        json["choices"] = std::move(map);
    }
    return json;
}

ConnectionPlanAckResult ConnectionPlanAckResult::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ConnectionPlanAckResult result;
    result.ackedAt = JsonRead::strictText(json, "ackedAt");
    return result;
}

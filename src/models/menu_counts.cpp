#include "models/menu_counts.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

// Numeric entries only, truncated like every count; an entry beyond the range of qint64 is
// dropped like any other value that is not a count.
QMap<QString, qint64> providerCounts(const nlohmann::ordered_json& json)
{
    QMap<QString, qint64> counts;
    const nlohmann::ordered_json* object = JsonRead::lenientObject(json, "inputStreamsByProvider");
    if (!object) {
        return counts;
    }
    for (const auto& [key, value] : object->items()) {
        if (!value.is_number()) {
            continue;
        }
        try {
            const nlohmann::ordered_json entry = {{"count", value}};
            if (const auto count = JsonRead::truncatedNumber(entry, "count")) {
                counts.insert(QString::fromStdString(key), *count);
            }
        } catch (const JsonReadError&) {
        }
    }
    return counts;
}

} // namespace

MenuCounts MenuCounts::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    const auto count = [&json](const char* key) {
        return JsonRead::truncatedNumber(json, key).value_or(0);
    };
    // "mandates" is the older name, read only when "decisions" is absent.
    const std::optional<qint64> decisions = JsonRead::truncatedNumber(json, "decisions");
    return MenuCounts({
        .playbooks = count("playbooks"),
        .operatesSubjects = count("operatesSubjects"),
        .inputStreamsByProvider = providerCounts(json),
        .goals = count("goals"),
        .strategies = count("strategies"),
        .decisions = decisions ? *decisions : count("mandates"),
        .competitors = count("competitors"),
        .routines = count("routines"),
        .sequences = count("sequences"),
        .projects = count("projects"),
        .notificationsUnread = count("notificationsUnread"),
        .broadcastsPending = count("broadcastsPending"),
        .stalled = count("stalled"),
        .amplifyRequests = count("amplifyRequests"),
        .systemAlerts = count("systemAlerts"),
        .tasks = count("tasks"),
        .notes = count("notes"),
        .documents = count("documents"),
        .team = count("team"),
        .contacts = count("contacts"),
        .supporters = count("supporters"),
        .leaders = count("leaders"),
    });
}

qint64 MenuCounts::byKey(const QString& key) const
{
    static const QMap<QString, qint64 Fields::*> kKeys = {
        {QStringLiteral("playbooks"), &Fields::playbooks},
        {QStringLiteral("operatesSubjects"), &Fields::operatesSubjects},
        {QStringLiteral("goals"), &Fields::goals},
        {QStringLiteral("strategies"), &Fields::strategies},
        {QStringLiteral("decisions"), &Fields::decisions},
        {QStringLiteral("mandates"), &Fields::decisions},
        {QStringLiteral("competitors"), &Fields::competitors},
        {QStringLiteral("routines"), &Fields::routines},
        {QStringLiteral("sequences"), &Fields::sequences},
        {QStringLiteral("projects"), &Fields::projects},
        {QStringLiteral("notificationsUnread"), &Fields::notificationsUnread},
        {QStringLiteral("broadcastsPending"), &Fields::broadcastsPending},
        {QStringLiteral("stalled"), &Fields::stalled},
        {QStringLiteral("amplifyRequests"), &Fields::amplifyRequests},
        {QStringLiteral("systemAlerts"), &Fields::systemAlerts},
        {QStringLiteral("tasks"), &Fields::tasks},
        {QStringLiteral("notes"), &Fields::notes},
        {QStringLiteral("documents"), &Fields::documents},
        {QStringLiteral("team"), &Fields::team},
        {QStringLiteral("contacts"), &Fields::contacts},
        {QStringLiteral("supporters"), &Fields::supporters},
        {QStringLiteral("leaders"), &Fields::leaders},
    };
    const auto it = kKeys.constFind(key);
    return it == kKeys.constEnd() ? 0 : m_f.*(it.value());
}

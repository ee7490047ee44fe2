#include "models/setup_session_context.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

std::optional<QString> nonEmptyText(const nlohmann::ordered_json& object, const char* key)
{
    std::optional<QString> text = JsonRead::lenientText(object, key);
    if (text && text->isEmpty()) {
        return std::nullopt;
    }
    return text;
}

} // namespace

SetupSessionContext SetupSessionContext::fromMetadata(const JsonObject& metadata)
{
    const nlohmann::ordered_json& json = metadata.json();
    // Any "context" that is not an object counts as an empty one.
    static const nlohmann::ordered_json kNoContext = nlohmann::ordered_json::object();
    const nlohmann::ordered_json* found = JsonRead::lenientObject(json, "context");
    const nlohmann::ordered_json& context = found ? *found : kNoContext;
    return SetupSessionContext({
        .kind = JsonRead::strictText(json, "kind", QStringLiteral("strategy")),
        .originHint = nonEmptyText(json, "originHint"),
        .goalName = nonEmptyText(context, "goalName"),
        .existingStrategyName = nonEmptyText(context, "existingStrategyName"),
    });
}

QString SetupSessionContext::kindLabel() const
{
    if (m_f.kind.isEmpty()) {
        return QStringLiteral("Setup");
    }
    return m_f.kind.left(1).toUpper() + m_f.kind.mid(1);
}

QString SetupSessionContext::originHintLabel() const
{
    const QString hint = m_f.originHint.value_or(QString());
    if (hint == QLatin1String("new")) {
        return QStringLiteral("New");
    }
    if (hint == QLatin1String("restrategize")) {
        return QStringLiteral("Restrategize");
    }
    if (hint == QLatin1String("edit")) {
        return QStringLiteral("Edit");
    }
    if (hint == QLatin1String("dashboard-typed")) {
        return QStringLiteral("From dashboard");
    }
    return QStringLiteral("Setup");
}

#include "models/decision_execution.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

DecisionExecutionType decisionExecutionTypeFromString(const std::optional<QString>& text)
{
    return text && text->toUpper() == u"DRAFT" ? DecisionExecutionType::draft
                                               : DecisionExecutionType::conversation;
}

QString enumText(DecisionExecutionType value)
{
    return value == DecisionExecutionType::draft
               ? QStringLiteral("DecisionExecutionType.draft")
               : QStringLiteral("DecisionExecutionType.conversation");
}

DecisionExecution DecisionExecution::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    const std::optional<QString> createdAt = anyAsText(json, "createdAt");
    return DecisionExecution({
        .type = decisionExecutionTypeFromString(optionalText(json, "type")),
        .summary = optionalText(json, "summary").value_or(QString()).trimmed(),
        .status = optionalText(json, "status").value_or(QString()).trimmed(),
        .createdAt = (createdAt ? Timestamp::parseIso8601(*createdAt) : std::nullopt)
                         .value_or(Timestamp::now()),
    });
}

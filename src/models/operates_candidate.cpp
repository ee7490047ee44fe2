#include "models/operates_candidate.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

OperatesCandidate::OperatesCandidate(QString name, std::optional<QString> canonicalId)
    : m_name(std::move(name))
    , m_canonicalId(std::move(canonicalId))
{
}

OperatesCandidate OperatesCandidate::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    if (const Json* confidence = find(json, "confidence"); confidence && !confidence->is_number()) {
        throw JsonReadError(
            JsonReadError::Kind::Type, QStringLiteral("confidence"),
            QStringLiteral("expected a number, found %1").arg(typeName(*confidence)));
    }
    (void)optionalText(json, "source_evidence");
    return OperatesCandidate(strictText(json, "name"), optionalText(json, "canonical_id"));
}

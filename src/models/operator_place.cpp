#include "models/operator_place.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

OperatorPlace::OperatorPlace(QString subjectId, QString name, std::optional<QString> hint)
    : m_subjectId(std::move(subjectId))
    , m_name(std::move(name))
    , m_hint(std::move(hint))
{
}

OperatorPlace OperatorPlace::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    std::optional<QString> hint = optionalText(json, "hint");
    if (hint) {
        *hint = hint->trimmed();
        if (hint->isEmpty()) {
            hint.reset();
        }
    }
    return OperatorPlace(strictText(json, "subjectId"), strictText(json, "name"), std::move(hint));
}

bool OperatorPlace::isUsable() const
{
    return !m_subjectId.isEmpty() && !m_name.isEmpty();
}

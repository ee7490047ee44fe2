#include "models/qa_next_response.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

QANextResponse::QANextResponse(std::shared_ptr<const nlohmann::ordered_json> json)
    : m_json(json
                 ? std::move(json)
                 : std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::object()))
{
}

QANextResponse QANextResponse::fromJson(const nlohmann::ordered_json& json)
{
    if (!json.is_object() || !JsonRead::nestsWithin(json)) {
        return QANextResponse(nullptr);
    }
    return QANextResponse(std::make_shared<const nlohmann::ordered_json>(json));
}

#include "models/answer_question_event_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json AnswerQuestionEventV1::toJson() const
{
    auto response = nlohmann::ordered_json::object();
    if (!m_answer.selectedValues.isEmpty()) {
        auto values = nlohmann::ordered_json::array();
        for (const QString& value : m_answer.selectedValues) {
            values.push_back(JsonWrite::text(value));
        }
        response["selectedValues"] = std::move(values);
    }
    if (m_answer.freeText) {
        response["freeText"] = JsonWrite::text(*m_answer.freeText);
    }
    if (m_answer.confirmed) {
        response["confirmed"] = *m_answer.confirmed;
    }
    auto json = baseJson();
    json["response"] = std::move(response);
    return json;
}

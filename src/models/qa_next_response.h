#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>

// The next question of a step's question-and-answer exchange, passed on as the service sent it.
class QANextResponse final {
public:
    explicit QANextResponse(std::shared_ptr<const nlohmann::ordered_json> json);

    // Always an object.
    [[nodiscard]] const nlohmann::ordered_json& json() const { return *m_json; }
    // The payload object; anything nested deeper than the shared reading limit reads as {}.
    [[nodiscard]] static QANextResponse fromJson(const nlohmann::ordered_json& json);

private:
    std::shared_ptr<const nlohmann::ordered_json> m_json;
};

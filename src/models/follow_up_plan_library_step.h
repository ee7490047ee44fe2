#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One step of a library follow-up plan. Read-only.
class FollowUpPlanLibraryStep final {
public:
    struct Fields {
        qint64 order = 0;
        qint64 offsetMinutes = 0;
        std::optional<QString> brief = {};
    };

    explicit FollowUpPlanLibraryStep(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "brief" is any value as text; fails only for an "order" or "offsetMinutes" that is not a
    // number.
    [[nodiscard]] static FollowUpPlanLibraryStep fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] qint64 order() const { return m_f.order; }
    [[nodiscard]] qint64 offsetMinutes() const { return m_f.offsetMinutes; }
    [[nodiscard]] const std::optional<QString>& brief() const { return m_f.brief; }

private:
    Fields m_f;
};

#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One timed outreach step of a sequence. Read-only.
class SequenceStep final {
public:
    struct Fields {
        // Position in the sequence.
        qint64 order = 0;
        // The step's delay.
        qint64 offsetMinutes = 0;
        std::optional<QString> brief = {};
    };

    explicit SequenceStep(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "brief" and "channel" must be text; numbers are truncated toward zero.
    [[nodiscard]] static SequenceStep fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] qint64 order() const { return m_f.order; }
    [[nodiscard]] qint64 offsetMinutes() const { return m_f.offsetMinutes; }
    [[nodiscard]] const std::optional<QString>& brief() const { return m_f.brief; }

private:
    Fields m_f;
};

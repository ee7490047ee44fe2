#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

// One timed step of a proposed sequence; the three offsets together give its delay. Immutable.
class SequenceProposalStepV1 final {
public:
    struct Fields {
        // Position of the step.
        qint64 order = 0;
        qint64 offsetDays = 0;
        qint64 offsetHours = 0;
        qint64 offsetMinutes = 0;
        // The channel the step uses.
        QString channel = {};
        // What the step says or does.
        QString brief = {};
        // The timing in words.
        QString cadenceLabel = {};
    };

    SequenceProposalStepV1() = default;
    explicit SequenceProposalStepV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Always a step. The numbers must be whole numbers written without fraction (1.0 is a type
    // error), the texts text.
    [[nodiscard]] static SequenceProposalStepV1 fromJson(const nlohmann::ordered_json& json);
    // All seven keys in declaration order, always.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] qint64 order() const { return m_f.order; }
    [[nodiscard]] qint64 offsetDays() const { return m_f.offsetDays; }
    [[nodiscard]] qint64 offsetHours() const { return m_f.offsetHours; }
    [[nodiscard]] qint64 offsetMinutes() const { return m_f.offsetMinutes; }
    [[nodiscard]] const QString& channel() const { return m_f.channel; }
    [[nodiscard]] const QString& brief() const { return m_f.brief; }
    [[nodiscard]] const QString& cadenceLabel() const { return m_f.cadenceLabel; }

private:
    Fields m_f;
};

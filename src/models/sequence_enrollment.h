#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

enum class EnrollmentStatus { active, waiting, paused, replied, completed, stopped, unknown };

// The wire form of EnrollmentStatus.
struct EnrollmentStatusX final {
    // Upper-cased, not trimmed; absent or any other text gives unknown.
    [[nodiscard]] static EnrollmentStatus fromWire(const std::optional<QString>& text);
};

// "EnrollmentStatus.active" and so on, for diagnostics.
[[nodiscard]] QString enrollmentStatusName(EnrollmentStatus status);

// One contact's progress through one sequence. Read-only.
class SequenceEnrollment final {
public:
    struct Fields {
        QString id = {};
        EnrollmentStatus status = EnrollmentStatus::unknown;
        qint64 currentStep = 0;
        std::optional<QString> contactName = {};
        std::optional<QString> contactEmail = {};
        std::optional<QString> stage = {};
        // When the next step is due.
        std::optional<Timestamp> nextFireAt = {};
        // When the contact was last reached.
        std::optional<Timestamp> lastTouchAt = {};
    };

    explicit SequenceEnrollment(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Name and e-mail come from "contact" when it is an object.
    [[nodiscard]] static SequenceEnrollment fromJson(const nlohmann::ordered_json& json);

    // The trimmed name, else the trimmed e-mail, else "Unnamed contact".
    [[nodiscard]] QString displayContact() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] EnrollmentStatus status() const { return m_f.status; }
    [[nodiscard]] qint64 currentStep() const { return m_f.currentStep; }
    [[nodiscard]] const std::optional<QString>& contactName() const { return m_f.contactName; }
    [[nodiscard]] const std::optional<QString>& contactEmail() const { return m_f.contactEmail; }
    [[nodiscard]] const std::optional<QString>& stage() const { return m_f.stage; }
    [[nodiscard]] const std::optional<Timestamp>& nextFireAt() const { return m_f.nextFireAt; }
    [[nodiscard]] const std::optional<Timestamp>& lastTouchAt() const { return m_f.lastTouchAt; }

private:
    Fields m_f;
};

#pragma once

#include "models/sequence_step.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

enum class SequenceStatus { active, paused, archived, unknown };

// The wire form of SequenceStatus.
struct SequenceStatusX final {
    // Upper-cased, not trimmed: "archived" gives archived, " ACTIVE" or absent unknown.
    [[nodiscard]] static SequenceStatus fromWire(const std::optional<QString>& text);
};

// "SequenceStatus.active" and so on, for diagnostics.
[[nodiscard]] QString sequenceStatusName(SequenceStatus status);

// A follow-up plan: timed outreach steps that contacts are enrolled in. Read-only.
class Sequence final {
public:
    struct Fields {
        QString id = {};
        QString name = QStringLiteral("Untitled plan");
        SequenceStatus status = SequenceStatus::unknown;
        std::optional<QString> description = {};
        // Smallest order first; steps of equal order keep the order they were sent in.
        QList<SequenceStep> steps = {};
        // Stop a contact's steps once the contact replies.
        bool stopOnReply = true;
        std::optional<qint64> maxSteps = {};
        std::optional<qint64> enrollmentCount = {};
    };

    explicit Sequence(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // The enrollment count is "_count"."enrollments", read only when "_count" is an object.
    [[nodiscard]] static Sequence fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] SequenceStatus status() const { return m_f.status; }
    [[nodiscard]] const std::optional<QString>& description() const { return m_f.description; }
    [[nodiscard]] const QList<SequenceStep>& steps() const { return m_f.steps; }
    [[nodiscard]] bool stopOnReply() const { return m_f.stopOnReply; }
    [[nodiscard]] std::optional<qint64> maxSteps() const { return m_f.maxSteps; }
    [[nodiscard]] std::optional<qint64> enrollmentCount() const { return m_f.enrollmentCount; }

private:
    Fields m_f;
};

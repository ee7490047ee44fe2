#pragma once

#include "models/sequence_proposal_step_v1.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// What a sequence proposal would create: timed follow-up steps over channels, with the contacts
// to enrol. Immutable.
class SequenceProposalSpecV1 final {
public:
    struct Fields {
        QString name = {};
        std::optional<QString> description = {};
        QList<SequenceProposalStepV1> steps = {};
        // Stop the sequence for a contact who replies.
        bool stopOnReply = false;
        std::optional<qint64> maxSteps = {};
        // The contacts to enrol, as text.
        QStringList enrollContactIds = {};
    };

    explicit SequenceProposalSpecV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "name". Every object element of "steps" is a step; every element of
    // "enrollContactIds" is kept as its text form (12 -> "12", null -> "null"). Wrong types of
    // the text, flag and number fields, inside the steps too, are type errors.
    [[nodiscard]] static std::optional<SequenceProposalSpecV1>
    fromJson(const nlohmann::ordered_json& json);
    // "name", "description" (when present), "steps", "stopOnReply", "maxSteps" (when present),
    // "enrollContactIds".
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // The name the user gave in the card; not given keeps it.
    [[nodiscard]] SequenceProposalSpecV1 copyWith(std::optional<QString> name) const;

    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] const std::optional<QString>& description() const { return m_f.description; }
    [[nodiscard]] const QList<SequenceProposalStepV1>& steps() const { return m_f.steps; }
    [[nodiscard]] bool stopOnReply() const { return m_f.stopOnReply; }
    [[nodiscard]] std::optional<qint64> maxSteps() const { return m_f.maxSteps; }
    [[nodiscard]] const QStringList& enrollContactIds() const { return m_f.enrollContactIds; }

private:
    Fields m_f;
};

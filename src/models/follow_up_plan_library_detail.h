#pragma once

#include "models/follow_up_plan_library_step.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

// One library follow-up plan in full. Read-only.
class FollowUpPlanLibraryDetail final {
public:
    struct Fields {
        QString title = {};
        QString summary = {};
        QString category = {};
        bool stopOnReply = true;
        // Smallest order first; steps of equal order keep the order they were sent in.
        QList<FollowUpPlanLibraryStep> steps = {};
    };

    explicit FollowUpPlanLibraryDetail(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails only for a "stopOnReply" that is not a flag or a step that cannot be read.
    [[nodiscard]] static FollowUpPlanLibraryDetail fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const QString& summary() const { return m_f.summary; }
    [[nodiscard]] const QString& category() const { return m_f.category; }
    [[nodiscard]] bool stopOnReply() const { return m_f.stopOnReply; }
    [[nodiscard]] const QList<FollowUpPlanLibraryStep>& steps() const { return m_f.steps; }

private:
    Fields m_f;
};

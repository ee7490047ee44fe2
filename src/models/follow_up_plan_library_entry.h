#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// One ready-made follow-up plan in the library list. Read-only.
class FollowUpPlanLibraryEntry final {
public:
    struct Fields {
        // The plan's key in the library.
        QString tag = {};
        QString title = {};
        QString summary = {};
        QString category = {};
        qint64 stepCount = 0;
        // The user has imported this plan.
        bool imported = false;
    };

    explicit FollowUpPlanLibraryEntry(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails only for a "stepCount" that is not a number.
    [[nodiscard]] static FollowUpPlanLibraryEntry fromJson(const nlohmann::ordered_json& json);

    // The same entry marked imported, once its import has succeeded.
    [[nodiscard]] FollowUpPlanLibraryEntry copyWith() const;

    [[nodiscard]] const QString& tag() const { return m_f.tag; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const QString& summary() const { return m_f.summary; }
    [[nodiscard]] const QString& category() const { return m_f.category; }
    [[nodiscard]] qint64 stepCount() const { return m_f.stepCount; }
    [[nodiscard]] bool imported() const { return m_f.imported; }

private:
    Fields m_f;
};

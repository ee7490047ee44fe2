#pragma once

#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

// How many linked items of each kind a project has. Read-only.
class ProjectMemberCounts final {
public:
    struct Fields {
        qint64 note = 0;
        qint64 routine = 0;
        qint64 sequence = 0;
        qint64 subject = 0;
        qint64 task = 0;
    };

    explicit ProjectMemberCounts(Fields fields)
        : m_f(fields)
    {
    }

    // Each count is a number truncated toward zero (2.7 reads 2); text fails the reading.
    [[nodiscard]] static ProjectMemberCounts fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] qint64 note() const { return m_f.note; }
    [[nodiscard]] qint64 routine() const { return m_f.routine; }
    [[nodiscard]] qint64 sequence() const { return m_f.sequence; }
    [[nodiscard]] qint64 subject() const { return m_f.subject; }
    [[nodiscard]] qint64 task() const { return m_f.task; }

private:
    Fields m_f;
};

#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// The latest progress note of a task, as a task carries it. Read only.
class TaskProgressNotePreview final {
public:
    explicit TaskProgressNotePreview(QString comment = {})
        : m_comment(std::move(comment))
    {
    }

    // "comment" is read as the text form of any value. "createdAt" is not kept, but a present
    // value must be ISO-8601 text, else the reading fails.
    [[nodiscard]] static TaskProgressNotePreview fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& comment() const { return m_comment; }

private:
    QString m_comment;
};

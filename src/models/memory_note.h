#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One note of the assistant's memory: a standing playbook note, a daily or topic brief, or a
// capture awaiting review. Read only.
class MemoryNote final {
public:
    struct Fields {
        QString id = {};
        QString title = {};
        QString content = {};
        Timestamp updatedAt = {};
        bool hasHistory = false;
        std::optional<Timestamp> validFrom = {};
    };

    explicit MemoryNote(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "title" trimmed, "(Untitled)" when blank or absent; "updatedAt" the current time when
    // absent or not a date. "tags", "playbookTags", "source" and "subjectId" are not kept but
    // must have their types (lists, text), as must the kept keys.
    [[nodiscard]] static MemoryNote fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const QString& content() const { return m_f.content; }
    [[nodiscard]] const Timestamp& updatedAt() const { return m_f.updatedAt; }
    // True only when the note has earlier versions to show.
    [[nodiscard]] bool hasHistory() const { return m_f.hasHistory; }
    [[nodiscard]] const std::optional<Timestamp>& validFrom() const { return m_f.validFrom; }

private:
    Fields m_f;
};

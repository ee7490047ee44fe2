#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One version of a memory note, as the note's history lists it. Read only.
class MemoryHistoryEntry final {
public:
    struct Fields {
        QString title = {};
        QString content = {};
        std::optional<Timestamp> validFrom = {};
        std::optional<Timestamp> validUntil = {};
        bool current = false;
    };

    explicit MemoryHistoryEntry(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "title" trimmed. "id" and "supersededById" are not kept; every key read must be text
    // when present.
    [[nodiscard]] static MemoryHistoryEntry fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const QString& content() const { return m_f.content; }
    [[nodiscard]] const std::optional<Timestamp>& validFrom() const { return m_f.validFrom; }
    // None for the version in force.
    [[nodiscard]] const std::optional<Timestamp>& validUntil() const { return m_f.validUntil; }
    [[nodiscard]] bool current() const { return m_f.current; }

private:
    Fields m_f;
};

#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// One recorded change of a task. Read only.
class TaskHistoryEntry final {
public:
    struct Fields {
        std::optional<QString> userName = {};
        QString changeType = {};
        // The values before and after the change, as sent (text, number, flag, list or object);
        // null when absent.
        std::shared_ptr<const nlohmann::ordered_json> oldValue = {};
        std::shared_ptr<const nlohmann::ordered_json> newValue = {};
        std::optional<QString> comment = {};
        Timestamp createdAt = {};
    };

    explicit TaskHistoryEntry(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // The texts are the text form of any value; "createdAt" must be ISO-8601 text when present
    // and is the local time of reading when absent. A value nested deeper than the records keep
    // is a format error.
    [[nodiscard]] static TaskHistoryEntry fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const std::optional<QString>& userName() const { return m_f.userName; }
    [[nodiscard]] const QString& changeType() const { return m_f.changeType; }
    [[nodiscard]] const std::shared_ptr<const nlohmann::ordered_json>& oldValue() const
    {
        return m_f.oldValue;
    }
    [[nodiscard]] const std::shared_ptr<const nlohmann::ordered_json>& newValue() const
    {
        return m_f.newValue;
    }
    [[nodiscard]] const std::optional<QString>& comment() const { return m_f.comment; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_f.createdAt; }

private:
    Fields m_f;
};

#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// An existing playbook note that a proposal clashes with. Immutable.
class PlaybookConflict final {
public:
    struct Fields {
        QString noteId = {};
        // The existing note's text.
        QString content = {};
        // Why the two clash.
        QString reason = {};
    };

    PlaybookConflict() = default;
    explicit PlaybookConflict(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Never fails: each field is any value's text, empty when absent; a value that is not an
    // object reads like {}.
    [[nodiscard]] static PlaybookConflict fromJson(const nlohmann::ordered_json& json);
    // All three keys, always.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& noteId() const { return m_f.noteId; }
    [[nodiscard]] const QString& content() const { return m_f.content; }
    [[nodiscard]] const QString& reason() const { return m_f.reason; }

private:
    Fields m_f;
};

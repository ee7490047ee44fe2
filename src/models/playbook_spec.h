#pragma once

#include "models/playbook_enums.h"
#include "models/playbook_validity.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The agent's proposal of a playbook (standing knowledge the assistant follows), new or
// rewriting or merging into an existing playbook note. Immutable.
class PlaybookSpec final {
public:
    struct Fields {
        // The playbook, as markdown.
        QString content = {};
        PlaybookScope scope = PlaybookScope::business;
        // The subject the playbook is about.
        std::optional<QString> subjectId = {};
        std::optional<PlaybookValidity> validity = {};
        // A tag of the playbook's own.
        std::optional<QString> customTag = {};
        // The playbook note this proposal rewrites.
        std::optional<QString> updatesNoteId = {};
        // The playbook note this proposal merges into.
        std::optional<QString> mergesIntoNoteId = {};
    };

    // Changes for copyWith; an absent member keeps the old value.
    struct Changes {
        std::optional<QString> content = {};
        std::optional<PlaybookScope> scope = {};
    };

    // Empty content in the business scope, nothing else.
    PlaybookSpec() = default;
    explicit PlaybookSpec(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails only on a "subjectId", "customTag", "updatesNoteId" or "mergesIntoNoteId" that is
    // not text. "content" and "scope" are read as any value's text; a "validity" that is not an
    // object reads as absent; a value that is not an object reads like {}.
    [[nodiscard]] static PlaybookSpec fromJson(const nlohmann::ordered_json& json);
    // Optional keys are left out when absent or empty; a present validity is written even when
    // it is open on both sides ({}).
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] PlaybookSpec copyWith(const Changes& changes) const;

    [[nodiscard]] const QString& content() const { return m_f.content; }
    [[nodiscard]] PlaybookScope scope() const { return m_f.scope; }
    [[nodiscard]] const std::optional<QString>& subjectId() const { return m_f.subjectId; }
    [[nodiscard]] const std::optional<PlaybookValidity>& validity() const { return m_f.validity; }
    [[nodiscard]] const std::optional<QString>& customTag() const { return m_f.customTag; }
    [[nodiscard]] const std::optional<QString>& updatesNoteId() const { return m_f.updatesNoteId; }
    [[nodiscard]] const std::optional<QString>& mergesIntoNoteId() const
    {
        return m_f.mergesIntoNoteId;
    }

private:
    Fields m_f;
};

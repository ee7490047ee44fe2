#pragma once

#include "models/note.h"
#include "utils/timestamp.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One note that is a playbook, with the subject and validity its reply carries. Immutable.
class PlaybookNoteEntry final {
public:
    struct Fields {
        Note note;
        std::optional<QString> subjectId = {};
        std::optional<QString> subjectName = {};
        std::optional<Timestamp> validFrom = {};
        std::optional<Timestamp> validUntil = {};
    };

    explicit PlaybookNoteEntry(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // The whole object is the note (fails as Note::fromJson does). "subjectId" when it is
    // non-empty text (untrimmed); "metadata"."subjectName" trimmed, none when blank;
    // "metadata"."validity"."from" / "until" when text that parses as ISO-8601. Values of
    // another type read as absent.
    [[nodiscard]] static PlaybookNoteEntry fromJson(const nlohmann::ordered_json& json);

    // The distinct platforms named by the playbook tags, in tag order; "x" is "twitter".
    [[nodiscard]] QStringList platforms() const;
    // The first playbook tag that names a line of work, if any.
    [[nodiscard]] std::optional<QString> lineOfWorkCategory() const;
    // The ordinary tags (not the playbook tags) hold "playbook:temporary".
    [[nodiscard]] bool isTemporary() const;

    [[nodiscard]] const Note& note() const { return m_f.note; }
    [[nodiscard]] const std::optional<QString>& subjectId() const { return m_f.subjectId; }
    [[nodiscard]] const std::optional<QString>& subjectName() const { return m_f.subjectName; }
    [[nodiscard]] const std::optional<Timestamp>& validFrom() const { return m_f.validFrom; }
    [[nodiscard]] const std::optional<Timestamp>& validUntil() const { return m_f.validUntil; }

private:
    Fields m_f;
};

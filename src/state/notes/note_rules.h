#pragma once

#include "models/json_object.h"
#include "models/memory_history_entry.h"
#include "models/note.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The texts and decisions of the notes list, the note page and the memory page, apart from
// their widgets.
namespace NoteRules {

inline constexpr int kPageSize = 25;

// The list's identity: "<generation>|q=<query>"; a change restarts the list at page 1.
[[nodiscard]] QString listIdentity(qint64 generation, const QString& query);
// "1 note", "<n> notes", or "No notes yet." for none.
[[nodiscard]] QString listSummary(qsizetype count);
// "id", "title", "tags" (when any), "updatedAt".
[[nodiscard]] JsonObject listEntity(const Note& note);
// "id", "title", "tags" (when any), "isPrivate", "contentPreview" (when the content is not
// blank).
[[nodiscard]] JsonObject detailEntity(const Note& note);
// "Are you sure you want to delete <n> note(s)? This action cannot be undone."
[[nodiscard]] QString bulkDeleteQuestion(qsizetype count);

// "Untitled - <MM-dd-yy> - <seconds since the epoch>" of `now` (local date).
[[nodiscard]] QString defaultTitle(const QDateTime& now);
// The title a save of the "Note Details" dialog sends: the field trimmed, else defaultTitle.
[[nodiscard]] QString dialogTitle(const QString& field, const QDateTime& now);
// The tags field split at ",", each part trimmed, empty parts dropped.
[[nodiscard]] QStringList splitTags(const QString& text);
// Whether the content differs from what is saved, both trimmed: for a new note whether any
// content is typed; for an existing one without a loaded note never.
[[nodiscard]] bool hasUnsavedChanges(bool isNew, const std::optional<Note>& loaded,
                                     const QString& content);

// A memory note's text on one line: every run of white space one blank.
[[nodiscard]] QString oneLine(const QString& text);
// "d MMM" in local time (3 Mar).
[[nodiscard]] QString shortDate(const Timestamp& time);
// "current", "since <from> · current", "<from> – <until>", "until <until>", "since <from>", or
// empty.
[[nodiscard]] QString spanText(const MemoryHistoryEntry& entry);

} // namespace NoteRules

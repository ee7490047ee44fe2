#pragma once

#include "models/json_object.h"
#include "models/note.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "repositories/note_repository.h"

#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// The notes of the user as the pages use them, over a NoteRepository. Input is checked before
// anything is sent (a blank id, title or content sends nothing); failures give none or false,
// except for the list and the bulk delete, which raise them.
class NoteService final {
public:
    // A blank id gives none without a request (logged "[NoteService] Invalid note ID
    // provided"); else the repository's note. A failure is logged ("[NoteService] Failed to get
    // note <id>: <error>") and gives none.
    [[nodiscard]] QCoro::Task<std::optional<Note>> getNote(QString id);
    // Failures are logged ("[NoteService] Failed to get notes: ") and raised.
    [[nodiscard]] QCoro::Task<PaginatedResponse<Note>>
    getNotes(PaginationParams request, std::optional<QString> search = std::nullopt);
    // Title and content trimmed and not blank; tags trimmed, lower-cased, blank and repeated
    // ones dropped.
    [[nodiscard]] QCoro::Task<std::optional<Note>> createNote(QString content, bool isPrivate,
                                                              QStringList tags, QString title);
    [[nodiscard]] QCoro::Task<std::optional<Note>>
    updateNote(QString content, QString id, bool isPrivate, QStringList tags, QString title);
    [[nodiscard]] QCoro::Task<bool> deleteNote(QString id);
    // POST "/notes/bulk" with {"noteIds": ids, "action": "delete"}; failures raise
    // "Failed to perform bulk action: <error>".
    [[nodiscard]] QCoro::Task<JsonObject> performBulkAction(QStringList noteIds);
    // Either text blank gives false without a request; the feedback is sent trimmed.
    [[nodiscard]] QCoro::Task<bool> recordRelevanceFeedback(QString feedback, QString userId);

    // Trimmed, lower-cased, without blank or repeated entries, in first-seen order.
    [[nodiscard]] static QStringList normalizedTags(const QStringList& tags);

private:
    NoteRepository m_repository;
};

#pragma once

#include "models/json_object.h"
#include "models/library_playbook_detail.h"
#include "models/note.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "models/playbook_import_result.h"
#include "models/playbook_library_entry.h"
#include "repositories/playbook_note_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// The user's notes and the playbook library. Replies are read under the status envelope. Which
// failures are rethrown and which end as none or false is told per operation; each is logged
// once. Stateless: uses the shared client at each call.
class NoteRepository final {
public:
    // The four values createNote and updateNote always send, in this order.
    struct NoteValues {
        QString title = {};
        QString content = {};
        QStringList tags = {};
        bool isPrivate = false;
    };

    // The most pages and the page size of the playbook scan.
    static constexpr int kScanPageLimit = 20;
    static constexpr int kScanPageSize = 100;

    // Rethrows.
    [[nodiscard]] QCoro::Task<PaginatedResponse<Note>>
    getNotes(PaginationParams request, std::optional<QString> search = std::nullopt);
    // None on failure or when the reply is not a success.
    [[nodiscard]] QCoro::Task<std::optional<Note>> getNote(QString id);
    [[nodiscard]] QCoro::Task<std::optional<Note>> createNote(NoteValues values);
    [[nodiscard]] QCoro::Task<std::optional<Note>> updateNote(QString id, NoteValues values);
    // True exactly for a success reply; false on failure.
    [[nodiscard]] QCoro::Task<bool> deleteNote(QString id);
    // The whole reply body. Every failure, a reply that is not a success included, raises
    // RepositoryException("Failed to perform bulk action: " + the caught error's text).
    [[nodiscard]] QCoro::Task<JsonObject> performBulkAction(JsonObject action);
    [[nodiscard]] QCoro::Task<bool> recordRelevanceFeedback(QString feedback, QString userId);

    // The library requests show no error toast. Rethrows.
    [[nodiscard]] QCoro::Task<QList<PlaybookLibraryEntry>> listPlaybookLibrary();
    [[nodiscard]] QCoro::Task<std::optional<LibraryPlaybookDetail>> getLibraryPlaybook(QString tag);
    // Rethrows; a reply without a result object raises RepositoryException("Failed to import
    // playbook").
    [[nodiscard]] QCoro::Task<PlaybookImportResult> importPlaybook(QString tag);

    // Every note that is a playbook, reading at most kScanPageLimit pages of kScanPageSize
    // notes one after another. Rethrows; what was collected before a failure is dropped.
    [[nodiscard]] QCoro::Task<QList<PlaybookNoteEntry>> listPlaybookNotes();
};

#pragma once

#include "models/json_object.h"
#include "models/note.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "services/artifacts/lease_timers.h"
#include "services/net/request_scope.h"
#include "state/domain_services/note_service.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <memory>
#include <optional>

// The notes list: the server's search (taken 350 ms after the last edit, trimmed), the list's
// identity that restarts it at page 1, the selection of notes to delete together and the bulk
// delete. The pages themselves are fetched by the page's list through fetchPage().
//
// Lifetime: owned by its page. Destroying it stops the search timer and aborts the delete
// still running; nothing is announced after. UI thread only.
class NotesListController final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDebounce{350};

    explicit NotesListController(std::shared_ptr<LeaseTimers> timers = LeaseTimers::qtTimers(),
                                 QObject* parent = nullptr);
    ~NotesListController() override;

    [[nodiscard]] QString identity() const;
    [[nodiscard]] const QString& activeQuery() const { return m_query; }
    [[nodiscard]] const QString& searchText() const { return m_search; }
    [[nodiscard]] const QList<Note>& loadedNotes() const { return m_notes; }
    [[nodiscard]] const QStringList& selection() const { return m_selection; }
    [[nodiscard]] bool isSelecting() const { return m_selecting; }
    [[nodiscard]] bool isDeleting() const { return m_delete.isPending(); }
    // "Notes", or "<n> selected" while selecting.
    [[nodiscard]] QString title() const;

    // One page of the notes for the active query; the task needs nothing of the controller once
    // started.
    [[nodiscard]] static QCoro::Task<PaginatedResponse<Note>> fetchPage(PaginationParams params,
                                                                        QString query);

    // Every edit of the search field.
    void setSearchText(const QString& text);
    // The list's items after each page; the selection drops notes no longer listed.
    void itemsLoaded(const QList<Note>& notes);
    void startSelection(const QString& id);
    void toggleSelection(const QString& id);
    void exitSelection();
    // Whether a back step may leave the page; a refused one ends the selection.
    bool allowPop();
    // Deletes the selected notes (the page asked first); on success the selection ends and the
    // list starts again at page 1.
    QCoro::Task<void> deleteSelected();

Q_SIGNALS:
    void changed();
    // The list must start again (the identity changed).
    void identityChanged();
    void toast(bool success, const QString& message);

private:
    void applySearch(const QString& text);

    std::shared_ptr<LeaseTimers> m_timers;
    std::unique_ptr<LeaseTimers::Handle> m_debounce;
    NoteService m_notesService;
    QString m_search;
    QString m_query;
    qint64 m_generation = 0;
    QList<Note> m_notes;
    QStringList m_selection;
    bool m_selecting = false;
    PendingRequest m_delete;
};

// One note at "/notes/:id" ("new" for a note not yet made): loading, viewing, editing and saving,
// and the delete. A note that could not be loaded offers neither edit nor delete, so nothing
// typed can overwrite the note on the service.
//
// Lifetime: owned by its page. Destroying it aborts the request still running; nothing is
// announced after. UI thread only.
class NoteDetailController final : public QObject {
    Q_OBJECT
public:
    enum class SaveResult { saved, created, emptyContent, failed, dropped, busy };

    explicit NoteDetailController(QString id, QObject* parent = nullptr);
    ~NoteDetailController() override;

    [[nodiscard]] bool isNew() const { return m_isNew; }
    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isEditing() const { return m_editing; }
    [[nodiscard]] bool isSaving() const { return m_save.isPending(); }
    [[nodiscard]] const std::optional<Note>& note() const { return m_note; }
    // Edit and delete are offered: a new note, or one that loaded.
    [[nodiscard]] bool canEdit() const { return m_isNew || m_note.has_value(); }
    [[nodiscard]] bool canDelete() const { return !m_isNew && m_note.has_value(); }
    // "New Note", the note's title, or "Note".
    [[nodiscard]] QString title() const;
    // A save needs the "Note Details" dialog: a new note, or one without a title.
    [[nodiscard]] bool needsDetailsDialog() const;
    [[nodiscard]] bool hasUnsavedChanges(const QString& content) const;

    QCoro::Task<void> load();
    void startEditing();
    // Saves `content` (trimmed) with the dialog's values, or the note's own when no dialog was
    // needed.
    QCoro::Task<SaveResult> save(QString content, std::optional<QString> title = std::nullopt,
                                 std::optional<QStringList> tags = std::nullopt,
                                 std::optional<bool> isPrivate = std::nullopt);
    // True when the service deleted it.
    QCoro::Task<bool> remove();

Q_SIGNALS:
    void changed();
    // `kind`: 0 success, 1 error, 2 warning.
    void toast(int kind, const QString& message);
    // A created note's own location replaces "/notes/new".
    void relocated(const QString& location);

private:
    QString m_id;
    bool m_isNew;
    bool m_loading;
    bool m_editing;
    std::optional<Note> m_note;
    NoteService m_notes;
    PendingRequest m_load;
    PendingRequest m_save;
    PendingRequest m_delete;
};

#pragma once

#include "models/note.h"
#include "repositories/note_repository.h"
#include "repositories/playbook_note_entry.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

// The user's playbooks on "What I know about you", grouped into buckets (the page names them),
// each newest first; their loads, in-place edits and removals. A failed load says "Failed to
// load. Pull to retry." and keeps the playbooks read before. Loads end in changed(); an edit
// announces its start, and the caller hears the outcome of an edit or a removal.
//
// Lifetime: owned by its page. Destroying it aborts the requests still running; nothing is
// announced after. UI thread only.
class PlaybooksController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, failed, ready };
    using BucketOf = std::function<QString(const PlaybookNoteEntry& entry)>;
    using Buckets = QMap<QString, QList<PlaybookNoteEntry>>;

    explicit PlaybooksController(BucketOf bucketOf, QObject* parent = nullptr);
    ~PlaybooksController() override;

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool isLoading() const { return m_phase == Phase::loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const Buckets& buckets() const { return m_buckets; }
    // An edit's save is running.
    [[nodiscard]] bool isSaving() const { return m_save.isPending(); }

    // Not silent: the loading phase shows and the error clears first. The newest load wins.
    QCoro::Task<void> load(bool silent = false);
    // Saves `text` as the content of `before` (in `bucket`) and shows the saved note: whether it
    // went through; nothing while another save runs, or when this is gone.
    QCoro::Task<std::optional<bool>> saveContent(QString bucket, Note before, QString text);
    // Removes a playbook and drops it from its bucket: whether it went through; nothing when this
    // is gone.
    QCoro::Task<std::optional<bool>> remove(QString noteId);

Q_SIGNALS:
    void changed();

private:
    BucketOf m_bucketOf;
    NoteRepository m_repository;
    Phase m_phase = Phase::loading;
    std::optional<QString> m_error;
    Buckets m_buckets;
    PendingRequest m_load;
    PendingRequest m_save;
    RequestScope m_removes;
};

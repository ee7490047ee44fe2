#pragma once

#include "models/library_playbook_detail.h"
#include "models/playbook_library_entry.h"
#include "repositories/note_repository.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The ready-made playbooks of the library and their imports, one at a time. A failed load says
// "Could not load the playbook library. Tap to retry." and keeps the entries read before. Every
// change ends in changed().
//
// Lifetime: owned by its page. Destroying it aborts the requests still running; nothing is
// announced after. UI thread only.
class PlaybookLibraryController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, failed, ready };

    explicit PlaybookLibraryController(QObject* parent = nullptr);
    ~PlaybookLibraryController() override;

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool isLoading() const { return m_phase == Phase::loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const QList<PlaybookLibraryEntry>& entries() const { return m_entries; }
    // The tag of the import running, if any.
    [[nodiscard]] const std::optional<QString>& importingTag() const { return m_importing; }

    // Not silent: the loading phase shows and the error clears first. The newest load wins.
    QCoro::Task<void> load(bool silent = false);
    // Imports the listed entry of `tag` and marks it imported: whether it went through; nothing
    // (and no request) while another import runs, for an entry not listed or already imported,
    // or when this is gone.
    QCoro::Task<std::optional<bool>> import(QString tag);

Q_SIGNALS:
    void changed();

private:
    NoteRepository m_repository;
    Phase m_phase = Phase::loading;
    std::optional<QString> m_error;
    QList<PlaybookLibraryEntry> m_entries;
    std::optional<QString> m_importing;
    PendingRequest m_load;
    PendingRequest m_import;
};

// The full text of one library playbook and its import. A playbook that cannot be read (or has
// no tag, which sends nothing) says "Couldn't load this playbook. Try again.". Every change ends
// in changed().
//
// Lifetime: owned by its page. Destroying it aborts the requests still running; nothing is
// announced after. UI thread only.
class PlaybookReaderController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, failed, ready };

    // `imported`: the playbook is known to be among the user's already.
    explicit PlaybookReaderController(QString tag, bool imported = false,
                                      QObject* parent = nullptr);
    ~PlaybookReaderController() override;

    [[nodiscard]] const QString& tag() const { return m_tag; }
    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool isLoading() const { return m_phase == Phase::loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<LibraryPlaybookDetail>& detail() const { return m_detail; }
    [[nodiscard]] bool isImporting() const { return m_import.isPending(); }
    [[nodiscard]] bool isImported() const { return m_imported; }

    // Not silent: the loading phase shows and the error clears first. The newest load wins.
    QCoro::Task<void> load(bool silent = false);
    // Whether the import went through; nothing (and no request) once imported, while it runs,
    // without a tag, or when this is gone.
    QCoro::Task<std::optional<bool>> import();

Q_SIGNALS:
    void changed();

private:
    QString m_tag;
    NoteRepository m_repository;
    Phase m_phase = Phase::loading;
    std::optional<QString> m_error;
    std::optional<LibraryPlaybookDetail> m_detail;
    bool m_imported = false;
    PendingRequest m_load;
    PendingRequest m_import;
};

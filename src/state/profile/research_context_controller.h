#pragma once

#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

// The state of the research context's editor: the text as stored, read from the service unless
// it was handed over, and its save, one at a time (the pending save is the busy flag). A read
// ends in changed() (so does its start from another phase); a read's failure is announced first,
// with its text, for the reader to log; a save's outcome is announced for the page's toast, and a
// successful save takes the text as stored without changed().
//
// Lifetime: owned by its page (or by the route until it hands it to the page). Destroying it
// aborts the read or save still running; nothing is announced after, and an awaited save answers
// false. UI thread only.
class ResearchContextController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, notLoaded, editing };

    // A non-empty `text` is the stored text, and the editor opens on it at once.
    explicit ResearchContextController(QString text = QString(), QObject* parent = nullptr);
    ~ResearchContextController() override;

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] const QString& savedText() const { return m_savedText; }
    [[nodiscard]] bool isSaving() const { return m_save.isPending(); }

    // Reads the stored text; the newest read wins.
    QCoro::Task<void> load();
    // True when `text` is now on the service; false when it failed, when a save is already under
    // way, when there is no loaded text to save, or when the controller went away meanwhile.
    QCoro::Task<bool> save(QString text);

Q_SIGNALS:
    void changed();
    void loadFailed(const QString& error);
    void saveSucceeded();
    void saveFailed();

private:
    Phase m_phase = Phase::loading;
    QString m_savedText;
    PendingRequest m_load;
    PendingRequest m_save;
};

#pragma once

#include <QObject>
#include <QString>

#include <qcorotask.h>

class ScopeContextViewModel;

// The state of "What you run" over the app-wide scope holder, which keeps the subjects: the first
// read of the operated subjects (the phase is loading until it ends, failed or not), the later
// reloads, renames and removals, each failure logged. The reads and writes belong to the holder,
// which other screens share: closing the screen never aborts them, it only stops this controller
// from hearing of them.
//
// Lifetime: owned by its page; UI thread only.
class OperatesSubjectsController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, ready };

    explicit OperatesSubjectsController(ScopeContextViewModel& scope, QObject* parent = nullptr);
    ~OperatesSubjectsController() override;

    [[nodiscard]] ScopeContextViewModel& scope() const { return *m_scope; }
    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool isLoading() const { return m_phase == Phase::loading; }

    // The first read; ends in changed() with the phase ready.
    QCoro::Task<void> start();
    // A read of the subjects; nothing while the first one runs.
    QCoro::Task<void> reload();
    // A read after a subject was added.
    QCoro::Task<void> reloadAfterAdd();
    // Whether the rename or removal went through (false when it failed or this is gone).
    QCoro::Task<bool> rename(QString subjectId, QString name);
    QCoro::Task<bool> remove(QString subjectId);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> readSubjects();

    ScopeContextViewModel* m_scope;
    Phase m_phase = Phase::loading;
};

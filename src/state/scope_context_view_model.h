#pragma once

#include "models/subject.h"
#include "services/rest/knowledge/scope_service.h"
#include "utils/single_flight.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class WidgetOrchestrator;

// The scope of the home dashboard: one of the user's operated subjects, or none ("everything").
// The chosen subject is saved per workspace, under "scope.<lastLeaderId>.currentSubjectId" while
// a leader workspace is active and "scope.currentSubjectId" otherwise; the key is worked out
// from the stored "lastLeaderId" at every read and write. Every change of scope is pushed to
// the dashboard orchestrator; a push made before the orchestrator is registered reaches it when
// it is. UI thread only.
class ScopeContextViewModel final : public QObject {
    Q_OBJECT
public:
    explicit ScopeContextViewModel(QObject* parent = nullptr);
    ~ScopeContextViewModel() override;

    [[nodiscard]] const QList<Subject>& availableSubjects() const { return m_subjects; }
    [[nodiscard]] const std::optional<QString>& currentSubjectId() const { return m_currentId; }
    // The listed subject with the current id; none while the list does not hold it.
    [[nodiscard]] std::optional<Subject> currentSubject() const;
    [[nodiscard]] bool isRestoring() const { return m_restore->isRunning(); }
    [[nodiscard]] ScopeService& scopeService() { return m_service; }

    // Reads the saved scope of the active workspace, reloads the subjects and pushes the
    // scope. A call while one runs joins it.
    QCoro::Task<void> restoreFromStorage();
    // Fetches the subjects and drops a saved scope that is not among them. A failed fetch
    // keeps the scope: it cannot tell that the subject is gone. Notifies once.
    QCoro::Task<void> loadAvailable();
    // An empty id is none. Throws std::runtime_error when the choice cannot be saved; the
    // previous scope then stays, unpushed and unannounced.
    QCoro::Task<void> setCurrent(std::optional<QString> subjectId);
    // Forgets the scope in memory (the old workspace's saved scope stays), pushes none and
    // restores the new workspace's scope.
    QCoro::Task<void> onActiveTeamChanged();

    // Removes the saved scope of every workspace (each preference key starting with "scope.")
    // and pushes none. Changes no holder's in-memory state and never fails.
    static QCoro::Task<void> clearForSignOut();

    // Each adds, renames or removes through the scope service, then reloads the subjects;
    // failures reach the caller and skip the reload.
    QCoro::Task<Subject> addOperates(std::optional<QString> canonicalId = std::nullopt,
                                     std::optional<QString> category = std::nullopt,
                                     std::optional<QString> name = std::nullopt);
    QCoro::Task<Subject> renameOperates(QString subjectId, QString name);
    QCoro::Task<void> removeOperates(QString subjectId);

    // The preference key of the active workspace's scope.
    [[nodiscard]] static QString storageKey();

    // How a scope reaches the registered orchestrator; the root's holders install it. With
    // none installed, pushes go nowhere.
    using ScopeReceiver =
        std::function<void(WidgetOrchestrator& orchestrator, const std::optional<QString>& scope)>;
    static void setScopeReceiver(ScopeReceiver receiver);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> restoreOnce();
    void pushScope(const std::optional<QString>& scope);
    QCoro::Task<void> deliverWhenRegistered();

    ScopeService m_service;
    QList<Subject> m_subjects;
    std::optional<QString> m_currentId;
    // Shared with a running restore, which may outlive this holder (a restart drops it).
    std::shared_ptr<SingleFlight<void>> m_restore = std::make_shared<SingleFlight<void>>();
    // The latest scope that found no orchestrator yet.
    std::optional<std::optional<QString>> m_pendingScope;
    bool m_waitingForOrchestrator = false;
};

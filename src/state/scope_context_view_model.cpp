#include "state/scope_context_view_model.h"

#include "services/app_wide/service_locator.h"
#include "services/stores/preferences_store.h"
#include "services/stores/session_keys.h"
#include "state/dashboard/widget_orchestrator.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

const QString kPrefix = QStringLiteral("scope.");

ScopeContextViewModel::ScopeReceiver& receiver()
{
    static ScopeContextViewModel::ScopeReceiver value;
    return value;
}

WidgetOrchestrator* registeredOrchestrator()
{
    try {
        return &ServiceLocator::instance().widgetOrchestrator();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

// False when there is no orchestrator to take it. A failing receiver counts as delivered: the
// next choice or restore pushes again.
bool deliver(WidgetOrchestrator* orchestrator, const std::optional<QString>& scope)
{
    if (!orchestrator) {
        return false;
    }
    if (receiver()) {
        try {
            const auto push = receiver();
            push(*orchestrator, scope);
        } catch (...) {
        }
    }
    return true;
}

QString idText(const std::optional<QString>& id)
{
    return id ? *id : QStringLiteral("null");
}

} // namespace

ScopeContextViewModel::ScopeContextViewModel(QObject* parent)
    : QObject(parent)
{
}

ScopeContextViewModel::~ScopeContextViewModel() = default;

void ScopeContextViewModel::setScopeReceiver(ScopeReceiver value)
{
    receiver() = std::move(value);
}

QString ScopeContextViewModel::storageKey()
{
    const auto leader = PreferencesStore::instance().getString(SessionKeys::lastLeaderId);
    if (leader && !leader->isEmpty()) {
        return kPrefix + *leader + QStringLiteral(".currentSubjectId");
    }
    return kPrefix + QStringLiteral("currentSubjectId");
}

std::optional<Subject> ScopeContextViewModel::currentSubject() const
{
    if (!m_currentId) {
        return std::nullopt;
    }
    for (const auto& subject : m_subjects) {
        if (subject.id() == *m_currentId) {
            return subject;
        }
    }
    return std::nullopt;
}

void ScopeContextViewModel::pushScope(const std::optional<QString>& scope)
{
    if (deliver(registeredOrchestrator(), scope)) {
        m_pendingScope.reset();
        return;
    }
    m_pendingScope = scope;
    if (!m_waitingForOrchestrator) {
        deliverWhenRegistered();
    }
}

// One waiter at a time; it hands over the latest pending scope, not the first.
QCoro::Task<void> ScopeContextViewModel::deliverWhenRegistered()
{
    QPointer self(this);
    m_waitingForOrchestrator = true;
    WidgetOrchestrator* orchestrator = nullptr;
    while (!orchestrator) {
        try {
            orchestrator = co_await ServiceLocator::instance().widgetOrchestratorAsync();
        } catch (...) {
            // Timed out: keep waiting while a scope is still pending.
        }
        if (!self) {
            co_return;
        }
        if (!m_pendingScope) {
            m_waitingForOrchestrator = false;
            co_return;
        }
    }
    m_waitingForOrchestrator = false;
    const auto scope = *m_pendingScope;
    m_pendingScope.reset();
    deliver(orchestrator, scope);
}

QCoro::Task<void> ScopeContextViewModel::restoreFromStorage()
{
    const auto flight = m_restore;
    co_await flight->run([this]() -> QCoro::Task<void> { return restoreOnce(); });
}

QCoro::Task<void> ScopeContextViewModel::restoreOnce()
{
    QPointer self(this);
    const QString key = storageKey();
    auto stored = PreferencesStore::instance().getString(key);
    if (stored && stored->isEmpty()) {
        stored.reset();
    }
    m_currentId = stored;
    debugPrint(lcOffice(), QStringLiteral("[ScopeContext] Restored from storage (") + key +
                               QStringLiteral("): ") + idText(stored));
    co_await loadAvailable();
    if (!self) {
        co_return;
    }
    pushScope(m_currentId);
}

QCoro::Task<void> ScopeContextViewModel::loadAvailable()
{
    QPointer self(this);
    ScopeService::SubjectFetch fetched = co_await m_service.fetchOperatesSubjects();
    if (!self) {
        co_return;
    }
    m_subjects = std::move(fetched.subjects);
    if (m_currentId && !fetched.failed) {
        const QString id = *m_currentId;
        const bool listed = std::any_of(m_subjects.cbegin(), m_subjects.cend(),
                                        [&id](const Subject& s) { return s.id() == id; });
        if (!listed) {
            PreferencesStore::instance().remove(storageKey());
            m_currentId.reset();
            debugPrint(lcOffice(), QStringLiteral("[ScopeContext] Cleared stale currentSubjectId"));
            pushScope(std::nullopt);
        }
    }
    Q_EMIT changed();
}

QCoro::Task<void> ScopeContextViewModel::setCurrent(std::optional<QString> subjectId)
{
    if (subjectId && subjectId->isEmpty()) {
        subjectId.reset();
    }
    const std::optional<QString> before = m_currentId;
    m_currentId = subjectId;
    auto& prefs = PreferencesStore::instance();
    const QString key = storageKey();
    const std::optional<QString> storedBefore = prefs.getString(key);
    const bool saved = subjectId ? prefs.setString(key, *subjectId) : prefs.remove(key);
    if (!saved) {
        // Memory and the store's own copy go back, so the next read finds the old scope.
        m_currentId = before;
        if (storedBefore) {
            prefs.setString(key, *storedBefore);
        } else {
            prefs.remove(key);
        }
        throw std::runtime_error("Could not save the scope");
    }
    debugPrint(lcOffice(), subjectId
                               ? QStringLiteral("[ScopeContext] Set current scope: ") + *subjectId
                               : QStringLiteral("[ScopeContext] Cleared current scope"));
    Q_EMIT changed();
    pushScope(subjectId);
    co_return;
}

QCoro::Task<void> ScopeContextViewModel::onActiveTeamChanged()
{
    m_currentId.reset();
    pushScope(std::nullopt);
    Q_EMIT changed();
    co_await restoreFromStorage();
}

QCoro::Task<void> ScopeContextViewModel::clearForSignOut()
{
    const std::exception_ptr failure = failureOf([] {
        auto& prefs = PreferencesStore::instance();
        int removed = 0;
        for (const QString& key : prefs.keys()) {
            if (key.startsWith(kPrefix)) {
                prefs.remove(key);
                ++removed;
            }
        }
        debugPrint(lcOffice(), QStringLiteral("[ScopeContext] Cleared ") +
                                   QString::number(removed) +
                                   QStringLiteral(" persisted focus key(s)"));
    });
    if (failure) {
        debugPrint(lcOffice(), QStringLiteral("[ScopeContext] Could not clear persisted focus: ") +
                                   AsyncErrors::describe(failure));
    }
    deliver(registeredOrchestrator(), std::nullopt);
    co_return;
}

QCoro::Task<Subject> ScopeContextViewModel::addOperates(std::optional<QString> canonicalId,
                                                        std::optional<QString> category,
                                                        std::optional<QString> name)
{
    QPointer self(this);
    Subject subject = co_await m_service.addOperates(std::move(canonicalId), std::move(category),
                                                     std::move(name));
    if (self) {
        co_await loadAvailable();
    }
    co_return Subject(subject);
}

QCoro::Task<Subject> ScopeContextViewModel::renameOperates(QString subjectId, QString name)
{
    QPointer self(this);
    Subject subject = co_await m_service.renameOperates(std::move(subjectId), std::move(name));
    if (self) {
        co_await loadAvailable();
    }
    co_return Subject(subject);
}

QCoro::Task<void> ScopeContextViewModel::removeOperates(QString subjectId)
{
    QPointer self(this);
    co_await m_service.removeOperates(std::move(subjectId));
    if (self) {
        co_await loadAvailable();
    }
}

#include "state/scope_context_view_model.h"

#include "services/preferences_store.h"
#include "utils/console.h"

#include <exception>

ScopeContextViewModel::ScopeContextViewModel(QObject* parent) : QObject(parent) {}

void ScopeContextViewModel::onActiveTeamChanged()
{
    ++m_activeTeamChanges;
}

QCoro::Task<void> ScopeContextViewModel::clearForSignOut()
{
    try {
        auto& prefs = PreferencesStore::instance();
        int removed = 0;
        for (const QString& key : prefs.keys()) {
            if (key.startsWith(QLatin1String("scope."))) {
                prefs.remove(key);
                ++removed;
            }
        }
        debugPrint(QStringLiteral("[ScopeContext] Cleared ") + QString::number(removed) +
                   QStringLiteral(" persisted focus key(s)"));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ScopeContext] Could not clear persisted focus: ") +
                   QString::fromUtf8(e.what()));
    }
    // No scope is pushed: the dashboard orchestrator is not part of this build yet.
    co_return;
}

#include "services/widget_orchestrator.h"

#include "state/widget_provider.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <algorithm>

WidgetOrchestrator::WidgetOrchestrator(QObject* parent)
    : QObject(parent)
{
}

WidgetOrchestrator::~WidgetOrchestrator() = default;

QCoro::Task<void> WidgetOrchestrator::initialize()
{
    if (m_initialized) {
        co_return;
    }
    m_initialized = true;
}

void WidgetOrchestrator::registerProvider(std::shared_ptr<WidgetProvider> provider)
{
    if (!provider) {
        debugPrint(lcDash(), QStringLiteral("[WidgetOrchestrator] Ignored an empty provider"));
        return;
    }
    const QString id = provider->moduleId();
    const bool known = std::any_of(m_providers.cbegin(), m_providers.cend(),
                                   [&id](const auto& p) { return p->moduleId() == id; });
    if (known) {
        return;
    }
    // After every provider of the same or a higher priority.
    const auto at = std::upper_bound(
        m_providers.begin(), m_providers.end(), provider->priority(),
        [](int priority, const auto& existing) { return priority > existing->priority(); });
    m_providers.insert(at, std::move(provider));
}

void WidgetOrchestrator::setScope(std::optional<QString> subjectId)
{
    if (subjectId == m_scope) {
        return;
    }
    const auto text = [](const std::optional<QString>& scope) {
        return scope ? *scope : QStringLiteral("null");
    };
    debugPrint(lcDash(), QStringLiteral("[WidgetOrchestrator] Scope change: ") + text(m_scope) +
                             QStringLiteral(" → ") + text(subjectId));
    m_scope = std::move(subjectId);
    Q_EMIT scopeChanged();
}

QCoro::Task<void> WidgetOrchestrator::resetForTeamSwitch()
{
    m_scope.reset();
    m_initialized = false;
    debugPrint(lcDash(), QStringLiteral("[WidgetOrchestrator] Reset for team switch"));
    co_return;
}

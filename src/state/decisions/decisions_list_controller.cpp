#include "state/decisions/decisions_list_controller.h"

#include "state/decisions/decision_rule_text.h"
#include "state/decisions/decision_scope.h"
#include "utils/decision_display_utils.h"

#include <QSet>

DecisionsListController::DecisionsListController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_repository(std::move(inputs.repository))
    , m_scope(std::move(inputs.scope))
{
}

DecisionsListController::~DecisionsListController() = default;

QCoro::Task<PaginatedResponse<Decision>> DecisionsListController::fetchPage(PaginationParams params)
{
    const std::optional<QString> status = m_status;
    // Started before the await: a capturing temporary inside a co_await expression is not
    // destroyed reliably by every compiler.
    auto running =
        m_pages.run([this, params, status] { return m_repository.getDecisions(params, status); });
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return PaginatedResponse<Decision>();
    }
    if (outcome.failed()) {
        outcome.rethrow();
    }
    co_return std::move(outcome.value());
}

void DecisionsListController::setLoadedRules(const QList<Decision>& rules)
{
    m_rules = rules;
    m_hasRules = !m_rules.isEmpty();
    QSet<QString> ids;
    for (const Decision& rule : m_rules) {
        ids.insert(rule.id());
    }
    for (auto it = m_overrides.begin(); it != m_overrides.end();) {
        // A rule whose removal is still on its way keeps it until the reply.
        if (!ids.contains(it.key()) && it->isIdle()) {
            it = m_overrides.erase(it);
        } else {
            ++it;
        }
    }
    Q_EMIT rulesLoaded();
    Q_EMIT changed();
}

QString DecisionsListController::listKey() const
{
    return m_status ? QStringLiteral("status=") + *m_status : QStringLiteral("all");
}

void DecisionsListController::setStatusFilter(const std::optional<QString>& status)
{
    if (status == m_status) {
        return;
    }
    m_status = status;
    m_pages.cancelAll();
    Q_EMIT listReset();
    Q_EMIT changed();
}

void DecisionsListController::setScopeFilter(const std::optional<QString>& key)
{
    if (key == m_scope) {
        return;
    }
    m_scope = key;
    Q_EMIT changed();
}

void DecisionsListController::setAutoSendFilter(bool autoSend)
{
    if (autoSend == m_autoSend) {
        return;
    }
    m_autoSend = autoSend;
    Q_EMIT changed();
}

void DecisionsListController::setSearchText(const QString& text)
{
    if (text == m_search) {
        return;
    }
    m_search = text;
    Q_EMIT changed();
}

void DecisionsListController::clearFilters()
{
    const bool statusChanged = m_status.has_value();
    m_status.reset();
    m_scope.reset();
    m_autoSend = false;
    m_search.clear();
    if (statusChanged) {
        m_pages.cancelAll();
        Q_EMIT listReset();
    }
    Q_EMIT changed();
}

QList<DecisionAction> DecisionsListController::responsesOf(const Decision& rule) const
{
    const auto it = m_overrides.constFind(rule.id());
    return it == m_overrides.constEnd() ? rule.actions() : it->shown();
}

bool DecisionsListController::matchesFilters(const Decision& rule) const
{
    const QString search = m_search.trimmed().toLower();
    if (!search.isEmpty() && !rule.condition().toLower().contains(search)) {
        return false;
    }
    if (const DecisionScope::FilterOption* option = DecisionScope::filterOption(m_scope);
        option && option->matches && !option->matches(rule.boundTo())) {
        return false;
    }
    if (m_autoSend && !decisionCanSendOnItsOwn(DecisionRuleText::facts(responsesOf(rule)))) {
        return false;
    }
    return true;
}

bool DecisionsListController::controlsVisible() const
{
    return m_hasRules || m_status || m_scope || m_autoSend || !m_search.trimmed().isEmpty();
}

QString DecisionsListController::noMatchMessage() const
{
    const bool searching = !m_search.trimmed().isEmpty();
    if (!(searching || m_scope || m_autoSend) || !m_hasRules) {
        return {};
    }
    for (const Decision& rule : m_rules) {
        if (matchesFilters(rule)) {
            return {};
        }
    }
    if (searching) {
        return QStringLiteral("Nothing matches your search.");
    }
    if (m_autoSend) {
        return QStringLiteral("No rules send on their own yet.");
    }
    return QStringLiteral("No rules apply here.");
}

bool DecisionsListController::emptyIsFiltered() const
{
    return m_status || m_scope || m_autoSend;
}

QString DecisionsListController::summary() const
{
    return DecisionRuleText::listSummary(m_rules);
}

const Decision* DecisionsListController::ruleById(const QString& id) const
{
    for (const Decision& rule : m_rules) {
        if (rule.id() == id) {
            return &rule;
        }
    }
    return nullptr;
}

QCoro::Task<void> DecisionsListController::removeResponse(QString ruleId, qsizetype index)
{
    const Decision* rule = ruleById(ruleId);
    if (!rule) {
        co_return;
    }
    const QList<DecisionAction> responses = responsesOf(*rule);
    if (index < 0 || index >= responses.size()) {
        co_return;
    }
    auto it = m_overrides.find(ruleId);
    if (it == m_overrides.end()) {
        it = m_overrides.insert(ruleId, DecisionActionQueue(rule->actions()));
    }
    it->enqueue({DecisionActionQueue::removing(responses.at(index))});
    Q_EMIT changed();
    auto draining = drain(std::move(ruleId));
    co_await std::move(draining);
}

bool DecisionsListController::isSavingResponses(const QString& ruleId) const
{
    const auto it = m_overrides.constFind(ruleId);
    return it != m_overrides.constEnd() && it->isSending();
}

QCoro::Task<void> DecisionsListController::drain(QString ruleId)
{
    while (true) {
        auto it = m_overrides.find(ruleId);
        if (it == m_overrides.end()) {
            co_return;
        }
        std::optional<QList<DecisionAction>> next = it->startNext();
        if (!next) {
            co_return;
        }
        auto running = m_saves.run([this, list = std::move(*next), ruleId] {
            return m_repository.updateDecisionActions(list, ruleId);
        });
        auto outcome = co_await std::move(running);
        if (outcome.dropped()) {
            co_return;
        }
        std::optional<QList<DecisionAction>> stored;
        if (outcome.succeeded() && outcome.value()) {
            stored = outcome.value()->actions();
        }
        it = m_overrides.find(ruleId);
        if (it != m_overrides.end()) {
            it->settle(stored);
        }
        Q_EMIT changed();
        if (stored) {
            Q_EMIT responseRemoved();
        } else {
            Q_EMIT responseRemoveFailed();
        }
    }
}

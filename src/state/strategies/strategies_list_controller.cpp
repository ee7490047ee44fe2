#include "state/strategies/strategies_list_controller.h"

#include "state/strategies/strategy_text.h"

namespace {

QString strategyStatusWire(StrategyStatus status)
{
    return StrategyText::statusName(status).toUpper();
}

} // namespace

StrategiesListController::StrategiesListController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_goalId(std::move(inputs.goalId))
    , m_service(std::move(inputs.service))
{
}

StrategiesListController::~StrategiesListController() = default;

QCoro::Task<PaginatedResponse<Strategy>>
StrategiesListController::fetchPage(PaginationParams params)
{
    const std::optional<QString> status =
        m_status ? std::optional<QString>(strategyStatusWire(*m_status)) : std::nullopt;
    const StrategyService service = m_service;
    const std::optional<QString> goalId = m_goalId;
    auto running = m_pages.run([service, goalId, params, status] {
        return service.listStrategiesPaginated(goalId, params, status);
    });
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return PaginatedResponse<Strategy>();
    }
    if (outcome.failed()) {
        outcome.rethrow();
    }
    PaginatedResponse<Strategy> page = std::move(outcome.value());
    QList<Strategy> kept;
    for (const Strategy& strategy : page.items()) {
        if (!isAbandonedSetupDraft(strategy)) {
            kept.append(strategy);
        }
    }
    if (kept.size() == page.items().size()) {
        co_return page;
    }
    co_return PaginatedResponse<Strategy>(std::move(kept), page.pagination(), page.metadata());
}

void StrategiesListController::setLoadedStrategies(const QList<Strategy>& strategies)
{
    m_loaded = strategies;
    m_hasStrategies = !m_loaded.isEmpty();
    Q_EMIT strategiesLoaded();
    Q_EMIT changed();
}

QString StrategiesListController::listKey() const
{
    return QStringLiteral("status=") +
           (m_status ? strategyStatusWire(*m_status) : QStringLiteral("any"));
}

void StrategiesListController::setStatusFilter(const std::optional<StrategyStatus>& status)
{
    if (status == m_status) {
        return;
    }
    m_status = status;
    m_pages.cancelAll();
    Q_EMIT listReset();
    Q_EMIT changed();
}

void StrategiesListController::setSearchText(const QString& text)
{
    const QString search = text.trimmed().toLower();
    if (search == m_search) {
        return;
    }
    m_search = search;
    Q_EMIT changed();
}

bool StrategiesListController::matchesSearch(const Strategy& strategy) const
{
    return m_search.isEmpty() || strategy.name().toLower().contains(m_search) ||
           strategy.narrative().toLower().contains(m_search);
}

bool StrategiesListController::controlsVisible() const
{
    return m_hasStrategies || m_status.has_value();
}

bool StrategiesListController::noMatch() const
{
    if (m_search.isEmpty() || !m_hasStrategies) {
        return false;
    }
    for (const Strategy& strategy : m_loaded) {
        if (matchesSearch(strategy)) {
            return false;
        }
    }
    return true;
}

bool StrategiesListController::isAbandonedSetupDraft(const Strategy& strategy)
{
    return strategy.status() == StrategyStatus::pending &&
           strategy.name().trimmed() == QStringLiteral("(draft — Setup Session)");
}

nlohmann::ordered_json StrategiesListController::listItem(const Strategy& strategy)
{
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    item["id"] = strategy.id().toStdString();
    item["name"] = strategy.name().toStdString();
    item["status"] = strategyStatusWire(strategy.status()).toStdString();
    if (!strategy.goalIds().isEmpty()) {
        nlohmann::ordered_json ids = nlohmann::ordered_json::array();
        for (const QString& id : strategy.goalIds()) {
            ids.push_back(id.toStdString());
        }
        item["goalIds"] = std::move(ids);
    }
    return item;
}

QString StrategiesListController::listSummary(const QList<Strategy>& strategies)
{
    QStringList labels;
    QList<int> counts;
    for (const Strategy& strategy : strategies) {
        const QString label = StrategyText::statusLabel(strategy.status());
        const qsizetype at = labels.indexOf(label);
        if (at < 0) {
            labels.append(label);
            counts.append(1);
        } else {
            ++counts[at];
        }
    }
    QStringList parts;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        parts.append(QString::number(counts.at(i)) + u' ' + labels.at(i));
    }
    return parts.join(QStringLiteral(", "));
}

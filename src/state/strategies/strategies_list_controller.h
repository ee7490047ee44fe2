#pragma once

#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "models/strategy.h"
#include "services/net/request_scope.h"
#include "services/rest/office/strategy_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <optional>

// The strategies list, for one goal or for all: the rows the paged list has loaded (abandoned
// setup drafts left out), the status filter the service applies, and the search applied to the
// loaded rows.
//
// Lifetime: owned by the page. Destroying it aborts the page load still running; its caller is
// told it was dropped and nothing is announced after.
class StrategiesListController final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 25;

    struct Inputs {
        // The route's "goalId" query value, read once.
        std::optional<QString> goalId = std::nullopt;
        StrategyService service = {};
    };

    explicit StrategiesListController(Inputs inputs, QObject* parent = nullptr);
    ~StrategiesListController() override;

    // The paged list's fetch: one page under the status filter, without the setup drafts the
    // user never finished (the paging totals still count them). A failure is raised.
    QCoro::Task<PaginatedResponse<Strategy>> fetchPage(PaginationParams params);
    // What the paged list hands over after each load: every row loaded so far.
    void setLoadedStrategies(const QList<Strategy>& strategies);

    [[nodiscard]] const std::optional<QString>& goalId() const { return m_goalId; }
    // "status=ACTIVE" or "status=any": a new key means a new list, loaded from page 1.
    [[nodiscard]] QString listKey() const;
    [[nodiscard]] const std::optional<StrategyStatus>& statusFilter() const { return m_status; }
    // Does nothing when the status is the current one.
    void setStatusFilter(const std::optional<StrategyStatus>& status);
    void setSearchText(const QString& text);

    [[nodiscard]] const QList<Strategy>& loadedStrategies() const { return m_loaded; }
    [[nodiscard]] bool hasStrategies() const { return m_hasStrategies; }
    [[nodiscard]] bool matchesSearch(const Strategy& strategy) const;
    [[nodiscard]] bool controlsVisible() const;
    // The search hides every loaded row.
    [[nodiscard]] bool noMatch() const;

    // A PENDING strategy named "(draft — Setup Session)": a setup the user left.
    [[nodiscard]] static bool isAbandonedSetupDraft(const Strategy& strategy);
    // One published item: id, name, the wire status, and the goal ids when there are some.
    [[nodiscard]] static nlohmann::ordered_json listItem(const Strategy& strategy);
    // "2 Running, 1 Draft": the count per status label in the order the labels first occur.
    [[nodiscard]] static QString listSummary(const QList<Strategy>& strategies);

Q_SIGNALS:
    void changed();
    // The loaded rows changed (after a load): what the assistant is shown.
    void strategiesLoaded();
    // A filter change: the list starts again from page 1 under listKey().
    void listReset();

private:
    std::optional<QString> m_goalId;
    StrategyService m_service;
    RequestScope m_pages;
    QList<Strategy> m_loaded;
    bool m_hasStrategies = false;
    std::optional<StrategyStatus> m_status;
    QString m_search;
};

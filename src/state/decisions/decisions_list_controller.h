#pragma once

#include "models/decision.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "repositories/decision_repository.h"
#include "services/net/request_scope.h"
#include "state/decisions/decision_action_queue.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The standing rules list: the rules the paged list has loaded, the filters (the status one
// applied by the service, the scope, auto-send and search ones on the loaded rules), and the
// response options removed on this page. Removals of one rule are sent one at a time.
//
// Lifetime: owned by the page. Destroying it aborts the page loads and saves still running;
// their callers are told they were dropped and nothing is announced after.
class DecisionsListController final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 25;

    struct Inputs {
        DecisionRepository repository = {};
        // The route's "scope" query value, read once.
        std::optional<QString> scope = std::nullopt;
    };

    explicit DecisionsListController(Inputs inputs, QObject* parent = nullptr);
    ~DecisionsListController() override;

    // The paged list's fetch: one page under the status filter. A transport failure is raised.
    QCoro::Task<PaginatedResponse<Decision>> fetchPage(PaginationParams params);
    // What the paged list hands over after each load: every rule loaded so far.
    void setLoadedRules(const QList<Decision>& rules);

    // "status=ACTIVE" or "all": a new key means a new list, loaded from page 1.
    [[nodiscard]] QString listKey() const;

    [[nodiscard]] const std::optional<QString>& statusFilter() const { return m_status; }
    [[nodiscard]] const std::optional<QString>& scopeFilter() const { return m_scope; }
    [[nodiscard]] bool autoSendFilter() const { return m_autoSend; }
    [[nodiscard]] const QString& searchText() const { return m_search; }
    // Each does nothing when the value is the current one.
    void setStatusFilter(const std::optional<QString>& status);
    void setScopeFilter(const std::optional<QString>& key);
    void setAutoSendFilter(bool autoSend);
    void setSearchText(const QString& text);
    void clearFilters();

    [[nodiscard]] const QList<Decision>& loadedRules() const { return m_rules; }
    [[nodiscard]] bool hasRules() const { return m_hasRules; }
    // The rule's responses as changed on this page, else its own.
    [[nodiscard]] QList<DecisionAction> responsesOf(const Decision& rule) const;
    [[nodiscard]] bool matchesFilters(const Decision& rule) const;
    [[nodiscard]] bool controlsVisible() const;
    // The line shown in place of the list when filters hide every loaded rule, else empty.
    [[nodiscard]] QString noMatchMessage() const;
    // The empty state's kind: a status, scope or auto-send filter is set.
    [[nodiscard]] bool emptyIsFiltered() const;
    // For the assistant: "3 active, 2 paused".
    [[nodiscard]] QString summary() const;

    // Leaves out the response at `index` of the rule, shows that at once and saves the rest.
    QCoro::Task<void> removeResponse(QString ruleId, qsizetype index);
    [[nodiscard]] bool isSavingResponses(const QString& ruleId) const;

Q_SIGNALS:
    void changed();
    // The loaded rules changed (after a load): what the assistant is shown.
    void rulesLoaded();
    // A status change: the list starts again from page 1 under listKey().
    void listReset();
    void responseRemoved();
    void responseRemoveFailed();

private:
    QCoro::Task<void> drain(QString ruleId);
    [[nodiscard]] const Decision* ruleById(const QString& id) const;

    DecisionRepository m_repository;
    RequestScope m_pages;
    RequestScope m_saves;
    QList<Decision> m_rules;
    bool m_hasRules = false;
    QHash<QString, DecisionActionQueue> m_overrides;
    std::optional<QString> m_status;
    std::optional<QString> m_scope;
    bool m_autoSend = false;
    QString m_search;
};

#pragma once

#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "models/team_member.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>

// The state of the team page: the workspace's members page by page (20 a page, in the service's
// order), the counts per role over the members loaded so far, and the next page on demand.
//
// A first page the service could not give is a failed read ("Failed to load team members") with
// a retry, never an empty team. A further page that fails changes nothing: the page number stays
// and the next ask tries the same page again. While a further page loads, another ask sends
// nothing. UI thread only.
//
// Lifetime: owned by the page. Destroying the controller cancels its requests; nothing of it is
// touched after.
class TeamListController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, empty, content };

    static constexpr int kPageSize = 20;

    struct Inputs {
        // One page of members; throws when the service could not give it.
        std::function<QCoro::Task<PaginatedResponse<TeamMember>>(PaginationParams page)> fetchPage;
    };

    // The role tiles: exact, case-sensitive role values.
    struct RoleCounts {
        int total = 0;
        int admins = 0;
        int members = 0;
        int viewers = 0;
    };

    explicit TeamListController(Inputs inputs, QObject* parent = nullptr);
    ~TeamListController() override;

    // Loads the first page (not awaited).
    void start();
    // The first page again, replacing the members; also the page's refresh and retry. Never
    // throws.
    QCoro::Task<void> load();
    // The next page, unless the first page or a further page is loading or there is none. Never
    // throws.
    QCoro::Task<void> loadMore();

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] const QString& errorText() const { return m_errorText; }
    [[nodiscard]] const QList<TeamMember>& members() const { return m_members; }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] bool isLoadingMore() const { return m_more.isPending(); }
    [[nodiscard]] RoleCounts roleCounts() const;

Q_SIGNALS:
    // Any of the state above changed.
    void changed();

private:
    Inputs m_inputs;
    Phase m_phase = Phase::loading;
    QString m_errorText;
    QList<TeamMember> m_members;
    bool m_hasMore = true;
    int m_page = 1;
    PendingRequest m_first;
    PendingRequest m_more;
};

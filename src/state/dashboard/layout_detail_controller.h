#pragma once

#include "services/net/request_scope.h"
#include "services/rest/dashboard/dashboard_service.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

struct HomeCardRequests;

// The state of a card's drill-down layout: the snapshot of one layout (for one subject, when
// given), whether it is loading, and the text of a failed load. Of overlapping loads only the
// newest applies. Lifetime: owned by its page; destroying it aborts the load in flight, whose
// answer then changes nothing. UI thread only.
class LayoutDetailController final : public QObject {
    Q_OBJECT
public:
    using GetLayout = std::function<QCoro::Task<LayoutSnapshot>(QString layoutId,
                                                                std::optional<QString> subjectId)>;

    // Defaults: DashboardService::getLayout, HomeCardRequests::overServices().
    explicit LayoutDetailController(GetLayout getLayout = {},
                                    std::shared_ptr<const HomeCardRequests> cardRequests = {},
                                    QObject* parent = nullptr);

    // Fetches the layout; a failure is logged and shown as "I couldn't load this right now.".
    QCoro::Task<void> load(QString layoutId, std::optional<QString> subjectId);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<LayoutSnapshot>& snapshot() const { return m_snapshot; }
    // Handed to the section tiles.
    [[nodiscard]] const std::shared_ptr<const HomeCardRequests>& cardRequests() const
    {
        return m_cardRequests;
    }

Q_SIGNALS:
    void changed();

private:
    GetLayout m_getLayout;
    std::shared_ptr<const HomeCardRequests> m_cardRequests;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<LayoutSnapshot> m_snapshot;
    // Last, so that it is destroyed first (see RequestScope).
    PendingRequest m_load;
};

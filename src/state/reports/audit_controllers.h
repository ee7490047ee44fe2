#pragma once

#include "models/audit_report.h"
#include "models/screen_snapshot.h"
#include "services/artifacts/lease_timers.h"
#include "services/net/request_scope.h"
#include "services/rest/analytics/audit_service.h"
#include "services/rest/knowledge/competitor_service.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// The state of the audit screen: the past audits, the competitor rows with the persons chosen
// for a new audit, the analysis period and the request that starts an audit (one at a time).
// Every reload selects every competitor person again.
//
// Lifetime: owned by its page. Destroying it aborts the load and the audit request still
// running; nothing is announced after. UI thread only.
class AuditController final : public QObject {
    Q_OBJECT
public:
    struct Services {
        AuditService audits;
        CompetitorService competitors;
        // The user the audit is for: the leader of the active workspace, else the signed-in
        // user; none without either.
        std::function<std::optional<QString>()> effectiveUserId;
    };

    explicit AuditController(Services services, QObject* parent = nullptr);
    ~AuditController() override;

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isTriggering() const { return m_trigger.isPending(); }
    [[nodiscard]] const QList<AuditReport>& reports() const { return m_reports; }
    [[nodiscard]] const QList<Competitor>& competitors() const { return m_competitors; }
    // Person ids, in the order they were chosen.
    [[nodiscard]] const QStringList& selectedIds() const { return m_selected; }
    [[nodiscard]] const QString& preset() const { return m_preset; }
    [[nodiscard]] const QDateTime& rangeStart() const { return m_start; }
    [[nodiscard]] const QDateTime& rangeEnd() const { return m_end; }
    [[nodiscard]] bool includeCompetitors() const { return m_include; }
    [[nodiscard]] bool isCustomShown() const { return m_customShown; }
    // As many ids chosen as there are rows (a person with two rows keeps this false).
    [[nodiscard]] bool allSelected() const;

    QCoro::Task<void> load();
    // "7d", "14d" or "30d": the period ending now, custom range hidden; anything else nothing.
    void selectPreset(const QString& preset);
    // Shows the custom range without changing the dates.
    void chooseCustom();
    // The bounds of the two pickers: start from 365 days ago up to the range end, end from the
    // range start up to now.
    [[nodiscard]] std::pair<QDate, QDate> startBounds() const;
    [[nodiscard]] std::pair<QDate, QDate> endBounds() const;
    // A picked day (local midnight); a day outside the picker's bounds changes nothing.
    void setCustomStart(const QDate& day);
    void setCustomEnd(const QDate& day);
    void toggleIncludeCompetitors();
    // Removes the person when chosen, else adds it at the end.
    void toggleCompetitor(const QString& personId);
    // "Select all" / "Deselect all".
    void toggleSelectAll();
    // Starts an audit over the range; ignored while one starts or without a user.
    QCoro::Task<void> trigger();

    // "audit.controls" and "audit.reports".
    [[nodiscard]] ScreenSnapshot snapshot() const;

Q_SIGNALS:
    void changed();
    void toast(bool success, const QString& title, const QString& message);

private:
    [[nodiscard]] QStringList allPersonIds() const;

    Services m_services;
    bool m_loading = true;
    QList<AuditReport> m_reports;
    QList<Competitor> m_competitors;
    QStringList m_selected;
    QString m_preset = QStringLiteral("30d");
    QDateTime m_start;
    QDateTime m_end;
    bool m_include = true;
    bool m_customShown = false;
    PendingRequest m_load;
    PendingRequest m_trigger;
};

// One audit report, fetched again 10 s after each fetch that finds it still being generated:
// the next fetch is timed from the end of the previous one, so slow replies never overlap.
// Refresh fetches at once and restarts the period.
//
// Lifetime: owned by its page. Destroying it stops the timer and aborts the fetch still
// running; nothing is sent or announced after. UI thread only.
class AuditReportController final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollInterval{10000};

    struct Services {
        AuditService audits;
        // Default: QTimers.
        std::shared_ptr<LeaseTimers> timers;
        // Hands a web address to the system browser; true when taken.
        std::function<bool(const QUrl&)> openExternal;
    };

    AuditReportController(Services services, QString reportId, QObject* parent = nullptr);
    ~AuditReportController() override;

    [[nodiscard]] const QString& reportId() const { return m_id; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<AuditReport>& report() const { return m_report; }
    [[nodiscard]] bool isPolling() const { return static_cast<bool>(m_timer); }
    // The tabs shown ("Overview", "You", ...), empty for one column; set anew on every fetch
    // that ends the processing.
    [[nodiscard]] const QStringList& tabs() const { return m_tabs; }

    // Fetches now; also Refresh (restarts the poll period).
    QCoro::Task<void> fetch();
    QCoro::Task<void> downloadPdf();

    // "id", "status", "dateRange", "platforms" (when not empty), "userCount",
    // "includeCompetitors".
    [[nodiscard]] static nlohmann::ordered_json serialize(const AuditReport& report);

Q_SIGNALS:
    void changed();
    // The tabs were made anew: the page returns to the first.
    void tabsReset();
    void toast(bool success, const QString& title, const QString& message);

private:
    Services m_services;
    QString m_id;
    bool m_loading = true;
    std::optional<AuditReport> m_report;
    QStringList m_tabs;
    std::unique_ptr<LeaseTimers::Handle> m_timer;
    PendingRequest m_fetch;
    PendingRequest m_pdf;
};

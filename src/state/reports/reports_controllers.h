#pragma once

#include "models/report_detail.h"
#include "models/reports_list_response.h"
#include "models/screen_snapshot.h"
#include "services/net/request_scope.h"
#include "services/rest/analytics/reports_service.h"
#include "services/rest/knowledge/mentions_dossier_service.h"
#include "state/reports/report_rules.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <memory>
#include <optional>

// The state of one list of the reports index (subjects, goals, mentions dossiers or audits) and
// the request for a fresh dossier on the user. The compiling flag is the single flight of that
// request: it holds from the request through the reload that follows a success.
//
// Lifetime: owned by its page. Destroying it aborts the load and the dossier request still
// running; nothing is announced after. UI thread only.
class ReportsIndexController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, empty, content };

    struct Services {
        ReportsService reports;
        std::shared_ptr<MentionsDossierService> dossiers;
    };

    ReportsIndexController(ReportRules::Kind kind, Services services, QObject* parent = nullptr);
    ~ReportsIndexController() override;

    [[nodiscard]] ReportRules::Kind kind() const { return m_kind; }
    [[nodiscard]] Phase phase() const;
    [[nodiscard]] bool isCompiling() const { return m_compiling; }
    [[nodiscard]] const ReportsListResponse& index() const { return m_index; }
    [[nodiscard]] const QList<SpecialReportItem>& specialRows() const { return m_special; }

    // Loads the kind's list; the retry of the error panel too.
    QCoro::Task<void> load();
    // Asks for a fresh dossier on the user over `period` ("1d", "7d", "30d", "1y"), then
    // reloads. Ignored while compiling.
    QCoro::Task<void> compileSelfDossier(QString period);

    // The page's snapshot: source and module "reports.<kind>".
    [[nodiscard]] ScreenSnapshot snapshot() const;

Q_SIGNALS:
    void changed();
    // A toast for the user: a success ("On it") or an error.
    void toast(bool success, const QString& title, const QString& message);

private:
    // False when the load was dropped (the owner is gone or a newer load replaced it).
    QCoro::Task<bool> reload();

    ReportRules::Kind m_kind;
    Services m_services;
    bool m_loading = true;
    bool m_failed = false;
    bool m_compiling = false;
    ReportsListResponse m_index;
    QList<SpecialReportItem> m_special;
    PendingRequest m_load;
    PendingRequest m_compile;
};

// The state of one report page: the report once read, or the failure of its read. The newest
// load wins.
//
// Lifetime: owned by its page. Destroying it aborts the load still running; nothing is
// announced after. UI thread only.
class ReportDetailController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, content };

    ReportDetailController(ReportsService service, QString reportId, QObject* parent = nullptr);
    ~ReportDetailController() override;

    [[nodiscard]] const QString& reportId() const { return m_id; }
    [[nodiscard]] Phase phase() const;
    [[nodiscard]] const std::optional<ReportDetail>& report() const { return m_report; }
    // "Report" while nothing is loaded or the title is empty.
    [[nodiscard]] QString title() const;

    QCoro::Task<void> load();

    // The entity the assistant reads: "id", "title", "kind", "period", then "periodLabel" and
    // "anchorSubjectName" when not blank, and "generatedAt".
    [[nodiscard]] static nlohmann::ordered_json serialize(const ReportDetail& report);

Q_SIGNALS:
    void changed();

private:
    ReportsService m_service;
    QString m_id;
    bool m_loading = true;
    bool m_failed = false;
    std::optional<ReportDetail> m_report;
    PendingRequest m_load;
};

#pragma once

#include "models/audit_report.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

class DioClient;

// Reads the social-media audit reports on the API host. Absorbs every failure: a failed call
// writes one line to the console log and yields nothing. Keeps no state between calls; a call
// may outlive the object that started it.
// The outcome of starting an audit: whether it started, and a text for the user when the
// service gave one.
struct AuditTriggerResult {
    bool success = false;
    std::optional<QString> message = {};
};

class AuditService final {
public:
    explicit AuditService(DioClient& client);

    // GET "/sm-audit/latest": the report under "data" when "status" is "success" and "data" is
    // present; nothing otherwise. Never throws.
    [[nodiscard]] QCoro::Task<std::optional<AuditReport>> getLatestReport() const;
    // GET "/sm-audit/reports" (page 1, limit 10): the reports of "data" when "status" is
    // "success"; an empty list otherwise.
    [[nodiscard]] QCoro::Task<QList<AuditReport>> getReports() const;
    // GET "/sm-audit/reports/" + id.
    [[nodiscard]] QCoro::Task<std::optional<AuditReport>> getReportDetail(QString reportId) const;
    // GET "/sm-audit/reports/" + id + "/pdf": "data"."signedUrl".
    [[nodiscard]] QCoro::Task<std::optional<QString>> getPdfUrl(QString reportId) const;
    // POST "/sm-audit" with "userIds", "startDate", "endDate", "includeCompetitors" and
    // "competitorUserIds" when given. A failure gives success off with the service's "message"
    // or "Failed to start audit".
    [[nodiscard]] QCoro::Task<AuditTriggerResult>
    triggerAudit(QStringList userIds, QString startDate, QString endDate, bool includeCompetitors,
                 std::optional<QStringList> competitorUserIds = std::nullopt) const;

private:
    DioClient* m_client;
};

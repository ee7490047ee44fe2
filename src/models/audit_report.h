#pragma once

#include "utils/timestamp.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// One run of the social-media audit: its status while the service works on it, the audited
// accounts and period, and the results. Read-only.
class AuditReport final {
public:
    struct Fields {
        QString id;
        QString status = QStringLiteral("PENDING");
        Timestamp startDate;
        Timestamp endDate;
        QStringList platforms;
        bool includeCompetitors = false;
        QStringList auditedUserIds;
        qint64 userCount = 1;
        std::optional<QString> dashboardTeaser;
        std::optional<QString> executiveBriefing;
        // Kept unchanged; null when absent.
        std::shared_ptr<const nlohmann::ordered_json> aiAnalysis;
        std::optional<QString> errorMessage;
        Timestamp createdAt;
        QMap<QString, QString> auditedUsers;
    };

    explicit AuditReport(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Strict: a present, non-null key of the wrong JSON type fails the read (as does a date that
    // does not parse). A missing date reads as the current local time. "pdfFileName",
    // "warnings" and "completedAt" are checked for their type and not kept.
    [[nodiscard]] static AuditReport fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const Fields& fields() const { return m_f; }
    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& status() const { return m_f.status; }
    [[nodiscard]] const QStringList& platforms() const { return m_f.platforms; }

    [[nodiscard]] bool isCompleted() const;
    // "PROCESSING" or "PENDING".
    [[nodiscard]] bool isProcessing() const;
    [[nodiscard]] bool isFailed() const;
    // The dashboard teaser when not empty, else the executive briefing when not empty.
    [[nodiscard]] std::optional<QString> displaySummary() const;
    // "M/D/YYYY - M/D/YYYY" without leading zeros, each date in the zone it was read with.
    [[nodiscard]] QString dateRangeLabel() const;

private:
    Fields m_f;
};

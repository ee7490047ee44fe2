#include "models/audit_report.h"

#include "utils/json_read.h"

#include <QDate>
#include <QDateTime>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

Timestamp dateOrNow(const Json& json, const char* key)
{
    return JsonRead::strictTime(json, key).value_or(Timestamp::now());
}

QString dayText(const Timestamp& time)
{
    const QDate day = time.toQDateTime().date();
    return QStringLiteral("%1/%2/%3").arg(day.month()).arg(day.day()).arg(day.year());
}

} // namespace

AuditReport AuditReport::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    Fields f;
    f.id = JsonRead::strictText(json, "id");
    f.status = JsonRead::strictText(json, "status", QStringLiteral("PENDING"));
    f.startDate = dateOrNow(json, "startDate");
    f.endDate = dateOrNow(json, "endDate");
    f.platforms = JsonRead::textList(json, "platforms");
    f.includeCompetitors = JsonRead::strictFlag(json, "includeCompetitors");
    f.auditedUserIds = JsonRead::textList(json, "auditedUserIds");
    f.userCount = JsonRead::strictInt(json, "userCount", 1);
    f.dashboardTeaser = JsonRead::optionalText(json, "dashboardTeaser");
    f.executiveBriefing = JsonRead::optionalText(json, "executiveBriefing");
    f.aiAnalysis = JsonRead::strictObjectCopy(json, "aiAnalysis");
    f.errorMessage = JsonRead::optionalText(json, "errorMessage");
    f.createdAt = dateOrNow(json, "createdAt");
    if (const Json* users = JsonRead::strictObject(json, "auditedUsers")) {
        for (auto it = users->begin(); it != users->end(); ++it) {
            f.auditedUsers.insert(QString::fromStdString(it.key()), JsonRead::textForm(*it));
        }
    }
    (void)JsonRead::optionalText(json, "pdfFileName");
    (void)JsonRead::textList(json, "warnings");
    (void)JsonRead::strictTime(json, "completedAt");
    return AuditReport(std::move(f));
}

bool AuditReport::isCompleted() const
{
    return m_f.status == QStringLiteral("COMPLETED");
}

bool AuditReport::isProcessing() const
{
    return m_f.status == QStringLiteral("PROCESSING") || m_f.status == QStringLiteral("PENDING");
}

bool AuditReport::isFailed() const
{
    return m_f.status == QStringLiteral("FAILED");
}

std::optional<QString> AuditReport::displaySummary() const
{
    for (const auto* text : {&m_f.dashboardTeaser, &m_f.executiveBriefing}) {
        if (*text && !(*text)->isEmpty()) {
            return **text;
        }
    }
    return std::nullopt;
}

QString AuditReport::dateRangeLabel() const
{
    return dayText(m_f.startDate) + QStringLiteral(" - ") + dayText(m_f.endDate);
}

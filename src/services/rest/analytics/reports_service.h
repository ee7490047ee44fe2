#pragma once

#include "models/report_detail.h"
#include "models/reports_list_response.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// The client of the user's reports. Keeps no state; talks to the API host through the shared
// DioClient.
class ReportsService final {
public:
    // GET "/reports": the "data" object read as the list, or the body itself when it has a
    // "groups" list; any other body is the empty list. Failures are logged
    // ("[ReportsService] list failed: ") and raised.
    [[nodiscard]] QCoro::Task<ReportsListResponse> list() const;
    // GET "/reports/special" ("capability" only when given): the body when it has a "rows"
    // list, else its "data" object, else the empty list. Failures are logged and raised.
    [[nodiscard]] QCoro::Task<SpecialReportsListResponse>
    listSpecial(std::optional<QString> capability = std::nullopt) const;
    // The id of the subject's first weekly report, else of its first report; none when the
    // subject has no group or its group no report, and on any failure (logged).
    [[nodiscard]] QCoro::Task<std::optional<QString>>
    getLatestReportIdForSubject(QString subjectId) const;
    // GET "/reports/" + id. A reply object whose "id" is text is the report itself; else its
    // "data" object is; any other reply fails with the format error "Unexpected /reports/:id
    // response shape". Every failure is logged ("[ReportsService] getReport(<id>) failed:
    // <error>") and raised to the caller.
    [[nodiscard]] QCoro::Task<ReportDetail> getReport(QString id) const;
};

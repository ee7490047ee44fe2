#pragma once

#include "models/report_detail.h"

#include <QString>

#include <qcorotask.h>

// The client of the user's reports. Keeps no state; talks to the API host through the shared
// DioClient.
class ReportsService final {
public:
    // GET "/reports/" + id. A reply object whose "id" is text is the report itself; else its
    // "data" object is; any other reply fails with the format error "Unexpected /reports/:id
    // response shape". Every failure is logged ("[ReportsService] getReport(<id>) failed:
    // <error>") and raised to the caller.
    [[nodiscard]] QCoro::Task<ReportDetail> getReport(QString id) const;
};

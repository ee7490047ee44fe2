#pragma once

#include "models/audit_report.h"

#include <qcorotask.h>

#include <optional>

class DioClient;

// Reads the social-media audit reports on the API host. Absorbs every failure: a failed call
// writes one line to the console log and yields nothing. Keeps no state between calls; a call
// may outlive the object that started it.
class AuditService final {
public:
    explicit AuditService(DioClient& client);

    // GET "/sm-audit/latest": the report under "data" when "status" is "success" and "data" is
    // present; nothing otherwise. Never throws.
    [[nodiscard]] QCoro::Task<std::optional<AuditReport>> getLatestReport() const;

private:
    DioClient* m_client;
};

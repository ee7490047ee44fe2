#pragma once

#include "models/json_object.h"

#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

class DioClient;

// Mention dossiers: an administrator's dossier on any subject (e-mailed as a PDF), the user's own
// dossier, today's mentions, one dossier report and its PDF link. Holds only the client, which
// must outlive every call. Failures of the HTTP client reach the caller unchanged; refusals of
// the service raise an error carrying its message.
class MentionsDossierService final {
public:
    struct DossierRequest {
        QString subjectName;
        QString recipientEmail;
        QStringList aliases = {};
        std::optional<QString> twitterHandle = {};
        std::optional<QString> linkedinHandle = {};
        QStringList regions = {};
        QStringList languages = {};
        // "1d", "7d" or "30d"; not sent when empty.
        QString period = {};
    };

    struct SelfDossierOutcome {
        bool dispatched = false;
        QString message;
        QString reportId;
    };

    explicit MentionsDossierService(DioClient& client);

    // POST "/dossier/mentions". A JSON object reply must have "status" "success"; a reply that
    // is not JSON (empty, plain text) is a failure too.
    [[nodiscard]] QCoro::Task<void> requestDossier(DossierRequest request);
    // POST "/dossier/mentions/self" with {"period": period}.
    [[nodiscard]] QCoro::Task<SelfDossierOutcome> requestSelfDossier(QString period);
    // GET "/dossier/mentions/current": "data" when "success" is true.
    [[nodiscard]] QCoro::Task<JsonObject> getCurrentMentions();
    // GET "/dossier/mentions/reports/" + id: "data" when "status" is "success".
    [[nodiscard]] QCoro::Task<JsonObject> getReport(QString reportId);
    // GET "/dossier/mentions/reports/" + id + "/pdf": "data"."signedUrl", or none.
    [[nodiscard]] QCoro::Task<std::optional<QString>> getReportPdfUrl(QString reportId);

private:
    DioClient* m_client;
};

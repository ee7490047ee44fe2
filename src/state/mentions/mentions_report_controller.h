#pragma once

#include "models/json_object.h"
#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <memory>
#include <optional>

class MentionsDossierService;

// One compiled mentions dossier: its read, again on every load(), and the link of its PDF. A
// failed read keeps the data of an earlier one and reports its error's text. Without a service
// every call fails with "No mentions service.". UI thread only.
//
// Lifetime: owned by its page. Destroying it aborts the reads in flight (the dossier's and every
// PDF link's); their callers are told they were dropped, and nothing is announced after.
class MentionsReportController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, content };

    MentionsReportController(QString reportId, std::shared_ptr<MentionsDossierService> service,
                             QObject* parent = nullptr);
    ~MentionsReportController() override;

    // Reads the dossier; a newer load drops the answer of an older one. Never throws.
    QCoro::Task<void> load();
    // The signed link of the dossier's PDF (none while there is none), or the read's failure.
    // Links asked for at once are all read.
    [[nodiscard]] QCoro::Task<RequestOutcome<std::optional<QString>>> pdfLink();

    [[nodiscard]] const QString& reportId() const { return m_reportId; }
    // Loading until a first read has ended, and while any read of the dossier runs.
    [[nodiscard]] Phase phase() const;
    [[nodiscard]] bool isLoading() const { return m_load.isPending(); }
    // The text of the last read's failure; none after a read that ended well, or while reading.
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<JsonObject>& data() const { return m_data; }

Q_SIGNALS:
    // The phase, the error or the data changed.
    void changed();

private:
    QString m_reportId;
    std::shared_ptr<MentionsDossierService> m_service;
    std::optional<QString> m_error;
    std::optional<JsonObject> m_data;
    // Last, so that they are destroyed first: a read still running is told it was dropped.
    PendingRequest m_load;
    RequestScope m_pdfLinks;
};

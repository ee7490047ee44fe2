#pragma once

#include "services/net/request_scope.h"
#include "services/rest/knowledge/mentions_dossier_service.h"

#include <QObject>

#include <qcorotask.h>

#include <memory>

// The administrators' request for a one-off mentions dossier: one request at a time, which is
// the form's busy flag. Without a service a request fails with "No mentions service.". UI thread
// only.
//
// Lifetime: owned by its page. Destroying it aborts the request in flight; its caller is told it
// was dropped, and nothing is announced after.
class MentionsRequestController final : public QObject {
    Q_OBJECT
public:
    using Request = MentionsDossierService::DossierRequest;

    explicit MentionsRequestController(std::shared_ptr<MentionsDossierService> service,
                                       QObject* parent = nullptr);
    ~MentionsRequestController() override;

    // Sends `request`: its value when the service took it, its failure, or dropped (also at once
    // while another request runs).
    [[nodiscard]] QCoro::Task<RequestOutcome<void>> submit(Request request);
    [[nodiscard]] bool isSubmitting() const { return m_send.isPending(); }

Q_SIGNALS:
    // isSubmitting() changed.
    void changed();

private:
    std::shared_ptr<MentionsDossierService> m_service;
    // Last, so that it is destroyed first: a request still running is told it was dropped.
    PendingRequest m_send;
};

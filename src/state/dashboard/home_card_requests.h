#pragma once

#include "models/dashboard_config.h"
#include "models/json_object.h"
#include "models/period_activity_report.h"
#include "state/domain_services/contact_service.h"
#include "utils/timestamp.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// What the home dashboard's cards ask the service for, handed to them as plain calls so that a
// card never reaches a service itself: the drafted outreach of an action queue, the review of a
// captured memory, a tracker's check-in, the briefing's reports and the card catalogue. Each call
// starts its request when called and fails as the service's call does (its error types pass
// through unchanged, for the cards' messages). The dashboard's controller holds the app's
// (overServices()); a card given none refuses every call with std::logic_error.
struct HomeCardRequests {
    // POST "/pending-actions/<id>/compose"... : see DecisionDraftActionApi.
    std::function<QCoro::Task<void>(QString id, QString channel, std::optional<QString> edited)>
        approveDraft;
    std::function<QCoro::Task<JsonObject>(QString id, QString channel)> composeDraft;
    std::function<QCoro::Task<void>(QString id, Timestamp until)> holdDraft;
    std::function<QCoro::Task<void>(QString pendingActionId)> reopenDraft;
    // POST "/pending-actions/<id>/reject" with {"reason"}.
    std::function<QCoro::Task<void>(QString id, QString reason)> rejectAction;
    // POST "/pending-actions/<id>/approve" without a body.
    std::function<QCoro::Task<void>(QString id)> approveAction;
    // POST "/pending-actions/bulk-approve" with {"pendingActionIds"}: the reply's bytes.
    std::function<QCoro::Task<QByteArray>(QStringList ids)> bulkApprove;
    std::function<QCoro::Task<void>(QString contactId, ContactService::ContactUpdate update)>
        updateContact;
    // A captured memory: kept (with the edited text when not blank) or discarded.
    std::function<QCoro::Task<void>(QString id, std::optional<QString> edited)> keepMemory;
    std::function<QCoro::Task<void>(QString id)> discardMemory;
    // A tracked stream: paused, or reported broken.
    std::function<QCoro::Task<void>(QString streamId)> pauseTracker;
    std::function<QCoro::Task<void>(QString streamId)> reportTrackerBroken;
    // The briefing: a period's activity report, and a subject's latest report id.
    std::function<QCoro::Task<PeriodActivityReport>(QString window, std::optional<QString> module,
                                                    std::optional<QString> subject)>
        activityReport;
    std::function<QCoro::Task<std::optional<QString>>(QString subjectId)> latestReportFor;
    // GET "/dashboard/widget-catalog".
    std::function<QCoro::Task<QList<CatalogEntry>>()> widgetCatalog;

    // Every call over the app's services on the shared client (one shared set).
    [[nodiscard]] static std::shared_ptr<const HomeCardRequests> overServices();
    // `requests`, or calls that all refuse when it is null.
    [[nodiscard]] static const HomeCardRequests&
    orNone(const std::shared_ptr<const HomeCardRequests>& requests);
};

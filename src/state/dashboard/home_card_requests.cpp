#include "state/dashboard/home_card_requests.h"

#include "services/rest/analytics/reports_service.h"
#include "services/rest/connections/tracking_health_api.h"
#include "services/rest/dashboard/dashboard_config_service.h"
#include "services/rest/knowledge/memory_api.h"
#include "services/rest/knowledge/memory_review_api.h"
#include "services/rest/pending_actions/decision_draft_action_api.h"
#include "services/rest/pending_actions/pending_action_detail_api.h"
#include "services/rest/pending_actions/pending_queue_api.h"

#include <stdexcept>

namespace {

template <typename T> QCoro::Task<T> refused()
{
    throw std::logic_error("The home card requests are not available here.");
    co_return T();
}

template <> QCoro::Task<void> refused<void>()
{
    throw std::logic_error("The home card requests are not available here.");
    co_return;
}

HomeCardRequests refusingEverything()
{
    HomeCardRequests none;
    none.approveDraft = [](QString, QString, std::optional<QString>) { return refused<void>(); };
    none.composeDraft = [](QString, QString) { return refused<JsonObject>(); };
    none.holdDraft = [](QString, Timestamp) { return refused<void>(); };
    none.reopenDraft = [](QString) { return refused<void>(); };
    none.rejectAction = [](QString, QString) { return refused<void>(); };
    none.approveAction = [](QString) { return refused<void>(); };
    none.bulkApprove = [](QStringList) { return refused<QByteArray>(); };
    none.updateContact = [](QString, ContactService::ContactUpdate) { return refused<void>(); };
    none.keepMemory = [](QString, std::optional<QString>) { return refused<void>(); };
    none.discardMemory = [](QString) { return refused<void>(); };
    none.pauseTracker = [](QString) { return refused<void>(); };
    none.reportTrackerBroken = [](QString) { return refused<void>(); };
    none.activityReport = [](QString, std::optional<QString>, std::optional<QString>) {
        return refused<PeriodActivityReport>();
    };
    none.latestReportFor = [](QString) { return refused<std::optional<QString>>(); };
    none.widgetCatalog = [] { return refused<QList<CatalogEntry>>(); };
    return none;
}

QCoro::Task<void> updateContactOf(QString contactId, ContactService::ContactUpdate update)
{
    QCoro::Task<Contact> save =
        ContactService().updateContact(std::move(contactId), std::move(update));
    (void)co_await std::move(save);
}

const TrackingHealthApi& trackingHealthApi()
{
    static const TrackingHealthApi api;
    return api;
}

QCoro::Task<void> answered(QCoro::Task<HttpResponse> call)
{
    (void)co_await std::move(call);
}

QCoro::Task<QByteArray> bytesOf(QCoro::Task<HttpResponse> call)
{
    const HttpResponse reply = co_await std::move(call);
    co_return reply.bytes();
}

QCoro::Task<QList<CatalogEntry>> catalogOf()
{
    DashboardConfigService service;
    co_return co_await service.getWidgetCatalog();
}

} // namespace

std::shared_ptr<const HomeCardRequests> HomeCardRequests::overServices()
{
    // They hold nothing: one set serves every card.
    static const std::shared_ptr<const HomeCardRequests> shared = [] {
        auto requests = std::make_shared<HomeCardRequests>();
        requests->approveDraft = [](QString id, QString channel, std::optional<QString> edited) {
            return DecisionDraftActionApi::instance().approve(std::move(id), std::move(channel),
                                                              std::move(edited));
        };
        requests->composeDraft = [](QString id, QString channel) {
            return DecisionDraftActionApi::instance().compose(std::move(id), std::move(channel));
        };
        requests->holdDraft = [](QString id, Timestamp until) {
            return DecisionDraftActionApi::instance().hold(std::move(id), until);
        };
        requests->reopenDraft = [](QString id) {
            return DecisionDraftActionApi::instance().reopen(std::move(id));
        };
        requests->rejectAction = [](QString id, QString reason) {
            return answered(PendingActionDetailApi::reject(std::move(id), std::move(reason)));
        };
        requests->approveAction = [](QString id) {
            return answered(PendingQueueApi::decideRow(std::move(id), false, true));
        };
        requests->bulkApprove = [](QStringList ids) {
            return bytesOf(PendingQueueApi::bulk(std::move(ids), true));
        };
        requests->updateContact = updateContactOf;
        requests->keepMemory = [](QString id, std::optional<QString> edited) {
            return MemoryReviewApi::instance().approve(std::move(id), std::move(edited));
        };
        requests->discardMemory = [](QString id) {
            return MemoryReviewApi::instance().reject(std::move(id));
        };
        requests->pauseTracker = [](QString streamId) {
            return trackingHealthApi().pause(std::move(streamId));
        };
        requests->reportTrackerBroken = [](QString streamId) {
            return trackingHealthApi().reportBroken(std::move(streamId));
        };
        requests->activityReport = [](QString window, std::optional<QString> module,
                                      std::optional<QString> subject) {
            return MemoryApi::instance().getActivityReport(std::move(window), std::move(module),
                                                           std::move(subject));
        };
        requests->latestReportFor = [](QString subjectId) {
            return ReportsService().getLatestReportIdForSubject(std::move(subjectId));
        };
        requests->widgetCatalog = catalogOf;
        return std::shared_ptr<const HomeCardRequests>(std::move(requests));
    }();
    return shared;
}

const HomeCardRequests&
HomeCardRequests::orNone(const std::shared_ptr<const HomeCardRequests>& requests)
{
    static const HomeCardRequests none = refusingEverything();
    return requests ? *requests : none;
}
